// A monster-house marker (kind 502). It keeps every base behaviour.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class MonsterHousePoint : public cEnemyObjectBase
{
};
