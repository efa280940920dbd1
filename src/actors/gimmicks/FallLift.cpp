/*
 * Runs the falling lift in two parts. Update checks what stands on it, starts the fall, sets the
 * riding flags and crushes bodies under it. Action does the one-time width setup, moves the
 * requested position by the fall speed and carries the riders that those flags name. Once started,
 * the fall never returns to resting anywhere in the code shown.
 */
#include "actors/gimmicks/FallLift.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/ChangingBlocks.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultMaxSpeed = 0.5f;
constexpr float kAcceleration = 0.05f;
constexpr std::int32_t kPushBlock = 145;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

// Sets the requested, committed and spawn positions to one point, then rebuilds the box straight
// from the half sizes around it.
void FallLift::PlaceLift(float& px, float& py)
{
    nextX = px;
    nextY = py;
    x = px;
    y = py;
    spawnX = px;
    spawnY = py;
    SetHitBox(py - halfSizeY, py + halfSizeY, px - halfSizeX, px + halfSizeX);
}

void FallLift::Action()
{
    // Width 4 gives a half width of 64 px and a move 16 px left. An even count of 32-px pieces
    // centred on the cell would otherwise sit off the tile grid.
    if (SetUpDone() == 0.0f) {
        std::int32_t width = Brimel::SaturatingFloatToInt(Width());
        const bool even = SizeBlockToWidth(*this, width);
        // The saturated integer is stored back, so a zero width reads as 1 from now on and Draw
        // rebuilds the half width from it.
        Width() = static_cast<float>(width);
        if (even) {
            float px = x - 16.0f;
            float py = y;
            PlaceLift(px, py);
        }
        SetUpDone() = 1.0f;
    }

    // A zero maximum fall speed takes 0.5. speedCopy keeps the value in use.
    const float v = MaxFallSpeed() == 0.0f ? kDefaultMaxSpeed : MaxFallSpeed();
    speedCopy = v;
    switch (param) {
    case kResting:
        spawnY = y;
        break;
    case kFalling:
        // Speeds up 0.05 a frame and is clamped at the maximum. At 0.5 it reaches full speed after
        // about 10 frames.
        if (fallSpeed < v)
            fallSpeed += kAcceleration;
        if (fallSpeed >= v)
            fallSpeed = v;
        nextY += fallSpeed;
        break;
    case kRising:
        if (fallSpeed > -v)
            fallSpeed -= kAcceleration;
        if (fallSpeed <= -v)
            fallSpeed = -v;
        nextY += fallSpeed;
        break;
    default:
        break;
    }
    // Riders are carried only after the move, and only while their flags are 1.
    UpdateHitBox();
    if (heroineRiding == 1)
        CarryPlayer();
    if (decoyRiding == 1)
        CarryDecoy();
}

bool FallLift::StandsOnIt(const cPlayer& body) const
{
    // The vertical tolerance grows with the speed, so a rider is not lost when the lift drops more
    // than 1 px a frame. At speed 0.5, feet 1.5 px above or below the top still count.
    const float h = std::fabs(fallSpeed);
    const cPlayer::Box& b = body.HitBox;
    return boxRight > b.left && b.right > boxLeft && b.bottom >= boxTop - (h + 1.0f) && b.bottom <= boxTop + (h + 1.0f)
        && (body.vy >= 0.0f || body.onGround);
}

bool FallLift::IsUnderIt(const cPlayer& body) const
{
    const float h = std::fabs(fallSpeed);
    // Uses the committed x, a single point, so a body only partly under an edge is not crushed.
    // The head must be within speed + 2 px of the bottom edge, at or below it.
    return body.onGround && body.committedX > boxLeft && body.committedX < boxRight
        && body.HitBox.top >= boxBottom - h - 2.0f && body.HitBox.top <= boxBottom;
}

void FallLift::StartFalling()
{
    // The sound plays only on the first start; later calls while falling just reassert the state.
    if (param == kResting)
        cSEManager::Player(eSePlayer::LiftOn).Play();
    param = kFalling;
    positionLocked = 0; // it moves from now on
    wrapsAtLoop = 0;
}

void FallLift::Update()
{
    // Standing counts whatever the bodies' active flags say.
    const bool heroine = StandsOnIt(cPlayerObj);
    const bool decoy = StandsOnIt(cDecoiObj);
    const bool mirrored = StandsOnIt(cBinarySlimeObj);
    if (heroine) {
        StartFalling();
        heroineRiding = 1;
    }
    // The decoy or the mirrored body starts the fall without setting heroineRiding.
    if (decoy || mirrored)
        StartFalling();
    // Followed every frame, as the heroine's is: a decoy that has stepped off is not dragged on.
    decoyRiding = decoy || mirrored ? 1 : 0;
    CharacterManager& manager = g_CharacterManager;
    // Any active push block whose box overlaps the lift's box starts the fall; touching edges
    // count.
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        const cEnemyObjectBase& o = *manager.objects[i];
        if (o.active == 1 && o.kind == kPushBlock && o.boxRight > boxLeft && boxRight > o.boxLeft
            && o.boxBottom >= boxTop && boxBottom >= o.boxTop)
            StartFalling();
    }
    // heroineRiding is cleared only on a frame when no body stands on it.
    if (!heroine && !decoy && !mirrored)
        heroineRiding = 0;

    // Crushing. An absent decoy or mirrored body keeps a stale box: only present ones are hurt.
    if (IsUnderIt(cPlayerObj))
        cPlayerObj.Die(1, -1);
    if (cDecoiObj.active && IsUnderIt(cDecoiObj))
        cDecoiObj.Die(1, -1);
    if (cBinarySlimeObj.active && IsUnderIt(cBinarySlimeObj))
        cBinarySlimeObj.Die(1, -1);
}

void FallLift::Draw()
{
    // The half width is rebuilt from the width on every draw.
    halfSizeX = 16.0f * Width();
    const float left = x - halfSizeX - g_StageCamera.ScrollX;
    const float top = y - 16.0f - g_StageCamera.ScrollY;
    const auto piece = [top](float srcX, float dstX) {
        DrawRect({.slot = kSheet, .srcX = srcX, .srcY = 192.0f, .srcWidth = 32.0f, .srcHeight = 32.0f, .dstX = dstX,
                  .dstY = top, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPriority, .colour = kOpaqueWhite});
    };
    piece(0.0f, left);
    // No map is wider than the collision grid, so no lift needs more middle pieces than it has
    // columns: a stage's width of millions of tiles queued millions of pieces every frame.
    const int middle = std::min(Brimel::SaturatingFloatToInt((2.0f * halfSizeX - 64.0f) / 32.0f), cStageWorld::kGridColumns);
    for (int k = 1; k <= middle; ++k)
        piece(32.0f, left + 32.0f * static_cast<float>(k));
    // The right cap is placed from the right edge, so it ends flush with the box.
    piece(64.0f, x + halfSizeX - 32.0f - g_StageCamera.ScrollX);
}
