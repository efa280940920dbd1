#include "app/AppFixture.hpp"

#include "app/AppGlobals.hpp"
#include "app/cInputFunc.hpp"
#include "game/GameLayer.hpp"
#include "game/GameState.hpp"
#include "scenes/cEndingScene.hpp"

namespace {

// The main loop with the game's hooks, the ending's two hand-overs counted instead of run.
class cEndingSceneTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ResetGameState();
        WireGameHooks();
        g_GameHooks.startEndingWipe = [this] { ++wipes; };
        g_GameHooks.returnToTitle = [this] { ++returns; };
    }
    void TearDown() override
    {
        ResetGameState();
        AppFixture::TearDown();
    }

    int wipes = 0;
    int returns = 0;
};

TEST_F(cEndingSceneTest, WithoutInputFadesAfterTheScrollAndReturnsToTheTitle)
{
    g_GameScene = eGameScene::Ending;
    int frames = 0;
    while (g_EndingScene.EndingPhase == 0 && frames < 20'000) {
        RunMainLoopPass();
        ++frames;
    }
    // The scroll falls by 1 every second frame: -6400 after 12,800 frames.
    EXPECT_EQ(frames, 12'800);
    EXPECT_EQ(wipes, 1);
    EXPECT_EQ(g_EndingScene.EndingCounter, 0);
    for (int i = 0; i < 119; ++i)
        RunMainLoopPass();
    EXPECT_EQ(g_GameScene, eGameScene::Ending);
    RunMainLoopPass();
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    EXPECT_EQ(returns, 1);
}

TEST_F(cEndingSceneTest, HeldDecideSpeedsTheScrollUp)
{
    // Held from the second frame on (a hold counts from 1 on the frame after the press).
    for (int hold : {0, 1, 2}) {
        g_InputFunc.HoldDecide = hold;
        g_EndingScene.Update();
    }
    EXPECT_EQ(g_EndingScene.EndingCounter, 11);
    EXPECT_FLOAT_EQ(g_EndingScene.EndingScroll, -5.0f);
}

} // namespace
