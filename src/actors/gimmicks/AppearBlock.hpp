// The appear block (kind 129): open and drawn faintly until an appear switch sets it (param 1),
// solid until the stage's appear timer runs out and clears it again. It never changes its own
// state.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class AppearBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;
    // The faint outline of a block that is not there.
    static constexpr std::uint32_t kAbsentColour = 0x50C8C8C8u;

    void Update() override;
    void Draw() override;
};

// The switched blocks' picture: (srcX, srcY) turned by the block's spin in `colour`.
void DrawSwitchedBlock(const cEnemyObjectBase& block, float srcX, float srcY, std::uint32_t colour);
