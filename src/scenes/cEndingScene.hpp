// The ending (scene 7): the closing picture scrolls up, faster while decide or cancel is held;
// once it has gone by, the white feed covers it and the title returns. Set up by the final
// stage's clear.
#pragma once

class cEndingScene
{
public:
    // One frame, called by the main loop while the scene value is the ending.
    void Update();

    int EndingCounter = 0;
    int EndingPhase = 0; // 0 scrolling, 1 fading out
    float EndingScroll = 0.0f;

    bool operator==(const cEndingScene&) const = default;
};

extern cEndingScene& g_EndingScene; // part of the game's state (game/GameState.hpp)
