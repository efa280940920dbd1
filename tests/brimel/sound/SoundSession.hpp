// The sound device open and sound switched on over a test's headless backend, writers for small
// sound files in its temporary folder, and the virtual clock advanced by milliseconds. Set up
// after the backend and torn down before it: the loading thread is let go and waited for, so no
// sound load outlives the test.
#pragma once

#include "brimel/core/EngineSettings.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/OggWriter.hpp"
#include "common/WavWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

class SoundSession
{
public:
    explicit SoundSession(testsupport::HeadlessSession& headless) : m_Headless(headless) {}

    void SetUp()
    {
        g_SoundEnabled = true;
        ASSERT_TRUE(SoundPlayer::StartSoundDevice());
    }
    void TearDown()
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
    }

    platform::headless::HeadlessAudio& Audio() { return m_Headless.Backend().HeadlessAudioPart(); }

    std::string WriteWav(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100)
    {
        const std::string path = m_Headless.Folder() / name;
        EXPECT_TRUE(toolkit::WriteWavFile(path, samples, 1, rate));
        return path;
    }
    std::string WriteOgg(const std::string& name, const std::vector<std::int16_t>& samples,
                         const std::vector<std::string>& comments)
    {
        const std::string path = m_Headless.Folder() / name;
        EXPECT_TRUE(toolkit::WriteOggFile(path, samples, 1, 44100, comments));
        return path;
    }
    void WriteText(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(m_Headless.Folder().Write(name, bytes));
    }

    // Advances the virtual clock by whole milliseconds.
    void AdvanceMs(int ms) { m_Headless.System().AdvanceMicroseconds(std::int64_t {ms} * 1000); }

private:
    testsupport::HeadlessSession& m_Headless;
};

} // namespace soundtest
