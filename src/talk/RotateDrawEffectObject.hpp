// Turns the draw state by a total angle (radians), spread evenly over its frames.
#pragma once

#include "talk/IDrawEffectObject.hpp"

class RotateDrawEffectObject final : public IDrawEffectObject
{
public:
    RotateDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, double totalAngle);

    void Apply(DrawState& state, std::int64_t t) const override;
    void ApplyFinal(DrawState& state) const override;

    const double angle;
    const double step; // 0 for a zero-frame turn
};
