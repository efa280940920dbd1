// The global table of sprite-sheet slots that game code draws from by number.
#pragma once

#include "brimel/sprite/CSpriteSheet.hpp"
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
// The same on DrawRect / DrawCell of SpriteSheetTable[slot]; nothing for a slot outside the table.
bool DrawRectBySlot(int slot, float srcX, float srcY, float srcWidth, float srcHeight, float dstX, float dstY,
                    float dstWidth, float dstHeight, std::uint16_t priority, std::int32_t angle, float centreX,
                    float centreY, std::uint32_t colour, int flip);
bool DrawCellBySlot(int slot, int cell, float x, float y, std::uint16_t priority, std::int32_t angle, int flip,
                    float centreX, float centreY, float scaleX, float scaleY, std::uint32_t colour, bool centred,
                    float startX = 0.0f, float startY = 0.0f, float endX = 1.0f, float endY = 1.0f);
// Unloads every sheet and empties the table (shutdown).
void ReleaseSpriteSheetTable();
