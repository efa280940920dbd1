/*
 * Moves the locked saw by its speed and fall speed while it rides or for one last frame; once
 * resting, it holds both at zero every frame.
 */
#include "actors/gimmicks/TogeGear_Lock.hpp"

namespace {

constexpr std::int32_t kRiding = 0;
constexpr std::int32_t kMovingOnce = 1;
constexpr std::int32_t kResting = 2;

} // namespace

void TogeGear_Lock::Action()
{
    if (param == kRiding || param == kMovingOnce) {
        nextX += speed;
        nextY += fallSpeed;
        UpdateHitBox();
        if (param == kMovingOnce)
            param = kResting;
    } else if (param == kResting) {
        speed = 0.0f;
        fallSpeed = 0.0f;
    }
}

void TogeGear_Lock::Draw() { DrawBlade(447.0f, 95.0f); }
