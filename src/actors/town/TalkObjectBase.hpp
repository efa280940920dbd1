// The base of the talk figures: a map object with a callback for when a talk binds it. It owns
// only that member; what a figure does in the world is its own class's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class TalkObjectBase : public cEnemyObjectBase
{
public:
    using BoundCallback = void (TalkObjectBase::*)();

    // A figure that a talk binds to nothing in particular keeps this one.
    void NothingBound() {}

    BoundCallback boundCallback = &TalkObjectBase::NothingBound;
};
