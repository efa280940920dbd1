// Adds a total to the red, green and blue bytes of the draw state, spread evenly over its frames (a step
// per frame, truncated toward zero), held in 0..255.
#pragma once

#include "talk/IDrawEffectObject.hpp"

class ColorDrawEffectObject final : public IDrawEffectObject
{
public:
    ColorDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, int total);

    void Apply(DrawState& state, std::int64_t t) const override;
    void ApplyFinal(DrawState& state) const override;

    const int delta;
    const float step; // delta / frames; 0 for a zero-frame effect, which only ever applies whole
};
