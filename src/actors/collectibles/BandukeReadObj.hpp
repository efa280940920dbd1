// A readable marker (kind 15): it notices the decoy coming within reach and, while the decoy is
// near, plays the page sound on a decide press. It bobs on its own counter and is never drawn.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class BandukeReadObj : public cEnemyObjectBase
{
public:
    static constexpr float kNearDistance = 60.0f; // the decoy comes near within this
    static constexpr float kFarDistance = 90.0f;  // and has left beyond this

    void Action() override;

    float bobOffset = 0.0f; // 0 or negative: how far up the bob has lifted it
    float bobSpeed = 0.0f;
    std::int32_t bobCounter = 0;
    std::uint8_t near = 0; // the decoy is within reach
};
