// The moving spike ball (kind 37): while well inside the view it falls and rolls by its speed,
// collides with the world and turns at walls; a body that touches it is hurt through the
// contact rules (it is charging, damage 11). Parameters 3 to 5 make the big ball.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class Toge_Move : public cEnemyObjectBase
{
public:
    void Action() override;
    // Only the world collision, and only on the ground plane (height 0).
    void Update() override;
    // The ball rolling: its cell turned by a spin that follows its speed.
    void Draw() override;
};
