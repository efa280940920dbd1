// A map-change marker (kind 201). Its collision update does nothing; everything else is
// the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class ScreenOutChangeMap : public cEnemyObjectBase
{
public:
    void Update() override {}
};
