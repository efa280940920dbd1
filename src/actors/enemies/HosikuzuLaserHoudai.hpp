// The laser current (kind 123): a beam from its emitter along one of four headings, cut short by
// the first solid thing ahead, pushing the heroine along it (the up beam lifts every body). It
// moves bodies only through their speed and position fields; it never hurts them.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class HosikuzuLaserHoudai : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 123;
    static constexpr int kSheet = 246;
    static constexpr std::uint16_t kPriority = 40267;

    void Update() override;
    void Draw() override;

    std::int32_t reach = 0; // the beam's length this frame
    // The glow value that swings between 150 and 230 on each draw.
    std::int32_t pulse = 150;
    std::int32_t pulseStep = 5;
};
