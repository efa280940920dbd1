// The SDL backend's audio start: a sound device that cannot be opened leaves the game silent
// without stopping SDL audio again on the spot (that would wait on SDL's device-watch thread),
// a later attempt can still open it, and the backend shuts SDL audio when it goes.
#include "platform/Log.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TempFolder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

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

TEST(SdlAudioTest, DeviceOpenedAheadGivesWhatAnOpeningAtOnceGivesAndGoesWithTheBackend)
{
    testsupport::TempFolder folder;
    platform::Log::SetFolder("");
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    struct Case
    {
        const char* what;
        std::string file;
        bool opens;
        bool taken; // asked for with OpenDevice before the backend goes
    };
    const Case cases[] {
        {"a device that opens", folder / "out.raw", true, true},
        {"a device that cannot open", folder / "missing/out.raw", false, true},
        {"a device opened ahead that nobody takes", folder / "out.raw", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment file("SDL_DISKAUDIOFILE", c.file);
        auto& backend = platform::sdl::InstallSdl();
        backend.Audio().BeginOpenDevice();
        if (c.taken) {
            EXPECT_EQ(backend.Audio().OpenDevice(), c.opens);
            EXPECT_EQ(backend.Audio().IsDeviceOpen(), c.opens);
        }
        platform::Uninstall();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

// Everything written on standard error (file descriptor 2) while it lives goes to a file.
class CapturedStandardError
{
public:
    explicit CapturedStandardError(std::string path)
        : m_Path(std::move(path))
    {
        std::fflush(stderr);
        m_Saved = ::dup(2);
        const int file = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~CapturedStandardError() { Restore(); }

    std::string Text()
    {
        Restore();
        std::ifstream in(m_Path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore()
    {
        if (m_Saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_Saved, 2);
        ::close(m_Saved);
        m_Saved = -1;
    }

    std::string m_Path;
    int m_Saved = -1;
};

TEST(SdlAudioTest, AnAlsaDeviceThatCannotOpenLeavesStandardErrorQuietAndTheReasonInTheLog)
{
    testsupport::TempFolder folder;
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);
    // A device name ALSA does not know: its library complains about it on standard error.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnvironment device("AUDIODEV", "no_such_device");
    auto& backend = platform::sdl::InstallSdl();
    CapturedStandardError captured(folder / "stderr.txt");
    const bool opened = backend.Audio().OpenDevice();
    const std::string text = captured.Text();
    platform::Uninstall();
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    if (opened)
        GTEST_SKIP() << "this machine opened an ALSA device by that name";
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    EXPECT_NE(folder.Read("Log.txt").find("no sound device"), std::string::npos);
}

} // namespace
