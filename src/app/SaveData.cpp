#include "app/SaveData.hpp"

SaveData g_SaveData;

void SaveData::Load() {}
bool SaveData::Save() { return false; }
