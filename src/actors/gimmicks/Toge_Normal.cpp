/*
 * Hurts the heroine when she presses on the pointed face of the normal spikes. Update sizes a
 * 32-px box for the four known params and skips her while a facing lock or homing holds her. It
 * then tests the face named by param. Draw picks the picture from a table.
 */
#include "actors/gimmicks/Toge_Normal.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

#include <array>

namespace {

constexpr std::int32_t kPointsUp = 8;
constexpr std::int32_t kPointsDown = 2;
constexpr std::int32_t kPointsLeft = 4;
constexpr std::int32_t kPointsRight = 6;
constexpr float kHalfSize = 16.0f;

// The look of each direction on the objects' picture (all on the top row, 40 px apart).
struct SpikeLookRow
{
    std::int32_t param;
    float srcX;
};
constexpr std::array<SpikeLookRow, 4> kLooks {{
    {kPointsUp, 640.0f},
    {kPointsLeft, 680.0f},
    {kPointsDown, 720.0f},
    {kPointsRight, 760.0f},
}};
// The picture sits 4 px up and left of the box.
constexpr float kDrawInset = 20.0f;

} // namespace

void Toge_Normal::Update()
{
    // Any other param leaves the size and box as they were.
    if (param == kPointsDown || param == kPointsLeft || param == kPointsRight || param == kPointsUp) {
        halfSizeX = kHalfSize;
        halfSizeY = kHalfSize;
        SetHitBox(y - kHalfSize, y + kHalfSize, x - kHalfSize, x + kHalfSize);
    }
    cPlayer& h = cPlayerObj;
    if (h.facingLock > 0 || h.homing)
        return;
    const cPlayer::Box& b = h.HitBox;
    bool hit = false;
    switch (param) {
    case kPointsUp:
        // Landing needs her bottom from the top edge to 1 px below it, while falling or still;
        // here nothing tests whether she is on the ground.
        hit = OverlapsHorizontally(*this, h) && b.bottom >= boxTop && b.bottom <= boxTop + 1.0f && h.vy >= 0.0f;
        break;
    case kPointsDown:
        hit = OverlapsHorizontally(*this, h) && b.top >= boxBottom - 1.0f && b.top <= boxBottom + 2.0f && h.vy <= 0.0f;
        break;
    case kPointsLeft:
        hit = OverlapsVertically(*this, h) && b.right >= boxLeft - 1.0f && b.right <= boxLeft + 1.0f && h.vx >= 0.0f;
        break;
    case kPointsRight:
        // The right face counts only when her left edge meets boxRight exactly.
        hit = OverlapsVertically(*this, h) && b.left == boxRight && h.vx <= 0.0f;
        break;
    default: break;
    }
    if (!hit)
        return;
    // The burst comes at her committed position, before the hurt.
    SpawnBurstParticles(h.committedX, h.committedY);
    h.Die(1, -1);
}

void Toge_Normal::Draw()
{
    for (const SpikeLookRow& look : kLooks)
        if (look.param == param)
            DrawRect({.slot = kSheet, .srcX = look.srcX, .srcY = 0.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
                      .dstX = x - g_StageCamera.ScrollX - kDrawInset, .dstY = y - g_StageCamera.ScrollY - kDrawInset,
                      .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPriority});
}
