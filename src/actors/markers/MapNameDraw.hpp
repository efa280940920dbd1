// An invisible map-name marker (kind 207, alpha 0 from the kind table). It keeps every
// base behaviour.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class MapNameDraw : public cEnemyObjectBase
{
};
