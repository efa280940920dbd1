#include "actors/bodies/cPlayer.hpp"

#include "actors/bodies/SquashAndStretch.hpp"
#include "actors/bodies/cBinarySlime.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A body's tint fades back to neutral (64) by this much a frame; a tint below neutral is the
// drawing's business and is left alone here.
constexpr std::int32_t kTintFadeStep = 5;
constexpr std::int32_t kNeutralTint = 64;

// Animation ids of the poses' right-facing halves; the left-facing one is id + 1.
constexpr std::int32_t kAnimStand = 0;
constexpr std::int32_t kAnimRun = 2;
constexpr std::int32_t kAnimFall = 6;
constexpr std::int32_t kAnimJump = 8;
constexpr std::int32_t kAnimHurt = 10;
constexpr std::int32_t kAnimSlipStop = 12;
constexpr std::int32_t kAnimDeath = 18;

// Movement modes.
constexpr std::int32_t kModeNormal = 0;
constexpr std::int32_t kModeHurt = 3;
constexpr std::int32_t kModeSlide = 6;

// Slide directions (16-bit angles).
constexpr std::int32_t kRight = 0;
constexpr std::int32_t kDown = 0x4000;
constexpr std::int32_t kLeft = 0x8000;
constexpr std::int32_t kUp = 0xC000;

constexpr std::int32_t kDecoyPressBufferFrames = 8;
constexpr std::int32_t kJumpBufferFrames = 8;
constexpr SoundEffectId kJumpSound = 19;
constexpr float kSlideStep = 8.0f;
// Gravity switches to its light apex value while the vertical speed is this small.
constexpr float kApexSpeed = 1.5f;
// The homing flight: fast from far away, and it ends by snapping onto its point.
constexpr float kHomingFarDistance = 680.0f;
constexpr float kHomingFarSpeed = 20.0f;
constexpr float kHomingNearSpeed = 14.0f;
constexpr float kHomingSnapDistance = 15.0f;
constexpr std::int32_t kHomingFacingLock = 30;
// A gimmick's facing lock above this keeps the facing the input would set.
constexpr std::int32_t kInputFacingLockLimit = 94;
// The physics' stand pose waits for a gimmick's lock to drop to this.
constexpr std::int32_t kStandFacingLockLimit = 80;
constexpr float kEmbeddedPushBack = 4.0f;
constexpr float kPushDecay = 0.1f;
// The view's edges: the crush damage, how far below the view a body may fall, and how far an
// object may lie outside the view sideways and still hurt.
constexpr float kViewSize = 480.0f;
constexpr std::int32_t kCrushDamage = 10;
constexpr float kFallOutDepth = 80.0f;
constexpr float kHarmMargin = 20.0f;
constexpr float kWideObjectHalfSize = 640.0f;
// Hit-stop of a bullet hit and of the heroine's death.
constexpr std::int32_t kBulletHitStop = 6;
constexpr std::int32_t kDeathHitStop = 30;
constexpr std::int32_t kBulletSourceBase = 300;
// A body parked here (x or y) is out of play for the bullets.
constexpr float kParkedCoordinate = -100.0f;

// The heroine's cells on sheet 16 (the mirrored body draws from its own column, mirroredX).
using enum BodyCellTiming;
constexpr std::array<BodyCellRow, 10> kHeroineCells {{
    // ids    x    mirroredX  y    w   h   offsetY timing     period
    {0, 1,    0,   36,        0,   36, 28, -1.0f,  Breathing, 42}, // stand
    {16, 17,  0,   36,        184, 36, 32, 0.0f,   MoonPose,  0},  // moon-piece pose
    {2, 3,    0,   36,        0,   36, 28, -1.0f,  RunSquash, 15}, // run
    {6, 7,    0,   36,        120, 36, 32, 0.0f,   Still,     0},  // fall
    {8, 9,    0,   36,        56,  36, 32, 0.0f,   Still,     0},  // jump
    {12, 13,  640, 640,       240, 80, 48, 10.0f,  SlipCycle, 0},  // slippery stop
    {10, 10,  0,   32,        720, 32, 48, 10.0f,  Hurt,      0},  // hurt, facing right
    {11, 11,  0,   32,        672, 32, 48, 10.0f,  Hurt,      0},  // hurt, facing left
    {18, 18,  0,   0,         624, 32, 32, 10.0f,  Death,     0},  // death
    {22, 22,  0,   0,         184, 36, 32, 0.0f,   Breathing, 42}, // stage-clear pose
}};

// Drawing: the blink of a facing lock, the afterimages' trigger speeds and colours, the ring.
constexpr std::int32_t kBlinkAlpha = 50;
constexpr float kAfterimageSpeedX = 8.0f;
constexpr float kAfterimageRiseSpeed = -13.0f;
constexpr std::uint32_t kNearAfterimageColour = 0x78141428u;
constexpr std::uint32_t kFarAfterimageColour = 0x50141428u;
constexpr std::uint32_t kRingColour = 0xA0636363u;
constexpr float kRingScale = 1.2f;
// The counts at which poses act, and the death animation's phases.
constexpr std::int32_t kMoonPoseCounts = 7;
constexpr float kMoonPoseSmallest = 0.6f;
constexpr std::int32_t kHurtCounts = 19;
constexpr std::int32_t kSlipLastCount = 31;
constexpr std::int32_t kDeathLastCount = 147;

