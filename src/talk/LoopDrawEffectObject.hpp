// Repeats the effects of a nested list a number of times. A cycle lasts period + 1 frames (the
// period is the largest end frame of the nested effects when the loop is made); the last frame
// of each cycle shows every nested effect at its end state.
#pragma once

#include "talk/DrawEffectList.hpp"

class LoopDrawEffectObject final : public IDrawEffectObject
{
public:
    LoopDrawEffectObject(std::uint32_t startFrame, std::uint32_t count, DrawEffectListPtr nested);

    void Apply(DrawState& state, std::int64_t t) const override;
    void ApplyFinal(DrawState& state) const override;
    const DrawEffectList* NestedList() const override { return list.get(); }

    // One frame of a cycle of `nested` at local frame t (shared with the persistent loop).
    static void ApplyCycle(DrawState& state, const DrawEffectList& nested, std::int64_t period, std::int64_t t);

    const std::uint32_t repeatCount;
    const std::int64_t period;
    const DrawEffectListPtr list;
};
