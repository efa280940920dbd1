// How a spring throws what meets its face, shared by every class that launches a body or pushes
// an object (the spring, and the next spring-like gimmick): which bodies and objects it may
// throw, and the launch of a body up, down or sideways. The contact test, the speed and the rings
// stay the class's own; nothing here tests a face or plays a sound.
#pragma once

#include "actors/bodies/StageBodies.hpp"
#include "world/CharacterManager.hpp"

#include <cstddef>
#include <cstdint>

// Calls launch(body) on each body a spring may launch: the heroine, the decoy while it is out (an
// upward launch leaves it while it flies back) and the mirrored body while it is in play.
template <typename Launch>
void ForEachLaunchableBody(bool upward, const Launch& launch)
{
    constexpr std::int32_t kDecoyRecall = 4; // the decoy's mode while it flies back to the heroine
    launch(static_cast<cPlayer&>(cPlayerObj));
    if (cDecoiObj.active && (!upward || cDecoiObj.decoyMode != kDecoyRecall))
        launch(static_cast<cPlayer&>(cDecoiObj));
    if (cBinarySlimeObj.active)
        launch(static_cast<cPlayer&>(cBinarySlimeObj));
}

// Calls push(object) on each object a spring may push, in list order: live, active and springable
// (an upward launch also leaves those locked in place).
template <typename Push>
void ForEachSpringableObject(bool upward, const Push& push)
{
    CharacterManager& m = g_CharacterManager;
    for (std::size_t i = 0; i < m.objects.size(); ++i) {
        cEnemyObjectBase& o = *m.objects[i];
        if (o.removed || !o.active || (upward && o.positionLocked) || !o.springable)
            continue;
        push(o);
    }
}

// Throws the body up at `speed` px a frame: off the ground in the jump pose (facing as it faced),
// the heroine's spring flag set, and a body that stands tall squashed.
void LaunchBodyUp(cPlayer& body, float speed);
// Throws the body down at `speed` px a frame.
void LaunchBodyDown(cPlayer& body, float speed);
// Throws the body sideways at `vx` px a frame (negative to the left): its run input held off for
// a while, the heroine's launch flag set.
void LaunchBodySideways(cPlayer& body, float vx);
