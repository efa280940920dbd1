// The debug stage select, a title sub-state: picks a world and stage for the title to enter.
// Its update and draw are the debug select's own code and do nothing until that lands; the
// title itself leaves it on cancel and enters the stage on decide.
#pragma once

void UpdateDebugStageSelect(); // (empty until the debug stage select lands)
void DrawDebugStageSelect();   // (empty until the debug stage select lands)
