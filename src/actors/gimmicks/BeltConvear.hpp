// The belt conveyor (kinds 76, 77; stored 76): a solid block whose top carries what rests on it
// exactly (angle 0 to the right, 0x8000 to the left, speed px a frame): the bodies through their
// push, which wears off by 0.1 a frame once they step off, and push blocks directly.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class BeltConvear : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;
    static constexpr std::int32_t kPushBlock = 145;

    // Pushes the bodies found riding last frame and the push blocks resting on it.
    void Action() override;
    // Finds the bodies riding it: resting exactly on its top (edges may touch).
    void Update() override;
    // The moving belt, its frames paced by its speed.
    void Draw() override;

    std::uint8_t heroineRiding = 0;
    std::uint8_t decoyRiding = 0;
    std::uint8_t mirroredRiding = 0;

private:
    bool Rides(const cPlayer& body) const;
    // Only the two horizontal headings carry anything.
    bool Pushes() const;
};
