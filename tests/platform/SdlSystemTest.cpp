// The SDL backend's system part: the desktop size asked before the window exists starts SDL video
// once for both (connecting to the display twice costs a good part of the start-up), and video
// goes down with the backend.
#include "platform/Log.hpp"
#include "platform/sdl/SdlBackend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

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

} // namespace