// The death's cell for count n: three tumbles through the column's four frames (the last one
// slower), then five frames along the row as the body fades out.
std::array<std::int32_t, 2> DeathCell(std::int32_t n)
{
    if (n <= 11)
        return {0, 624 + 32 * (n / 3)};
    if (n <= 23)
        return {0, 624 + 32 * ((n - 12) / 3)};
    if (n < 48)
        return {0, 624 + 32 * ((n - 24) / 6)};
    return {32 * ((n - 48) / 20), 624};
}

// A random length of 5..13 frames (one draw) for the idle squash, 3..10 for the run's.
std::int32_t RandomHold(std::uint32_t spread, std::int32_t least)
{
    return Brimel::RandBelow(spread) + least;
}

void FadeTint(std::int32_t& channel)
{
    if (channel > kNeutralTint)
        channel = channel - kTintFadeStep < kNeutralTint ? kNeutralTint : channel - kTintFadeStep;
}

bool Held(int counter) { return counter > 0; }

// A push moves 0.1 toward 0 a frame and stops once that close.
float DecayPush(float v)
{
    if (v > 0.0f)
        v -= kPushDecay;
    else if (v < 0.0f)
        v += kPushDecay;
    return (v >= -kPushDecay && v <= kPushDecay) ? 0.0f : v;
}

// Which neighbouring blocks (solid chips and solid objects) sit against a rectangle.
struct Neighbours
{
    bool covered = false; // a block on top (edges within 2 px)
    bool below = false;   // a block right under it
    bool left = false;    // a block of the same row against its left side
    bool right = false;   // ... against its right side

    void Test(const SolidRect& r, float top, float bottom, float left, float right)
    {
        if (std::fabs(left - r.left) <= 2.0f && std::fabs(right - r.right) <= 2.0f && std::fabs(bottom - r.top) <= 2.0f)
            covered = true;
        if (left == r.left && right == r.right && top == r.bottom)
            below = true;
        if (top == r.top && bottom == r.bottom) {
            if (right == r.left)
                this->left = true;
            if (left == r.right)
                this->right = true;
        }
    }
};

Neighbours ScanNeighbours(const SolidRect& r)
{
    Neighbours n;
    const CharacterManager& m = g_CharacterManager;
    m.ForEachShownChip([&](const cMapHitObjectBase& chip) {
        if (chip.onScreen == 1 && chip.destroyed == 0 && chip.kind == 2)
            n.Test(r, chip.top, chip.bottom, chip.left, chip.right);
    });
    for (const auto& object : m.objects)
        if (object->active == 1 && object->removed == 0 && object->blockKind == 2)
            n.Test(r, object->boxTop, object->boxBottom, object->boxLeft, object->boxRight);
    return n;
}

// The contact-harm tests of the object's shape against the body.
bool HarmTouches(const cPlayer& body, cEnemyObjectBase& o)
{
    if (o.boxHitTest) {
        // A box given upside down (top below bottom) still counts.
        const float top = std::min(o.boxTop, o.boxBottom);
        const float bottom = std::max(o.boxTop, o.boxBottom);
        return body.x > o.boxLeft && body.x < o.boxRight && body.y > top && body.y < bottom;
    }
    if (o.rotatedBoxHitTest) {
        // The body's centre turned back by the box's angle lands in the box's own frame.
        const float dx = body.x - o.x;
        const float dy = body.y - o.y;
        const float c = Brimel::Cos16(o.angle);
        const float s = Brimel::Sin16(o.angle);
        const float lx = dx * c + dy * s;
        const float ly = dy * c - dx * s;
        const bool inside = lx > -o.halfSizeX && lx < o.halfSizeX && ly > -o.halfSizeY && ly < o.halfSizeY;
        const float nx = std::clamp(lx, -o.halfSizeX, o.halfSizeX);
        const float ny = std::clamp(ly, -o.halfSizeY, o.halfSizeY);
        return inside || CharacterManager::Distance(lx, ly, nx, ny) <= static_cast<float>(body.radius);
    }
    return o.DistanceToCharacter(body.kind) <= static_cast<float>(body.radius) + o.radius;
}

} // namespace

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

