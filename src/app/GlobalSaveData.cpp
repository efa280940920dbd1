#include "app/GlobalSaveData.hpp"

GlobalSaveData g_GlobalSaveData;

GlobalSaveData::GlobalSaveData() = default;

void GlobalSaveData::Load() {}
bool GlobalSaveData::Save() { return false; }
