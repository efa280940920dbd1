/*
 * Holds the player body's shared frame steps: placement, per-frame flag clearing, the position
 * trails and tint fade, the full reset, the hit box and the life reset. The trails hold committed
 * positions from earlier frames. UpdateTrail shifts them and then commits the current position, so
 * it must run once per frame after motion. The remaining virtual steps are empty here.
 */
#include "actors/cPlayer.hpp"

#include "app/SaveData.hpp"
#include "scenes/cStageScene.hpp"

cPlayer cPlayerObj;

namespace {

// A body's tint fades back to neutral (64) by this much a frame; a tint below neutral is the
// drawing's business and is left alone here.
constexpr std::int32_t kTintFadeStep = 5;
constexpr std::int32_t kNeutralTint = 64;

// Only a channel above 64 fades: 70 becomes 65 and then 64, and 66 goes straight to 64 rather than
// 61.
void FadeTint(std::int32_t& channel)
{
    if (channel > kNeutralTint)
        channel = channel - kTintFadeStep < kNeutralTint ? kNeutralTint : channel - kTintFadeStep;
}

} // namespace

// Committed and return positions, every trail entry and the box from the half sizes all start at
// the point. Pushes are cleared, but velocity is left as it was.
void cPlayer::SetPosition(std::int32_t px, std::int32_t py)
{
    const float fx = static_cast<float>(px);
    const float fy = static_cast<float>(py);
    x = committedX = returnX = fx;
    y = committedY = returnY = fy;
    trailX.fill(fx);
    trailY.fill(fy);
    HitBox.top = fy - static_cast<float>(halfHeight);
    HitBox.left = fx - static_cast<float>(halfWidth);
    HitBox.right = fx + static_cast<float>(halfWidth);
    HitBox.bottom = fy + static_cast<float>(halfHeight);
    pushX = 0.0f;
    pushY = 0.0f;
}

void cPlayer::BeginFrame()
{
    friction = defaultFriction;
    onGround = 0;
    onSlipperyFloor = 0;
    onConveyor = 0;
    wallContact = 0;
    wallOnRight = 0;
    wallOnLeft = 0;
    embedded = 0;
    carried = 0;
    measuredDistance = 9999.0f;
}

void cPlayer::UpdatePhysics() {}

void cPlayer::UpdateTrail()
{
    if (g_StageScene.State == StageSceneState::Play) {
        // The x trail records only frames that moved, so a key following the trail stops when
        // the body stands; the y trail steps every frame.
        if (x != committedX || y != committedY) {
            // Entries shift one place older from the end. Entry 0 gets the previous committed
            // point, because committedX is updated only afterwards.
            for (std::size_t i = trailX.size() - 1; i > 0; --i)
                trailX[i] = trailX[i - 1];
            trailX[0] = committedX;
        }
        for (std::size_t i = trailY.size() - 1; i > 0; --i)
            trailY[i] = trailY[i - 1];
        trailY[0] = committedY;
        // Outside play the committed position does not advance, so the trails stay frozen too.
        committedX = x;
        committedY = y;
    }
    FadeTint(tintR);
    FadeTint(tintG);
    FadeTint(tintB);
}

void cPlayer::ApplyFriction() {}

void cPlayer::CheckDamageSources() {}

void cPlayer::ClampToScreen() {}

void cPlayer::CollideWorld() {}

void cPlayer::CollideObject() {}

void cPlayer::Die(std::int32_t damage, std::int32_t sourceId) {}

void cPlayer::Draw() {}

void cPlayer::Land() {}

void cPlayer::Reset()
{
    scaleX = 1.0f;
    scaleY = 1.0f;
    scaleXSpeed = 0.0f;
    scaleYSpeed = 0.0f;
    scaleXHold = 0;
    scaleYHold = 0;
    idleFrames = 0;
    bufferedDecoyPress = 0;
    springFlag = 0;
    vx = 0.0f;
    vy = 0.0f;
    launchFlag = 0;
    pushX = 0.0f;
    pushY = 0.0f;
    knockbackSpeed = 0.0f;
    knockbackAngle = 0;
    knockbackFrames = 0;
    slideDirection = 0;
    facingLock = 0;
    jumping = 0;
    onGround = 0;
    wallContact = 0;
    wallOnRight = 0;
    wallOnLeft = 0;
    returnTracking = 0;
    homing = 0;
    embedded = 0;
    forcedFrames = 0;
    animationFrame = 0;
    jumpBuffer = 0;
    movementMode = 0;
    facing = 0x4000;
    tintR = tintG = tintB = kNeutralTint;
    gravityScale = 1.0f;
    // The old animation id is kept before it is cleared, as SetAnimation does.
    previousAnimationId = animationId;
    animationId = 0;
    // The trails are refilled from the committed point, not from x and y.
    trailX.fill(committedX);
    trailY.fill(committedY);
}

void cPlayer::ApplyInput() {}

void cPlayer::UpdateHitBox()
{
    radius = defaultRadius;
    hitCentreOffsetY = 0;
    // The mirrored body, and the jump, fall and moon poses, keep the box top just above the
    // centre.
    const bool raisedTop = kind == CharacterKind::MirroredBody || (animationId >= 6 && animationId <= 9)
        || animationId == 16 || animationId == 17;
    // For the mirrored body and animation ids 6 to 9, 16 and 17, the box height drops from twice
    // halfHeight to halfHeight + 2.
    HitBox.top = raisedTop ? y - 2.0f : y - static_cast<float>(halfHeight);
    HitBox.bottom = y + static_cast<float>(halfHeight);
    HitBox.left = x - static_cast<float>(halfWidth);
    HitBox.right = x + static_cast<float>(halfWidth);
}

void cPlayer::ResetLife()
{
    refilledHp = maxHp;
    hp = maxHp;
    SaveData& save = g_SaveData;
    save.LiveMoney = 0;
    // An out-of-range save slot falls back to slot 0, so the index stays inside the money array.
    const int slot = save.CurrentSlot >= 0 && save.CurrentSlot < SaveData::kSlotCount ? save.CurrentSlot : 0;
    save.Money[static_cast<std::size_t>(slot)] = 0;
    SetAnimation(0);
}

void cPlayer::SetAnimation(std::int32_t id)
{
    // The frame count restarts only on a change. Setting the same id keeps it, although
    // previousAnimationId still becomes that id.
    if (id != animationId)
        animationFrame = 0;
    previousAnimationId = animationId;
    animationId = id;
}
