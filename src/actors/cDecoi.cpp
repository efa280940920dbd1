/*
 * Sets the decoy body's starting values and handles its view edges. The constructor sets hit
 * points, motion and radius defaults. ClampToScreen runs the world collision and then tests the
 * view edges. Die sprays the hurt ring and deactivates the decoy without any damage accounting.
 * Draw and UpdateDecoyControl are empty.
 */
#include "actors/cDecoi.hpp"

#include "scenes/cStageCamera.hpp"
#include "scenes/cStageScene.hpp"

cDecoi cDecoiObj;

namespace {

constexpr float kViewSize = 480.0f;
// The decoy may stand this far past a side of the view before it is lost.
constexpr float kSideMargin = 5.0f;
constexpr float kFallOutDepth = 80.0f;

} // namespace

cDecoi::cDecoi()
{
    active = 0;
    kind = CharacterKind::Decoy;
    maxHp = 10;
    refilledHp = 10;
    hp = 10;
    maxRunSpeed = 3.0f;
    defaultMaxRunSpeed = 3.0f;
    runAcceleration = 1.5f;
    jumpPower = 12.0f;
    maxFallSpeed = 9.0f;
    defaultMaxFallSpeed = 9.0f;
    apexGravity = 0.55f;
    normalGravity = 1.05f;
    defaultApexGravity = 0.55f;
    defaultNormalGravity = 1.05f;
    friction = 3.0f;
    defaultFriction = 3.0f;
    radius = 12;
    defaultRadius = 12;
}

void cDecoi::ClampToScreen()
{
    if (!active || homing)
        return;
    // returnTracking is set on every call that gets past the guard, before any edge test.
    returnTracking = 1;
    DecayPushes();
    CollideWorld();
    if (g_StageScene.State == StageSceneState::Play) {
        const float sx = g_StageCamera.ScrollX;
        const float sy = g_StageCamera.ScrollY;
        if (sx - kSideMargin >= HitBox.left || HitBox.right >= g_StageScene.ViewRight + kSideMargin)
            Die(1, -1);
        // When the box top reaches the scroll top, a grounded decoy, or one committed at or above
        // that line, is lost. Otherwise it is pushed down to just under the line and any upward
        // speed is cancelled.
        if (sy >= HitBox.top) {
            if (onGround || sy >= committedY)
                Die(1, -1);
            y = sy + static_cast<float>(halfHeight);
            if (vy < 0.0f)
                vy = 0.0f;
        }
        // Fallen out of the view: gone without a burst.
        if (HitBox.bottom >= sy + kViewSize + kFallOutDepth)
            active = 0;
    }
    UpdateHitBox();
}

void cDecoi::Die(std::int32_t /*damage*/, std::int32_t /*sourceId*/)
{
    SpawnHurtRing();
    active = 0;
}

void cDecoi::Draw() {}

void UpdateDecoyControl() {}
