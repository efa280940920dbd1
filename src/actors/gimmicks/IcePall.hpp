// The ice ball (kind 511, made by code, never placed by a stage): a block of ice that every
// player shot touching it hurts, each such shot losing one pierce. It changes only itself and
// the pierce counts of the shots that hit it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class IcePall : public cEnemyObjectBase
{
public:
    // Widening of the box, left and right, in which a shot's circle counts as touching.
    static constexpr float kSideReach = 10.0f;

    // Every active shot of the pool against the widened box; no recent-hit memory, so a shot
    // that stays in the ball hurts it every frame.
    void Update() override;
};
