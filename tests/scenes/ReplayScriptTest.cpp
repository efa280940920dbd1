// Replay scripts: the counters a script compiles into, the mistakes it is refused for, and the
// same key sequence typed into the game's real input channels giving the same counters.
#include "support/StageSceneFixture.hpp"

#include "app/cInputFunc.hpp"
#include "common/ReplayScript.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using toolkit::CompileReplayScript;
using toolkit::ReplayDocument;

enum Channel : std::size_t
{
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    Decide = 4,
    Cancel = 5,
    Decoy = 6,
    Jump = 7,
};

ReplayDocument Compile(const std::string& text)
{
    ReplayDocument replay;
    std::string error;
    EXPECT_TRUE(CompileReplayScript(text, "test.txt", replay, error)) << error;
    return replay;
}

std::vector<std::uint32_t> Frames(const ReplayDocument& replay, Channel channel, int count)
{
    return {replay.channels[channel].begin(), replay.channels[channel].begin() + count};
}

TEST(ReplayScriptTest, CountersAsTheInputChannelsCountThem)
{
    struct Case
    {
        const char* script;
        Channel channel;
        std::vector<std::uint32_t> counters; // frames 0..n-1
    };
    const std::vector<Case> cases {
        // A direction: 0 on its first frame, then up by one, 0 on the release frame.
        {"2 -\n4 right\n3 -\n", Right, {0, 0, 0, 1, 2, 3, 0, 0, 0}},
        // Held on across lines with another button joining.
        {"3 right\n2 right jump\n2 -\n", Right, {0, 1, 2, 3, 4, 0, 0}},
        {"3 right\n2 right jump\n2 -\n", Jump, {0, 0, 0, 0, 1, 0, 0}},
        // Decide keeps its count on the release frame and drops a frame later.
        {"3 decide\n3 -\n", Decide, {0, 1, 2, 2, 0, 0}},
        // A press in that one frame carries on counting from where it was.
        {"3 decide\n1 -\n2 decide\n2 -\n", Decide, {0, 1, 2, 2, 2, 3, 3, 0}},
        // Cancel does not count while decide does, and carries on once decide is 0.
        {"2 decide cancel\n4 cancel\n", Cancel, {0, 0, 0, 1, 2, 3}},
        {"2 decoy\n2 -\n", Decoy, {0, 1, 1, 0}},
        // A one-frame press is never seen as 1.
        {"1 jump\n3 -\n", Jump, {0, 0, 0, 0}},
        // After the last line nothing is held.
        {"2 up\n", Up, {0, 1, 0, 0}},
        // Comments at the ends of lines, blank lines and CRLF line ends.
        {"# start\r\n\r\n2 down # step down\r\n", Down, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const ReplayDocument replay = Compile(c.script);
        ASSERT_EQ(replay.channels.size(), 12u);
        EXPECT_EQ(Frames(replay, c.channel, static_cast<int>(c.counters.size())), c.counters) << c.script;
    }
}

TEST(ReplayScriptTest, MistakesNameTheLine)
{
    struct Case
    {
        std::string script;
        const char* where;
        const char* says;
    };
    const std::vector<Case> cases {
        {"10 -\n5 rigth\n", "test.txt:2:", "unknown button \"rigth\""},
        {"# a\n3 left right\n", "test.txt:2:", "left and right"},
        {"3 up down\n", "test.txt:1:", "up and down"},
        {"right 3\n", "test.txt:1:", "number of frames"},
        {"0 right\n", "test.txt:1:", "number of frames"},
        {"4\n", "test.txt:1:", "no buttons"},
        {"4 - jump\n", "test.txt:1:", "together with buttons"},
        {"7000 -\n201 right\n", "test.txt:2:", "runs past 7200 frames"},
    };
    for (const Case& c : cases) {
        ReplayDocument replay;
        std::string error;
        EXPECT_FALSE(CompileReplayScript(c.script, "test.txt", replay, error)) << c.script;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Exactly 7200 frames is a whole replay.
    ReplayDocument full;
    std::string error;
    EXPECT_TRUE(CompileReplayScript("7199 -\n1 left\n", "test.txt", full, error)) << error;
}

// The same keys typed frame by frame into the game (the keyboard, the input devices and
// cInputFunc) count exactly what the script compiles into.
class ReplayScriptGameTest : public testsupport::StageSceneFixture
{
};

TEST_F(ReplayScriptGameTest, TypedKeysCountWhatTheScriptSays)
{
    const std::string script = "2 -\n5 right\n3 right jump\n2 left\n1 -\n4 decide\n1 -\n3 decide\n2 cancel\n"
                               "2 -\n3 decoy up\n1 -\n2 decoy down\n6 -\n";
    const ReplayDocument replay = Compile(script);
    ASSERT_TRUE(StartGame());
    // Jump and decoy share the keys of cancel and decide by default; here each gets its own.
    Brimel::Input::KeyboardKeyMap[0][6] = 0x2E; // C
    Brimel::Input::KeyboardKeyMap[0][7] = 0x2F; // V

    // Channel -> logical button of the bindings (decoy and jump are buttons 7 and 6).
    constexpr std::array<int, 8> kLogical {0, 1, 2, 3, 4, 5, 7, 6};
    // The frames' held buttons, as the script's lines say.
    std::vector<std::uint32_t> held;
    const std::vector<std::pair<int, std::uint32_t>> lines {
        {2, 0},
        {5, 1u << Right},
        {3, (1u << Right) | (1u << Jump)},
        {2, 1u << Left},
        {1, 0},
        {4, 1u << Decide},
        {1, 0},
        {3, 1u << Decide},
        {2, 1u << Cancel},
        {2, 0},
        {3, (1u << Decoy) | (1u << Up)},
        {1, 0},
        {2, (1u << Decoy) | (1u << Down)},
        {6, 0},
    };
    for (const auto& [count, mask] : lines)
        held.insert(held.end(), static_cast<std::size_t>(count), mask);

    // A frame with nothing down first, so every counter starts at 0 as the script's do.
    Frame();
    for (std::size_t f = 0; f < held.size(); ++f) {
        std::set<int> keys;
        for (std::size_t c = 0; c < 8; ++c)
            if (held[f] & (1u << c))
                keys.insert(Brimel::Input::KeyboardKeyMap[0][static_cast<std::size_t>(kLogical[c])]);
        Frame(keys);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(static_cast<std::uint32_t>(g_InputFunc.Channel(c)), replay.channels[static_cast<std::size_t>(c)][f])
                << "frame " << f << " channel " << c;
    }
}

// Every demo replay the data set carries compiles from its script.
TEST(ReplayScriptTest, DemoScriptsCompile)
{
    const std::filesystem::path folder = std::filesystem::path(DATA_SOURCE_FOLDER) / "replays";
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++scripts;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        ReplayDocument replay;
        std::string error;
        EXPECT_TRUE(CompileReplayScript(text.str(), entry.path().filename().string(), replay, error)) << error;
    }
    EXPECT_GE(scripts, 3);
}

} // namespace
