// The arrow panel (kind 30): a body that comes into it is set on its centre and thrown into a
// forced slide along its heading (angle) for speed frames; it throws each body once per entry,
// and a body must leave it before it can be thrown again.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class MoveArrow : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 240;
    static constexpr std::uint16_t kPriority = DrawPriority::kBlock;

    // The heroine, then the decoy and the mirrored body while active.
    void Update() override;
    // Its cell turned to its heading.
    void Draw() override;

    std::uint8_t heroineLatch = 0;
    std::uint8_t decoyLatch = 0;
    std::uint8_t mirroredLatch = 0;

private:
    // More than 2 px inside the panel on every side.
    bool Holds(const cPlayer& body) const;
    // The throw of one body; returns whether it was thrown.
    bool Throw(cPlayer& body, std::uint8_t& latch);
};
