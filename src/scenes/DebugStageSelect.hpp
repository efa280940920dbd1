// The debug stage select, a title sub-state: a world and stage to enter, the current slot's money
// and the global debug flag, edited on the stage scene's debug fields and the saves' records.
// It draws its texts; the title leaves it on cancel and enters the stage on decide.
#pragma once

// One frame of input: the row, the world, the stage, the money and the debug flag.
void UpdateDebugStageSelect();
// Queues the cursor, the world, the stage and the money.
void DrawDebugStageSelect();
// Before the title enters the stage on decide: the chosen world and stage when they name a board
// stage (world 1..19, stage 1..9), else the stage scene's own; no demo replay, no checkpoint.
void PrepareDebugStageEntry();
