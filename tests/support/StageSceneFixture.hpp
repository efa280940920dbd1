// Opens a given stage in the whole game, as the stage select will once it exists: the real
// start-up on the headless backend with the generated data set (data.bin beside the test binary,
// plus the test's own stage files in data2/), then World, Stage, LoadCommonAssets, the top-level
// scene := Stage and cStageScene::Enter, then real StepFrame / RunMainLoopPass passes. Input goes
// in through the replay channels (directions, decide, cancel, decoy, jump) and the keyboard (look
// and pause, bound to keys here as a key map would). The real shutdown runs at the end.
// Header-only: any test binary that links the game layer can use it. Tests skip when the data
// set has not been generated.
#pragma once

#include "support/GameSession.hpp"
#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace testsupport {

class StageSceneFixture : public ::testing::Test
{
protected:
    static std::string DataBin() { return GameSession::DataBin(); }

    void SetUp() override
    {
        m_Headless.SetUp();
        m_Game.SetUp();
    }

    void TearDown() override
    {
        m_Game.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const TempFolder& Folder() const { return m_Headless.Folder(); }

    void WriteStage(int world, int stage, const toolkit::StageDocument& doc) { m_Game.WriteStage(world, stage, doc); }
    bool StartGame() { return m_Game.StartGame(); }
    bool StopGame() { return m_Game.StopGame(); }
    void OpenStage(int world, int stage) { m_Game.OpenStage(world, stage); }
    bool Frame(const std::set<int>& keys = {}) { return m_Game.Frame(keys); }
    void Frames(int count, const std::set<int>& keys = {}) { m_Game.Frames(count, keys); }
    bool FramesUntilReady() { return m_Game.FramesUntilReady(); }
    bool FramesUntilTitleReady() { return m_Game.FramesUntilTitleReady(); }
    void HoldChannel(int channel, int frames, int firstValue = 1, int fromNextFrame = 0)
    {
        m_Game.HoldChannel(channel, frames, firstValue, fromNextFrame);
    }
    platform::Bitmap PictureFrame(const std::string& name, const std::set<int>& keys = {})
    {
        return m_Game.PictureFrame(name, keys);
    }
    int FramesRun() const { return m_Game.FramesRun(); }
    gamerun::HeadlessGame& Game() { return m_Game.Game(); }

private:
    HeadlessSession m_Headless;
    GameSession m_Game {m_Headless};
};

} // namespace testsupport
