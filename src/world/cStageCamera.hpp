// The stage view's scroll: the top-left of the 480 x 480 view in map pixels, its velocity and
// the lock counter, with the two ways it moves: the stage's grid-held scroll and the hub's
// follow mode. One static object. It moves the view and the objects that ride with it; it
// never moves a body.
#pragma once

#include <cstdint>

class cStageCamera
{
public:
    static constexpr int kGrid = 32; // the stage view rests on the map-chip grid

    float SavedScrollX = 0.0f; // kept while the look-around state moves the view
    float SavedScrollY = 0.0f;
    float ScrollX = 0.0f;
    float ScrollY = 0.0f;
    float VelocityX = 0.0f; // pixels per frame, set by the scroll switches
    float VelocityY = 0.0f;
    std::int32_t LockFrames = 0; // while positive the follow mode does not clamp
    // The backdrop's offset, a third of the scroll against it, as the camera placer leaves it.
    float BackgroundOffsetX = 0.0f;
    float BackgroundOffsetY = 0.0f;
    // The area scroll: its numpad direction (4 left, 6 right, 8 up, 2 down), speed, the two
    // target values (the distance scrolled so far on its axis) and the main body's whole-pixel
    // position when it began.
    std::int32_t AreaScrollDirection = 0;
    float AreaScrollSpeed = 0.0f;
    float TargetX = 0.0f;
    float TargetY = 0.0f;
    std::int32_t AreaScrollStartX = 0;
    std::int32_t AreaScrollStartY = 0;

    // Once per play frame: moves the view by its velocity (the scroll-bound rectangle and the
    // scroll-lock objects ride along), then puts it back on the 32-px grid unless a scroll
    // switch is running.
    void Scroll();
    // Once per hub frame: eases the view after the heroine, then holds it inside the hub.
    void Follow();
    // Whether a scroll lies on the 32-px grid (by its whole part, as the snap sees it).
    static bool IsOnGrid(float scroll);

    bool operator==(const cStageCamera&) const = default;
};

extern cStageCamera& g_StageCamera; // part of the game's state (game/GameState.hpp)
