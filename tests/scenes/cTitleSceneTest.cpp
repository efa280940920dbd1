// The title scene in the started game: the attract demo's idle table and the race on its 600th
// frame, the decide guards of the menu rows, the loading cover, the first menu frame after the
// return, the mouse rows, the title music, the sheets by screen mode, the start, and the
// sub-states the title runs itself.
#include "TitleTestFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cBgmManager.hpp"
#include "app/cSEManager.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/resource/IAsyncLoader.hpp"
#include "brimel/sound/CPlayerGroupe.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/ReplayScript.hpp"
#include "gamerun/LoadingWait.hpp"
#include "scenes/ReplayFiles.hpp"
#include "scenes/cDataSelectMenu.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/cStageCamera.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using scenetest::TitleTest;

// A load-list entry that stays loading until the test lets it finish.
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

// The channels the data set's demo replay of a stage holds: its script compiled, or nothing when
// the data set has no script for it.
bool ScriptChannels(int world, int stage, ReplayChannels& out)
{
    const std::filesystem::path path = std::filesystem::path(DATA_SOURCE_FOLDER) / "replays"
        / (std::to_string(world) + "_" + std::to_string(stage) + ".txt");
    std::ifstream in(path);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    toolkit::ReplayDocument doc;
    std::string error;
    EXPECT_TRUE(toolkit::CompileReplayScript(text.str(), path.filename().string(), doc, error)) << error;
    for (std::size_t c = 0; c < out.size(); ++c)
        for (std::size_t f = 0; f < out[c].size(); ++f)
            out[c][f] = static_cast<std::int32_t>(doc.channels[c][f]);
    return true;
}

// The menu as after the settings screen closed: state Menu, frame counter 0, the latch open.
void MenuAfterTheSettings()
{
    g_TitleScene.State = TitleState::Menu;
    g_TitleScene.FrameCounter = 0;
    g_TitleScene.MenuLatch = cTitleScene::kLatchOpen;
}

TEST_F(TitleTest, IdlePeriodsRunTheFourDemoStagesInTurn)
{
    StartToTitle();
    struct Period
    {
        int world;
        int stage;
        const char* replay;
    };
    const std::array<Period, 5> periods {{
        {1, 1, "txt/save_replay1_1.dat"},
        {2, 1, "txt/save_replay2_1.dat"},
        {3, 8, "txt/save_replay3_8.dat"},
        {3, 2, "txt/save_replay3_2.dat"},
        {1, 1, "txt/save_replay1_1.dat"},
    }};
    for (const Period& p : periods) {
        g_TitleScene.ReturnToTitle();
        ReleaseAll();
        // A marker in the channels: a stage without a demo replay leaves them as they were.
        ReplayData::Channels[0].fill(-7);
        int frames = 0;
        while (g_TitleScene.State == TitleState::Menu && frames < 700) {
            TitleFrame();
            ++frames;
        }
        // The first frame is not a menu frame; the idle counter reaches 600 on the 601st.
        EXPECT_EQ(frames, 601) << p.world << "-" << p.stage;
        EXPECT_EQ(g_TitleScene.State, TitleState::AttractDemo);
        EXPECT_EQ(g_StageScene.World, p.world);
        EXPECT_EQ(g_StageScene.Stage, p.stage);
        EXPECT_EQ(DemoReplayPath(p.world, p.stage), p.replay);
        EXPECT_TRUE(cStageScene::AttractDemo);
        EXPECT_EQ(ReplayData::Playback, 0); // armed by the stage's entry, 50 frames on
        EXPECT_EQ(g_TitleScene.IdleCounter, 0);
        EXPECT_EQ(g_TitleScene.FrameCounter, 0);
        EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);
        EXPECT_EQ(g_WipeManager.Counter, 0);
        EXPECT_EQ(g_WipeManager.Alpha, 255);

        ReplayChannels expected {};
        if (ScriptChannels(p.world, p.stage, expected))
            EXPECT_TRUE(ReplayData::Channels == expected) << p.replay;
        else
            EXPECT_EQ(ReplayData::Channels[0][0], -7) << p.replay;
        cStageScene::AttractDemo = false;
    }
}

