// A staircase marker (kind 12) that kind-12 seekers walk to and claim. It never moves or collides:
// its collision update does nothing; everything else is the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class Kaidan : public cEnemyObjectBase
{
public:
    void Update() override {}
};
