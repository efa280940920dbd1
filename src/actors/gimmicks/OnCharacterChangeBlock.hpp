// The hold block (kinds 238, 239; stored 136): solid or open by the hold switches' state (param)
// and its polarity (direction 0: solid while the switches are up; 1: solid while one is held).
// It never changes its state itself.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class OnCharacterChangeBlock : public cEnemyObjectBase
{
public:
    // An open hold block is drawn see-through.
    static constexpr std::uint32_t kOpenColour = 0x64FFFFFFu;

    void Update() override;
    void Draw() override;

    // 0 or 1: which state of the switches makes it solid.
    std::int32_t Polarity() const { return direction == 0.0f ? 0 : 1; }
};
