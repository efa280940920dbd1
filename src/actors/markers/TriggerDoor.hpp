// A solid door marker (kind 202). Its collision update does nothing; everything else is
// the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class TriggerDoor : public cEnemyObjectBase
{
public:
    void Update() override {}
};
