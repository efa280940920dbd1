// One map chip: a 32 x 32 tile of the stage map with its own small record (cell, box, collision
// kind, drawing state). Chips are made by CharacterManager::CreateMapChip and owned by its chip
// list; the passes and collision code read them. Nothing derives from it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cMapHitObjectBase final
{
public:
    static constexpr int kMapChipSheet = 8;
    static constexpr std::uint16_t kDrawPriority = 40277;

    // ---- Virtual operations, in slot order ------------------------------------------------
    // Cell -> centre (column x 32 + 16, row x 32 + 16) and box.
    virtual void SetGridPosition(int gridColumn, int gridRow);
    // Centre -> box; clears the speed. The wrap and the stage rotation move chips with it.
    virtual void SetPosition(float px, float py);
    // Queues the chip's cell of the map-chip sheet at its screen position.
    virtual void Draw();
    // Counts the chips touching this one on its four sides and sets the kind from the count.
    virtual void CountNeighbours();

    FloatRect srcRect; // source cell on the map-chip sheet, set by Draw
    FloatRect dstRect; // destination, set by Draw
    float x = 0.0f; // centre in world pixels
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    std::int32_t chipId = 0;
    std::int32_t halfSizeX = 16;
    std::int32_t halfSizeY = 16;
    std::int32_t drawId = 0;
    std::uint8_t onScreen = 0; // set by the world pass; the draw pass draws only these
    std::int32_t column = 0;
    std::int32_t row = 0;
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    std::int32_t kind = 0;     // collision kind: 2 solid, 5 platform (ids 288..319)
    std::int32_t baseKind = 0; // the kind given at creation
    std::uint16_t flagWord = 1;
    std::int32_t markA = 0; // extra block markers handed to the collision test
    std::int32_t markB = 0;
    std::uint8_t destroyed = 0; // deleted by the end-of-frame cleanup
    std::int32_t drawHalfSizeX = 16;
    std::int32_t drawHalfSizeY = 16;
    std::int32_t animCounter = 0; // frame counter of the animated ids
    std::int32_t rotation = 0;    // drawing angle, 16-bit units
    std::uint8_t solid = 0;       // set by the world pass for kind-2 chips
    // Where the stage rotation puts the chip (valid while rotationTargetSet).
    float rotationTargetX = 0.0f;
    float rotationTargetY = 0.0f;
    std::uint8_t rotationTargetSet = 0;
    // Where the chip grid filed it in the chip list (-1: not filed). Kept by the grid.
    std::int32_t gridPosition = -1;
};
