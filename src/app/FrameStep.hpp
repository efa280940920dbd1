// The engine frame step run once per main-loop pass, frame pacing on the microsecond clock,
// frame-rate measurement, and presentation of a drawn frame.
#pragma once

#include <cstdint>

// Frame timing state; all microsecond values, all 0 at program start.
struct FrameTiming
{
    std::int64_t PacingReference = 0; // start of the current frame's budget; 0 until pacing starts
    std::int64_t FrameInSecond = 0;   // 0 .. g_TargetFps - 1
    std::int64_t PacedFrameCount = 0; // LimitFrameRate calls so far
    std::int64_t LastPacedEntry = 0;  // clock at entry of the last paced frame
    std::uint32_t FpsFrameCount = 0;
    std::int64_t FpsWindowStart = 0;

    bool operator==(const FrameTiming&) const = default;
};

// Why the main loop ended: the first cause StepFrame met (the log says it at shutdown).
enum class eLoopEnd
{
    None,           // still running, or left by a driver that steps the loop itself
    QuitRequested,  // EXIT chosen on the title
    Signal,         // SIGINT, SIGTERM or SIGHUP
    WindowClosed,   // the window manager's close request
    DisplayLost,    // the X server went away or the window was destroyed under the game
    PlatformFailed, // the message pump stopped for none of those reasons
};

// Parts of the application's state (AppState.hpp).
extern FrameTiming& g_FrameTiming;
extern std::int64_t& g_StepMicroseconds; // the last frame step's own work
extern int& g_MeasuredFps;
extern bool& g_FirstFramePresented;
extern eLoopEnd& g_LoopEnd;

// One engine frame; false ends the main loop (quit requested, window closed), and g_LoopEnd
// then says why.
bool StepFrame();
// Holds the frame to its budget. Called only by StepFrame.
void LimitFrameRate();
// Budget in microseconds of frame `index` (0 .. fps - 1) within one second.
std::int64_t FrameBudgetMicroseconds(int index, int fps);
// Draws the letterbox bars when needed and flips the back buffer; true when the flip succeeded.
bool PresentFrame();

// Always true: nothing in the game starts a background task. Also clears the input-suppress flag.
bool PollBackgroundTask();
