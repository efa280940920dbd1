// The decoy body's record: the body record with the decoy's starting values, its two fields of
// its own, and the three operations it overrides. One static object; its drop, recall and
// motion step (UpdateDecoyControl) belong with the decoy's own code.
#pragma once

#include "actors/cPlayer.hpp"

class cDecoi : public cPlayer
{
public:
    cDecoi();

    // While out and not flying back: the world collision, then the view's edges; lost 5 px past
    // a side or under a crushing top, gone silently 80 px below the view.
    void ClampToScreen() override;
    // Any hit: the hurt sparks, and the decoy is gone (no hit points, no hit-stop).
    void Die(std::int32_t damage, std::int32_t sourceId) override;
    void Draw() override; // decoy drawing (empty until the drawing lands)

    std::int32_t decoyMode = 0; // 0 normal, 4 recall flight, 6 forced slide
    std::uint8_t decoyCarried = 0; // set this frame by a moving block that carries the decoy
};

extern cDecoi cDecoiObj;

// The decoy's drop, recall and motion step, once per frame outside a hit-stop, active or not
// (empty until the decoy's control lands).
void UpdateDecoyControl();
