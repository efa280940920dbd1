// The game from start-up as a player meets it, on the headless backend with the generated data:
// the title, an attract demo, the start, the board, a stage cleared, the result, the board with
// its mark, and back to the title; the full cycle of the four attract demos; the race on the
// 600th idle frame; and the pictures of the title, the board and a demo. Input goes in through
// the keyboard (the default bindings: arrows, Z decide, X cancel), as a player's would.
#include "TitleTestFixture.hpp"

#include "actors/cPlayer.hpp"
#include "app/SaveData.hpp"
#include "brimel/input/KeyCode.hpp"
#include "scenes/cWipeManager.hpp"


namespace {

using Brimel::Input::KeyX;
using Brimel::Input::KeyZ;

// Stage 1-1 of these runs: the data set's first demo stage is not there yet, so a compiled room
// without moon pieces stands in (cleared on its first full play frame).
constexpr const char* kStandInStage = "no_moons.stage";

class TitleEndToEndTest : public scenetest::TitleTest
{
protected:
    // A key held for two frames (its counter reaches 1), then let go.
    void Press(int key)
    {
        Frame({key});
        Frame({key});
        Frame();
    }

    // Frames until `done` holds, at most `limit`; false when it never did. Frames that only wait
    // for pictures loading in the background give the loading thread time.
    template <typename Done>
    bool FramesUntil(Done done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
            if ((g_GameScene == eGameScene::Stage || g_GameScene == eGameScene::StageSelect)
                && !g_StageScene.ImageLoadList.IsAllLoaded())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    bool SaveFileWritten(const char* name) const { return Folder().Exists(std::string("save/") + name); }

    bool BoardShowsClearedMark(int world, int stage)
    {
        const float x = 40.0f * static_cast<float>(stage - 1) + 183.0f;
        const float y = 40.0f * static_cast<float>(world - 1) + 108.0f;
        for (const DrawCommand& c : CommandsOf(cStageSelectScene::kBoardSheet))
            if (c.cell == 3 && c.x == x && c.y == y + g_StageSelectScene.BoardY)
                return true;
        return false;
    }
};

TEST_F(TitleEndToEndTest, StartUpDemoStartBoardStageResultBoardTitle)
{
    WriteStage(1, 1, testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/" + kStandInStage));
    StartToTitle();
    Frame();
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    EXPECT_EQ(CommandsOf(cTitleScene::kLogoSheet).size(), 1u);

    // Idle: after 600 menu frames the first demo (1-1) starts behind the blind wipe.
    ASSERT_TRUE(FramesUntil([] { return g_TitleScene.State == TitleState::AttractDemo; }, 700));
    EXPECT_EQ(g_StageScene.World, 1);
    EXPECT_EQ(g_StageScene.Stage, 1);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 60));
    EXPECT_TRUE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 1);
    // The demo's stage is cleared on its first full frame: the demo ends as a demo does, back to
    // the title, and nothing is saved.
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Title; }, 3000));
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 0);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_FALSE(SaveFileWritten("save.dat"));

    // Start: decide on the first row; the stage select follows 60 frames later.
    Frames(5);
    Press(KeyZ);
    EXPECT_EQ(g_TitleScene.State, TitleState::StartGame);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    ASSERT_TRUE(FramesUntil([] { return g_StageSelectScene.AssetsReady && g_StageScene.AssetsReady; }, 3000));
    Frames(3);
    EXPECT_FALSE(BoardShowsClearedMark(1, 1));

    // The board: decide enters 1-1 after the wipe.
    Press(KeyZ);
    EXPECT_TRUE(g_StageSelectScene.Decided);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 40));
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 0);

    // The stage is cleared (its goal test passes on its first full frame); the result waits for
    // decide, then the blind wipe, and the board comes back with the next stage selected.
    ASSERT_TRUE(FramesUntil([] { return g_StageScene.State == StageSceneState::Goal; }, 3000));
    Frames(10);
    EXPECT_EQ(g_StageScene.SequencePhase, 2);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    EXPECT_EQ(g_StageScene.World, 1);
    EXPECT_EQ(g_StageScene.Stage, 2);
    EXPECT_TRUE(SaveFileWritten("save.dat"));
    EXPECT_TRUE(SaveFileWritten("save_replay.dat"));
    SaveData saved;
    std::string error;
    const std::string bytes = Folder().Read("save/save.dat");
    ASSERT_EQ(saved.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
              eSaveLoadResult::Loaded);
    EXPECT_EQ(saved.ClearCount[0][1][1], 1);

    // The board with its mark.
    Frames(30);
    EXPECT_TRUE(BoardShowsClearedMark(1, 1));
    EXPECT_FALSE(BoardShowsClearedMark(1, 2));

    // Cancel: the title again.
    Press(KeyX);
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    Frames(5);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(CommandsOf(cTitleScene::kLogoSheet).size(), 1u);
}