void cPlayer::UpdatePhysics()
{
    facingLock = 0;
    if (movementMode == kModeSlide) {
        ForcedSlide();
        return;
    }

    if (homing) {
        facingLock = kHomingFacingLock;
        const int a = CharacterManager::AngleTo(committedX, committedY, returnX, returnY);
        facing = a;
        measuredDistance = CharacterManager::Distance(x, y, returnX, returnY);
        const float speed = measuredDistance >= kHomingFarDistance ? kHomingFarSpeed : kHomingNearSpeed;
        vx = Brimel::Cos16(a) * speed;
        vy = Brimel::Sin16(a) * speed;
        // The view creeps after a body that flies far out of it; each test sees the last one's
        // result, so it moves only while the body is about 641 px away.
        cStageCamera& camera = g_StageCamera;
        if (camera.ScrollX > x - 641.0f)
            camera.ScrollX -= 1.0f;
        if (x + 641.0f > camera.ScrollX)
            camera.ScrollX += 1.0f;
        if (y >= camera.ScrollY + 381.0f)
            camera.ScrollY += 1.0f;
        if (y <= camera.ScrollY + kViewSize - 381.0f)
            camera.ScrollY -= 1.0f;
        if (measuredDistance <= kHomingSnapDistance) {
            vx = 0.0f;
            vy = 0.0f;
            homing = 0;
            x = committedX = returnX;
            y = committedY = returnY;
            UpdateHitBox();
        }
    } else {
        maxFallSpeed = defaultMaxFallSpeed;
        friction = defaultFriction;
        apexGravity = defaultApexGravity;
        normalGravity = defaultNormalGravity;
    }

    if (forcedFrames > 0)
        --forcedFrames;
    if (jumpBuffer > 0)
        --jumpBuffer;

    if (movementMode == kModeNormal) {
        const cInputFunc& in = g_InputFunc;
        const bool steering = Held(in.HoldRight) || Held(in.HoldLeft);
        if (!embedded) {
            if (onGround && !steering) {
                if (forcedFrames == 0 && launchFlag == 0)
                    vx = (vx >= -friction && vx <= friction) ? 0.0f : (vx > 0.0f ? vx - friction : vx + friction);
                if (onSlipperyFloor) {
                    // The friction of ice for what brakes the body after this step; this
                    // frame's ground friction has already run with the plain one.
                    friction = slipperyFriction;
                    if (animationId < 3)
                        SetAnimation(kAnimSlipStop + (animationId & 1));
                }
                if (vx == 0.0f && facingLock <= kStandFacingLockLimit && animationId >= 0 && animationId <= 3)
                    SetAnimation(kAnimStand + PoseParity());
            }
            if (!onGround && !steering && launchFlag == 0) {
                const float half = friction * 0.5f;
                if (vx > 0.0f)
                    vx -= half;
                else if (vx < 0.0f)
                    vx += half;
                if (vx >= -half && vx <= half)
                    vx = 0.0f;
            }
        }

        const float g = (vy >= -kApexSpeed && vy <= kApexSpeed) ? apexGravity : normalGravity;
        vy += g * gravityScale;

        if (!onGround && vy > 0.0f && ((animationId >= 0 && animationId <= 3) || animationId == 8 || animationId == 9)) {
            SetAnimation(kAnimFall + PoseParity());
            if (animationFrame == 0 && scaleY >= 0.7f) {
                scaleYSpeed = 0.04f;
                scaleYHold = 20;
                scaleX = 1.2f;
            }
        }

        if (vy > maxFallSpeed)
            vy = maxFallSpeed;
        if (previousAnimationId != animationId)
            animationFrame = 0;
        previousAnimationId = animationId;
    }

    // The mirrored body answers the same input the other way round.
    if (kind == CharacterKind::MirroredBody)
        x -= vx;
    else
        x += vx;
    x += pushX;
    y += vy + pushY;
    if (knockback.frames > 0) {
        --knockback.frames;
        x += knockback.speed * Brimel::Cos16(knockback.angle);
        y += knockback.speed * Brimel::Sin16(knockback.angle);
    }
    UpdateHitBox();

    if (embedded) {
        Die(1, -1);
        // Back out of the block the way the body came, judged by the pose it now shows.
        x += (animationId & 1) ? kEmbeddedPushBack : -kEmbeddedPushBack;
        vy = 0.0f;
        committedX = x;
        HitBox.left = x - static_cast<float>(halfWidth);
        HitBox.right = x + static_cast<float>(halfWidth);
    }
    if (returnTracking) {
        returnX = committedX;
        returnY = committedY;
    }
}

void cPlayer::ForcedSlide()
{
    if (forcedFrames > 0) {
        --forcedFrames;
        if (forcedFrames == 0)
            movementMode = kModeNormal;
    }
    SlideStep();
}

void cPlayer::SlideStep()
{
    switch (slideDirection) {
    case kRight:
        x += kSlideStep;
        break;
    case kLeft:
        x -= kSlideStep;
        break;
    case kDown:
        y += kSlideStep;
        break;
    case kUp:
        y -= kSlideStep;
        break;
    default:
        break;
    }
    UpdateHitBox();
}

void cPlayer::UpdateTrail()
{
    if (g_StagePlay.State == StageSceneState::Play) {
        // The x trail records only frames that moved, so a key following the trail stops when
        // the body stands; the y trail steps every frame.
        if (x != committedX || y != committedY) {
            for (std::size_t i = trailX.size() - 1; i > 0; --i)
                trailX[i] = trailX[i - 1];
            trailX[0] = committedX;
        }
        for (std::size_t i = trailY.size() - 1; i > 0; --i)
            trailY[i] = trailY[i - 1];
        trailY[0] = committedY;
        committedX = x;
        committedY = y;
    }
    FadeTint(tintR);
    FadeTint(tintG);
    FadeTint(tintB);
}

