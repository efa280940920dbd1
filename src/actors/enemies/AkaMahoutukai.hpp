// The rabbit apprentice (kind 26): walks (to a stair when one is near), then stops, aims at the
// heroine on the nearest of eight headings and casts one flame bullet, again and again. Its
// collision, damage and defeat are the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class AkaMahoutukai : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 152;

    void Action() override;
    void Draw() override;

    // What it reads of its stage row: the frames it walks before it stops to cast come as the
    // option (0 takes the usual count on the first walk).
    float& WalkFrames() { return option; }

    // An angle to the nearest of the eight headings (0x10000 for the top of the last one).
    static std::int32_t RoundCastAngle(std::int32_t a);
};
