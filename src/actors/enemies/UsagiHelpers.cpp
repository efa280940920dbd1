/*
 * Holds the rabbits' shared phase steps. EnterPhase resets every counter and the cell, so each
 * phase starts timing from 0.
 */
#include "actors/enemies/UsagiHelpers.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

namespace {

constexpr int kDashFrames = 12;
constexpr float kDashSpeed = 12.0f;
constexpr int kRestFrames = 20;

} // namespace

namespace usagi {

void EnterPhase(cEnemyObjectBase& o, int phase)
{
    o.phase = phase;
    o.frameCounter = 0;
    o.subCounter = 0;
    o.auxCounter = 0;
    o.cell = 0;
}

void KnockedBackStep(cEnemyObjectBase& o)
{
    // The rabbit aims away only once, on the run's first counted frame, and then keeps that
    // heading.
    if (o.frameCounter == 1)
        o.angle = o.AngleToPlayer(0);
    o.speed = 5.0f;
    o.MoveWithGravity();
    if (o.frameCounter >= 240) {
        // Clearing param ends the knocked-back run before the rabbit walks again.
        o.param = 0;
        EnterPhase(o, 0);
    }
}

void AttackPhases(cEnemyObjectBase& o)
{
    switch (o.phase) {
    case 1:
        o.CastAtPlayer();
        break;
    case 2:
        o.ChargeAndReturn(kDashFrames, kDashSpeed);
        break;
    case 3:
        // After 20 frames of rest the rabbit goes back to walking.
        if (o.frameCounter >= kRestFrames)
            EnterPhase(o, 0);
        break;
    default:
        break;
    }
}

void DrawWalk(cEnemyObjectBase& o, int sheet)
{
    o.scale = 2.0f;
    // Variants 8 and 10 cycle cells 0 and 1, and 9 and 11 cycle cells 2 and 3. Counts 0-4 show the
    // first cell and 5-9 the second, and count 10 starts over. Other variants keep their cell.
    if (o.variant == 8 || o.variant == 10) {
        o.cell = static_cast<std::uint16_t>(o.subCounter / 5);
        if (o.cell >= 2) {
            o.cell = 0;
            o.subCounter = 0;
        }
    } else if (o.variant == 9 || o.variant == 11) {
        o.cell = static_cast<std::uint16_t>(o.subCounter / 5 + 2);
        if (o.cell >= 4) {
            o.cell = 2;
            o.subCounter = 0;
        }
    }
    o.DrawSpriteRow(sheet);
}

} // namespace usagi
