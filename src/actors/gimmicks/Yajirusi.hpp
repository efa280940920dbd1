// The arrow sign (kind 206): scenery only, an arrow picked by its parameter as on a number pad
// (2 down, 4 left, 6 right, 8 up). It has no behaviour and touches nothing.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Yajirusi : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 236;
    static constexpr std::uint16_t kPriority = DrawPriority::kSigns;

    // Another parameter keeps the arrow drawn last.
    void Draw() override;
};
