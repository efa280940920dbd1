// Replay files: the bytes SaveReplay writes (and that the data tools' replay writer writes for the
// same channels), a saved replay read back as a demo replay through the data mounts, and the
// reading rules for short, long, foreign and broken files.
#include "StageSceneTestFixture.hpp"

#include "app/ReplayData.hpp"
#include "common/ReplayFileWriter.hpp"
#include "platform/Log.hpp"
#include "platform/SafeFileWriter.hpp"
#include "scenes/ReplayFiles.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace {

using toolkit::MsgValue;
using toolkit::ReplayDocument;

// The channels as the data tools hold them (the file's unsigned values).
ReplayDocument ToDocument(const ReplayChannels& channels)
{
    ReplayDocument doc;
    for (const auto& channel : channels)
        doc.channels.emplace_back(channel.begin(), channel.end());
    return doc;
}

// What reading doc over `before` must give: its channels and frames replace those they cover.
std::unique_ptr<ReplayChannels> Overlay(const ReplayChannels& before, const ReplayDocument& doc)
{
    auto out = std::make_unique<ReplayChannels>(before);
    for (std::size_t k = 0; k < doc.channels.size(); ++k)
        for (std::size_t f = 0; f < doc.channels[k].size(); ++f)
            (*out)[k][f] = static_cast<std::int32_t>(doc.channels[k][f]);
    return out;
}

// A full replay whose value at (channel k, frame f) is k + f % 50.
ReplayDocument Counting(std::uint64_t version = toolkit::kReplayVersion)
{
    ReplayDocument doc = ReplayDocument::Full();
    doc.version = version;
    for (std::size_t k = 0; k < doc.channels.size(); ++k)
        for (std::size_t f = 0; f < doc.channels[k].size(); ++f)
            doc.channels[k][f] = static_cast<std::uint32_t>(k + f % 50);
    return doc;
}

// "CE 01 34": bytes in upper-case hex, space-separated.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Encode(const MsgValue& version, const MsgValue& channels)
{
    return toolkit::EncodeMsgValue(version) + toolkit::EncodeMsgValue(channels);
}

// The counting replay with one value of one channel replaced.
std::string WithValue(std::size_t channel, std::size_t frame, MsgValue value)
{
    MsgValue list = toolkit::ReplayChannelsToMsgValue(Counting());
    list.items[channel].items[frame] = std::move(value);
    return Encode(MsgValue::UInt(toolkit::kReplayVersion), list);
}

class ReplayFilesTest : public scenetest::StageSceneTest
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        g_StageScene.World = 1;
        g_StageScene.Stage = 1;
    }

    // The demo replay of world 1, stage 1 in the mounted data folder.
    void WriteDemoReplay(const std::string& bytes)
    {
        ASSERT_TRUE(Folder().Write("game/data/" + DemoReplayPath(1, 1), bytes));
    }

    // Every channel value `value`, so that kept frames show.
    static void FillReplayData(std::int32_t value)
    {
        for (auto& channel : ReplayData::Channels)
            channel.fill(value);
    }
};

TEST_F(ReplayFilesTest, SavedReplayHasTheLayoutsBytesAndLoadsBackAsADemoReplay)
{
    ReplayData::Channels[0][0] = 1;           // positive fixint: one byte
    ReplayData::Channels[4][1] = 200;         // uint 8: CC C8
    ReplayData::Channels[7][2] = 70000;       // uint 32: CE 00 01 11 70
    ReplayData::Channels[11][7199] = -1;      // stored as 4294967295: CE FF FF FF FF
    const auto saved = std::make_unique<ReplayChannels>(ReplayData::Channels);
    ASSERT_TRUE(SaveReplay());

    const std::string bytes = Folder().Read("save/save_replay.dat");
    // Version (5), list header (1), 12 x (header 3 + 7200 one-byte values), and 1 + 4 + 4 bytes
    // more for the three values past the fixint range.
    ASSERT_EQ(bytes.size(), 5u + 1u + 12u * (3u + 7200u) + 9u);
    EXPECT_EQ(Hex(bytes.substr(0, 12)), "CE 01 34 8B 31 9C DC 1C 20 01 00 00");
    const std::size_t channel4 = 6 + 4 * (3 + 7200);
    EXPECT_EQ(Hex(bytes.substr(channel4, 6)), "DC 1C 20 00 CC C8");
    const std::size_t channel7 = channel4 + (3 + 7201) + 2 * (3 + 7200);
    EXPECT_EQ(Hex(bytes.substr(channel7, 10)), "DC 1C 20 00 00 CE 00 01 11 70");
    EXPECT_EQ(Hex(bytes.substr(bytes.size() - 6)), "00 CE FF FF FF FF");
    // The data tools write the same bytes for the same channels.
    EXPECT_EQ(bytes, toolkit::EncodeReplayFile(ToDocument(*saved)));

    // Read back as the demo replay of world 3, stage 8.
    EXPECT_EQ(DemoReplayPath(3, 8), "txt/save_replay3_8.dat");
    ASSERT_TRUE(Folder().Write("game/data/txt/save_replay3_8.dat", bytes));
    ReplayData::Reset();
    g_StageScene.World = 3;
    g_StageScene.Stage = 8;
    ASSERT_TRUE(LoadDemoReplay());
    EXPECT_TRUE(ReplayData::Channels == *saved);
    EXPECT_EQ(ReplayData::Channels[11][7199], -1);
}

