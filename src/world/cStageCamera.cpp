#include "world/cStageCamera.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Kinds that move with the view while it scrolls, and the scroll switches whose run keeps the
// view off the grid.
constexpr std::int32_t kScrollLockBlock = 79;
constexpr std::int32_t kTogeGearLock = 143;
constexpr std::int32_t kScrollSwitch = 137;
constexpr std::int32_t kScrollSwitchBlock = 100;

// The hub's fixed limits (not the map size) and its follow thresholds.
constexpr float kHubMaxScrollX = 2048.0f - 480.0f;
constexpr float kHubMaxScrollY = 4096.0f - 480.0f;
constexpr float kFollowMaxSpeed = 8.0f;
constexpr float kFollowLeadX = 350.0f;
constexpr float kFollowHoldX = 640.0f;
constexpr float kFollowLeadY = 250.0f;
constexpr float kFollowHoldY = 360.0f;
constexpr float kView = 480.0f;

// Back to the nearest grid line (halfway rounds up), by the remainder of the truncated scroll
// with the sign of the scroll, so -31..-1 also come to 0.
void SnapToGrid(float& scroll)
{
    const int r = static_cast<int>(std::trunc(scroll)) % cStageCamera::kGrid;
    if (r == 0)
        return;
    if (r < cStageCamera::kGrid / 2)
        scroll -= static_cast<float>(r);
    else
        scroll += static_cast<float>(cStageCamera::kGrid - r);
}

// One axis of the follow mode: body at p0 at the start of the frame and p now.
void FollowAxis(float& scroll, float& velocity, float p0, float p, float lead, float hold)
{
    if (p0 >= scroll + lead && p > p0) {
        velocity = std::min(kFollowMaxSpeed, velocity + 1.0f);
        scroll += velocity;
        if (scroll + hold >= p0)
            scroll -= 1.0f;
    }
    if (scroll + kView - lead >= p0 && p0 > p) {
        velocity = std::max(-kFollowMaxSpeed, velocity - 1.0f);
        scroll += velocity;
        if (p0 >= scroll + hold)
            scroll += 1.0f;
    }
}

} // namespace

void cStageCamera::Scroll()
{
    ScrollX += VelocityX;
    ScrollY += VelocityY;
    cStageWorld& world = g_StageWorld;
    world.scrollLeft += VelocityX;
    world.scrollRight += VelocityX;
    world.scrollTop += VelocityY;
    world.scrollBottom += VelocityY;

    const bool moving = VelocityX != 0.0f || VelocityY != 0.0f;
    bool switchRunning = false;
    for (const auto& object : g_CharacterManager.objects) {
        cEnemyObjectBase& o = *object;
        // A removed object is out of every scan: a scroll switch that ran out is removed while
        // still in its drive phase, and must not hold the view off the grid for good.
        if (o.removed)
            continue;
        if (o.kind == kScrollLockBlock || o.kind == kTogeGearLock) {
            if (moving) {
                o.speed = VelocityX;
                o.fallSpeed = VelocityY;
                o.param = 0;
            } else if (o.param == 0) {
                o.param = 2;
            }
        }
        if ((o.kind == kScrollSwitch || o.kind == kScrollSwitchBlock) && o.phase == 1)
            switchRunning = true;
    }
    if (switchRunning)
        return;
    SnapToGrid(ScrollX);
    SnapToGrid(ScrollY);
}

bool cStageCamera::IsOnGrid(float scroll) { return Brimel::SaturatingFloatToInt(scroll) % kGrid == 0; }

void cStageCamera::Follow()
{
    const cPlayer& body = cPlayerObj;
    FollowAxis(ScrollX, VelocityX, body.committedX, body.x, kFollowLeadX, kFollowHoldX);
    FollowAxis(ScrollY, VelocityY, body.committedY, body.y, kFollowLeadY, kFollowHoldY);
    if (LockFrames <= 0) {
        ScrollX = std::clamp(ScrollX, 0.0f, kHubMaxScrollX);
        ScrollY = std::clamp(ScrollY, 0.0f, kHubMaxScrollY);
    }
}
