// What the lifts and changing blocks share: the width setup that widens a block along the tile
// grid, the burst of a block that lets something in, and the flash of a block that closes.
// Free functions on a map object's record; they keep no state of their own.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

// The width setup's sizing: a width of 0 becomes 1 (written back), a wider block gets a half
// width of 16 px a tile. True when the width is even, so that the caller moves the block 16 px
// left to keep it on the tile grid.
bool SizeBlockToWidth(cEnemyObjectBase& o, std::int32_t& width);
// The width setup with the move done through the base's SetPosition.
void SetUpBlockWidth(cEnemyObjectBase& o, std::int32_t& width);
// Eight slow sparks in a ring at the block's place.
void SpawnBlockBurst(const cEnemyObjectBase& o);
// One growing flash at the block's place.
void SpawnBlockFlash(const cEnemyObjectBase& o);
// A random 16-bit angle, as the blocks' loose sparks take them.
std::int32_t RandomBlockAngle();
