// The squash-and-stretch spring of a drawn figure: one scale axis a call, held at a set speed for
// a few frames, then pulled back to 1 with a rebound that dies out and ends at exactly 1. The
// bodies' drawing uses it, and so does anything else that draws a figure with the same spring.
// It only integrates the numbers it is given; it draws nothing.
#pragma once

#include <cstdint>

// What differs between the two axes.
struct SquashAxisRules
{
    float riseAcceleration; // added to the speed each frame while the scale is below 1
    float reboundFactor;    // a speed above 0.04 that carries the scale up to 1 is multiplied by it
    bool chainAboveRule;    // the above-1 rule also runs in a frame the below-1 rule crossed 1
    bool holdKeepsSpeed;    // the speed survives the last held frame (else it becomes 0)
    bool clamped;           // the scale is kept within minScale..maxScale
    float minScale;
    float maxScale;
};

// The vertical axis: rises by 0.02, halves its rebound, kept within [0.2, 1.7].
inline constexpr SquashAxisRules kSquashAxisY {0.02f, 0.5f, true, false, true, 0.2f, 1.7f};
// The horizontal axis: rises by 0.01, keeps 0.7 of its rebound, unbounded.
inline constexpr SquashAxisRules kSquashAxisX {0.01f, 0.7f, false, true, false, 0.0f, 0.0f};

// One frame of one axis. While `hold` is positive the scale moves by the speed unchanged;
// then the spring runs: below 1 the speed grows, above 1 it falls (twice as fast above 1.3), and
// the motion ends (scale exactly 1, speed 0) when the scale crosses 1 slowly (within 0.03).
void AdvanceSquash(float& scale, float& speed, std::int32_t& hold, const SquashAxisRules& rules);