// A cut image is the file the data tools write for those first channels and frames, and counts past
// the full ones give the whole image.
TEST_F(ReplayFilesTest, CutImageHoldsTheFirstChannelsAndFrames)
{
    auto channels = std::make_unique<ReplayChannels>();
    ReplayDocument doc = Counting();
    for (std::size_t k = 0; k < doc.channels.size(); ++k)
        for (std::size_t f = 0; f < doc.channels[k].size(); ++f)
            (*channels)[k][f] = static_cast<std::int32_t>(doc.channels[k][f]);
    (*channels)[2][99] = -1;
    (*channels)[2][100] = 300;

    ReplayDocument cut;
    for (std::size_t k = 0; k < 3; ++k)
        cut.channels.emplace_back((*channels)[k].begin(), (*channels)[k].begin() + 100);
    EXPECT_EQ(Hex(EncodeReplay(*channels, 3, 100)), Hex(toolkit::EncodeReplayFile(cut)));
    cut.channels.clear();
    EXPECT_EQ(EncodeReplay(*channels, 0, 5), toolkit::EncodeReplayFile(cut));
    EXPECT_EQ(EncodeReplay(*channels, 13, 7201), EncodeReplay(*channels));
}

TEST_F(ReplayFilesTest, ReadingRules)
{
    ReplayDocument eight = Counting();
    eight.channels.resize(8);
    ReplayDocument shortChannel = Counting();
    shortChannel.channels[3].resize(100);
    ReplayDocument longChannel = Counting();
    longChannel.channels[5].push_back(1);
    ReplayDocument thirteen = Counting();
    thirteen.channels.push_back(std::vector<std::uint32_t>(10, 1));
    ReplayDocument topValue = Counting();
    topValue.channels[6][9] = 0xFFFFFFFFu;
    const std::string valid = toolkit::EncodeReplayFile(Counting());
    MsgValue channelIsNumber = toolkit::ReplayChannelsToMsgValue(Counting());
    channelIsNumber.items[2] = MsgValue::UInt(7);
    const MsgValue counting = toolkit::ReplayChannelsToMsgValue(Counting());

    struct Case
    {
        const char* what;
        std::string bytes;
        // The document it holds when it is to be read, else null (ReplayData must not change).
        std::function<ReplayDocument()> reads;
    };
    const std::vector<Case> cases {
        {"12 full channels", valid, [] { return Counting(); }},
        {"8 channels fill 0-7 and keep 8-11", toolkit::EncodeReplayFile(eight), [&] { return eight; }},
        {"a channel of 100 values replaces frames 0-99 only", toolkit::EncodeReplayFile(shortChannel),
         [&] { return shortChannel; }},
        {"version 1 loads like 20220721", toolkit::EncodeReplayFile(Counting(1)), [] { return Counting(1); }},
        {"2^32 - 1 is the largest value", toolkit::EncodeReplayFile(topValue), [&] { return topValue; }},
        {"an empty channel list changes nothing", Encode(MsgValue::UInt(5), MsgValue::Array()),
         [] { return ReplayDocument {}; }},
        {"a channel of 7201 values", toolkit::EncodeReplayFile(longChannel), nullptr},
        {"13 channels", toolkit::EncodeReplayFile(thirteen), nullptr},
        {"a version that is a string", Encode(MsgValue::Str("20220721"), counting), nullptr},
        {"a negative version", Encode(MsgValue::Int(-1), counting), nullptr},
        {"a version that is a float", Encode(MsgValue::F64(20220721.0), counting), nullptr},
        {"a second object that is a number", Encode(MsgValue::UInt(20220721), MsgValue::UInt(12)), nullptr},
        {"a second object that is a string", Encode(MsgValue::UInt(20220721), MsgValue::Str("replay")), nullptr},
        {"a channel that is a number", Encode(MsgValue::UInt(20220721), channelIsNumber), nullptr},
        {"a value of 2^32", WithValue(4, 100, MsgValue::UInt(0x100000000ull)), nullptr},
        {"a value of -1", WithValue(4, 100, MsgValue::Int(-1)), nullptr},
        {"a float value", WithValue(4, 100, MsgValue::F32(1.0f)), nullptr},
        {"a nil value", WithValue(11, 7199, MsgValue::Nil()), nullptr},
        {"no second object", valid.substr(0, 5), nullptr},
        {"cut inside the list header", valid.substr(0, 8), nullptr},
        {"cut after half the channels", valid.substr(0, valid.size() / 2), nullptr},
        {"one byte short", valid.substr(0, valid.size() - 1), nullptr},
        {"a wide value cut short", WithValue(11, 7199, MsgValue::UInt(70000)).substr(0, valid.size() + 2), nullptr},
        {"an empty file", std::string(), nullptr},
        {"a file larger than a replay can be", valid + std::string(kMaxReplayFileBytes, '\0'), nullptr},
    };

    platform::Log::SetFolder(Folder() / "save");
    platform::Log::Enable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillReplayData(-7);
        const auto before = std::make_unique<ReplayChannels>(ReplayData::Channels);
        WriteDemoReplay(c.bytes);
        EXPECT_EQ(LoadDemoReplay(), c.reads != nullptr);
        const auto expected = c.reads ? Overlay(*before, c.reads()) : std::make_unique<ReplayChannels>(*before);
        EXPECT_TRUE(ReplayData::Channels == *expected);
    }

    // A missing file changes nothing either.
    FillReplayData(-7);
    const auto before = std::make_unique<ReplayChannels>(ReplayData::Channels);
    g_StageScene.World = 4;
    EXPECT_FALSE(LoadDemoReplay());
    EXPECT_TRUE(ReplayData::Channels == *before);
    platform::Log::Close();
    platform::Log::Enable(false);

    // Each refusal names the file and says why.
    const std::string log = Folder().Read("save/Log.txt");
    EXPECT_NE(log.find("txt/save_replay1_1.dat: demo replay refused: channel 4, frame 100: 4294967296 does not fit"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("txt/save_replay1_1.dat: demo replay refused: channel 4, frame 100: a negative integer"),
              std::string::npos);
    EXPECT_NE(log.find("demo replay refused: the version is a string"), std::string::npos);
    EXPECT_NE(log.find("demo replay refused: malformed msgpack"), std::string::npos);
    EXPECT_NE(log.find("txt/save_replay4_1.dat: no such demo replay"), std::string::npos);
}

TEST_F(ReplayFilesTest, FailedSaveKeepsThePreviousFile)
{
    ReplayData::Channels[0][0] = 3;
    ASSERT_TRUE(SaveReplay());
    const std::string first = Folder().Read("save/save_replay.dat");
    ReplayData::Channels[0][0] = 4;
    for (const auto point : {platform::SafeFileWriter::eFailurePoint::HalfWay,
                             platform::SafeFileWriter::eFailurePoint::Rename}) {
        platform::SafeFileWriter::InjectFailure(point);
        EXPECT_FALSE(SaveReplay());
        platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::None);
        EXPECT_EQ(Folder().Read("save/save_replay.dat"), first);
        EXPECT_FALSE(Folder().Exists("save/save_replay.dat.tmp"));
    }
    ASSERT_TRUE(SaveReplay());
    EXPECT_EQ(static_cast<unsigned char>(Folder().Read("save/save_replay.dat")[9]), 4);
}

} // namespace
