/*
 * Gives a loop window its length, clamped so it cannot pass the last frame. At each frame it maps
 * the loop's local time onto one cycle of the nested list.
 */
#include "talk/LoopDrawEffectObject.hpp"

#include <limits>

namespace {

constexpr std::int64_t kLastFrame = std::numeric_limits<std::int64_t>::max();

// count x period frames, held below the largest frame number a window can end on.
std::uint64_t LoopFrames(std::uint32_t start, std::uint32_t count, std::int64_t period)
{
    // room is how far a window may reach from its start. Start 100, count 3 and period 20 give 60
    // frames, and a product larger than room is clamped to room.
    const std::int64_t room = kLastFrame - start;
    if (period <= 0 || count == 0)
        return 0;
    if (static_cast<std::int64_t>(count) > room / period)
        return static_cast<std::uint64_t>(room);
    return static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(period);
}

} // namespace

LoopDrawEffectObject::LoopDrawEffectObject(std::uint32_t startFrame, std::uint32_t count, DrawEffectListPtr nested)
    : IDrawEffectObject(startFrame, LoopFrames(startFrame, count, nested ? nested->LargestEnd() : 0)),
      repeatCount(count), period(nested ? nested->LargestEnd() : 0), list(std::move(nested))
{
}

void LoopDrawEffectObject::ApplyCycle(DrawState& state, const DrawEffectList& nested, std::int64_t period,
                                      std::int64_t t)
{
    // t mod (period + 1), written so that a period at the top of the range cannot overflow.
    const std::int64_t e = t <= period ? t : t % (period + 1);
    for (const DrawEffectList::Entry& effect : nested.Effects()) {
        // Nested effects not yet started in this cycle are skipped, and ones past their end show
        // their end state.
        if (e < effect->start)
            continue;
        if (e < effect->end)
            effect->Apply(state, e - effect->start);
        else
            effect->ApplyFinal(state);
    }
}

void LoopDrawEffectObject::Apply(DrawState& state, std::int64_t t) const
{
    if (list)
        ApplyCycle(state, *list, period, t);
}

void LoopDrawEffectObject::ApplyFinal(DrawState& state) const
{
    // Without a nested list nothing is applied. Otherwise every nested effect is set to its end
    // state, in list order.
    if (!list)
        return;
    for (const DrawEffectList::Entry& effect : list->Effects())
        effect->ApplyFinal(state);
}
