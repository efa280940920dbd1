#include "actors/bodies/cDecoi.hpp"

#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The decoy's cells on sheet 16: its own row under the heroine's (it has no column of its own).
using enum BodyCellTiming;
constexpr std::array<BodyCellRow, 7> kDecoyCells {{
    // ids    x    mirroredX  y    w   h   offsetY timing          period
    {0, 1,    0,   0,         28,  36, 28, -1.0f,  Breathing,      62}, // stand
    {2, 3,    0,   0,         28,  36, 28, -1.0f,  RunSquashFixed, 40}, // run
    {6, 7,    0,   0,         152, 36, 32, 0.0f,   Still,          0},  // fall
    {8, 9,    0,   0,         88,  36, 32, 0.0f,   Still,          0},  // jump
    {12, 13,  640, 640,       240, 32, 32, 10.0f,  SlipCycle,      0},  // slippery stop
    {10, 10,  0,   0,         720, 32, 48, 10.0f,  Hurt,           0},  // hurt, facing right
    {11, 11,  0,   0,         672, 32, 48, 10.0f,  Hurt,           0},  // hurt, facing left
}};

// Decoy modes.
constexpr std::int32_t kModeFree = 0;
constexpr std::int32_t kModeRecall = 4;
constexpr std::int32_t kModeSlide = 6;

// A freshly dropped decoy starts small and springs up to full size.
constexpr float kDropScale = 0.4f;
// The recall flight: from 1.4 px a frame, 0.4 faster each frame up to 15, shrinking to 0.1, and
// gone once within 20 px of the heroine.
constexpr float kRecallStartSpeed = 1.0f;
constexpr float kRecallAcceleration = 0.4f;
constexpr float kRecallMaxSpeed = 15.0f;
constexpr float kRecallShrink = 0.004f;
constexpr float kRecallSmallest = 0.1f;
constexpr float kRecallArrival = 20.0f;
// The decoy may fall this much faster than its run of the mill fall speed.
constexpr float kFallSpeedAllowance = 5.0f;
constexpr float kApexSpeed = 1.5f;
constexpr EffectKind kPressEffect = EffectKind::kDecoyRing;

constexpr std::int32_t kAnimFall = 6;
constexpr std::int32_t kAnimJump = 8;
constexpr std::int32_t kAnimSlipStop = 12;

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

void cDecoi::BeginFrame()
{
    cPlayer::BeginFrame();
    decoyCarried = 0;
}

void cDecoi::ClampToScreen()
{
    if (!active || homing)
        return;
    returnTracking = 1;
    DecayPushes();
    CollideWorld();
    if (g_StagePlay.State == StageSceneState::Play) {
        const float sx = g_StageCamera.ScrollX;
        const float sy = g_StageCamera.ScrollY;
        if (sx - kSideMargin >= HitBox.left || HitBox.right >= g_StagePlay.ViewRight + kSideMargin)
            Die(1, -1);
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

void cDecoi::Draw()
{
    if (!active)
        return;
    DrawBody(kDecoyCells, false);
}

void cDecoi::EndForcedSlide()
{
    cPlayer::EndForcedSlide();
    if (decoyMode == kModeSlide)
        decoyMode = kModeFree;
}

void cDecoi::Drop()
{
    cSEManager::Player(eSePlayer::Decoi).Play();
    active = 1;
    vx = 0.0f;
    vy = 0.0f;
    hp = 1;
    const cPlayer& heroine = cPlayerObj;
    SetPosition(Brimel::SaturatingFloatToInt(heroine.committedX), Brimel::SaturatingFloatToInt(heroine.committedY));
    scaleX = kDropScale;
    scaleY = kDropScale;
    decoyMode = kModeFree;
    homing = 0;
    SetAnimation(heroine.animationId);
}

void cDecoi::RecallFlight()
{
    const cPlayer& heroine = cPlayerObj;
    const std::int32_t angle = CharacterManager::AngleTo(committedX, committedY, heroine.committedX, heroine.committedY);
    facing = angle;
    // The flight speed lives in vx; a decoy that stood still starts from 1.
    if (vx == 0.0f)
        vx = kRecallStartSpeed;
    vx = std::min(vx + kRecallAcceleration, kRecallMaxSpeed);
    x += Brimel::Cos16(angle) * vx;
    y += Brimel::Sin16(angle) * vx;
    scaleX = std::max(scaleX - kRecallShrink, kRecallSmallest);
    scaleY = std::max(scaleY - kRecallShrink, kRecallSmallest);
    // It stays in mode 4 until the next drop.
    if (CharacterManager::Distance(committedX, committedY, heroine.committedX, heroine.committedY) <= kRecallArrival)
        active = 0;
}

void cDecoi::ForcedSlideStep()
{
    if (forcedFrames > 0) {
        --forcedFrames;
        if (forcedFrames == 0)
            decoyMode = kModeFree;
    }
    SlideStep();
}

void cDecoi::FreeMotion()
{
    if (forcedFrames == 0)
        vx = (vx >= -friction && vx <= friction) ? 0.0f : (vx > 0.0f ? vx - friction : vx + friction);
    if (onSlipperyFloor) {
        friction = slipperyFriction;
        if (animationId < 3)
            SetAnimation(kAnimSlipStop + (animationId & 1));
    }
    const float g = (vy >= -kApexSpeed && vy <= kApexSpeed) ? apexGravity : normalGravity;
    vy += g * gravityScale;
    vy = std::min(vy, maxFallSpeed + kFallSpeedAllowance);
    if (!onGround) {
        if (vy > 2.0f) {
            SetAnimation(kAnimFall + (animationId & 1));
            if (animationFrame == 0 && scaleY >= 0.7f) {
                scaleYSpeed = 0.04f;
                scaleYHold = 20;
                scaleX = 1.2f;
            }
        } else if (vy < 0.0f) {
            SetAnimation(kAnimJump + (animationId & 1));
            scaleYSpeed = -0.08f;
            scaleYHold = 14;
            scaleY = 1.3f;
            scaleX = 1.2f;
        }
    }
    x += vx + pushX;
    y += vy + pushY;
    UpdateHitBox();
}

void UpdateDecoyControl()
{
    cDecoi& decoy = cDecoiObj;
    cPlayer& heroine = cPlayerObj;
    // A press made during a hit-stop was kept by the heroine's input step.
    const bool buffered = heroine.bufferedDecoyPress > 0;
    if (g_InputFunc.HoldDecoy == 1 || buffered) {
        if (buffered)
            heroine.bufferedDecoyPress = 0;
        if (!decoy.active) {
            decoy.Drop();
        } else if (decoy.decoyMode != kModeRecall) {
            cSEManager::Player(eSePlayer::DecoiHidden).Play();
            decoy.decoyMode = kModeRecall;
            // Homing switches off its screen clamp and world collision: it flies through blocks.
            decoy.homing = 1;
        }
        g_CharacterManager.CreateEffect({.x = decoy.committedX, .y = decoy.committedY,
                                         .kind = kPressEffect});
    }

    // The motion runs whether or not the decoy is out.
    switch (decoy.decoyMode) {
    case kModeRecall:
        decoy.RecallFlight();
        break;
    case kModeSlide:
        decoy.ForcedSlideStep();
        break;
    default:
        decoy.FreeMotion();
        break;
    }
}
