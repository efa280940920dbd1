#include "app/FrameStep.hpp"

#include "app/AppGlobals.hpp"
#include "app/GameHooks.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "brimel/sound/SoundPlayerList.hpp"
#include "platform/DisplayLoss.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"
#include "platform/QuitSignal.hpp"

#include <cstdio>

namespace {

// Records why the loop ends (the first cause stands) and ends it.
bool EndLoop(eLoopEnd why)
{
    if (g_LoopEnd == eLoopEnd::None)
        g_LoopEnd = why;
    platform::NoteMainLoopEnded();
    return false;
}

// Why the message pump returned false.
eLoopEnd PumpEnd(const platform::ISystem& system)
{
    // A signal also ends the wait of a window that halts the game while inactive.
    if (platform::QuitSignalled())
        return eLoopEnd::Signal;
    if (platform::DisplayLoss::What())
        return eLoopEnd::DisplayLost;
    if (system.WindowClosed())
        return eLoopEnd::WindowClosed;
    return eLoopEnd::PlatformFailed;
}

} // namespace

bool StepFrame()
{
    if (g_QuitRequested)
        return EndLoop(eLoopEnd::QuitRequested);
    if (platform::QuitSignalled())
        return EndLoop(eLoopEnd::Signal);
    platform::ISystem& system = platform::System();
    const std::int64_t t0 = system.NowMicroseconds();
    if (!system.ProcessMessages())
        return EndLoop(PumpEnd(system));

    // Sound players' fades, then the asynchronous loaders, are stepped here.
    SoundPlayer::UpdateSoundPlayers();
    Brimel::Resource::StepAsyncLoaders();
    // What the graphics backend put off (decodes behind); none before the window first shows
    // something.
    if (g_FirstFramePresented)
        platform::Graphics().DoDeferredWork();

    g_StepMicroseconds = system.NowMicroseconds() - t0;
    // The pads InitEngine left waiting start once the first frame is on screen, on this thread
    // (SDL keeps its hints unlocked), inside the frame's wait; they are read from this frame on.
    if (g_FirstFramePresented && Brimel::Input::StartAwaitedPads())
        RunHook(g_GameHooks.padsStarted);
    LimitFrameRate();
    PollBackgroundTask();

    // The input devices are read here, after the wait, so the frame sees the freshest state.
    Brimel::Input::UpdateInput();
    return true;
}

std::int64_t FrameBudgetMicroseconds(int index, int fps)
{
    if (fps <= 0)
        return 0;
    const std::int64_t f = fps;
    if (index > 0)
        return index * 1'000'000LL / f - (index - 1) * 1'000'000LL / f;
    return 1'000'000LL - (f - 1) * 1'000'000LL / f;
}

void LimitFrameRate()
{
    platform::ISystem& system = platform::System();
    FrameTiming& t = g_FrameTiming;
    const std::int64_t now = system.NowMicroseconds();

    // With vertical sync on, the first presented frame starts pacing: before it the platform
    // may still be setting up and the wait would only add to the start-up time.
    const bool pace = !g_EngineSettings.waitVSync || g_FirstFramePresented;
    if (pace) {
        if (t.PacingReference == 0) {
            // A slow first step (start-up work) would make the first budgets meaningless.
            if (g_StepMicroseconds < 5'000 || t.PacedFrameCount >= 10) {
                t.LastPacedEntry = now;
                t.PacingReference = now;
            }
        } else {
            std::int64_t budget = 0;
            if (g_TargetFps > 0) {
                t.FrameInSecond = (t.FrameInSecond + 1) % g_TargetFps;
                budget = FrameBudgetMicroseconds(static_cast<int>(t.FrameInSecond), g_TargetFps);
            }
            const std::int64_t elapsed = now - t.PacingReference;
            if (budget > 0 && elapsed >= 0 && elapsed < budget) {
                const std::int64_t remaining = budget - elapsed;
                // Sleep only while at least 3 ms remain, waking 2 ms early; spin the rest.
                if (remaining >= 3'000)
                    system.SleepMilliseconds(static_cast<int>(remaining / 1000 - 2));
                while (system.NowMicroseconds() - t.PacingReference < budget) {
                }
            }
            t.LastPacedEntry = now;
            // Lost time is not made up: the next budget counts from here.
            t.PacingReference = system.NowMicroseconds();
        }
    }

    ++t.PacedFrameCount;
    ++t.FpsFrameCount;

    const std::int64_t window = t.LastPacedEntry - t.FpsWindowStart;
    if (window >= 1'000'000) {
        const double rate = static_cast<double>(t.FpsFrameCount) * 1'000'000.0 / static_cast<double>(window);
        g_MeasuredFps = static_cast<int>(static_cast<float>(rate) + 0.5f);
        if (g_FpsDisplayMode == 1 || g_FpsDisplayMode == 2) {
            char text[256 * 4];
            std::snprintf(text, sizeof text, "%s FPS[%d]", g_WindowTitle.c_str(), g_MeasuredFps);
            system.SetWindowTitle(text);
        } else {
            system.SetWindowTitle(g_WindowTitle);
        }
        t.FpsFrameCount = 0;
        t.FpsWindowStart = system.NowMicroseconds();
    }
}

bool PresentFrame()
{
    platform::IGraphics& graphics = platform::Graphics();
    if (g_LetterboxX != 0.0f || g_LetterboxY != 0.0f) {
        const EngineSettings& s = g_EngineSettings;
        if (g_LetterboxX != 0.0f) {
            const int bar = static_cast<int>(g_LetterboxX);
            const int right = static_cast<int>(s.logicalWidth * g_WindowScale + g_LetterboxX);
            graphics.FillBox(0, 0, bar, s.windowHeight, g_LetterboxColor);
            graphics.FillBox(right, 0, static_cast<int>(right + g_LetterboxX + 2), s.windowHeight, g_LetterboxColor);
        } else {
            const int bar = static_cast<int>(g_LetterboxY);
            const int bottom = static_cast<int>(s.logicalHeight * g_WindowScale + g_LetterboxY);
            graphics.FillBox(0, 0, s.windowWidth, bar, g_LetterboxColor);
            graphics.FillBox(0, bottom, s.windowWidth, static_cast<int>(bottom + g_LetterboxY + 2), g_LetterboxColor);
        }
    }
    if (!graphics.Flip())
        return false;
    if (g_GameRunning && !g_FirstFramePresented) {
        g_FirstFramePresented = true;
        // Written once the frame is on screen; the log's clock starts with the process, so this
        // line tells the start-up time.
        platform::Log::Write("first frame presented");
    }
    return true;
}

bool PollBackgroundTask()
{
    // Nothing in the game sets the input-suppress flag, but a flag left set would freeze input.
    Brimel::Input::g_InputSuppress = 0;
    return true;
}
