#include "scenes/RecordScreen.hpp"

void UpdateRecordScreen() {}

void DrawRecordScreen() {}
