#include "talk/AlphaDrawEffectObject.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "talk/ColourChannel.hpp"

AlphaDrawEffectObject::AlphaDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, int total)
    : IDrawEffectObject(startFrame, frameCount), delta(total),
      step(frameCount == 0 ? 0.0f : static_cast<float>(total) / static_cast<float>(frameCount))
{
}

void AlphaDrawEffectObject::Apply(DrawState& state, std::int64_t t) const
{
    // A persistent fade keeps adding past any total, so the product saturates rather than wraps.
    const int amount = Brimel::SaturatingFloatToInt(static_cast<float>(t) * step);
    state.colour = AddToColourChannel(state.colour, 24, amount);
}

void AlphaDrawEffectObject::ApplyFinal(DrawState& state) const
{
    state.colour = AddToColourChannel(state.colour, 24, delta);
}
