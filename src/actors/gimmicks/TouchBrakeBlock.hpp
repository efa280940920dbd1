// The crumbling block (kind 124): a solid block, as wide as its parameter, that a body's touch
// sets crumbling; it breaks after its time (90 frames for a time of 5 or less) and is gone once
// its breaking has run 15 frames. It changes only itself.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class TouchBrakeBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 238;
    static constexpr std::uint16_t kPriority = DrawPriority::kBehindObjects;
    // phase: intact, touched, breaking.
    static constexpr std::int32_t kIntact = 0;
    static constexpr std::int32_t kTouched = 1;
    static constexpr std::int32_t kBreaking = 2;

    // The width setup once, the touch test while intact and in play, then the crumbling.
    void Update() override;
    // Cell 6 intact, 7 touched, 8 and 9 through the breaking.
    void Draw() override;

    // The stage file's p4 (extra0) is also the mark of the one-time set-up: 0 until it has run.
    float& SetUpDone() { return extra0; }
    // The frames from the touch to the crumbling come as the direction (short ones take the
    // usual count).
    float BreakFrames() const { return direction; }

private:
    bool Touched() const;
};
