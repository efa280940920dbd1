// A staff-roll figure (kinds 200 and 247): a stand with the figure its parameter names on it,
// placed half a tile left of its cell. It can be shot (its hit points come from the kind
// table); it moves nothing but itself.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class StaffRollObj : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 334;
    static constexpr std::uint16_t kPriority = DrawPriority::kSigns;

    // The half-tile move once.
    void Action() override;
    // The stand (cell 0), then the figure (cell param) at its offset.
    void Draw() override;

    // The stage file's p4 (extra0) is also the mark of the one-time set-up: 0 until it has run.
    float& SetUpDone() { return extra0; }
};
