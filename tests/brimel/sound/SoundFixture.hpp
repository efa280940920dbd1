// A headless backend with the sound device open and sound switched on, plus writers for small
// sound files in the test's temporary folder. Everything is put back afterwards.
#pragma once

#include "brimel/core/EngineSettings.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/OggWriter.hpp"
#include "common/WavWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessFixture.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

// A ramp that never repeats within 30000 frames, so every output frame names its source frame.
inline std::vector<std::int16_t> Ramp(int frames)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 30000 - 15000);
    return s;
}

inline std::vector<std::int16_t> Constant(int frames, std::int16_t value)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames), value);
}

// A quiet tone for lossy files.
inline std::vector<std::int16_t> Tone(int frames, int period)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(((i % period) * 16000) / period - 8000);
    return s;
}

class SoundFixture : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        g_SoundEnabled = true;
        ASSERT_TRUE(SoundPlayer::StartSoundDevice());
    }
    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        HeadlessFixture::TearDown();
    }

    platform::headless::HeadlessAudio& Audio() { return Backend().HeadlessAudioPart(); }

    std::string WriteWav(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100)
    {
        const std::string path = Folder() / name;
        EXPECT_TRUE(toolkit::WriteWavFile(path, samples, 1, rate));
        return path;
    }
    std::string WriteOgg(const std::string& name, const std::vector<std::int16_t>& samples,
                         const std::vector<std::string>& comments)
    {
        const std::string path = Folder() / name;
        EXPECT_TRUE(toolkit::WriteOggFile(path, samples, 1, 44100, comments));
        return path;
    }
    void WriteText(const std::string& name, const std::string& bytes) { ASSERT_TRUE(Folder().Write(name, bytes)); }

    // Advances the virtual clock by whole milliseconds.
    void AdvanceMs(int ms) { System().AdvanceMicroseconds(std::int64_t {ms} * 1000); }
};

} // namespace soundtest
