// One timed contribution to a draw state: its frame window and how it applies inside the window
// and at its end. Subclasses hold their amounts; effects never change after they are made.
#pragma once

#include "talk/DrawState.hpp"

#include <cstdint>

class DrawEffectList;

class IDrawEffectObject
{
public:
    // Frames and start frames come from scripts as unsigned 32-bit values; the window is kept in
    // 64 bits so that a start near 2^32 plus its frames cannot wrap.
    IDrawEffectObject(std::uint32_t startFrame, std::uint64_t frameCount)
        : start(startFrame), end(static_cast<std::int64_t>(startFrame) + static_cast<std::int64_t>(frameCount)),
          frames(frameCount)
    {
    }
    virtual ~IDrawEffectObject() = default;

    // t: frames since the start, 0 <= t < frames for timed use, any t >= 0 for persistent use.
    virtual void Apply(DrawState& state, std::int64_t t) const = 0;
    virtual void ApplyFinal(DrawState& state) const {}

    // The list a loop repeats; null for every other effect.
    virtual const DrawEffectList* NestedList() const { return nullptr; }

    const std::int64_t start;
    std::int64_t end;
    std::uint64_t frames;
};
