// The stage scene's room over a test's world: a save folder, the top-level scene set to Stage,
// stages written and entered as the stage select will enter them, scene frames driven by calling
// cStageScene::Update with the input channels set by the test, map objects that log each pass,
// and the draw commands of one sheet. Set up after the world; it holds nothing to tear down.
#pragma once

#include "LoggingObject.hpp"

#include "app/AppGlobals.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "gamerun/LoadingWait.hpp"
#include "scenes/cStageScene.hpp"
#include "support/HeadlessSession.hpp"
#include "world/CharacterManager.hpp"
#include "world/WorldSession.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

class StageSceneRoom
{
public:
    StageSceneRoom(testsupport::HeadlessSession& headless, worldtest::WorldSession& world)
        : m_Headless(headless), m_World(world)
    {
    }

    void SetUp()
    {
        ASSERT_TRUE(m_Headless.Folder().Write("save/.keep", ""));
        g_SaveFolder = m_Headless.Folder() / "save/";
        g_GameScene = eGameScene::Stage;
    }

    // Writes the stage, enters it as the stage select will and waits for its images.
    void OpenStage(int world, int stage, const toolkit::StageDocument& doc)
    {
        m_World.WriteStage(world, stage, doc);
        g_StageScene.World = world;
        g_StageScene.Stage = stage;
        g_StageScene.Enter();
        WaitForImages();
    }

    static void WaitForImages()
    {
        ASSERT_TRUE(gamerun::WaitForLoading([] { return g_StageScene.ImageLoadList.IsAllLoaded(); }));
    }

    // Every counter the scene reads back to 0.
    static void ReleaseAll()
    {
        cInputFunc& input = g_InputFunc;
        for (int cInputFunc::*counter :
             {&cInputFunc::HoldUp, &cInputFunc::HoldDown, &cInputFunc::HoldLeft, &cInputFunc::HoldRight,
              &cInputFunc::HoldDecide, &cInputFunc::HoldCancel, &cInputFunc::HoldDecoy, &cInputFunc::HoldJump,
              &cInputFunc::HoldLook, &cInputFunc::HoldPause})
            input.*counter = 0;
    }

    // One scene frame with the given counters at 1 (a fresh press) and every other counter at 0.
    static void Step(std::initializer_list<int cInputFunc::*> pressed = {})
    {
        ReleaseAll();
        for (int cInputFunc::*counter : pressed)
            g_InputFunc.*counter = 1;
        g_StageScene.Update();
    }

    // One scene frame with one counter at `value` (a button held that long), the others at 0.
    static void StepHolding(int cInputFunc::*counter, int value)
    {
        ReleaseAll();
        g_InputFunc.*counter = value;
        g_StageScene.Update();
    }

    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    // A logging map object placed in the first view.
    LoggingObject& AddLoggingObject(const std::string& name, float x = 200.0f, float y = 200.0f)
    {
        auto o = std::make_unique<LoggingObject>(m_Log, name);
        o->SetPosition(x, y);
        LoggingObject& ref = *o;
        g_CharacterManager.objects.push_back(std::move(o));
        return ref;
    }

    // A logging coin and enemy bullet in the first slot of their pools, active in the view.
    void AddLoggingPoolRecords()
    {
        auto coin = std::make_unique<LoggingCoin>(m_Log);
        coin->SetPosition(220.0f, 220.0f);
        coin->active = 1;
        g_CharacterManager.coins[0] = std::move(coin);
        auto bullet = std::make_unique<LoggingBullet>(m_Log);
        bullet->x = 240.0f;
        bullet->y = 240.0f;
        bullet->active = 1;
        g_CharacterManager.enemyBullets[0] = std::move(bullet);
    }

    PassLog& Log() { return m_Log; }

    // The commands of one sheet in the draw queue, in queue order.
    static std::vector<DrawCommand> Commands(int slot)
    {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : g_DrawQueue)
            if (c.sheet == &SpriteSheetTable[static_cast<std::size_t>(slot)])
                out.push_back(c);
        return out;
    }

private:
    testsupport::HeadlessSession& m_Headless;
    worldtest::WorldSession& m_World;
    PassLog m_Log;
};

} // namespace scenetest
