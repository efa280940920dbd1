/*
 * Kills bodies that press on the pointed face of the deadly spikes. Update refreshes the box's
 * vertical span and tests each body with Meets by heading. Draw picks the picture for the heading
 * from a four-row table.
 */
#include "actors/gimmicks/Toge_Death.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

#include <array>

namespace {

constexpr std::int32_t kUp = 0xC000;
constexpr std::int32_t kDown = 0x4000;
constexpr std::int32_t kLeft = 0x8000;
constexpr std::int32_t kRight = 0;
constexpr std::int32_t kDeadly = 10;

// The look of each heading on the objects' picture.
struct DeadlyLookRow
{
    std::int32_t angle;
    float srcX;
};
constexpr std::array<DeadlyLookRow, 4> kLooks {{
    {kUp, 512.0f},
    {kLeft, 544.0f},
    {kDown, 576.0f},
    {kRight, 608.0f},
}};
constexpr float kLookY = 32.0f;

} // namespace

// Each heading needs overlap along the face and a thin contact band. For example, pointing up, the
// body's bottom must be from 2 px above the top to 1 px below it, and the body must be falling or
// still and on the ground.
bool Toge_Death::Meets(const cPlayer& body) const
{
    const cPlayer::Box& b = body.HitBox;
    switch (angle) {
    case kUp:
        return OverlapsHorizontally(*this, body) && b.bottom >= boxTop - 2.0f && b.bottom <= boxTop + 1.0f
            && body.vy >= 0.0f && body.onGround;
    case kDown:
        return OverlapsHorizontally(*this, body) && b.top >= boxBottom - 1.0f && b.top <= boxBottom + 2.0f
            && body.vy <= 0.0f;
    case kLeft:
        return OverlapsVertically(*this, body) && b.right >= boxLeft - 1.0f && b.right <= boxLeft + 1.0f
            && body.vx >= 0.0f;
    // The right face has no tolerance band: the body's left edge must lie exactly on boxRight.
    case kRight: return OverlapsVertically(*this, body) && b.left == boxRight && body.vx <= 0.0f;
    default: return false;
    }
}

void Toge_Death::Update()
{
    // Only the vertical span is rebuilt from y and halfSizeY; the horizontal edges keep their
    // current values.
    SetHitBox(y - halfSizeY, y + halfSizeY, boxLeft, boxRight);
    // The heroine's death ends the attempt, so the other bodies are dealt with first.
    const bool heroineMeets = Meets(cPlayerObj);
    if (cDecoiObj.active && Meets(cDecoiObj))
        cDecoiObj.Die(kDeadly, -1);
    if (cBinarySlimeObj.active && Meets(cBinarySlimeObj))
        cBinarySlimeObj.Die(kDeadly, -1);
    if (heroineMeets) {
        cPlayerObj.facingLock = 0;
        cPlayerObj.Die(kDeadly, -1);
    }
}

void Toge_Death::Draw()
{
    for (const DeadlyLookRow& look : kLooks) {
        // An angle that matches no row draws nothing.
        if (look.angle != angle)
            continue;
        srcRect = {look.srcX, kLookY, 32.0f, 32.0f};
        dstRect = {x - g_StageCamera.ScrollX - 16.0f, y - g_StageCamera.ScrollY - 16.0f, 32.0f, 32.0f};
        DrawRect({.slot = kSheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w, .srcHeight = srcRect.h,
                  .dstX = dstRect.x, .dstY = dstRect.y, .dstWidth = dstRect.w, .dstHeight = dstRect.h,
                  .priority = kPriority});
    }
}
