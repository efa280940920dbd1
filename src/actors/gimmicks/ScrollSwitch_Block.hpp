// The scroll-switch block (kinds 100-103; stored 100): a solid block that sets the view scrolling
// while a body or an object stands on it, for its time (the stage file's angle, in frames), then
// re-arms; it starts again only once everything has stepped off. It drives the camera's velocity
// only; the camera moves the view.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ScrollSwitch_Block : public cEnemyObjectBase
{
public:
    static constexpr int kCell = 2;

    // Stop request, direction from the parameter, the drive and re-arm, the start when stood on.
    void Update() override;
    // As the scroll switch, with its own tile.
    void Draw() override;

    // What it reads of its stage row: the frames it drives the view come as the angle, which
    // the row's flag D puts in direction.
    float DriveFrames() const { return direction; }

    std::int32_t timer = 0;
    std::uint8_t running = 0;
    std::uint8_t objectLatch = 0; // an object started it and has not left
    std::uint8_t held = 0;        // something stands on it
};
