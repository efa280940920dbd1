// Fixture of the stage scene's own tests: the world fixture (headless backend, game layer wired,
// a mounted data folder, the pools) plus a save folder, the top-level scene set to Stage, stages
// compiled from tests/scenes/stages, scene frames driven by calling cStageScene::Update with the
// input channels set by the test, and map objects that write what each pass did to a log.
#pragma once

#include "LoggingObject.hpp"
#include "StageSceneRoom.hpp"

#include "world/WorldFixture.hpp"
#include "world/WorldSession.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/AppGlobals.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/resource/IAsyncLoader.hpp"
#include "gamerun/LoadingWait.hpp"
#include "support/HeadlessSession.hpp"
#include "support/StageSceneFixture.hpp"
#include "world/cStageCamera.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// A load-list entry that stays "loading" until the test lets it finish.
class HeldLoader : public Brimel::Resource::IAsyncLoader
{
public:
    void SetCompletionFunction(std::function<void()> f) override { m_Done = std::move(f); }
    std::function<void()> GetCompletionFunction() const override { return m_Done; }
    void Step() override {}
    int Status() const override { return status; }

    int status = 1;

private:
    std::function<void()> m_Done;
};

inline toolkit::StageDocument SceneStage(const std::string& name)
{
    return testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/" + name);
}

class StageSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
        m_Room.SetUp();
    }

    void TearDown() override
    {
        m_World.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    void WriteStage(int world, int stage, const toolkit::StageDocument& doc) { m_World.WriteStage(world, stage, doc); }
    void WriteStageBytes(int world, int stage, const std::string& bytes)
    {
        m_World.WriteStageBytes(world, stage, bytes);
    }
    static std::string StagePath(int world, int stage) { return worldtest::WorldSession::StagePath(world, stage); }
    bool EnterStage(int world, int stage) { return m_World.EnterStage(world, stage); }
    void LoadSheetPicture(int slot, int width, int height) { m_World.LoadSheetPicture(slot, width, height); }
    void LoadSheetCells(int slot, int cells, int width, int height)
    {
        m_World.LoadSheetCells(slot, cells, width, height);
    }

    void OpenStage(int world, int stage, const toolkit::StageDocument& doc) { m_Room.OpenStage(world, stage, doc); }
    static void WaitForImages() { StageSceneRoom::WaitForImages(); }
    static void ReleaseAll() { StageSceneRoom::ReleaseAll(); }
    static void Step(std::initializer_list<int cInputFunc::*> pressed = {}) { StageSceneRoom::Step(pressed); }
    static void StepHolding(int cInputFunc::*counter, int value) { StageSceneRoom::StepHolding(counter, value); }
    static void Steps(int count) { StageSceneRoom::Steps(count); }
    LoggingObject& AddLoggingObject(const std::string& name, float x = 200.0f, float y = 200.0f)
    {
        return m_Room.AddLoggingObject(name, x, y);
    }
    void AddLoggingPoolRecords() { m_Room.AddLoggingPoolRecords(); }
    PassLog& Log() { return m_Room.Log(); }
    static std::vector<DrawCommand> Commands(int slot) { return StageSceneRoom::Commands(slot); }

private:
    testsupport::HeadlessSession m_Headless;
    worldtest::WorldSession m_World {m_Headless};
    StageSceneRoom m_Room {m_Headless, m_World};
};

} // namespace scenetest
