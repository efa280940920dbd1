#include "scenes/DebugStageSelect.hpp"

void UpdateDebugStageSelect() {}

void DrawDebugStageSelect() {}
