/*
 * A turn effect that adds t × step in double precision at frame t, with no conversion to whole
 * units; the end adds the exact total.
 */
#include "talk/RotateDrawEffectObject.hpp"

RotateDrawEffectObject::RotateDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, double totalAngle)
    : IDrawEffectObject(startFrame, frameCount), angle(totalAngle),
      step(frameCount == 0 ? 0.0 : totalAngle / static_cast<double>(frameCount))
{
}

void RotateDrawEffectObject::Apply(DrawState& state, std::int64_t t) const
{
    state.angle += static_cast<double>(t) * step;
}

void RotateDrawEffectObject::ApplyFinal(DrawState& state) const { state.angle += angle; }
