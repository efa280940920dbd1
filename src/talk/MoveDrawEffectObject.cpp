/*
 * A move effect whose position at frame t comes from a float step of the total, while its end
 * state adds the exact whole totals.
 */
#include "talk/MoveDrawEffectObject.hpp"

#include "brimel/math/SaturatingCast.hpp"

namespace {

// Zero frames give a step of 0 and no division by zero. For example, 10 over 4 frames gives a step
// of 2.5.
float StepOf(int total, std::uint32_t frames)
{
    return frames == 0 ? 0.0f : static_cast<float>(total) / static_cast<float>(frames);
}

} // namespace

MoveDrawEffectObject::MoveDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, int totalX,
                                           int totalY)
    : IDrawEffectObject(startFrame, frameCount), dx(totalX), dy(totalY), stepX(StepOf(totalX, frameCount)),
      stepY(StepOf(totalY, frameCount))
{
}

void MoveDrawEffectObject::Apply(DrawState& state, std::int64_t t) const
{
    const float frames = static_cast<float>(t);
    // The whole product is converted, not a per-frame amount, so fractions build up: with a step
    // of 2.5, frame 3 gives 7.5 and then a whole pixel count.
    state.x += static_cast<float>(Brimel::SaturatingFloatToInt(frames * stepX));
    state.y += static_cast<float>(Brimel::SaturatingFloatToInt(frames * stepY));
}

void MoveDrawEffectObject::ApplyFinal(DrawState& state) const
{
    // The end adds the exact totals, so no rounding of the step is left over.
    state.x += static_cast<float>(dx);
    state.y += static_cast<float>(dy);
}
