// The global table of sprite-sheet slots that game code draws from by number.
#pragma once

#include "brimel/sprite/CSpriteSheet.hpp"
#include "brimel/sprite/CellDraw.hpp"
#include "brimel/sprite/RectDraw.hpp"
#include "brimel/sprite/SpriteSheetLoaders.hpp"

#include <cstdint>
#include <vector>

// Part of the engine's state (EngineState.hpp).
extern std::vector<CSpriteSheet>& SpriteSheetTable;

// Resizes the table: new slots are empty sheets; slots cut off lose their records without
// unloading anything.
void SetSpriteSheetCount(int count);
// The sheet in slot, or null for a slot outside the table.
CSpriteSheet* SpriteSheetAt(int slot);
// With a definition: the cell's full width and height (false at or past the cell count).
// Without: the platform size of draw handle `cell`. False for an empty sheet or a bad slot.
bool GetSpriteCellSize(int slot, int& width, int& height, int cell);
// Queues the request on the sheet of its slot (CSpriteSheet::DrawRect / DrawCell); nothing for a
// slot outside the table. True when queued.
bool DrawRect(const RectDraw& request);
bool DrawCell(const CellDraw& request);
// Unloads every sheet and empties the table (shutdown).
void ReleaseSpriteSheetTable();