void cPlayer::ApplyFriction()
{
    const auto decay = [this](float v) {
        if (v >= -friction && v <= friction)
            return 0.0f;
        return v > 0.0f ? v - friction : v + friction;
    };
    vx = decay(vx);
    vy = decay(vy);
}

void cPlayer::CheckDamageSources()
{
    if (!active)
        return;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    for (const auto& record : g_CharacterManager.enemyBullets) {
        EnemyBullet& b = *record;
        // A fading bullet (its last frames) no longer harms.
        if (b.active != 1 || b.charging == 0)
            continue;
        const float bx = b.x;
        const float by = b.y;
        const float r = b.radius;
        if (!(bx + r > sx && bx - r < sx + kViewSize && by + r > sy && by - r < sy + kViewSize))
            continue;
        if (x == kParkedCoordinate || y == kParkedCoordinate)
            continue;
        const float d = CharacterManager::Distance(x, y + static_cast<float>(hitCentreOffsetY), bx, by);
        // A spent bullet (0 hit points) flies on through the body.
        if (d > static_cast<float>(radius) + r || b.hp <= 0.0f)
            continue;
        SpawnBurstParticles(x, y);
        b.hp -= 1.0f;
        g_SaveData.LastDamageText = b.EnemyBullet::name;
        g_StagePlay.HitStopTimer = kBulletHitStop;
        knockback.speed = b.knockback.base;
        knockback.frames = b.knockback.length;
        knockback.angle = b.knockback.lastAngle >= 0 ? b.knockback.lastAngle
                                                     : CharacterManager::AngleTo(bx, by, committedX, committedY);
        Die(1, b.id + kBulletSourceBase);
    }
}

void cPlayer::ClampToScreen()
{
    if (homing)
        return;
    returnTracking = 1;
    DecayPushes();
    CollideWorld();
    if (g_StagePlay.State != StageSceneState::Play)
        return;

    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const float hw = static_cast<float>(halfWidth);
    // A wall that pushed the body this frame wins over the side edges; a body whose centre is
    // past an edge anyway is crushed between the two.
    if (sx >= HitBox.left && !wallContact) {
        x = sx + hw;
        if (vx < 0.0f)
            vx = 0.0f;
        launchFlag = 0;
    }
    if (sx >= committedX)
        Die(kCrushDamage, -1);
    if (HitBox.right >= sx + kViewSize && !wallContact) {
        x = sx + kViewSize - hw;
        if (vx > 0.0f)
            vx = 0.0f;
        launchFlag = 0;
    }
    if (committedX >= sx + kViewSize)
        Die(kCrushDamage, -1);
    if (sy >= HitBox.top) {
        if (!onGround)
            y = sy + static_cast<float>(halfHeight);
        else if (sy >= committedY)
            Die(kCrushDamage, -1);
        if (vy < 0.0f)
            vy = 0.0f;
    }
    if (HitBox.bottom >= sy + kViewSize + kFallOutDepth)
        Die(kCrushDamage, -1);
    UpdateHitBox();
}

void cPlayer::CollideWorld()
{
    contactDamage = 0;
    objectHitTaken = 0;
    onGround = 0;
    CharacterManager& m = g_CharacterManager;
    // Index loop, as the world's own passes: the list is not changed here, but its owner may
    // append while a hurt runs.
    for (std::size_t i = 0; i < m.objects.size(); ++i) {
        cEnemyObjectBase& o = *m.objects[i];
        if (o.removed)
            continue;
        m.current = &o;
        CollideObject();
    }
    m.ForEachShownChip([this](const cMapHitObjectBase& chip) {
        if (chip.onScreen != 1 || chip.destroyed != 0)
            return;
        if (chip.kind == 2 || chip.kind == 5)
            ResolveSolidRect(*this, {.top = chip.top,
                                     .bottom = chip.bottom,
                                     .left = chip.left,
                                     .right = chip.right,
                                     .kind = chip.kind,
                                     .harmful = 0,
                                     .velocity = 0.0f});
        UpdateHitBox();
    });
}

