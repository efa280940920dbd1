// The thrown bomb (kind 408): ticks and falls, then blasts on its timer or on contact, harming
// bodies in a growing radius and breaking the breakable blocks the blast reaches. It tags the
// blocks; breaking them is theirs.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class EnemyBullet_Bomb : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 408;
    static constexpr int kSheet = 235;

    void Action() override;
    void Draw() override;

    // What it reads of its row: the fall speed of its throw, given on its first frame, comes as
    // the direction.
    float ThrowFallSpeed() const { return direction; }
};
