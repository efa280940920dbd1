// The vertical loop zone (kind 99): a square that rides the bottom edge of the view and carries
// any body that falls within 17 px of it to the top of the view, stopped. The stage rotation
// leaves it where it is.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class LoopZone_V : public cEnemyObjectBase
{
public:
    // The heroine, the decoy (while out and not flying back) and the active mirrored body: one
    // near the zone goes to the top of the view; then the zone keeps to the bottom edge.
    void Update() override;
    // As the horizontal zone's square, turned a quarter.
    void Draw() override;
};
