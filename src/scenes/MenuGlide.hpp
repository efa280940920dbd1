// The glide of the menus' cursors toward their target rows: a fixed step while far away, 30 % of
// the distance when near, at least one unit, never past the target. Shared by the title, the
// stage's pause list and the title's sub-screens; pure arithmetic on floats.
#pragma once

#include <algorithm>
#include <cmath>

// Near means within `nearDistance` units; farther away the cursor moves `farStep` per frame.
inline float GlideToward(float value, float target, float nearDistance = 60.0f, float farStep = 20.0f)
{
    const float d = std::fabs(value - target);
    if (d == 0.0f)
        return value;
    const float step = std::max(d <= nearDistance ? 0.3f * d : farStep, 1.0f);
    if (step >= d)
        return target;
    return value < target ? value + step : value - step;
}
