// The decoy body's record: the body record with the decoy's starting values, its two fields of
// its own, the three operations it overrides, and its control: the drop at the heroine, the
// recall flight back to her, the forced slide and the free motion. One static object; it never
// reads input beyond the decoy button.
#pragma once

#include "actors/bodies/cPlayer.hpp"

class cDecoi : public cPlayer
{
public:
    cDecoi();

    // The other bodies' start of frame, and its own carried flag cleared with theirs, so that a
    // moving block carries it again on the next frame.
    void BeginFrame() override;
    // While out and not flying back: the world collision, then the view's edges; lost 5 px past
    // a side or under a crushing top, gone silently 80 px below the view.
    void ClampToScreen() override;
    // Any hit: the hurt sparks, and the decoy is gone (no hit points, no hit-stop).
    void Die(std::int32_t damage, std::int32_t sourceId) override;
    // While out: its own cells, squash, blink and tint; no afterimages, no ring.
    void Draw() override;
    // Its forced slide is its own decoy mode, which the block that stops it ends.
    void EndForcedSlide() override;

    // The steps of UpdateDecoyControl.
    void Drop();
    void RecallFlight();
    void ForcedSlideStep();
    void FreeMotion();

    std::int32_t decoyMode = 0; // 0 normal, 4 recall flight, 6 forced slide
    std::uint8_t decoyCarried = 0; // set this frame by a moving block that carries the decoy
};

extern cDecoi cDecoiObj;

// The decoy's drop, recall and motion step, once per frame outside a hit-stop, active or not:
// a press (or one kept from a hit-stop) drops it at the heroine or calls it back, then it flies
// back, slides or falls and is carried.
void UpdateDecoyControl();
