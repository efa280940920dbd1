#include "SoundFixture.hpp"

#include "brimel/sound/LoopPoints.hpp"
#include "common/OggWriter.hpp"
#include "platform/VorbisSource.hpp"
#include "support/OggPages.hpp"

#include <algorithm>
#include <cmath>

namespace {

using soundtest::SoundFixture;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Utf16Le(const std::string& ascii, bool bom)
{
    std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

std::string Utf16Be(const std::string& ascii)
{
    std::string out("\xFE\xFF", 2);
    for (char c : ascii) {
        out.push_back('\0');
        out.push_back(c);
    }
    return out;
}

struct TextCase
{
    const char* name;
    std::string bytes;
    bool valid;
    std::int64_t start, end;
};

TEST(LoopPointsText, ParsesEveryEncodingAndRefusesMalformedTexts)
{
    const std::string text = "LOOPSTART=500\r\nLOOPLENGTH=1000\r\n";
    const std::vector<TextCase> cases {
        {"shift-jis, no mark", text, true, 500, 1500},
        {"utf-16le with mark", Utf16Le(text, true), true, 500, 1500},
        {"utf-16be with mark", Utf16Be(text), true, 500, 1500},
        {"utf-8 with mark", "\xEF\xBB\xBF" + text, true, 500, 1500},
        {"shift-jis comment before the keys", "\x83\x8B\x81\x5B\x83\x76 LOOPSTART = 123456\nLOOPLENGTH=2000000", true, 123456, 2123456},
        {"loop end", "LOOPSTART=10\nLOOPEND=20", true, 10, 20},
        {"junk between '=' and digits", "LOOPSTART= x 7;LOOPEND=:9", true, 7, 9},
        {"start equal to end", "LOOPSTART=100\nLOOPEND=100", false, 0, 0},
        {"start above end", "LOOPSTART=200\nLOOPEND=100", false, 0, 0},
        {"no LOOPSTART", "LOOPEND=100", false, 0, 0},
        {"first L is not LOOPSTART", "Loop: LOOPSTART=1\nLOOPEND=5", false, 0, 0},
        {"text ends after the start digits", "LOOPSTART=100", false, 0, 0},
        {"second key unknown", "LOOPSTART=1\nLOOPFOO=5", false, 0, 0},
        {"no second key", "LOOPSTART=1\n", false, 0, 0},
        {"no '='", "LOOPSTART 1\nLOOPEND 5", false, 0, 0},
        {"no digits", "LOOPSTART=\nLOOPEND=", false, 0, 0},
        {"start overflows 32 bits", "LOOPSTART=4294967297\nLOOPEND=5", false, 0, 0},
        {"end overflows 32 bits", "LOOPSTART=1\nLOOPEND=99999999999", false, 0, 0},
        {"largest start and length stay 64-bit", "LOOPSTART=2147483647\nLOOPLENGTH=2147483647", true, 2147483647, 4294967294},
        {"two bytes only", "L=", false, 0, 0},
        {"keys are case-sensitive", "loopstart=1\nloopend=5", false, 0, 0},
    };
    for (const TextCase& c : cases) {
        std::int64_t start = -1, end = -1;
        const bool ok = SoundPlayer::ParseLoopText(SoundPlayer::DecodeLoopText(Bytes(c.bytes)), start, end);
        EXPECT_EQ(ok, c.valid) << c.name;
        if (ok && c.valid) {
            EXPECT_EQ(start, c.start) << c.name;
            EXPECT_EQ(end, c.end) << c.name;
        }
    }
}

TEST(LoopPointsText, ReadsOnlyTheFirst240Units)
{
    // The second key lies beyond the 240th unit, so the text ends before it.
    const std::string text = "LOOPSTART=1" + std::string(240, ' ') + "LOOPEND=5";
    std::int64_t start = 0, end = 0;
    EXPECT_FALSE(SoundPlayer::ParseLoopText(SoundPlayer::DecodeLoopText(Bytes(text)), start, end));
    const std::string near = "LOOPSTART=1" + std::string(200, ' ') + "LOOPEND=5";
    EXPECT_TRUE(SoundPlayer::ParseLoopText(SoundPlayer::DecodeLoopText(Bytes(near)), start, end));
}

TEST(LoopPointsText, SideFileNameReplacesTheExtension)
{
    EXPECT_EQ(SoundPlayer::LoopSideFilePath("BGM/world01.ogg"), "BGM/world01_loop.txt");
    EXPECT_EQ(SoundPlayer::LoopSideFilePath("BGM/Sennik goes to the moon.ogg"), "BGM/Sennik goes to the moon_loop.txt");
    EXPECT_EQ(SoundPlayer::LoopSideFilePath("BGM/noext"), "BGM/noext_loop.txt");
}

TEST(LoopPointsText, OggCommentsGiveTheArea)
{
    std::int64_t s = 0, e = 0;
    ASSERT_TRUE(platform::LoopFromOggComments({"LOOPSTART=44100"}, 100000, s, e));
    EXPECT_EQ(s, 44100);
    EXPECT_EQ(e, 100000);
    ASSERT_TRUE(platform::LoopFromOggComments({"LOOPSTART=5", "LOOPLENGTH=10", "LOOPSTART=7"}, 100, s, e));
    EXPECT_EQ(s, 7); // a later comment replaces an earlier one
    EXPECT_EQ(e, 17);
    ASSERT_TRUE(platform::LoopFromOggComments({"LOOPLENGTH=30"}, 100, s, e));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 30);
    ASSERT_TRUE(platform::LoopFromOggComments({"LOOPSTART= 12 samples", "LOOPLENGTH=x"}, 100, s, e));
    EXPECT_EQ(s, 12);
    EXPECT_EQ(e, 100);
    EXPECT_FALSE(platform::LoopFromOggComments({"TITLE=x", "loopstart=5", "LOOPSTART=99999999999999999999"}, 100, s, e));
    EXPECT_FALSE(platform::LoopFromOggComments({"LOOPLENGTH=0"}, 100, s, e));
}

using LoopPointsFile = SoundFixture;

// Which source gives the loop area: creation settings, then the side file, then the comments.
TEST_F(LoopPointsFile, PrecedenceOfLoopPointSources)
{
    const auto tone = soundtest::Tone(88200, 100);
    const std::string commentsOnly = WriteOgg("a.ogg", tone, {"LOOPSTART=44100"});
    const std::string both = WriteOgg("b.ogg", tone, {"LOOPSTART=1000", "LOOPLENGTH=2000"});
    WriteText("b_loop.txt", "LOOPSTART=500\r\nLOOPLENGTH=1000\r\n");
    const std::string badSide = WriteOgg("c.ogg", tone, {"LOOPSTART=300", "LOOPLENGTH=400"});
    WriteText("c_loop.txt", "LOOPSTART=100\nLOOPEND=100");
    const std::string wavSide = WriteWav("d.wav", soundtest::Ramp(5000));
    WriteText("d_loop.txt", "\xFF\xFE" + Utf16Le("LOOPSTART=10\nLOOPEND=4000", false).substr(0));
    const std::string none = WriteOgg("e.ogg", tone, {});

    struct Case
    {
        std::string path;
        bool hasLoop;
        std::int64_t start, end;
    };
    const std::vector<Case> cases {
        {commentsOnly, true, 44100, 88200},
        {both, true, 500, 1500},
        {badSide, true, 300, 700},
        {wavSide, true, 10, 4000},
        {none, false, 0, 0},
    };
    platform::IAudio& audio = platform::Audio();
    for (const Case& c : cases) {
        for (const auto type : {platform::SoundDataType::Stream, platform::SoundDataType::Memory}) {
            platform::SoundCreateSettings settings;
            settings.dataType = type;
            const int handle = audio.LoadSound(c.path, settings);
            ASSERT_GT(handle, 0) << c.path;
            std::int64_t s = -1, e = -1;
            EXPECT_EQ(audio.GetLoopSamples(handle, s, e), c.hasLoop) << c.path;
            if (c.hasLoop) {
                EXPECT_EQ(s, c.start) << c.path;
                EXPECT_EQ(e, c.end) << c.path;
            }
            audio.DeleteSound(handle);
        }
    }

    // A loop area in the creation settings beats the side file and the comments.
    platform::SoundCreateSettings settings;
    settings.loopStartSample = 20;
    settings.loopEndSample = 60;
    const int handle = audio.LoadSound(both, settings);
    std::int64_t s = -1, e = -1;
    ASSERT_TRUE(audio.GetLoopSamples(handle, s, e));
    EXPECT_EQ(s, 20);
    EXPECT_EQ(e, 60);
    audio.DeleteSound(handle);
}

// The looping music of a WAV track, mixed for real: after the loop end the output continues
// with the loop start, sample for sample.
TEST_F(LoopPointsFile, MixedMusicJumpsFromLoopEndToLoopStart)
{
    const auto ramp = soundtest::Ramp(6000);
    const std::string path = WriteWav("music.wav", ramp);
    WriteText("music_loop.txt", "LOOPSTART=1000\nLOOPLENGTH=2000\n");

    auto player = SoundPlayer::CreateSoundPlayer(path);
    ASSERT_FALSE(player->IsNull());
    player->PlayLoop();
    const std::vector<std::int16_t> out = Audio().Render(7000);
    auto left = [&](int frame) { return out[static_cast<std::size_t>(frame) * 2]; };
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(left(i), ramp[static_cast<std::size_t>(i)]) << "frame " << i;
    // Frame 3000 is the first one after the loop end: it plays source frame 1000.
    EXPECT_EQ(left(2999), ramp[2999]);
    EXPECT_EQ(left(3000), ramp[1000]);
    EXPECT_EQ(left(5000), ramp[1000]);
    EXPECT_EQ(left(6999), ramp[2999]);
    EXPECT_EQ(out[6999 * 2 + 1], ramp[2999]); // mono plays on both sides
    player.reset();
}

// The same for a streamed Ogg track whose comments give only the start: the loop runs from
// one second to the end of the stream, and the decoded samples repeat exactly.
TEST_F(LoopPointsFile, StreamedOggLoopsFromCommentStartToTheEnd)
{
    const std::string path = WriteOgg("song.ogg", soundtest::Tone(66150, 147), {"LOOPSTART=44100"});
    platform::PcmData reference;
    std::vector<std::string> comments;
    ASSERT_TRUE(platform::DecodeVorbis(path, reference, comments));
    const auto total = static_cast<int>(reference.Frames());
    ASSERT_EQ(total, 66150);
    auto expected = [&](int sourceFrame) {
        const double v = std::lrint(static_cast<double>(reference.samples[static_cast<std::size_t>(sourceFrame)]) * 32768.0);
        return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    };

    auto player = SoundPlayer::CreateSoundPlayer(path);
    player->PlayLoop();
    const std::vector<std::int16_t> out = Audio().Render(total + 5000);
    for (int i : {0, 1000, total - 1})
        EXPECT_EQ(out[static_cast<std::size_t>(i) * 2], expected(i)) << i;
    for (int k = 0; k < 5000; k += 499)
        EXPECT_EQ(out[static_cast<std::size_t>(total + k) * 2], expected(44100 + k)) << k;
    EXPECT_NEAR(player->GetCurrentTime(), (44100 + 4999) / 44100.0, 0.002);
    player.reset();
}

// Music cut by a tool: its last page claims a minute more than the packets hold. Streamed (as
// music is played), it stopped at the real end even in loop mode, and stayed silent; it now
// plays as the whole decode does: the loop returns to its start where the frames end, also
// when the loop's own end lies beyond them.
TEST_F(LoopPointsFile, MusicWhoseLastPageClaimsMoreThanItHoldsLoopsAtItsRealEnd)
{
    const std::string cut = testsupport::WithLastGranuleMoved(
        toolkit::EncodeOgg(soundtest::Tone(30000, 147), 1, 44100, {"LOOPSTART=1000", "LOOPLENGTH=2000000"}),
        44100 * 60);
    const std::string cutStartOnly = testsupport::WithLastGranuleMoved(
        toolkit::EncodeOgg(soundtest::Tone(30000, 147), 1, 44100, {"LOOPSTART=1000"}), 44100 * 60);
    ASSERT_TRUE(Folder().Write("cut.ogg", cut));
    ASSERT_TRUE(Folder().Write("cut_start_only.ogg", cutStartOnly));
    for (const char* name : {"cut.ogg", "cut_start_only.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = Folder() / name;
        platform::PcmData reference;
        std::vector<std::string> comments;
        ASSERT_TRUE(platform::DecodeVorbis(path, reference, comments));
        const auto total = static_cast<int>(reference.Frames());
        ASSERT_GE(total, 30000);
        ASSERT_LT(total, 31000);
        auto expected = [&](int sourceFrame) {
            const double v = std::lrint(static_cast<double>(reference.samples[static_cast<std::size_t>(sourceFrame)]) * 32768.0);
            return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
        };

        // The whole decode, and the music player's stream, each alone in the mix.
        platform::SoundCreateSettings whole;
        whole.dataType = platform::SoundDataType::Memory;
        const int handle = Audio().LoadSound(path, whole);
        ASSERT_GT(handle, 0);
        std::int64_t start = -1, end = -1;
        ASSERT_TRUE(Audio().GetLoopSamples(handle, start, end));
        EXPECT_EQ(start, 1000);
        EXPECT_EQ(end, total);
        ASSERT_TRUE(Audio().Play(handle, platform::PlayLoop, true));
        const std::vector<std::int16_t> fromWhole = Audio().Render(total + 5000);
        Audio().DeleteSound(handle);

        auto player = SoundPlayer::CreateSoundPlayer(path);
        ASSERT_FALSE(player->IsNull());
        player->PlayLoop();
        const std::vector<std::int16_t> streamed = Audio().Render(total + 5000);
        player.reset();

        for (int i = 0; i < total + 5000; ++i) {
            const std::int16_t want = expected(i < total ? i : 1000 + (i - total));
            ASSERT_EQ(fromWhole[static_cast<std::size_t>(i) * 2], want) << "output frame " << i;
            ASSERT_EQ(streamed[static_cast<std::size_t>(i) * 2], want) << "output frame " << i;
        }
    }
}

// A streamed chain (two files put together: stereo at 44.1 kHz with the loop comment, then mono
// at half the rate) plays on through the join in the first file's layout and rate, and its loop
// seeks back from the second stream into the first.
TEST_F(LoopPointsFile, StreamedChainedOggPlaysThroughTheJoinAndLoopsBackAcrossIt)
{
    std::vector<std::int16_t> stereo;
    for (const std::int16_t v : soundtest::Tone(2000, 90)) {
        stereo.push_back(v);
        stereo.push_back(static_cast<std::int16_t>(-v / 2));
    }
    const std::string path = Folder() / "chain.ogg";
    ASSERT_TRUE(Folder().Write("chain.ogg", toolkit::EncodeOgg(stereo, 2, 44100, {"LOOPSTART=500"}, 0.3f, 1)
                                                + toolkit::EncodeOgg(soundtest::Tone(1500, 70), 1, 22050, {}, 0.3f, 2)));
    platform::PcmData reference;
    std::vector<std::string> comments;
    ASSERT_TRUE(platform::DecodeVorbis(path, reference, comments));
    ASSERT_EQ(reference.channels, 2);
    const auto total = static_cast<int>(reference.Frames());
    ASSERT_EQ(total, 2000 + 3000);
    auto expected = [&](int frame, int channel) {
        const double v = std::lrint(static_cast<double>(reference.samples[static_cast<std::size_t>(frame * 2 + channel)]) * 32768.0);
        return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    };

    auto player = SoundPlayer::CreateSoundPlayer(path);
    ASSERT_FALSE(player->IsNull());
    player->PlayLoop();
    const std::vector<std::int16_t> out = Audio().Render(total + 3000);
    for (int i = 0; i < total + 3000; ++i) {
        const int frame = i < total ? i : 500 + (i - total);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ(out[static_cast<std::size_t>(i * 2 + ch)], expected(frame, ch)) << "output frame " << i;
    }
    // The second stream, mono, plays on both sides.
    EXPECT_EQ(out[2500 * 2], out[2500 * 2 + 1]);
    player.reset();
}

} // namespace