// With the data set as it stands (1-1 not built yet): the four demos in turn, each to its end
// under the demo rules, and not one save file written.
TEST_F(TitleEndToEndTest, FullCycleOfTheFourDemosWritesNoFile)
{
    StartToTitle();
    const std::array<std::pair<int, int>, 4> stages {{{1, 1}, {2, 1}, {3, 8}, {3, 2}}};
    for (const auto& [world, stage] : stages) {
        ASSERT_TRUE(FramesUntil([] { return g_TitleScene.State == TitleState::AttractDemo; }, 700));
        ASSERT_EQ(g_StageScene.World, world);
        ASSERT_EQ(g_StageScene.Stage, stage);
        ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 60));

        int lastIndex = 0;
        int mostIdle = 0;
        bool missed = false;
        int frames = 0;
        bool pictured = false;
        // The replay waits at frame 0 while the stage's pictures load on the loading thread, and
        // those loads take real time however fast the frames run: a busy machine can hold the
        // demo's first frame for a long while, so the bound is generous.
        while (g_GameScene == eGameScene::Stage && frames < 20000) {
            if (cStageScene::AttractDemo) {
                lastIndex = std::max(lastIndex, ReplayData::FrameIndex);
                mostIdle = std::max(mostIdle, cPlayerObj.idleFrames);
                missed = missed || g_StageScene.State == StageSceneState::Miss;
            }
            if (world == 2 && ReplayData::FrameIndex == 250 && !pictured) {
                PictureFrame("title_attract_demo.png");
                pictured = true;
            } else {
                Frame();
            }
            ++frames;
        }
        EXPECT_EQ(g_GameScene, eGameScene::Title) << world << "-" << stage;
        if (world == 1 && lastIndex == 0) {
            // No stage 1-1 in the data set yet: the stage scene cannot enter it and ends the demo
            // as it ends a demo (once its pictures are in), and the title comes back.
            continue;
        }
        EXPECT_GT(lastIndex, 0) << world << "-" << stage;
        EXPECT_FALSE(missed) << world << "-" << stage;
        EXPECT_LT(mostIdle, 180) << world << "-" << stage;
        // The demo ran its whole length, its last frame playing replay frame 2799 (or, once moon
        // pieces can be collected, it ran to the clear).
        EXPECT_TRUE(lastIndex >= 2799 || g_StageScene.MoonsCollected >= g_StageScene.MoonCount)
            << world << "-" << stage << " ended at replay frame " << lastIndex;
    }
    EXPECT_TRUE(Folder().Exists("save"));
    for (const char* file : {"save.dat", "globalsave.dat", "save_replay.dat"})
        EXPECT_FALSE(SaveFileWritten(file)) << file;
}

// The race: a decide on the frame the idle time runs out starts the game, and the first stage
// plays the player's own input (no replay armed) and is saved.
TEST_F(TitleEndToEndTest, DecideOnTheSixHundredthIdleFrameStartsTheGameWithoutTheDemo)
{
    WriteStage(1, 1, testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/" + kStandInStage));
    StartToTitle();
    ASSERT_TRUE(FramesUntil([] { return g_TitleScene.IdleCounter == 598; }, 700));
    Frame({KeyZ}); // idle 599; decide goes down (counter 0)
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    Frame({KeyZ}); // idle 600; decide counter 1
    EXPECT_EQ(g_TitleScene.IdleCounter, 600);
    EXPECT_EQ(g_TitleScene.State, TitleState::StartGame);
    EXPECT_FALSE(cStageScene::AttractDemo);
    Frame();

    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    ASSERT_TRUE(FramesUntil([] { return g_StageSelectScene.AssetsReady && g_StageScene.AssetsReady; }, 3000));
    Frames(3);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 40));
    bool replayed = false;
    ASSERT_TRUE(FramesUntil(
        [&replayed] {
            replayed = replayed || ReplayData::Playback != 0 || cStageScene::AttractDemo;
            return g_StageScene.State == StageSceneState::Goal && g_StageScene.SequenceFrames > 6;
        },
        3000));
    EXPECT_FALSE(replayed);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    EXPECT_TRUE(SaveFileWritten("save.dat"));
    EXPECT_TRUE(SaveFileWritten("save_replay.dat"));
}

TEST_F(TitleEndToEndTest, PicturesOfTheTitleAndTheBoard)
{
    StartToTitle();
    Frames(40); // the fade-in from black is over, the cursor has come up to its row
    const platform::Bitmap title = PictureFrame("title_menu.png");
    // The cursor's frame is drawn over the first row's plate.
    ASSERT_EQ(title.width, 640);
    EXPECT_NE(title.pixels[static_cast<std::size_t>(284 * 640 + 182)], title.pixels[static_cast<std::size_t>(284 * 640 + 150)]);

    g_StageScene.LoadCommonAssets();
    ASSERT_TRUE(FramesUntil([] { return g_StageScene.ImageLoadList.IsAllLoaded(); }, 3000));
    g_StageScene.World = 1;
    g_StageScene.Stage = 1;
    g_GameScene = eGameScene::StageSelect;
    g_StageSelectScene.Enter();
    Frames(40);
    PictureFrame("stage_select_fresh.png");

    for (int w = 1; w <= 18; ++w)
        for (int s = 1; s <= 9; ++s)
            g_SaveData.ClearCount[0][static_cast<std::size_t>(w)][static_cast<std::size_t>(s)] = 1;
    g_StageSelectScene.Enter();
    Frames(40);
    PictureFrame("stage_select_all_cleared.png");
    g_StageScene.World = 13;
    g_StageScene.Stage = 5;
    Frames(70);
    PictureFrame("stage_select_all_cleared_lower.png");
}

} // namespace
