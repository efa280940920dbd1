/*
 * Runs the walking rabbit's behaviour each frame, then sets its facing from its heading.
 */
#include "actors/enemies/NormalUsagi.hpp"

#include "actors/enemies/UsagiHelpers.hpp"

namespace {

constexpr float kWalkSpeed = 2.5f;
constexpr float kNoticeDistance = 170.0f;
constexpr int kCalmFrames = 60; // no attack before this frame
constexpr int kReaimFrames = 240;

} // namespace

void NormalUsagi::Action()
{
    // The knocked-back run takes over from every phase until it ends.
    if (param == usagi::kKnockedBack) {
        usagi::KnockedBackStep(*this);
    } else if (phase == 0) {
        speed = kWalkSpeed;
        MoveWithGravity();
        // While walking, the rabbit re-aims at the heroine every 240 frames.
        if (frameCounter >= kReaimFrames) {
            angle = AngleToPlayer(0);
            frameCounter = 0;
        }
        // The rabbit attacks only when the heroine is within 170 px and 60 frames have passed in
        // this phase.
        if (DistanceToCharacter(0) <= kNoticeDistance && frameCounter >= kCalmFrames)
            usagi::EnterPhase(*this, 1);
    } else {
        usagi::AttackPhases(*this);
    }
    SetFacingFromAngle(angle);
}

void NormalUsagi::Draw() { usagi::DrawWalk(*this, kSheet); }
