// The camera placer (kind 225): on the first play frame it puts the view's top-left corner on
// itself, as the end of an area scroll leaves the camera, and is gone. It is never drawn.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class ScrollPosSet : public cEnemyObjectBase
{
public:
    void Action() override;
};
