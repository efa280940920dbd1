#include "actors/bodies/SquashAndStretch.hpp"

namespace {

// A crossing of 1 this slow ends the motion; one faster than the rebound threshold is damped.
constexpr float kRestSpeed = 0.03f;
constexpr float kReboundSpeed = 0.04f;
constexpr float kFallAcceleration = 0.01f;
// Far above 1 the pull back doubles.
constexpr float kHighScale = 1.3f;

bool AtRest(float speed) { return speed >= -kRestSpeed && speed <= kRestSpeed; }

// Above 1: the speed falls, the scale follows; a crossing back down to 1 is damped or ends.
void AboveOne(float& scale, float& speed)
{
    speed -= kFallAcceleration;
    if (scale > kHighScale)
        speed -= kFallAcceleration;
    scale += speed;
    if (scale <= 1.0f) {
        if (speed < -kReboundSpeed)
            speed *= 0.7f;
        if (AtRest(speed)) {
            scale = 1.0f;
            speed = 0.0f;
        }
    }
}

} // namespace

void AdvanceSquash(float& scale, float& speed, std::int32_t& hold, const SquashAxisRules& rules)
{
    if (hold > 0) {
        --hold;
        scale += speed;
        if (hold == 0 && !rules.holdKeepsSpeed)
            speed = 0.0f;
    } else if (scale < 1.0f) {
        speed += rules.riseAcceleration;
        scale += speed;
        if (scale >= 1.0f) {
            if (speed > kReboundSpeed)
                speed *= rules.reboundFactor;
            if (AtRest(speed)) {
                scale = 1.0f;
                speed = 0.0f;
            } else if (rules.chainAboveRule && scale > 1.0f) {
                AboveOne(scale, speed);
            }
        }
    } else if (scale > 1.0f) {
        AboveOne(scale, speed);
    }
    if (rules.clamped) {
        if (scale < rules.minScale)
            scale = rules.minScale;
        else if (scale > rules.maxScale)
            scale = rules.maxScale;
    }
}
