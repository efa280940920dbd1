// A scenario-event marker (kind 227) that the stage scene's event state updates. Its
// collision update does nothing; everything else is the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class ScenarioEvent : public cEnemyObjectBase
{
public:
    void Update() override {}
};
