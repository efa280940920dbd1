// The SDL backend's system part: the desktop size asked before the window exists starts SDL video
// once for both (connecting to the display twice costs a good part of the start-up), and video
// goes down with the backend. Video drivers that show nothing start only when asked for by name,
// a quit signal ends the wait of a window that halts the game while inactive, and a lost display
// ends the pump without tearing down what would talk to it.
#include "platform/DisplayLoss.hpp"
#include "platform/Log.hpp"
#include "platform/QuitSignal.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/ScopedEnvironment.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::ScopedEnvironment;

platform::WindowSettings SmallWindow()
{
    platform::WindowSettings window;
    window.width = 64;
    window.height = 48;
    window.waitVSync = false;
    return window;
}

TEST(SdlSystemTest, DesktopSizeBeforeTheWindowStartsVideoOnceForBoth)
{
    platform::Log::SetFolder("");
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto& backend = platform::sdl::InstallSdl();
    const platform::ScreenSize desktop = backend.System().DesktopSize();
    const bool videoUpForTheDesktop = SDL_WasInit(SDL_INIT_VIDEO) != 0;

    platform::WindowSettings window;
    window.width = 64;
    window.height = 48;
    window.waitVSync = false;
    if (!backend.System().Start(window)) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    EXPECT_TRUE(videoUpForTheDesktop) << "video stays up from the desktop query to the window";
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_EQ(backend.System().DesktopSize().width, desktop.width);
    platform::Uninstall();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlSystemTest, VideoDriversThatShowNothingStartOnlyWhenNamed)
{
    // No display: SDL would fall back to its offscreen driver and the game would run unseen.
    struct Case
    {
        std::optional<std::string> asked;
        const char* driver; // null: video does not start
    };
    const Case cases[] = {
        {std::nullopt, nullptr},
        {"offscreen", "offscreen"},
        {"x11,offscreen", "offscreen"},
        {"dummy", "dummy"},
    };
    platform::Log::SetFolder("");
    ScopedEnvironment display("DISPLAY", std::nullopt);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    for (const Case& c : cases) {
        ScopedEnvironment driver("SDL_VIDEODRIVER", c.asked);
        const std::string name = c.asked.value_or("(not set)");
        auto& backend = platform::sdl::InstallSdl();
        // The desktop query starts video as the window would (a GL window on the offscreen
        // driver would load the system's GL, whose leaks are not ours).
        const platform::ScreenSize desktop = backend.System().DesktopSize();
        if (c.driver) {
            ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << name;
            EXPECT_STREQ(SDL_GetCurrentVideoDriver(), c.driver) << name;
        } else {
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << name;
            EXPECT_EQ(desktop.width, 640) << name;
            EXPECT_FALSE(backend.System().Start(SmallWindow())) << name;
            EXPECT_EQ(backend.System().StartError(),
                      "SDL video could not start: no display (only SDL's offscreen video driver, which shows "
                      "nothing, started; SDL_VIDEODRIVER=offscreen asks for it)")
                << name;
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << name;
        }
        platform::Uninstall();
    }
}

TEST(SdlSystemTest, QuitSignalEndsTheWaitOfAWindowThatHaltsTheGameWhileInactive)
{
    platform::Log::SetFolder("");
    platform::InstallQuitSignalHandlers();
    platform::ClearQuitSignal();
    auto& backend = platform::sdl::InstallSdl();
    platform::WindowSettings window = SmallWindow();
    window.runWhileInactive = false;
    if (!backend.System().Start(window)) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    SDL_Event focusLost {};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focusLost.window.windowID = SDL_GetWindowID(static_cast<platform::sdl::SdlSystem&>(backend.System()).Window());
    ASSERT_EQ(SDL_PushEvent(&focusLost), 1);

    // SIGTERM comes while the pump waits (if it comes before, the pump must see it all the
    // same); should it not end the wait, a closed window would, a minute later.
    std::promise<void> returned;
    std::atomic<bool> closed {false};
    std::thread sender([&closed, pumpReturned = returned.get_future()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGTERM);
        if (pumpReturned.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
            return;
        SDL_Event quit {};
        quit.type = SDL_QUIT;
        closed = true;
        SDL_PushEvent(&quit);
    });
    EXPECT_FALSE(backend.System().ProcessMessages());
    returned.set_value();
    EXPECT_FALSE(closed.load()) << "the wait went on until the window closed";
    EXPECT_TRUE(platform::QuitSignalled());
    EXPECT_FALSE(backend.System().IsActive());
    sender.join();
    platform::ClearQuitSignal();
    platform::Uninstall();
}

TEST(SdlSystemTest, LostDisplayEndsThePumpAndLeavesWindowAndRendererAlone)
{
    // Reported as the X handlers report it; the dummy driver stands in for the display.
    platform::Log::SetFolder("");
    platform::DisplayLoss::Reset();
    auto& backend = platform::sdl::InstallSdl();
    if (!backend.System().Start(SmallWindow())) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    auto& system = static_cast<platform::sdl::SdlSystem&>(backend.System());
    SDL_Window* window = system.Window();
    SDL_Renderer* renderer = system.Renderer();
    const Uint32 id = SDL_GetWindowID(window);
    ASSERT_TRUE(system.ProcessMessages());

    platform::DisplayLoss::Report("the connection to the X server broke");
    EXPECT_FALSE(system.ProcessMessages());
    EXPECT_EQ(system.Renderer(), nullptr) << "nothing more is drawn";
    backend.Graphics().ClearScreen();
    EXPECT_FALSE(backend.Graphics().Flip());
    system.End();
    EXPECT_EQ(SDL_GetWindowFromID(id), window) << "a window on a lost display is not torn down";
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    platform::Uninstall();
    EXPECT_EQ(SDL_GetWindowFromID(id), window);

    // What the process end would have dropped.
    platform::DisplayLoss::Reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

} // namespace
