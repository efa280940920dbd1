// The invisible wall (kind 35): a solid box sized and placed from its stage parameters on its
// first update, never drawn. It only shapes its box; it moves nothing else.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class NotDrawBlock : public cEnemyObjectBase
{
public:
    // First update only: half sizes 32 (param + 1) x 32 (speed + 1), the centre moved by
    // (32 param + 64 steps x, 32 speed + 64 steps y), the box around it.
    void Update() override;

    // What it reads of its stage row: its width and height beyond one 64-px block come as the
    // parameter and the speed; its shift in 64-px steps as the direction (x) and p0 (y).
    float StepsX() const { return direction; }
    float StepsY() const { return range; }
};
