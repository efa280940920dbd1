// Bad sound files never crash or read out of bounds: they give null players (or a failed
// background load). Also the rate conversion and a sound deleted while it still loads.
#include "SoundFixture.hpp"

#include "brimel/resource/AsyncLoadResourceList.hpp"

#include <cstring>
#include <limits>

namespace {

using DecodingTest = soundtest::SoundFixture;

// The four bytes of v in little-endian order, the order in which WAV header fields are stored.
std::string Le32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST_F(DecodingTest, CorruptFilesGiveNullPlayers)
{
    const std::string good = toolkit::EncodeWav(soundtest::Ramp(100), 1, 44100);
    std::string hugeData = good;
    // In the 44-byte header that EncodeWav writes, offset 40 holds the data chunk's size, 16 the
    // fmt chunk's size, 22 the channel count and 24 the sample rate.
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
    // 12 bytes hold only the RIFF header, 30 end inside fmt, and 36 end where the data chunk would
    // begin; only the overlong data length still loads.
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
    // Each case overwrites the same file, and Play and Render also run on the null players, where
    // they must do nothing harmful.
    for (const Case& c : cases) {
        WriteText("bad.wav", c.bytes);
        auto p = SoundPlayer::CreateSoundPlayer(Folder() / "bad.wav");
        EXPECT_EQ(!p->IsNull(), c.loads) << c.name;
        p->Play();
        Audio().Render(256);
        p.reset();
    }
    // No case leaves a sound loaded, not even the one that did load.
    EXPECT_EQ(Audio().SoundCount(), 0u);
}

TEST_F(DecodingTest, OtherRatesAreConvertedToTheOutputRate)
{
    // 1000 samples at 22050 Hz span about 2000 frames at the 44100 Hz output, so 2200 rendered
    // frames end in silence; a constant 4000 keeps the mid-sound value exact.
    const std::string path = WriteWav("slow.wav", soundtest::Constant(1000, 4000), 22050);
    auto p = SoundPlayer::CreateSoundPlayer(path);
    p->Play();
    const std::vector<std::int16_t> out = Audio().Render(2200);
    int audible = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
        audible += out[i] != 0;
    EXPECT_NEAR(audible, 2000, 2); // half the rate lasts twice as long
    EXPECT_EQ(out[1000 * 2], 4000);
    p.reset();
}

TEST_F(DecodingTest, SoundDeletedWhileLoadingIsNeverInstalled)
{
    const std::string path = WriteWav("se.wav", soundtest::Ramp(100));
    Brimel::Resource::AsyncLoadResourceList list;
    // Holding the loading thread keeps the load pending (check gives 1) while the player is
    // destroyed. Once the thread is released, the handle is unknown (-1) and nothing is installed.
    platform::HoldLoadingThread(true);
    auto p = SoundPlayer::AsyncCreateOwnedSoundPlayer(list, path);
    const int handle = p->Handle();
    EXPECT_EQ(platform::CheckHandleASyncLoad(handle), 1);
    p.reset();
    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    EXPECT_EQ(platform::CheckHandleASyncLoad(handle), -1);
    EXPECT_EQ(Audio().SoundCount(), 0u);
    EXPECT_TRUE(list.IsAllLoaded());
    list.Finish();
}

TEST_F(DecodingTest, NonFiniteSamplesPlayAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 32-bit float mono (format 3): each finite value appears on both sides scaled by 32768, so
    // 0.5 → 16384 and 0.25 → 8192. NaN and ±infinity become 0, and the eighth frame, after the
    // seven samples, is silence.
    const float values[] = {0.5f, nan, 0.25f, inf, -inf, 0.5f, -nan};
    std::string data(sizeof values, '\0');
    std::memcpy(data.data(), values, sizeof values);
    WriteText("nan.wav", toolkit::EncodeWavOfFormat(3, 1, 44100, 32, data));
    auto p = SoundPlayer::CreateSoundPlayer(Folder() / "nan.wav");
    ASSERT_FALSE(p->IsNull());
    p->Play();
    const std::vector<std::int16_t> out = Audio().Render(8);
    const std::vector<std::int16_t> expected {16384, 16384, 0, 0, 8192, 8192, 0, 0, 0, 0, 16384, 16384, 0, 0, 0, 0};
    EXPECT_EQ(out, expected);
    p.reset();
}

TEST_F(DecodingTest, RefusedSoundIsLoggedWithWhatWasFound)
{
    const double samples[] = {0.5, -0.5};
    std::string data(sizeof samples, '\0');
    std::memcpy(data.data(), samples, sizeof samples);
    WriteText("double.wav", toolkit::EncodeWavOfFormat(3, 1, 44100, 64, data));
    WriteText("photo.wav", "\xFF\xD8\xFF\xE0 JFIF");
    // Each refused file is logged to stderr with its path and the reason found: 64-bit float
    // samples, and bytes that are neither RIFF nor OggS.
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"double.wav", "WAV format 3 with 64-bit samples is not supported"},
        {"photo.wav", "not a WAV or Ogg Vorbis file"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        auto p = SoundPlayer::CreateSoundPlayer(Folder() / c.name);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(p->IsNull()) << c.name;
        EXPECT_NE(log.find("sound could not be loaded: " + (Folder() / c.name) + ": " + c.reason), std::string::npos)
            << log;
        p.reset();
    }
}

} // namespace
