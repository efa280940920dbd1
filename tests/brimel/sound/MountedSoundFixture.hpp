// SoundFixture plus an engine file system whose one mount is the folder "data" of the test's
// temporary folder, so sounds load by their game names ("BGM/world01.ogg").
#pragma once

#include "SoundFixture.hpp"

#include "brimel/file/FileSystem.hpp"

namespace soundtest {

class MountedSoundFixture : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        System().SetCurrentFolder(Folder().Path());
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
    }
    // Writes a mono 16-bit WAV under data/ (whatever the name's extension: the platform tells
    // the format by the file's first bytes, so tests get exact samples under .ogg names too).
    std::string WriteData(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100)
    {
        EXPECT_TRUE(Folder().Write("data/" + name, toolkit::EncodeWav(samples, 1, rate)));
        return name;
    }
};

} // namespace soundtest
