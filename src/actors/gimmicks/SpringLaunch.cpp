#include "actors/gimmicks/SpringLaunch.hpp"

namespace {

constexpr std::int32_t kAnimJump = 8;
// A sideways launch holds the body's input off for this long.
constexpr std::int32_t kLaunchForcedFrames = 10;
// An upward launch squashes a body that stands tall.
constexpr float kSquashFrom = 0.8f;
constexpr float kSquashTo = 0.6f;

} // namespace

void LaunchBodyUp(cPlayer& body, float speed)
{
    if (body.kind == CharacterKind::Heroine)
        body.springFlag = 1;
    body.onGround = 0;
    body.SetAnimation(kAnimJump + (body.animationId & 1));
    body.vy = -speed;
    if (body.scaleY >= kSquashFrom)
        body.scaleY = kSquashTo;
}

void LaunchBodyDown(cPlayer& body, float speed) { body.vy = speed; }

void LaunchBodySideways(cPlayer& body, float vx)
{
    body.forcedFrames = kLaunchForcedFrames;
    if (body.kind == CharacterKind::Heroine)
        body.launchFlag = 1;
    body.vx = vx;
}