void cPlayer::CollideObject()
{
    cEnemyObjectBase* current = g_CharacterManager.current;
    if (!current)
        return;
    cEnemyObjectBase& o = *current;
    if (o.active != 1 || o.removed != 0)
        return;
    if (o.gate != 0 && !(o.gate == 1 && o.frameCounter >= 1))
        return;

    if (o.blockKind >= 1)
        ResolveSolidRect(*this, {.top = o.boxTop,
                                 .bottom = o.boxBottom,
                                 .left = o.boxLeft,
                                 .right = o.boxRight,
                                 .kind = o.blockKind,
                                 .harmful = o.charging,
                                 .velocity = o.fallSpeed});

    if (o.charging != 1 || o.height > 0.0f)
        return;
    const StagePlay& scene = g_StagePlay;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const bool nearView = o.x + o.halfSizeX >= sx - kHarmMargin
        && (o.x - o.halfSizeX <= scene.ViewRight + kHarmMargin || o.halfSizeX > kWideObjectHalfSize)
        && o.y + o.halfSizeY >= sy && o.y - o.halfSizeY <= scene.ViewBottom;
    if (!nearView || !HarmTouches(*this, o))
        return;

    if (kind == CharacterKind::Decoy || kind == CharacterKind::MirroredBody) {
        Die(contactDamage, o.id);
        active = 0;
        return;
    }
    // A defeated object (0 hit points) no longer hurts.
    if (o.hp <= 0.0f)
        return;
    contactDamage = Brimel::SaturatingFloatToInt(o.damage);
    if (objectHitTaken)
        return;
    knockback.speed = o.knockback.base;
    knockback.frames = o.knockback.length;
    knockback.angle =
        o.knockback.lastAngle >= 0 ? o.knockback.lastAngle : CharacterManager::AngleTo(o.nextX, o.nextY, committedX, committedY);
    objectHitTaken = 1;
    o.AppendPlusCount(g_SaveData.LastDamageText);
    Die(contactDamage, o.id);
}

void cPlayer::Die(std::int32_t damage, std::int32_t /*sourceId*/)
{
    if (g_StagePlay.State != StageSceneState::Play)
        return;
    if (animationId != kAnimDeath)
        SetAnimation(kAnimHurt + (animationId & 1));
    x = committedX;
    y = committedY;
    vx = 0.0f;
    vy = 0.0f;
    forcedFrames = 0;
    gravityScale = 1.0f;
    cStageCamera& camera = g_StageCamera;
    if (camera.LockFrames <= 0) {
        camera.LockFrames = static_cast<std::int32_t>(contactDamage * 0.2 + 18.0);
        // Drawn and thrown away: the random sequence after a death depends on it.
        Brimel::RandDiscard();
    }
    animationFrame = 0;
    SpawnHurtRing();

    const std::int64_t left = static_cast<std::int64_t>(hp) - damage;
    cSEManager::Player(eSePlayer::PlayerDamage).Play();
    hp = left < 1 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max()));
    movementMode = kModeHurt;
    cBinarySlimeObj.active = 0;
    if (kind == CharacterKind::Heroine && hp == 0) {
        StagePlay& scene = g_StagePlay;
        scene.HitStopTimer = kDeathHitStop;
        SetAnimation(kAnimDeath);
        animationFrame = 0;
        scene.State = StageSceneState::Miss;
    }
}

void cPlayer::Draw() { DrawBody(kHeroineCells, true); }

