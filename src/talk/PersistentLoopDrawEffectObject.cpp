/*
 * A loop effect that replays a nested list without end; its cycle comes from the list's largest
 * end.
 */
#include "talk/PersistentLoopDrawEffectObject.hpp"

#include "talk/LoopDrawEffectObject.hpp"

PersistentLoopDrawEffectObject::PersistentLoopDrawEffectObject(std::uint32_t startFrame, DrawEffectListPtr nested)
    : IDrawEffectObject(startFrame, 0), period(nested ? nested->LargestEnd() : 0), list(std::move(nested))
{
}

void PersistentLoopDrawEffectObject::Apply(DrawState& state, std::int64_t t) const
{
    if (list)
        LoopDrawEffectObject::ApplyCycle(state, *list, period, t);
}
