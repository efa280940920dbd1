// The colour block (kinds 151-156, stored 151): solid while its state (phase) is 1, open and
// faint while 0; the colour switches of its colour (direction) flip it. It never flips itself.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ColorBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 242;
    static constexpr std::uint16_t kPriority = DrawPriority::kBlock;
    static constexpr std::int32_t kOpenAlpha = 80;

    void Update() override;
    void Draw() override;
};