TEST_F(TitleTest, AttractDemoEntersItsStageAfterFiftyFrames)
{
    StartToTitle();
    g_TitleScene.IdleCounter = 599;
    g_TitleScene.AttractDemoIndex = 1; // 2-1
    MenuAfterTheSettings();
    TitleFrames(2);
    ASSERT_EQ(g_TitleScene.State, TitleState::AttractDemo);
    // The stage is entered on the 50th frame after the demo's start, behind the blind wipe.
    TitleFrames(49);
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);
    TitleFrame();
    EXPECT_EQ(g_GameScene, eGameScene::Stage);
    EXPECT_EQ(ReplayData::Playback, 1);
    EXPECT_EQ(ReplayData::FrameIndex, 0);
    EXPECT_TRUE(g_StageScene.AssetsQueued);
}

// However long the stage's pictures take to load (the first stage of a run waits for them), the
// replay starts on the stage's first frame in play, so a demo plays the same way every time.
TEST_F(TitleTest, DemoReplayStartsOnTheStagesFirstFrameInPlay)
{
    StartToTitle();
    g_TitleScene.IdleCounter = 599;
    g_TitleScene.AttractDemoIndex = 1; // 2-1
    MenuAfterTheSettings();
    Frames(2);
    ASSERT_EQ(g_TitleScene.State, TitleState::AttractDemo);
    auto loader = std::make_shared<HeldLoader>();
    g_StageScene.ImageLoadList.Add(Brimel::Resource::AsyncLoadResourceEntry(loader, nullptr, nullptr));
    for (int i = 0; i < 60 && g_GameScene != eGameScene::Stage; ++i)
        Frame();
    ASSERT_EQ(g_GameScene, eGameScene::Stage);
    ASSERT_FALSE(g_StageScene.AssetsReady);
    for (int f = 0; f < 20; ++f) {
        Frame();
        EXPECT_EQ(ReplayData::Playback, 1);
        EXPECT_EQ(ReplayData::FrameIndex, 0) << "loading frame " << f;
        EXPECT_EQ(g_StageScene.PlayFrames, 0);
    }
    loader->status = 0;
    ASSERT_TRUE(gamerun::WaitForLoading([] { return g_StageScene.ImageLoadList.IsAllLoaded(); }));
    Frame();
    EXPECT_TRUE(g_StageScene.AssetsReady);
    EXPECT_EQ(ReplayData::FrameIndex, 1);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(g_InputFunc.Channel(c), ReplayData::Channels[static_cast<std::size_t>(c)][0]) << c;
    Frames(5);
    EXPECT_EQ(ReplayData::FrameIndex, 6);
    EXPECT_TRUE(cStageScene::AttractDemo);
}

// On the frame the idle time runs out the demo starts and the menu step ends with it (an up
// press is not taken); a decide the menu acts on in that frame wins, and the demo waits.
TEST_F(TitleTest, TheSixHundredthIdleFrame)
{
    StartToTitle();

    g_TitleScene.IdleCounter = 599;
    MenuAfterTheSettings();
    g_TitleScene.FrameCounter = 10;
    g_InputFunc.HoldUp = 1;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::AttractDemo);
    EXPECT_EQ(g_TitleScene.MenuCursor, 0);
    EXPECT_TRUE(cStageScene::AttractDemo);

    g_TitleScene.ReturnToTitle();
    cStageScene::AttractDemo = false;
    ReleaseAll();
    ReplayData::Channels[3].fill(-3);
    g_TitleScene.IdleCounter = 599;
    MenuAfterTheSettings();
    g_TitleScene.FrameCounter = 10;
    const int demoIndex = g_TitleScene.AttractDemoIndex;
    g_InputFunc.HoldDecide = 1;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::StartGame);
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 0);
    EXPECT_EQ(g_TitleScene.AttractDemoIndex, demoIndex);
    EXPECT_EQ(ReplayData::Channels[3][0], -3); // no demo replay was read
}

