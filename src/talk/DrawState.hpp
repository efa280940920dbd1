// The state a talk draw object is drawn with, and that draw effects add their contributions
// to. Plain value.
#pragma once

#include <cstdint>

struct DrawState
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::uint32_t colour = 0xFFFFFFFFu; // ARGB
    double angle = 0.0;                 // radians
};
