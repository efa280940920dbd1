// The spring (kinds 61-64, stored 61): a body that meets its face exactly is launched away along
// its heading (angle: 0xC000 up, 0x4000 down, 0 right, 0x8000 left) at its speed, and so is a
// springable map object at its face; it bounces for three frames after each launch. It moves
// nothing that is not at its face, and never itself.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class Bane : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;
    // variant while the bounce frames show.
    static constexpr std::int32_t kBouncing = 10;

    // By its heading: the heroine, the decoy, the mirrored body, then the objects in list order.
    void Update() override;
    // Its look (param 0, 1 or 2) turned to its heading, or a bounce frame after a launch.
    void Draw() override;

private:
    void Up();
    void Down();
    void Right();
    void Left();
    // The bounce marker and the spring sound of every launch.
    void Fired();
    // The two rings at (px, py) heading `a`.
    void SpringPair(float px, float py, std::int32_t a) const;
};
