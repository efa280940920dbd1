// The ice left by a frozen enemy or an ice shot (kind 421). It keeps every base behaviour;
// its record starts from the base defaults, as a zero-filled record constructed would.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class IceBullet : public cEnemyObjectBase
{
};