// Settings and exit need a frame counter above 2; start does not (the menu runs from frame 2).
TEST_F(TitleTest, DecideGuardsOfTheMenuRows)
{
    StartToTitle();
    struct Case
    {
        int cursor;
        int decideFrame; // the frame counter on the frame decide is 1
        std::int32_t state;
        bool quit;
    };
    const std::array<Case, 8> cases {{
        {0, 1, TitleState::Menu, false},
        {0, 2, TitleState::StartGame, false},
        {1, 2, TitleState::Menu, false},
        {1, 3, TitleState::Settings, false},
        {2, 2, TitleState::Menu, false},
        {2, 3, TitleState::Menu, true},
        {0, 3, TitleState::StartGame, false},
        {1, 4, TitleState::Settings, false},
    }};
    for (const Case& c : cases) {
        MenuAfterTheSettings();
        g_TitleScene.MenuCursor = c.cursor;
        g_QuitRequested = false;
        ReleaseAll();
        for (int f = 1; f <= c.decideFrame; ++f) {
            g_InputFunc.HoldDecide = f == c.decideFrame ? 1 : 0;
            TitleFrame();
        }
        EXPECT_EQ(g_TitleScene.State, c.state) << "cursor " << c.cursor << " frame " << c.decideFrame;
        EXPECT_EQ(g_QuitRequested, c.quit) << "cursor " << c.cursor << " frame " << c.decideFrame;
        if (c.state == TitleState::Settings) {
            EXPECT_EQ(g_SettingsMenu.row, 0);
            EXPECT_EQ(g_SettingsMenu.panelBX, 80.0f);
            EXPECT_EQ(g_TitleScene.FrameCounter, 0);
        }
        if (c.state == TitleState::StartGame) {
            EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftFeed);
            EXPECT_EQ(g_DataSelectMenu.rowValues[0], 1);
            EXPECT_EQ(g_DataSelectMenu.slotCursorY, 510.0f);
        }
    }
    g_QuitRequested = false;
}

TEST_F(TitleTest, WhileThePicturesLoadOnlyTheCoverShowsAndNoInputIsRead)
{
    StartToTitle();
    g_TitleScene.ReturnToTitle();
    auto loader = std::make_shared<HeldLoader>();
    g_TitleScene.ImageLoadList.Add(Brimel::Resource::AsyncLoadResourceEntry(loader, nullptr, nullptr));
    g_TitleScene.AssetsReady = false;
    SoundPlayer::g_DefaultPlayerGroupe->SetVolume(1.0f);

    for (int f = 0; f < 5; ++f) {
        g_InputFunc.HoldDecide = 1;
        g_InputFunc.HoldDown = 1;
        TitleFrame();
        EXPECT_TRUE(CommandsOf(cTitleScene::kLogoSheet).empty());
        EXPECT_TRUE(CommandsOf(cTitleScene::kCursorSheet).empty());
        const std::vector<DrawCommand> cover = CommandsOf(cTitleScene::kLoadingSheet);
        ASSERT_EQ(cover.size(), 1u);
        EXPECT_EQ(cover[0].x, 0.0f);
        EXPECT_EQ(cover[0].scaleX, 1280.0f);
        EXPECT_EQ(cover[0].scaleY, 800.0f);
        EXPECT_EQ(cover[0].colour, 0xFF404040u);
        EXPECT_FALSE(CommandsOf(cWipeManager::kWipeSheet).empty()); // the fade-in goes on
    }
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(g_TitleScene.MenuCursor, 0);
    EXPECT_EQ(g_TitleScene.IdleCounter, 0);

    loader->status = 0;
    ReleaseAll();
    TitleFrame();
    EXPECT_TRUE(g_TitleScene.AssetsReady);
    // The group passes the volume on to its members, the common players.
    const SoundPlayer::CSoundPlayer* focus = cSEManager::Players[static_cast<std::size_t>(eSePlayer::TitleFocus)].get();
    ASSERT_NE(focus, nullptr);
    EXPECT_FLOAT_EQ(focus->Volume(), static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);
    TitleFrame();
    EXPECT_EQ(CommandsOf(cTitleScene::kLogoSheet).size(), 1u);
    EXPECT_EQ(CommandsOf(cTitleScene::kCursorSheet).size(), 1u);
}

TEST_F(TitleTest, FirstMenuFrameAfterTheReturnReadsNoButton)
{
    StartToTitle();
    g_TitleScene.ReturnToTitle();
    EXPECT_EQ(g_TitleScene.CursorY, 260.0f); // on start's row
    EXPECT_EQ(g_TitleScene.MenuLatch, 0);
    // Frame 1 runs no menu, frame 2 only opens the latch: neither takes the held buttons.
    for (int f = 1; f <= 2; ++f) {
        g_InputFunc.HoldDecide = 1;
        g_InputFunc.HoldDown = 1;
        TitleFrame();
        EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
        EXPECT_EQ(g_TitleScene.MenuCursor, 0);
    }
    EXPECT_EQ(g_TitleScene.MenuLatch, cTitleScene::kLatchOpen);
    ReleaseAll();
    g_InputFunc.HoldDown = 1;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.MenuCursor, 1);
    EXPECT_EQ(g_TitleScene.IdleCounter, 0);
    EXPECT_EQ(g_TitleScene.CursorAlpha, 0);
    // The cursor glides to the next row, 60 below: 0.3 of the distance while that is 60 or less.
    ReleaseAll();
    TitleFrame();
    EXPECT_FLOAT_EQ(g_TitleScene.CursorY, 260.0f + 0.3f * 60.0f);
}

