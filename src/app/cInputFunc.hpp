// The game's per-frame input channels: hold counters built from player 1's button masks, the
// Enter key and the mouse, plus the mouse in 1920x1080 units and the stick angle. Game code reads
// these, never the devices. Replay playback overwrites the first eight channels (ReplayData).
#pragma once

#include <array>

class cInputFunc
{
public:
    static constexpr int kReplayedChannelCount = 8;

    virtual ~cInputFunc();

    // Once per frame, by the main loop, before the replay step and the scene.
    void Update();
    // Chooses keyboard or pad button pictures: any key (but the kanji key) down while the window
    // is active means keyboard, unless a pad button is down in the same frame.
    void DetectKeyboardUse();

    // Replay channel k (0..7): up, down, left, right, decide, cancel, decoy, jump.
    int& Channel(int k);

    // For a screen that hands control to another on a decide or cancel press: a counter that
    // reads 1 goes on from 2, past the 1 that screens act on. Decide and cancel keep their count
    // on the frame of the release, so a quick tap (two frames down) reads 1 twice, and the next
    // screen would take the same press as its own. A counter at 0 is left alone: raised, it would
    // keep its value through the first frame of the next press, which would then never read 1.
    void SpendDecideAndCancel()
    {
        if (HoldDecide == 1)
            HoldDecide = 2;
        if (HoldCancel == 1)
            HoldCancel = 2;
    }

    // Hold counters: 0 while up and on the frame a button goes down, then 1, 2, 3...
    int HoldUp = 0;
    int HoldDown = 0;
    int HoldLeft = 0;
    int HoldRight = 0;
    int HoldDecide = 0;
    int HoldCancel = 0;
    int HoldDecoy = 0;
    int HoldJump = 0;
    int HoldLook = 0;
    int HoldButton11 = 0;
    int HoldPause = 0;
    int HoldButton12 = 0;

    float MouseX = 0.0f; // 1920 x 1080 units
    float MouseY = 0.0f;
    int MouseLeftHold = 0;
    int MouseRightHold = 0;
    int MouseMiddleHold = 0;
    int ActiveFrames = 0; // frames the window has been active, stops at 61
    int KeyboardInUse = 0;
    std::array<unsigned char, 240> KeyScratch {};
    int StickAngle = 0; // 16-bit angle of player 1's stick; -1 inside the dead zone

    bool operator==(const cInputFunc&) const = default;
};

extern cInputFunc& g_InputFunc; // part of the application's state (AppState.hpp)
