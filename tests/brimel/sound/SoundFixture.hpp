// A headless backend with the sound device open and sound switched on, plus writers for small
// sound files in the test's temporary folder. Everything is put back afterwards.
#pragma once

#include "SoundSession.hpp"

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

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

class SoundFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_Sound.SetUp();
    }
    void TearDown() override
    {
        m_Sound.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    platform::headless::HeadlessAudio& Audio() { return m_Sound.Audio(); }
    std::string WriteWav(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100)
    {
        return m_Sound.WriteWav(name, samples, rate);
    }
    std::string WriteOgg(const std::string& name, const std::vector<std::int16_t>& samples,
                         const std::vector<std::string>& comments)
    {
        return m_Sound.WriteOgg(name, samples, comments);
    }
    void WriteText(const std::string& name, const std::string& bytes) { m_Sound.WriteText(name, bytes); }
    void AdvanceMs(int ms) { m_Sound.AdvanceMs(ms); }

private:
    testsupport::HeadlessSession m_Headless;
    SoundSession m_Sound {m_Headless};
};

} // namespace soundtest
