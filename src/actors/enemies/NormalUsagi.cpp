#include "actors/enemies/NormalUsagi.hpp"

#include "actors/enemies/UsagiHelpers.hpp"

namespace {

constexpr float kWalkSpeed = 2.5f;
constexpr float kNoticeDistance = 170.0f;
constexpr int kCalmFrames = 60; // no attack before this frame
constexpr int kReaimFrames = 240;
constexpr int kDashFrames = 12;
constexpr float kDashSpeed = 12.0f;
constexpr int kRestFrames = 20;

} // namespace

void NormalUsagi::Action()
{
    if (param == usagi::kKnockedBack) {
        usagi::KnockedBackStep(*this);
    } else {
        switch (phase) {
        case 0:
            speed = kWalkSpeed;
            MoveWithGravity();
            if (frameCounter >= kReaimFrames) {
                angle = AngleToPlayer(0);
                frameCounter = 0;
            }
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

void NormalUsagi::Draw() { usagi::DrawWalk(*this, kSheet); }
