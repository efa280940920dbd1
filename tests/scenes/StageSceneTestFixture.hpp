// Fixture of the stage scene's own tests: the world fixture (headless backend, game layer wired,
// a mounted data folder, the pools) plus a save folder, the top-level scene set to Stage, stages
// compiled from tests/scenes/stages, scene frames driven by calling cStageScene::Update with the
// input channels set by the test, and map objects that write what each pass did to a log.
#pragma once

#include "world/WorldFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/AppGlobals.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/resource/IAsyncLoader.hpp"
#include "gamerun/LoadingWait.hpp"
#include "scenes/cStageCamera.hpp"
#include "support/StageSceneFixture.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

using PassLog = std::vector<std::string>;

// A map object that logs each pass it is given; `onUpdate` lets a test act inside the frame.
class LoggingObject : public cEnemyObjectBase
{
public:
    LoggingObject(PassLog& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

    void Action() override { m_Log.push_back(m_Name + ".Action" + BodyMark()); }
    void ResetContactFlags() override { m_Log.push_back(m_Name + ".ResetContactFlags"); }
    void Update() override
    {
        m_Log.push_back(m_Name + ".Update" + BodyMark());
        if (onUpdate)
            onUpdate();
    }
    void PostUpdate() override
    {
        std::string marks;
        if (g_StageCamera.ScrollX == 32.0f)
            marks += " scrolled";
        if (cPlayerObj.committedX == cPlayerObj.x)
            marks += " trailed";
        m_Log.push_back(m_Name + ".PostUpdate" + marks);
    }
    void Draw() override { m_Log.push_back(m_Name + ".Draw"); }

    std::function<void()> onUpdate;

private:
    // Whether the bodies' start-of-frame step has run yet this frame.
    static std::string BodyMark() { return cPlayerObj.measuredDistance == 9999.0f ? " begun" : ""; }

    PassLog& m_Log;
    std::string m_Name;
};

class LoggingCoin : public Coin
{
public:
    explicit LoggingCoin(PassLog& log) : m_Log(log) {}
    void Action() override { m_Log.push_back("coin.Action"); }
    void ResetContactFlags() override { m_Log.push_back("coin.ResetContactFlags"); }
    void Update() override { m_Log.push_back("coin.Update"); }
    void PostUpdate() override { m_Log.push_back("coin.PostUpdate"); }
    void Draw() override { m_Log.push_back("coin.Draw"); }

private:
    PassLog& m_Log;
};

class LoggingBullet : public EnemyBullet
{
public:
    explicit LoggingBullet(PassLog& log) : m_Log(log) {}
    void Action() override { m_Log.push_back("bullet.Action"); }
    void Update() override { m_Log.push_back("bullet.Update"); }
    void PostUpdate() override { m_Log.push_back("bullet.PostUpdate"); }
    void Draw() override { m_Log.push_back("bullet.Draw"); }

private:
    PassLog& m_Log;
};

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

class StageSceneTest : public worldtest::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(Folder().Write("save/.keep", ""));
        g_SaveFolder = Folder() / "save/";
        g_GameScene = eGameScene::Stage;
    }

    // Writes the stage, enters it as the stage select will and waits for its images.
    void OpenStage(int world, int stage, const toolkit::StageDocument& doc)
    {
        WriteStage(world, stage, doc);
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
    PassLog m_Log;
};

} // namespace scenetest