TEST_F(TitleTest, MouseRowsMoveTheCursorOnly)
{
    StartToTitle();
    g_GlobalSaveData.MouseEnabled = 1;
    struct Case
    {
        float x, y;
        int cursor;     // after the frame the pointer is there
        int nextCursor; // after one more frame
    };
    const std::array<Case, 9> cases {{
        {1500.0f, 545.0f, 0, 0},
        {1300.0f, 621.0f, 1, 1},
        {1739.0f, 769.0f, 2, 2},
        {1500.0f, 845.0f, 3, 0}, // the fourth and fifth rows select start on the next frame
        {1500.0f, 969.0f, 4, 0},
        {1299.0f, 645.0f, 2, 2}, // left of the rows: no change
        {1740.0f, 645.0f, 2, 2},
        {1500.0f, 595.0f, 2, 2}, // between two rows
        {1500.0f, 520.0f, 2, 2},
    }};
    for (const Case& c : cases) {
        g_TitleScene.ReturnToTitle();
        TitleFrames(3);
        g_TitleScene.MenuCursor = 2;
        ReleaseAll();
        g_InputFunc.MouseX = c.x;
        g_InputFunc.MouseY = c.y;
        TitleFrame();
        EXPECT_EQ(g_TitleScene.MenuCursor, c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
        g_InputFunc.MouseX = 0.0f;
        TitleFrame();
        EXPECT_EQ(g_TitleScene.MenuCursor, c.nextCursor) << c.x << "," << c.y;
    }
    // Without the mouse switched on the pointer moves nothing.
    g_GlobalSaveData.MouseEnabled = 0;
    g_TitleScene.MenuCursor = 2;
    g_InputFunc.MouseX = 1500.0f;
    g_InputFunc.MouseY = 545.0f;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.MenuCursor, 2);
}

TEST_F(TitleTest, TitleMusicIsNotRestartedWhileItPlays)
{
    StartToTitle();
    ASSERT_NE(g_BgmPlayer, nullptr);
    EXPECT_EQ(cBgmManager::CurrentKind, 20);
    ASSERT_EQ(g_BgmPlayer->GetState(), 1);
    const SoundPlayer::CSoundPlayer* playing = g_BgmPlayer.get();
    g_TitleScene.ReturnToTitle();
    g_StageSelectScene.Enter();
    EXPECT_EQ(g_BgmPlayer.get(), playing);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1);

    // Stopped (as the stage clear stops it), the title music starts again.
    g_BgmPlayer->Stop();
    g_TitleScene.ReturnToTitle();
    ASSERT_NE(g_BgmPlayer, nullptr);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1);
    EXPECT_EQ(cBgmManager::CurrentKind, 20);

    // Another kind playing (a stage's) is replaced.
    cBgmManager::Play(1);
    ASSERT_EQ(cBgmManager::CurrentKind, 1);
    g_TitleScene.ReturnToTitle();
    EXPECT_EQ(cBgmManager::CurrentKind, 20);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1);
}

TEST_F(TitleTest, ReturnToTitleResetsTheMenuWipeCameraAndSlotScreen)
{
    StartToTitle();
    g_TitleScene.MenuCursor = 2;
    g_TitleScene.State = TitleState::StartGame;
    g_TitleScene.IdleCounter = 300;
    g_StageCamera.ScrollX = 64.0f;
    g_StageCamera.ScrollY = 32.0f;
    g_WipeManager.WipeSet(WipePaternNum::LeftFeed_white);
    g_WipeManager.Counter = 40;
    g_GlobalSaveData.SlotCursor = 2;
    g_DataSelectMenu.mode = 6;
    g_GlobalSaveData.AchievementState[2] = 2;
    g_GameScene = eGameScene::Title;

    g_TitleScene.ReturnToTitle();
    EXPECT_EQ(g_TitleScene.MenuCursor, 0);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(g_TitleScene.IdleCounter, 0);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    EXPECT_EQ(g_StageCamera.ScrollY, 0.0f);
    // The plain fade-in from black, whatever the pattern before (FadeIn would go on in white).
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::None);
    EXPECT_EQ(g_WipeManager.Counter, 0);
    EXPECT_EQ(g_WipeManager.Alpha, 255);
    EXPECT_EQ(g_DataSelectMenu.topRowCursorY, 272.0f);
    EXPECT_EQ(g_DataSelectMenu.rowValues[6], 2);
    EXPECT_EQ(g_AchievementTitles[2], u"はじめの一歩");

    // Outside the title (the stage returning) the slot screen's row is left alone.
    g_DataSelectMenu.rowValues[6] = 0;
    g_GameScene = eGameScene::Stage;
    g_TitleScene.ReturnToTitle();
    EXPECT_EQ(g_DataSelectMenu.rowValues[6], 0);
    g_GameScene = eGameScene::Title;
}

