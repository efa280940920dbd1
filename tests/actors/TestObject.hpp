// A map object for the bodies' tests that stays where it is put with the box it is given.
#pragma once

#include "world/cEnemyObjectBase.hpp"

namespace bodytest {

// A map object that keeps the box it is given and does nothing in the world's passes, so a test
// sees only what the bodies do with it.
class TestObject : public cEnemyObjectBase
{
public:
    void Action() override {}
    void Update() override {}
    void PostUpdate() override {}
};

} // namespace bodytest
