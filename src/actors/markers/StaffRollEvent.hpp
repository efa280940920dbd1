// An invisible staff-roll event marker (kind 248). Its action does nothing (so it never
// even refreshes its box); everything else is the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class StaffRollEvent : public cEnemyObjectBase
{
public:
    void Action() override {}
};
