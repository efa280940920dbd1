// The turret (kinds 180-183): fires one enemy bullet every interval while it stands well inside
// the view, along its heading, aimed at the heroine, or as a flame shot. It only shoots and
// draws; its collision and damage are the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ShotHoudai : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 180;
    static constexpr int kSheet = 244;

    void Action() override;
    void Draw() override;

    // What it reads of its stage row: the delay before its first shot comes as p0 (taken once
    // into its counter, then cleared), the frames between shots as the option (0 takes the
    // usual interval).
    float& StartDelay() { return range; }
    float& Interval() { return option; }

    std::int32_t shotsFired = 0;
};
