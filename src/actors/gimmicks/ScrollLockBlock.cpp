/*
 * Update records which bodies stand on the block. It then checks solid chips and other solid map
 * objects that overlap the block's box, and asks the scroll switches to stop: those whose angle
 * matches the side of contact, or all of them. Action then carries the recorded bodies and moves
 * the block according to its state. The state and the speeds are set from outside: ThrowBackScroll
 * gives state 1 with throw-back speeds, so the block makes that single move and then rests with
 * its speeds cleared.
 */
#include "actors/gimmicks/ScrollLockBlock.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/ScrollSwitch.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kScrollSwitch = 137;
constexpr std::int32_t kScrollSwitchBlock = 100;
constexpr std::int32_t kSolid = 2;
// A wall met this close to one of the block's edges was met on that side.
constexpr float kSideDepth = 8.0f;
constexpr std::int32_t kAllSides = -1;
// A carried body that a gimmick locked this long keeps its height.
constexpr std::int32_t kCarryFacingLockLimit = 70;

// Move states of the block (param).
constexpr std::int32_t kMoving = 0;
constexpr std::int32_t kMovingOnce = 1;
constexpr std::int32_t kResting = 2;

} // namespace

bool ScrollLockBlock::Carries(const cPlayer& body) const
{
    const cPlayer::Box& b = body.HitBox;
    // The tolerance grows with the vertical speed, so a block moving 3 px a frame still holds a
    // body up to 4 px away.
    return b.right > boxLeft && boxRight > b.left && std::fabs(b.bottom - boxTop) <= std::fabs(fallSpeed) + 1.0f
        && (body.vy >= 0.0f || body.onGround);
}

std::int32_t ScrollLockBlock::ContactSide(float top, float left, float right, float bottom) const
{
    // The sides are tested right, left, bottom, top, so a wall near two sides counts as the first
    // one found. For example, boxRight 100 and a wall starting at x 95 give 5, which is under 8,
    // so the result is the right side, 0x8000.
    if (boxRight - left < kSideDepth)
        return 0x8000;
    if (right - boxLeft < kSideDepth)
        return 0;
    if (boxBottom - top < kSideDepth)
        return 0xC000;
    if (bottom - boxTop < kSideDepth)
        return 0x4000;
    return kAllSides;
}

void ScrollLockBlock::StopSwitches(std::int32_t side) const
{
    for (const auto& object : g_CharacterManager.objects) {
        cEnemyObjectBase& o = *object;
        // Both switch kinds are reached; each matching one gets the stop request in its phase.
        if (o.removed || (o.kind != kScrollSwitch && o.kind != kScrollSwitchBlock))
            continue;
        if (side == kAllSides || o.angle == side)
            o.phase = ScrollSwitch::kStopRequest;
    }
}

void ScrollLockBlock::Update()
{
    // Whatever their active flags: an absent body's record just never stands here.
    heroineOn = Carries(cPlayerObj) ? 1 : 0;
    decoyOn = Carries(cDecoiObj) ? 1 : 0;
    mirroredOn = Carries(cBinarySlimeObj) ? 1 : 0;

    const auto overlaps = [this](float top, float left, float right, float bottom) {
        return right > boxLeft && boxRight > left && bottom > boxTop && boxBottom > top;
    };
    const auto chipStops = [&](const cMapHitObjectBase& chip) {
        if (chip.kind == kSolid && !chip.destroyed && overlaps(chip.top, chip.left, chip.right, chip.bottom))
            StopSwitches(ContactSide(chip.top, chip.left, chip.right, chip.bottom));
    };
    const auto objectStops = [&](const cEnemyObjectBase& o) {
        // The block's own record is skipped by id; otherwise the block would always find itself.
        if (o.id != id && !o.removed && o.blockKind == kSolid && overlaps(o.boxTop, o.boxLeft, o.boxRight, o.boxBottom))
            StopSwitches(ContactSide(o.boxTop, o.boxLeft, o.boxRight, o.boxBottom));
    };
    // Stopping a switch moves no box, so one answer of each grid serves the whole pass.
    CharacterManager& manager = g_CharacterManager;
    if (manager.broadPhase) {
        std::vector<std::int32_t> near;
        manager.chipGrid.Query(boxTop, boxBottom, boxLeft, boxRight, near);
        for (const std::int32_t i : near)
            chipStops(*manager.chips[static_cast<std::size_t>(i)]);
        manager.objectGrid.Query(boxTop, boxBottom, boxLeft, boxRight, near);
        for (const std::int32_t i : near)
            objectStops(*manager.objects[static_cast<std::size_t>(i)]);
    } else {
        for (const auto& record : manager.chips)
            chipStops(*record);
        for (const auto& record : manager.objects)
            objectStops(*record);
    }
}

void ScrollLockBlock::CarryMirroredBody()
{
    cBinarySlime& body = cBinarySlimeObj;
    const float v = fallSpeed;
    const float u = speed;
    const float along = Brimel::Cos16(Brimel::SaturatingFloatToInt(Heading()));
    bool moved = false;
    if (v > 0.0f) {
        // When carrying downward, a jumping body, or one under a facing lock above 70, is not
        // pulled down.
        if (!body.jumping && body.facingLock <= kCarryFacingLockLimit) {
            body.y += v;
            body.vy += v;
            moved = true;
        }
    } else {
        if (body.jumping)
            body.vy += v;
        else
            body.y += v;
        moved = true;
    }
    if (!body.wallContact) {
        body.x += along * u;
        moved = true;
    }
    // Against a wall on its left or while embedded, the carry also goes into vx, and the embedded
    // mark is cleared.
    if (body.wallOnLeft || body.embedded) {
        body.embedded = 0;
        body.vx += along * u;
        moved = true;
    }
    // Action skips the body while this mark is set, so another block does not carry it again while
    // the mark holds.
    if (moved)
        body.carried = 1;
    body.UpdateHitBox();
}

void ScrollLockBlock::Action()
{
    if (heroineOn)
        CarryPlayer();
    if (decoyOn)
        CarryDecoy();
    if (mirroredOn && !cBinarySlimeObj.carried)
        CarryMirroredBody();

    if (param == kMoving || param == kMovingOnce) {
        nextX += speed;
        nextY += fallSpeed;
        UpdateHitBox();
        // State 1 moves once and drops to 2, which clears both speeds on a later Action.
        if (param == kMovingOnce)
            param = kResting;
    } else if (param == kResting) {
        speed = 0.0f;
        fallSpeed = 0.0f;
    }
}

void ScrollLockBlock::Draw()
{
    DrawCell({.slot = kSheet, .cell = 0, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kPriority, .angle = spin, .colour = MakeArgb(255, red, green, blue)});
}
