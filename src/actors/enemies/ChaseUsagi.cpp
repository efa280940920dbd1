/*
 * Runs the chasing rabbit's action. A knocked-back rabbit runs the shared knock-back step.
 * Otherwise phase 0 homes at 3.5, turning by 200 a frame. Any later phase runs the shared attack
 * phases.
 */
#include "actors/enemies/ChaseUsagi.hpp"

#include "actors/enemies/UsagiHelpers.hpp"

namespace {

constexpr float kChaseSpeed = 3.5f;
constexpr int kTurnStep = 200;
constexpr float kNoticeDistance = 170.0f;
constexpr int kCalmFrames = 60;

} // namespace

void ChaseUsagi::Action()
{
    if (param == usagi::kKnockedBack) {
        usagi::KnockedBackStep(*this);
    } else if (phase == 0) {
        speed = kChaseSpeed;
        HomeOnPlayer(kTurnStep);
        // It attacks only after 60 frames of chasing and only within 170 px of the heroine.
        if (DistanceToCharacter(0) <= kNoticeDistance && frameCounter >= kCalmFrames)
            usagi::EnterPhase(*this, 1);
    } else {
        usagi::AttackPhases(*this);
    }
    SetFacingFromAngle(angle);
}

void ChaseUsagi::Draw() { usagi::DrawWalk(*this, kSheet); }