TEST_F(TitleTest, SheetsFilteredByScreenMode)
{
    StartToTitle();
    struct Case
    {
        int mode;
        bool filtered;
    };
    // Modes 2 and 3 (the 640 x 480 window) filter; 0 and 1 do not; a damaged value counts as 2.
    for (const Case& c : std::array<Case, 5> {{{0, false}, {1, false}, {2, true}, {3, true}, {7, true}}}) {
        g_GlobalSaveData.ScreenSizeMode = c.mode;
        QueueTitleSprites();
        for (const int slot : {265, 275, 331, 332, 324, 325, 302})
            EXPECT_EQ(SpriteSheetAt(slot)->bilinear, c.filtered) << "mode " << c.mode << " sheet " << slot;
        EXPECT_EQ(SpriteSheetAt(324)->blendMode, 1);
        EXPECT_EQ(SpriteSheetAt(331)->blendMode, 6);
        EXPECT_TRUE(SpriteSheetAt(323)->bilinear);
    }
}

TEST_F(TitleTest, StartEntersTheStageSelectAfterSixtyFrames)
{
    StartToTitle();
    g_SaveData.StageTimer[0] = 77;
    MenuAfterTheSettings();
    g_InputFunc.HoldDecide = 1;
    TitleFrames(2);
    ASSERT_EQ(g_TitleScene.State, TitleState::StartGame);
    ReleaseAll();
    TitleFrames(59);
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    TitleFrame();
    EXPECT_EQ(g_GameScene, eGameScene::StageSelect);
    EXPECT_EQ(g_StageScene.World, 1);
    EXPECT_EQ(g_StageScene.Stage, 1);
    EXPECT_EQ(g_SaveData.StageTimer[0], 0);
    // The stage's common pictures are queued for the board and the first stage.
    EXPECT_TRUE(g_StageScene.AssetsQueued);
    EXPECT_TRUE(g_StageSelectScene.AssetsReady);
    EXPECT_EQ(g_StageSelectScene.SubMenu, cStageSelectScene::kBoard);
}

TEST_F(TitleTest, SubStatesTheTitleRunsItself)
{
    StartToTitle();
    // Waiting for a key: decide, or the cancel binding newly pressed.
    g_TitleScene.State = TitleState::WaitKey;
    g_TitleScene.FrameCounter = 5;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::WaitKey);
    g_InputFunc.HoldDecide = 1;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(g_TitleScene.FrameCounter, 0);
    ReleaseAll();
    g_TitleScene.State = TitleState::WaitKey;
    Brimel::Input::g_PlayerMasks[0].pressed = 1u << 5;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    Brimel::Input::g_PlayerMasks[0].pressed = 0;

    // The first run's key-configuration prompt: decide from frame 10 on opens the screen.
    g_IsFirstRun = true;
    g_TitleScene.State = TitleState::KeyConfigPrompt;
    g_TitleScene.FrameCounter = 0;
    g_InputFunc.HoldDecide = 1;
    TitleFrames(9);
    EXPECT_EQ(g_TitleScene.State, TitleState::KeyConfigPrompt);
    const std::vector<DrawCommand> prompt = CommandsOf(275);
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_EQ(prompt[0].cell, 11);
    EXPECT_EQ(prompt[0].x, 700.0f);
    EXPECT_EQ(prompt[0].y, 400.0f);
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::KeyConfig);
    EXPECT_FALSE(g_IsFirstRun);

    // The debug select: cancel back to the menu, decide into the stage it names.
    ReleaseAll();
    g_TitleScene.State = TitleState::DebugStageSelect;
    g_InputFunc.HoldCancel = 1;
    TitleFrame();
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    g_TitleScene.State = TitleState::DebugStageSelect;
    ReleaseAll();
    g_StageScene.World = 2;
    g_StageScene.Stage = 1;
    g_InputFunc.HoldDecide = 1;
    TitleFrame();
    EXPECT_EQ(g_GameScene, eGameScene::Stage);
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

} // namespace
