// The falling lift (kind 21): a solid lift as wide as its width parameter that starts to fall,
// for good, once a body or a push block stands on it, carries the bodies riding it and crushes
// a body standing under it. It moves only itself and the bodies it carries or hurts.
#pragma once

#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class FallLift : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = 40269;
    // param: resting, falling, rising.
    static constexpr std::int32_t kResting = 0;
    static constexpr std::int32_t kFalling = 1;
    static constexpr std::int32_t kRising = 2;

    // The width setup once, then the fall or rise toward the maximum speed, the box, and the
    // bodies riding it carried along.
    void Action() override;
    // What stands on it starts the fall; a body under its bottom edge is crushed.
    void Update() override;
    // A left cap, middle pieces and a right cap across its width.
    void Draw() override;

    // Places the lift without touching its cell: requested and committed position, spawn point
    // and box.
    virtual void PlaceLift(float& px, float& py);

    // What it reads of its stage row: its width in 32-px pieces comes as the angle, which the
    // row's flag D puts in direction (so the base's carry, which reads direction as the heading
    // of a sideways push, reads the width there; the lift's speed is 0, so nothing is pushed),
    // and its maximum fall speed as p0 (0 takes the usual one). The stage file's p4 (extra0) is
    // also the mark of the width's one-time set-up.
    float& Width() { return direction; }
    float MaxFallSpeed() const { return range; }
    float& SetUpDone() { return extra0; }

    std::uint8_t heroineRiding = 0;
    std::uint8_t decoyRiding = 0; // while the decoy or the mirrored body stands on it
    float speedCopy = 0.0f;       // the maximum speed in use

private:
    bool StandsOnIt(const cPlayer& body) const;
    bool IsUnderIt(const cPlayer& body) const;
    void StartFalling();
};
