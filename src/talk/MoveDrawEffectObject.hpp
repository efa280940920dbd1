// Moves the draw state's position by a total, spread evenly over its frames (whole pixels per
// frame, truncated toward zero).
#pragma once

#include "talk/IDrawEffectObject.hpp"

class MoveDrawEffectObject final : public IDrawEffectObject
{
public:
    MoveDrawEffectObject(std::uint32_t startFrame, std::uint32_t frameCount, int totalX, int totalY);

    void Apply(DrawState& state, std::int64_t t) const override;
    void ApplyFinal(DrawState& state) const override;

    const int dx;
    const int dy;
    const float stepX; // 0 for a zero-frame move
    const float stepY;
};
