// The hidden block (kind 130): solid until a hide switch sets it (param 1), open and drawn
// faintly until the stage's hide timer runs out and clears it again. It never changes its own
// state.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class HiddenBlock : public cEnemyObjectBase
{
public:
    void Update() override;
    void Draw() override;
};
