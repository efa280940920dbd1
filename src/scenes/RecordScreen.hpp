// The records screen (achievements and items), a title sub-state. Its update and draw are the
// records screen's own code and do nothing until that lands.
#pragma once

void UpdateRecordScreen(); // (empty until the records screen lands)
void DrawRecordScreen();   // (empty until the records screen lands)
