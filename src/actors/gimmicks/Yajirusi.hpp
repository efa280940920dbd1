// The arrow sign (kind 206): scenery only, an arrow picked by its parameter as on a number pad
// (2 down, 4 left, 6 right, 8 up). It has no behaviour and touches nothing.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Yajirusi : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 236;
    static constexpr std::uint16_t kPriority = 40272;

    // Another parameter keeps the arrow drawn last.
    void Draw() override;
};
