// The real SDL audio path: SDL's "disk" driver writes what the device is fed to a file, so the
// mixer's output through an actual SDL device can be checked on a machine without a sound card.
#include "brimel/EngineState.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/WavWriter.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

TEST(SdlAudioDevice, MusicReachesTheDeviceSampleForSample)
{
    testsupport::TempFolder folder;
    const std::string rawOut = folder / "device.raw";
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = oldDriver ? oldDriver : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", rawOut.c_str(), 1);

    std::vector<std::int16_t> tune(44100);
    for (std::size_t i = 0; i < tune.size(); ++i)
        tune[i] = static_cast<std::int16_t>(static_cast<int>(i % 20000) - 10000 + 1);
    const std::string path = folder / "music.wav";
    ASSERT_TRUE(toolkit::WriteWavFile(path, tune, 1, 44100));

    platform::sdl::InstallSdl();
    g_SoundEnabled = true;
    const bool opened = SoundPlayer::StartSoundDevice();
    if (opened) {
        ASSERT_EQ(platform::Audio().OutputRate(), 44100);
        auto player = SoundPlayer::CreateSoundPlayer(path);
        ASSERT_FALSE(player->IsNull());
        player->PlayLoop();
        // The disk driver writes at the device's pace, which a busy machine slows: wait for a
        // third of a second of output (silent buffers before the music included), not for a
        // fixed time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto written = [&rawOut] {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(rawOut, error);
            return error ? 0 : size;
        };
        while (written() < 44100u / 3 * 4 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        player.reset();
        SoundPlayer::StopSoundDevice();
    }
    ResetEngineState();
    platform::Uninstall();
    ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
    if (!opened)
        GTEST_SKIP() << "this SDL has no disk audio driver";

    std::ifstream in(rawOut, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t frames = bytes.size() / 4;
    ASSERT_GT(frames, 4410u) << "less than 0.1 s reached the device";
    auto left = [&](std::size_t f) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[f * 4]) | (static_cast<unsigned char>(bytes[f * 4 + 1]) << 8));
    };
    auto right = [&](std::size_t f) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[f * 4 + 2]) | (static_cast<unsigned char>(bytes[f * 4 + 3]) << 8));
    };
    // The device may have run a few silent buffers before the music started.
    std::size_t first = 0;
    while (first < frames && left(first) == 0)
        ++first;
    ASSERT_LT(first + 4410, frames);
    for (std::size_t k = 0; k < 4410; ++k) {
        ASSERT_EQ(left(first + k), tune[k]) << "frame " << k;
        ASSERT_EQ(right(first + k), tune[k]) << "frame " << k;
    }
}

} // namespace
