// An unseen solid figure (kind 18) that stands in the world as a block for the bodies and
// objects: it only collides with the world, and draws nothing.
#pragma once

#include "actors/town/TalkObjectBase.hpp"

class TalkObject_Common : public TalkObjectBase
{
public:
    void Action() override {}
    // World collision while it may collide and has hit points; nothing else.
    void Update() override;
    void Draw() override {}
};
