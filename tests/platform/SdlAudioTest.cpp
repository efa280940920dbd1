// The SDL backend's audio start: a sound device that cannot be opened leaves the game silent
// without stopping SDL audio again on the spot (that would wait on SDL's device-watch thread),
// a later attempt can still open it, and the backend shuts SDL audio when it goes.
#include "platform/Log.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TempFolder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ScopedEnvironment;

TEST(SdlAudioTest, DeviceThatFailsToOpenKeepsAudioUpUntilTheBackendGoes)
{
    testsupport::TempFolder folder;
    platform::Log::SetFolder("");
    // SDL's disk driver writes the mix to a file: a file in a missing folder cannot be opened.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", folder / "missing/out.raw");
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        auto& backend = platform::sdl::InstallSdl();
        EXPECT_FALSE(backend.Audio().OpenDevice());
        EXPECT_FALSE(backend.Audio().IsDeviceOpen());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a failed open leaves SDL audio up";

        // The subsystem still up, a second attempt opens the device once it can be opened.
        ScopedEnvironment good("SDL_DISKAUDIOFILE", folder / "out.raw");
        EXPECT_TRUE(backend.Audio().OpenDevice());
        backend.Audio().CloseDevice();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing the device shuts SDL audio";

        EXPECT_TRUE(backend.Audio().OpenDevice()); // left open for the backend's end
        platform::Uninstall();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // A failed open with nothing after it: the backend's end shuts SDL audio too.
    ScopedEnvironment bad("SDL_DISKAUDIOFILE", folder / "missing/out.raw");
    auto& backend = platform::sdl::InstallSdl();
    EXPECT_FALSE(backend.Audio().OpenDevice());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    platform::Uninstall();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
