/*
 * Collides with the world only while allowed and while hp is positive.
 */
#include "actors/town/TalkObject_Common.hpp"

void TalkObject_Common::Update()
{
    if (noWorldCollision == 0 && hp > 0.0f)
        CollideWorld();
}
