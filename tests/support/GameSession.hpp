// The whole game on a test's headless backend: the real start-up with the generated data set
// (data.bin beside the test binary, plus the test's own stage files in data2/), stages opened
// as the stage select opens them, real main-loop passes on the virtual clock with keys down or
// input through the replay channels, and the real shutdown. Set up after the backend (the test
// skips when the data set has not been generated); torn down before it.
#pragma once

#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "app/ReplayData.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "common/PngWriter.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "game/GameLayer.hpp"
#include "gamerun/HeadlessGame.hpp"
#include "platform/OsServices.hpp"
#include "scenes/cStageScene.hpp"
#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace testsupport {

// Keys the fixture binds to the look and pause buttons, over what the key map gave at start-up.
inline constexpr int kLookKey = gamerun::kLookKey;
inline constexpr int kPauseKey = gamerun::kPauseKey;

// Replay channels of the input channels (cInputFunc::Channel).
enum ReplayChannel : int
{
    ChannelUp = 0,
    ChannelDown = 1,
    ChannelLeft = 2,
    ChannelRight = 3,
    ChannelDecide = 4,
    ChannelCancel = 5,
    ChannelDecoy = 6,
    ChannelJump = 7,
};

// A stage source compiled with the data tools' stage compiler; fails the test on an error.
inline toolkit::StageDocument CompileStageSource(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    toolkit::StageDocument stage;
    std::string error;
    EXPECT_TRUE(in.good() || in.eof()) << "cannot read " << path;
    EXPECT_TRUE(toolkit::CompileStageSource(text.str(), std::filesystem::path(path).filename().string(), stage, error))
        << error;
    return stage;
}

// Where tests leave their pictures: screenshots/ beside the test binary.
inline std::string ScreenshotFile(const std::string& name)
{
    const std::string folder = platform::os::ExecutableFolder() + "/screenshots";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

class GameSession
{
public:
    explicit GameSession(HeadlessSession& headless) : m_Headless(headless) {}

    static std::string DataBin() { return gamerun::HeadlessGame::DataBin(); }

    void SetUp()
    {
        m_Game.emplace(m_Headless.Backend());
        if (!m_Game->Prepare(m_Headless.Folder().Path()))
            GTEST_SKIP() << "no generated data.bin beside the test binary";
    }

    void TearDown() { m_Game.reset(); }

    // A stage file the game finds as stage/W_S.dsm (the data2 folder is searched before data.bin).
    void WriteStage(int world, int stage, const toolkit::StageDocument& doc)
    {
        const std::string path = "data2/stage/" + std::to_string(world) + "_" + std::to_string(stage) + ".dsm";
        ASSERT_TRUE(m_Headless.Folder().Write(path, toolkit::EncodeStageFile(doc)));
    }

    // The game's start-up up to its first frame; the look and pause buttons get their keys.
    bool StartGame() { return m_Game->Start(); }
    // The game's shutdown (also run by the teardown when the test has not); false when a save
    // could not be written even then.
    bool StopGame() { return m_Game->Stop(); }
    // What the stage select will do to play a stage.
    void OpenStage(int world, int stage) { gamerun::HeadlessGame::OpenStage(world, stage); }

    // One main-loop pass on the virtual clock, with `keys` down.
    bool Frame(const std::set<int>& keys = {}) { return m_Game->Frame(keys); }
    void Frames(int count, const std::set<int>& keys = {}) { m_Game->Frames(count, keys); }
    // Frames until the stage's images are in (they load in the background).
    bool FramesUntilReady() { return m_Game->FramesUntilReady(); }
    // Frames until the title's images are in.
    bool FramesUntilTitleReady() { return m_Game->FramesUntilTitleReady(); }

    // Replay input: channel `channel` reads value, value + 1, ... (a held button's counter) for
    // `frames` frames from the next frame on. Playback is switched on for the whole run.
    void HoldChannel(int channel, int frames, int firstValue = 1, int fromNextFrame = 0)
    {
        ReplayData::Playback = 1;
        for (int i = 0; i < frames; ++i) {
            const int index = ReplayData::FrameIndex + fromNextFrame + i;
            if (index >= 0 && index < ReplayData::kFrameCount)
                ReplayData::Channels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(index)] =
                    firstValue + i;
        }
    }

    // Runs one frame with the rasteriser on and writes the presented frame to screenshots/.
    platform::Bitmap PictureFrame(const std::string& name, const std::set<int>& keys = {})
    {
        const platform::Bitmap picture = m_Game->PictureFrame(keys);
        EXPECT_TRUE(toolkit::WritePngFile(ScreenshotFile(name), picture)) << name;
        return picture;
    }

    int FramesRun() const { return m_Game->FramesRun(); }
    gamerun::HeadlessGame& Game() { return *m_Game; }

private:
    HeadlessSession& m_Headless;
    std::optional<gamerun::HeadlessGame> m_Game;
};

} // namespace testsupport
