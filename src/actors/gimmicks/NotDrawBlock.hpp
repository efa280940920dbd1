// The invisible wall (kind 35): a solid box sized and placed from its stage parameters on its
// first update, never drawn. It only shapes its box; it moves nothing else.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class NotDrawBlock : public cEnemyObjectBase
{
public:
    // First update only: half sizes 32 (param + 1) x 32 (speed + 1), the centre moved by
    // (32 param + 64 direction, 32 speed + 64 range), the box around it.
    void Update() override;
};