void cPlayer::DrawBody(std::span<const BodyCellRow> cells, bool withExtras)
{
    const StagePlay& scene = g_StagePlay;
    if (scene.State != StageSceneState::Pause && scene.HitStopTimer <= 0)
        ++animationFrame;

    // The cell of the pose shown now; its timing may already pick the next pose.
    float offsetY = 0.0f;
    const auto row = std::find_if(cells.begin(), cells.end(), [this](const BodyCellRow& r) {
        return animationId >= r.firstId && animationId <= r.lastId;
    });
    if (row != cells.end()) {
        cellX = kind == CharacterKind::MirroredBody ? row->mirroredX : row->x;
        cellY = row->y;
        cellWidth = row->width;
        cellHeight = row->height;
        offsetY = row->offsetY;
        std::int32_t& n = animationFrame;
        switch (row->timing) {
        case Still:
            break;
        case Breathing:
            if (n == row->period) {
                n = 0;
                scaleYSpeed = -0.02f;
                scaleXSpeed = 0.015f;
                scaleXHold = scaleYHold = RandomHold(9, 5);
            }
            break;
        case RunSquash:
            if (n == row->period) {
                n = 0;
                scaleYSpeed = -0.03f;
                scaleYHold = RandomHold(8, 3);
            }
            break;
        case RunSquashFixed:
            if (n == row->period) {
                n = 0;
                scaleYSpeed = -0.02f;
                scaleYHold = 10;
            }
            break;
        case MoonPose:
            if (n >= kMoonPoseCounts) {
                scaleXSpeed = scaleYSpeed = -0.1f;
                scaleXHold = scaleYHold = 1;
                if (scaleX <= kMoonPoseSmallest && scaleY <= kMoonPoseSmallest) {
                    // Shrunk: it springs back up into the stand.
                    scaleX = scaleY = kMoonPoseSmallest;
                    scaleXSpeed = scaleYSpeed = 0.1f;
                    scaleXHold = 2;
                    SetAnimation(kAnimStand + PoseParity());
                }
            }
            break;
        case SlipCycle:
            if (n > kSlipLastCount)
                n = 0;
            cellX += 80 * (n / 8);
            break;
        case Hurt:
            if (n >= kHurtCounts)
                SetAnimation(kAnimStand + PoseParity());
            break;
        case Death: {
            if (n > kDeathLastCount)
                n = kDeathLastCount;
            const auto [dx, dy] = DeathCell(n);
            cellX = dx;
            cellY = dy;
            break;
        }
        }
    }

    AdvanceSquash(scaleY, scaleYSpeed, scaleYHold, kSquashAxisY);
    AdvanceSquash(scaleX, scaleXSpeed, scaleXHold, kSquashAxisX);
    // A squashed body keeps its feet where they were.
    const float w = static_cast<float>(cellWidth) * scaleX;
    const float h = static_cast<float>(cellHeight) * scaleY;
    offsetY += (0.5f - scaleY) * static_cast<float>(cellHeight);

    const bool blink = facingLock > 0 && facingLock % 2 == 0 && animationId != kAnimDeath;
    const std::int32_t alpha = blink ? kBlinkAlpha : 255;
    tintR = std::max(tintR, kNeutralTint);
    tintG = std::max(tintG, kNeutralTint);
    tintB = std::max(tintB, kNeutralTint);

    const float sx = static_cast<float>(Brimel::SaturatingFloatToInt(g_StageCamera.ScrollX));
    const float sy = static_cast<float>(Brimel::SaturatingFloatToInt(g_StageCamera.ScrollY));
    const int flip = (animationId & 1) ? 1 : 0;
    const auto sprite = [&](float atX, float atY, std::uint16_t priority, std::uint32_t colour) {
        const float px = static_cast<float>(Brimel::SaturatingFloatToInt(atX));
        const float py = static_cast<float>(Brimel::SaturatingFloatToInt(atY));
        DrawRect({.slot = kBodySheet, .srcX = static_cast<float>(cellX), .srcY = static_cast<float>(cellY),
                  .srcWidth = static_cast<float>(cellWidth), .srcHeight = static_cast<float>(cellHeight),
                  .dstX = px - sx - w / 2.0f, .dstY = py - sy + offsetY, .dstWidth = w, .dstHeight = h,
                  .priority = priority, .colour = colour, .flip = flip});
    };
    sprite(committedX, committedY, kBodyPriority, MakeArgb(alpha, tintR, tintG, tintB));
    if (!withExtras)
        return;

    // Afterimages show speed; a turning stage has no trail to show.
    if (scene.State != StageSceneState::Rotate) {
        const float speedX = std::fabs(vx);
        const bool fastX = (animationId & 1) ? speedX > kAfterimageSpeedX : speedX >= kAfterimageSpeedX;
        if (fastX || vy < kAfterimageRiseSpeed || movementMode == kModeSlide || springFlag) {
            sprite(trailX[1], trailY[1], kAfterimagePriority, kNearAfterimageColour);
            sprite(trailX[3], trailY[3], kAfterimagePriority, kFarAfterimageColour);
        }
    }
    if (homing)
        DrawCell({.slot = kRingSheet, .cell = 0, .x = committedX - g_StageCamera.ScrollX,
                  .y = committedY - g_StageCamera.ScrollY, .priority = kRingPriority, .angle = facing,
                  .scaleX = kRingScale, .scaleY = kRingScale, .colour = kRingColour});
}

void cPlayer::Teleport(float px, float py)
{
    const float fx = std::trunc(px);
    const float fy = std::trunc(py);
    x = committedX = returnX = fx;
    y = committedY = returnY = fy;
    rotationTargetX = 0.0f;
    rotationTargetY = 0.0f;
    rotationTargetSet = 0;
    trailX.fill(fx);
    trailY.fill(fy);
    HitBox.top = fy - static_cast<float>(halfHeight);
    HitBox.left = fx - static_cast<float>(halfWidth);
    HitBox.right = fx + static_cast<float>(halfWidth);
    HitBox.bottom = fy + static_cast<float>(halfHeight);
}

void cPlayer::Land()
{
    halfHeight = defaultHalfHeight;
    jumping = 0;
    onGround = 1;
    springFlag = 0;
    if (vy > 2.0f) {
        if (active) {
            CharacterManager& m = g_CharacterManager;
            m.CreateEffect({.x = committedX + 5.0f, .y = committedY + 17.0f, .kind = EffectKind::kParticle,
                            .speed = 7.0f, .cell = 6, .scale = 0.5f, .scaleStep = -0.02f, .life = 60});
            m.CreateEffect({.x = committedX - 5.0f, .y = committedY + 17.0f, .kind = EffectKind::kParticle,
                            .speed = 7.0f, .angle = kLeft, .cell = 6, .scale = 0.5f, .scaleStep = -0.02f, .life = 60});
            cSEManager::Player(eSePlayer::Puni).Play();
        }
        if (scaleY >= 0.6f) {
            scaleYSpeed = -0.03f;
            scaleX = 0.7f;
            scaleXSpeed = 0.1f;
            const bool hard = vy >= 12.0f;
            scaleYHold = hard ? 10 : 6;
            scaleXHold = hard ? 4 : 3;
        }
    }
    if (animationId >= 6 && animationId <= 9)
        SetAnimation(kAnimStand + PoseParity());
    vy = 0.0f;
}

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
    knockback.speed = 0.0f;
    knockback.angle = 0;
    knockback.frames = 0;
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
    previousAnimationId = animationId;
    animationId = 0;
    trailX.fill(committedX);
    trailY.fill(committedY);
}

