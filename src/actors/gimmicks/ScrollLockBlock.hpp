// The scroll-lock block (kind 79): a solid block that rides with the view while a scroll switch
// moves it, carries the bodies standing on it, and stops the scroll switches when it runs into a
// wall: those of the direction it hit, or all of them when it is buried in one.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class ScrollLockBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 246;
    static constexpr std::uint16_t kPriority = DrawPriority::kBlock;

    // Carries the bodies recorded on it, then moves by its state (param): 0 and 1 move (1 once),
    // 2 rests.
    void Action() override;
    // Records the bodies standing on it, then finds a wall it runs into and stops the switches.
    void Update() override;
    void Draw() override;

    // What it reads of its row: the heading along which it carries the mirrored body comes as
    // the direction.
    float Heading() const { return direction; }

    std::uint8_t heroineOn = 0;
    std::uint8_t decoyOn = 0;
    std::uint8_t mirroredOn = 0;

private:
    bool Carries(const cPlayer& body) const;
    // The side of this block that meets a wall box: 0x8000 its right, 0 its left, 0xC000 its
    // bottom, 0x4000 its top; -1 when it lies deep inside.
    std::int32_t ContactSide(float top, float left, float right, float bottom) const;
    void StopSwitches(std::int32_t side) const;
    void CarryMirroredBody();
};
