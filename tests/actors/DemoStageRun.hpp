// Fixture of the demo stages' end-to-end runs: the whole game on the headless backend with the
// generated data set, a demo stage entered as the stage select enters it, and its recorded input
// (the readable script kept beside the stage sources in tools/data/replays) played through the
// replay channels from the stage's first frame in play.
#pragma once

#include "DemoStagePlay.hpp"

#include "support/GameSession.hpp"
#include "support/HeadlessSession.hpp"
#include "support/StageSceneFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/ReplayData.hpp"
#include "gamerun/RouteScript.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace demostage {

// ---- The run -----------------------------------------------------------------------------------
class DemoStageRun : public ::testing::Test
{
protected:
    // Brings up the headless backend before the game session, because the session is built on it
    // and needs it running.
    void SetUp() override
    {
        m_Headless.SetUp();
        m_Game.SetUp();
    }

    // Stops the game session first, while the headless backend it runs on is still up: the reverse
    // of SetUp.
    void TearDown() override
    {
        m_Game.TearDown();
        m_Headless.TearDown();
    }

    // Parts owned by the headless session, handed out so a test can inspect or feed the backend
    // directly.
    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    // The game session's data, stage and frame controls, forwarded so a test calls them as plain
    // fixture members.
    static std::string DataBin() { return testsupport::GameSession::DataBin(); }
    void WriteStage(int world, int stage, const toolkit::StageDocument& doc) { m_Game.WriteStage(world, stage, doc); }
    bool StartGame() { return m_Game.StartGame(); }
    bool StopGame() { return m_Game.StopGame(); }
    void OpenStage(int world, int stage) { m_Game.OpenStage(world, stage); }
    bool Frame(const std::set<int>& keys = {}) { return m_Game.Frame(keys); }
    void Frames(int count, const std::set<int>& keys = {}) { m_Game.Frames(count, keys); }
    bool FramesUntilReady() { return m_Game.FramesUntilReady(); }
    bool FramesUntilTitleReady() { return m_Game.FramesUntilTitleReady(); }
    // The defaults (first value 1, fromNextFrame 0) pass straight through to the session
    // unchanged.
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

    // The demo run's entry and object queries, forwarded to m_Demo; ScriptFrames stays 0 until
    // Begin has read a script without error.
    static std::string ScriptPath(int world, int stage) { return DemoStagePlay::ScriptPath(world, stage); }
    bool Begin(int world, int stage) { return m_Demo.Begin(world, stage); }
    bool RunUntil(const std::function<bool()>& done, int limit) { return m_Demo.RunUntil(done, limit); }
    static cEnemyObjectBase* FirstOfKind(int kind) { return DemoStagePlay::FirstOfKind(kind); }
    static int CountOfKind(int kind) { return DemoStagePlay::CountOfKind(kind); }
    int ScriptFrames() const { return m_Demo.ScriptFrames(); }

private:
    // Declaration order is construction order: m_Game binds to m_Headless and m_Demo to m_Game, so
    // each must stay declared after what it references, and they are destroyed in reverse.
    testsupport::HeadlessSession m_Headless;
    testsupport::GameSession m_Game {m_Headless};
    DemoStagePlay m_Demo {m_Game};
};

} // namespace demostage
