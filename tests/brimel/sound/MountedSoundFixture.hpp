// SoundFixture plus an engine file system whose one mount is the folder "data" of the test's
// temporary folder, so sounds load by their game names ("BGM/world01.ogg").
#pragma once

#include "SoundFixture.hpp"
#include "SoundSession.hpp"

#include "brimel/file/FileSystem.hpp"
#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

class MountedSoundFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_Sound.SetUp();
        System().SetCurrentFolder(Folder().Path());
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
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

    // Writes a mono 16-bit WAV under data/ (whatever the name's extension: the platform tells
    // the format by the file's first bytes, so tests get exact samples under .ogg names too).
    std::string WriteData(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100)
    {
        EXPECT_TRUE(Folder().Write("data/" + name, toolkit::EncodeWav(samples, 1, rate)));
        return name;
    }

private:
    testsupport::HeadlessSession m_Headless;
    SoundSession m_Sound {m_Headless};
};

} // namespace soundtest
