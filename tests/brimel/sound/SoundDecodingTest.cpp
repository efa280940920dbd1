// Bad sound files never crash or read out of bounds: they give null players (or a failed
// background load). Also the rate conversion and a sound deleted while it still loads.
#include "SoundFixture.hpp"

#include "brimel/resource/AsyncLoadResourceList.hpp"

namespace {

using DecodingTest = soundtest::SoundFixture;

std::string Le32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST_F(DecodingTest, CorruptFilesGiveNullPlayers)
{
    const std::string good = toolkit::EncodeWav(soundtest::Ramp(100), 1, 44100);
    std::string hugeData = good;
    hugeData.replace(40, 4, Le32(0x7FFFFFF0)); // data chunk claims far more than the file holds
    std::string hugeFmt = good;
    hugeFmt.replace(16, 4, Le32(0xFFFFFFF0));
    std::string threeChannels = good;
    threeChannels[22] = 3;
    std::string zeroRate = good;
    zeroRate.replace(24, 4, Le32(0));
    std::string oggGarbage = "OggS" + std::string(200, '\x55');
    struct Case
    {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const std::vector<Case> cases {
        {"header only", good.substr(0, 12), false},
        {"cut inside fmt", good.substr(0, 30), false},
        {"no data chunk", good.substr(0, 36), false},
        {"data length past the end", hugeData, true}, // keeps the samples that are there
        {"fmt length past the end", hugeFmt, false},
        {"three channels", threeChannels, false},
        {"rate 0", zeroRate, false},
        {"ogg garbage", oggGarbage, false},
        {"empty", "", false},
        {"riff of another kind", "RIFF" + Le32(4) + "AVI ", false},
    };
    for (const Case& c : cases) {
        WriteText("bad.wav", c.bytes);
        SoundPlayer::CSoundPlayer* p = SoundPlayer::CreateSoundPlayer(Folder() / "bad.wav");
        EXPECT_EQ(!p->IsNull(), c.loads) << c.name;
        p->Play();
        Audio().Render(256);
        p->Release();
    }
    EXPECT_EQ(Audio().SoundCount(), 0u);
}

TEST_F(DecodingTest, OtherRatesAreConvertedToTheOutputRate)
{
    const std::string path = WriteWav("slow.wav", soundtest::Constant(1000, 4000), 22050);
    SoundPlayer::CSoundPlayer* p = SoundPlayer::CreateSoundPlayer(path);
    p->Play();
    const std::vector<std::int16_t> out = Audio().Render(2200);
    int audible = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
        audible += out[i] != 0;
    EXPECT_NEAR(audible, 2000, 2); // half the rate lasts twice as long
    EXPECT_EQ(out[1000 * 2], 4000);
    p->Release();
}

TEST_F(DecodingTest, SoundDeletedWhileLoadingIsNeverInstalled)
{
    const std::string path = WriteWav("se.wav", soundtest::Ramp(100));
    Brimel::Resource::AsyncLoadResourceList list;
    platform::HoldLoadingThread(true);
    SoundPlayer::CSoundPlayer* p = SoundPlayer::AsyncCreateOwnedSoundPlayer(list, path);
    const int handle = p->Handle();
    EXPECT_EQ(platform::CheckHandleASyncLoad(handle), 1);
    p->Release();
    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    EXPECT_EQ(platform::CheckHandleASyncLoad(handle), -1);
    EXPECT_EQ(Audio().SoundCount(), 0u);
    EXPECT_TRUE(list.IsAllLoaded());
    list.Finish();
}

} // namespace
