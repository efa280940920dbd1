/*
 * Drives the rabbit through three states held in param: knocked back, running and searching. While
 * searching, it seeks and, in seek states 0 or 2, curves along and switches to running when
 * SearchPlayerInCone reports the heroine. While running, it fixes its angle on the first frame,
 * runs at 8 for 240 frames and then searches again. Its facing follows its angle every frame.
 */
#include "actors/enemies/FindChaseUsagi.hpp"

#include "actors/enemies/UsagiHelpers.hpp"

namespace {

constexpr float kSearchSpeed = 3.0f;
constexpr int kCurveStep = 500;
constexpr float kRunSpeed = 8.0f;
constexpr int kRunFrames = 240;
constexpr int kSearching = 0;
constexpr int kRunning = 1;

} // namespace

void FindChaseUsagi::Action()
{
    if (param == usagi::kKnockedBack) {
        usagi::KnockedBackStep(*this);
    } else if (param == kRunning) {
        // Straight at where the heroine stood when the run began.
        if (frameCounter == 1)
            angle = AngleToPlayer(0);
        speed = kRunSpeed;
        MoveOnGround();
        if (frameCounter >= kRunFrames) {
            searchDisabled = 0;
            param = kSearching;
            frameCounter = 0;
        }
    } else {
        speed = kSearchSpeed;
        SeekKind12();
        if (seekState == 0 || seekState == 2) {
            MoveAndTurn(kCurveStep);
            // kSearchSpeed applies only to the seek and the curving step; the speed then goes back
            // to initialSpeed.
            speed = initialSpeed;
            if (SearchPlayerInCone()) {
                param = kRunning;
                frameCounter = 0;
            }
        }
    }
    SetFacingFromAngle(angle);
}

void FindChaseUsagi::Draw() { usagi::DrawWalk(*this, kSheet); }
