#include "actors/enemies/ChaseUsagi.hpp"

#include "actors/enemies/UsagiHelpers.hpp"

namespace {

constexpr float kChaseSpeed = 3.5f;
constexpr int kTurnStep = 200;
constexpr float kNoticeDistance = 170.0f;
constexpr int kCalmFrames = 60;
constexpr int kDashFrames = 12;
constexpr float kDashSpeed = 12.0f;
constexpr int kRestFrames = 20;

} // namespace

void ChaseUsagi::Action()
{
    if (param == usagi::kKnockedBack) {
        usagi::KnockedBackStep(*this);
    } else {
        switch (phase) {
        case 0:
            speed = kChaseSpeed;
            HomeOnPlayer(kTurnStep);
            if (DistanceToCharacter(0) <= kNoticeDistance && frameCounter >= kCalmFrames)
                usagi::EnterPhase(*this, 1);
            break;
        case 1:
            CastAtPlayer();
            break;
        case 2:
            ChargeAndReturn(kDashFrames, kDashSpeed);
            break;
        case 3:
            if (frameCounter >= kRestFrames)
                usagi::EnterPhase(*this, 0);
            break;
        default:
            break;
        }
    }
    SetFacingFromAngle(angle);
}

void ChaseUsagi::Draw() { usagi::DrawWalk(*this, kSheet); }
