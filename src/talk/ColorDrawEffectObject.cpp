/*
 * Each frame's apply adds t times the per-frame step to the blue, green and red bytes. The final
 * apply adds the whole total. AddToColourChannel holds each byte in 0..255.
 */
#include "talk/ColorDrawEffectObject.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "talk/ColourChannel.hpp"

ColorDrawEffectObject::ColorDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, int total)
    : IDrawEffectObject(startFrame, frameCount), delta(total),
      step(frameCount == 0 ? 0.0f : static_cast<float>(total) / static_cast<float>(frameCount))
{
}

void ColorDrawEffectObject::Apply(DrawState& state, std::int64_t t) const
{
    // For example, a total of 100 over 8 frames gives a step of 12.5, so t = 3 adds 37 (37.5
    // truncated). A product past the int range saturates instead of overflowing.
    const int amount = Brimel::SaturatingFloatToInt(static_cast<float>(t) * step);
    // Blue, green, red: the alpha byte is the fade's.
    for (const int shift : {0, 8, 16})
        state.colour = AddToColourChannel(state.colour, shift, amount);
}

void ColorDrawEffectObject::ApplyFinal(DrawState& state) const
{
    // The whole delta is added here rather than frames x step, so the end state held after the
    // window is the exact total and carries no float rounding from the step.
    for (const int shift : {0, 8, 16})
        state.colour = AddToColourChannel(state.colour, shift, delta);
}
