// The three playable bodies as the stage's passes take them: the heroine, the decoy and the
// mirrored body, in that order. The world and the stage scene reach the bodies through this one
// header, and a pass that treats the bodies alike visits them here rather than naming each.
#pragma once

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"

// Every body, whether in play or not.
template <typename Visit>
void ForEachBody(Visit&& visit)
{
    visit(static_cast<cPlayer&>(cPlayerObj));
    visit(static_cast<cPlayer&>(cDecoiObj));
    visit(static_cast<cPlayer&>(cBinarySlimeObj));
}

// The bodies a play frame runs: the heroine, the decoy (whose operations on the stage do nothing
// while it is out of play) and the mirrored body while it is in play.
template <typename Visit>
void ForEachBodyInPlay(Visit&& visit)
{
    visit(static_cast<cPlayer&>(cPlayerObj));
    visit(static_cast<cPlayer&>(cDecoiObj));
    if (cBinarySlimeObj.active)
        visit(static_cast<cPlayer&>(cBinarySlimeObj));
}

// The input step of a play frame: the heroine, then the mirrored body when it was in play before
// her step.
inline void ApplyInputToBodies()
{
    const bool mirrored = cBinarySlimeObj.active != 0;
    cPlayerObj.ApplyInput();
    if (mirrored)
        cBinarySlimeObj.ApplyInput();
}

// The physics step of a play frame: the heroine, the decoy's control step, then the mirrored body
// while it is in play.
inline void UpdateBodyPhysics()
{
    cPlayerObj.UpdatePhysics();
    UpdateDecoyControl();
    if (cBinarySlimeObj.active)
        cBinarySlimeObj.UpdatePhysics();
}