void cPlayer::ApplyInput()
{
    const cInputFunc& in = g_InputFunc;
    if (bufferedDecoyPress > 0)
        --bufferedDecoyPress;
    // A decoy press during a hit-stop is kept for the decoy's control to act on after it.
    if (g_StagePlay.HitStopTimer > 0 && in.HoldDecoy == 1)
        bufferedDecoyPress = kDecoyPressBufferFrames;
    if (movementMode == kModeSlide)
        return;
    halfWidth = defaultHalfWidth;
    halfHeight = defaultHalfHeight;
    maxRunSpeed = defaultMaxRunSpeed;
    radius = defaultRadius;
    UpdateHitBox();
    if (movementMode != kModeNormal || embedded)
        return;
    const bool anyInput = in.HoldRight != 0 || in.HoldLeft != 0 || in.HoldDown != 0 || in.HoldUp != 0
        || in.HoldDecoy != 0 || in.HoldJump != 0 || in.HoldDecide != 0 || in.HoldCancel != 0;
    idleFrames = anyInput ? 0 : idleFrames + 1;
    if (forcedFrames > 0)
        return;

    RunInput();
    if (onGround) {
        if (in.HoldJump == 1 || jumpBuffer >= 1) {
            jumpBuffer = 0;
            jumping = 1;
            SetAnimation(kAnimJump + PoseParity());
            scaleYSpeed = -0.08f;
            scaleYHold = 14;
            scaleY = 1.3f;
            scaleX = 1.2f;
            cSEManager::Play(kJumpSound);
            vy = -jumpPower;
        }
        if (facingLock <= kInputFacingLockLimit) {
            if (Held(in.HoldLeft))
                facing = kLeft;
            else if (Held(in.HoldRight))
                facing = kRight;
            if (in.StickAngle >= 0)
                facing = in.StickAngle;
        }
        if (animationId <= 3 && vx != 0.0f) {
            // The mirrored body runs the other way, so its run pose is the other one.
            const bool forward = vx > 0.0f;
            const bool faceRight = kind == CharacterKind::Heroine ? forward : !forward;
            SetAnimation(kAnimRun + (faceRight ? 0 : 1));
        }
    } else if (in.HoldJump == 1) {
        // Kept for a landing within the next frames.
        jumpBuffer = kJumpBufferFrames;
    }
    UpdateHitBox();
}

void cPlayer::RunInput()
{
    const cInputFunc& in = g_InputFunc;
    const float max = maxRunSpeed;
    if (Held(in.HoldRight)) {
        // A speed past the snap window (a spring, a belt) is left for friction to wear down.
        if (onSlipperyFloor) {
            if (vx < max)
                vx += slipperyAcceleration;
            if (vx >= max && vx <= max + 1.0f)
                vx = max;
        } else {
            if (vx < max)
                vx += runAcceleration;
            if (vx >= max && vx <= max + runAcceleration)
                vx = max;
        }
        if (launchFlag && vx < 0.0f)
            launchFlag = 0;
    } else if (Held(in.HoldLeft)) {
        if (vx > -max)
            vx -= onSlipperyFloor ? slipperyAcceleration : runAcceleration;
        // Leftward the ground snaps with the run acceleration on either floor; only the air over
        // a slippery floor uses the narrow window.
        const float window = (!onGround && onSlipperyFloor) ? 1.0f : runAcceleration;
        if (vx >= -max - window && vx <= -max)
            vx = -max;
        if (launchFlag && vx > 0.0f)
            launchFlag = 0;
    }
}

void cPlayer::UpdateHitBox()
{
    radius = defaultRadius;
    hitCentreOffsetY = 0;
    // The mirrored body, and the jump, fall and moon poses, keep the box top just above the
    // centre.
    const bool raisedTop = kind == CharacterKind::MirroredBody || (animationId >= 6 && animationId <= 9)
        || animationId == 16 || animationId == 17;
    HitBox.top = raisedTop ? y - 2.0f : y - static_cast<float>(halfHeight);
    HitBox.bottom = y + static_cast<float>(halfHeight);
    HitBox.left = x - static_cast<float>(halfWidth);
    HitBox.right = x + static_cast<float>(halfWidth);
}

void cPlayer::EndForcedSlide()
{
    if (movementMode == kModeSlide)
        movementMode = kModeNormal;
}

void cPlayer::ResetLife()
{
    refilledHp = maxHp;
    hp = maxHp;
    SaveData& save = g_SaveData;
    save.LiveMoney = 0;
    const int slot = save.CurrentSlot >= 0 && save.CurrentSlot < SaveData::kSlotCount ? save.CurrentSlot : 0;
    save.Money[static_cast<std::size_t>(slot)] = 0;
    SetAnimation(0);
}

