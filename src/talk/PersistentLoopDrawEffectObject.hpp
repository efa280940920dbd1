// Repeats the effects of a nested list for as long as its draw object lives (cycles of
// period + 1 frames, as LoopDrawEffectObject). It has no end state.
#pragma once

#include "talk/DrawEffectList.hpp"

class PersistentLoopDrawEffectObject final : public IDrawEffectObject
{
public:
    PersistentLoopDrawEffectObject(std::uint32_t startFrame, DrawEffectListPtr nested);

    void Apply(DrawState& state, std::int64_t t) const override;
    const DrawEffectList* NestedList() const override { return list.get(); }

    const std::int64_t period;
    const DrawEffectListPtr list;
};
