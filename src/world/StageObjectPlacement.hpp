// Where a stage's file is and how one object chip of it becomes a request to the object manager.
// The stage loader and the stage select's preview room both read stages through these, so the
// two can never disagree on a stage's path or on what a chip's values feed; where the object
// stands (the loader's 32-pixel cells, the preview's 40-pixel board) stays the caller's.
#pragma once

#include "world/CharacterManager.hpp"

#include <string>

class CObjectChip;

// "stage/W_S.dsm", relative to the data folder.
std::string StageFilePath(int world, int stage);

// The request that places the chip's object at (x, y), marked as placed by the stage; the
// parameter and angle are truncated (saturating, NaN as 0).
ObjectRequest PlacedObjectRequest(const CObjectChip& chip, float x, float y);