void cPlayer::DecayPushes()
{
    pushX = DecayPush(pushX);
    pushY = DecayPush(pushY);
}

void cPlayer::SpawnHurtRing() const
{
    CharacterManager& m = g_CharacterManager;
    for (int k = 0; k < 12; ++k) {
        m.CreateEffect({.x = committedX, .y = committedY, .kind = EffectKind::kParticle, .speed = 11.0f,
                        .angle = k * 5461, .cell = 6, .scale = 0.8f, .scaleStep = -0.02f, .life = 60});
        m.CreateEffect({.x = committedX, .y = committedY, .kind = EffectKind::kParticle, .speed = 18.0f,
                        .angle = k * 5461 + 2154, .cell = 6, .scale = 0.8f, .scaleStep = -0.02f, .life = 60});
    }
}

std::int32_t cPlayer::PoseParity() const
{
    if (kind == CharacterKind::MirroredBody)
        return (cPlayerObj.animationId & 1) == 0 ? 1 : 0;
    return animationId & 1;
}

void cPlayer::SetAnimation(std::int32_t id)
{
    if (id != animationId)
        animationFrame = 0;
    previousAnimationId = animationId;
    animationId = id;
}

void ResolveSolidRect(cPlayer& body, const SolidRect& rect)
{
    const float T = rect.top;
    const float B = rect.bottom;
    const float L = rect.left;
    const float R = rect.right;
    cPlayer::Box& box = body.HitBox;
    // Resting exactly on the top still counts (bottom >= T), so a standing body lands again every
    // frame and stays on the ground.
    if (!(R > box.left && box.right > L && B > box.top && box.bottom >= T && T < g_StagePlay.ViewBottom))
        return;

    const bool solid = rect.kind == 2;
    const Neighbours n = (solid || rect.kind == 5) ? ScanNeighbours(rect) : Neighbours {};
    const float cx = body.committedX;
    const float cy = body.committedY;
    const float hw = static_cast<float>(body.halfWidth);
    const float hh = static_cast<float>(body.halfHeight);

    if (solid && cy > T + 5.0f && cy < B - 5.0f && cx > L + 5.0f && cx < R - 5.0f)
        body.embedded = 1;
    if (rect.harmful && R > cx - hw && cx + hw > L)
        body.Die(1, -1);
    if (rect.kind == 7)
        body.onSlipperyFloor = 1;

    bool touched = false;
    const float dy = body.y - cy;
    const float s = rect.velocity;
    if ((solid || rect.kind == 5) && box.right > L && R > box.left) {
        // Coming down onto the top (a block under another block has no top to stand on).
        if (dy - s >= 0.0f && T >= cy + hh - dy - 5.0f + s && !n.covered) {
            touched = true;
            body.y = T - hh;
            body.Land();
        }
    }
    if (solid && !touched && ((L <= body.x + 5.0f && R >= body.x - 5.0f) || (L <= cx + 5.0f && R >= cx - 5.0f))) {
        if (dy - s <= 0.0f && B >= box.top && B <= cy - dy && !n.below) {
            touched = true;
            body.vy = 0.0f;
            body.y = B + 2.0f + 2.0f * s;
            body.EndForcedSlide();
        }
    }
    if (solid && !touched) {
        const float p = cy + hh;
        const bool side = (p > T && T > box.top) || (p > B && B > box.top) || (box.top >= T && B >= p && (cx < L || cx > R));
        if (side && !body.embedded) {
            body.wallContact = 1;
            body.EndForcedSlide();
            // A block with a neighbour on that side is part of a longer wall or floor: the body
            // is never pushed into the joint.
            const float c = (L + R) / 2.0f;
            if (c >= cx && !n.left) {
                body.wallOnRight = 1;
                body.x = L - hw;
                if (body.vx > 0.0f)
                    body.vx = 0.0f;
                body.launchFlag = 0;
            }
            if (cx >= c && !n.right) {
                body.wallOnLeft = 1;
                body.x = R + hw;
                if (body.vx < 0.0f)
                    body.vx = 0.0f;
                body.launchFlag = 0;
            }
        }
    }
    body.UpdateHitBox();
}

void SpawnBurstParticles(float x, float y)
{
    CharacterManager& m = g_CharacterManager;
    m.CreateEffect({.x = x, .y = y, .kind = EffectKind::kShockRing});
    // Each spark draws its angle first, then its speed.
    const auto spark = [&](EffectKind kind, float spread) {
        const int a = Brimel::RandBelow(65537u);
        const double u = Brimel::RandFractionDouble();
        m.CreateEffect({.x = x, .y = y, .kind = kind, .speed = static_cast<float>(9.0 + spread * u), .angle = a,
                        .cell = 2, .alpha = 244, .scaleStep = -0.015f, .life = 60});
    };
    for (int i = 0; i < 12; ++i)
        spark(EffectKind::kParticle, 8.0f);
    for (int i = 0; i < 24; ++i)
        spark(EffectKind::kParticleB, 10.0f);
}
