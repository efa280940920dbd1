// The scroll switch (kinds 80-83, 137, 138; stored 137): a body that touches it sets the view
// scrolling for its time (the stage file's angle, in frames) in the direction of its parameter,
// after which it is gone; a scroll-lock block that runs into a wall stops it early. It drives the
// camera's velocity only; the camera moves the view.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ScrollSwitch : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 247;
    static constexpr int kCell = 0;
    static constexpr int kDigitSheet = 260;
    static constexpr std::uint16_t kPriority = DrawPriority::kCoin;
    static constexpr std::uint16_t kDigitPriority = DrawPriority::kNumbers;
    static constexpr std::int32_t kStopRequest = 10; // phase set by a scroll-lock block
    static constexpr std::int32_t kDriving = 1;      // phase while it drives the view

    // Stop request, direction from the parameter, the drive while running, the start on touch.
    void Update() override;
    // Its tile, the distance left in tiles, and a pulse now and then.
    void Draw() override;

    // What it reads of its stage row: the frames it drives the view come as the angle, which
    // the row's flag D puts in direction.
    float DriveFrames() const { return direction; }

    std::int32_t timer = 0;
    std::uint8_t running = 0;
};

// The numpad parameter's heading (2 down 0x4000, 4 left 0x8000, 6 right 0, 8 up 0xC000) into
// angle and spin; other parameters leave them.
void SetScrollHeadingFromParam(cEnemyObjectBase& o);
// One frame's push of the camera by a scroll switch of heading `angle` and speed s, times
// `factor` (1 the drive, -2 the stop that throws the view back).
void PushCamera(std::int32_t angle, float s, float factor);
// A stop request's throw-back: the camera once against the drive, and every scroll-lock block
// sent back at twice the speed along the heading.
void ThrowBackScroll(std::int32_t angle, float s);
// Queues the switch's tile and the digits of the distance left in tiles.
void DrawScrollSwitch(const cEnemyObjectBase& o, int cell, std::uint32_t colour, std::int32_t timer, bool running);
