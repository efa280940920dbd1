// The swap panel (kind 33): while the decoy is out, the first touch of either body exchanges the
// heroine's and the decoy's places, and the panel is used up.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class DecoiChange : public cEnemyObjectBase
{
public:
    void Update() override;
    void Draw() override;
};
