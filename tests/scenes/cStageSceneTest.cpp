// The stage scene's frame and states: the pass order of a play frame with and without a
// hit-stop, the settling frame after a change of state, the goal test, the miss, the attract
// demo's end and its rules, look-around, the pause list, entry and the loading frames.
#include "StageSceneTestFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/ReplayData.hpp"
#include "app/SaveData.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "platform/SafeFileWriter.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cWipeManager.hpp"

#include <algorithm>

namespace {

using scenetest::PassLog;
using scenetest::SceneStage;

class cStageSceneTest : public scenetest::StageSceneTest
{
protected:
    // Enters the two-moon room and runs its entry frame, so the next frame is an ordinary one.
    void EnterTwoMoons()
    {
        OpenStage(1, 1, SceneStage("two_moons.stage"));
        Step();
    }
};

TEST_F(cStageSceneTest, PlayFramePassOrder)
{
    EnterTwoMoons();
    scenetest::LoggingObject& object = AddLoggingObject("object");
    AddLoggingPoolRecords();
    // Markers the bodies' and the camera's steps change: the start-of-frame step resets the
    // homing distance, the trail step commits the position, the scroll snaps 47 to 32.
    cPlayerObj.measuredDistance = 5.0f;
    cPlayerObj.x = cPlayerObj.committedX + 3.0f;
    g_StageCamera.ScrollX = 47.0f;
    object.SetPosition(200.0f, 200.0f);

    Step();
    const PassLog full {
        "object.Action",       "bullet.Action",       "coin.Action",         "object.ResetContactFlags",
        "object.Update begun", "bullet.Update",       "coin.ResetContactFlags", "coin.Update",
        "object.PostUpdate scrolled trailed", "coin.PostUpdate", "object.Draw", "bullet.Draw", "coin.Draw",
    };
    EXPECT_EQ(Log(), full);
}

TEST_F(cStageSceneTest, PlayFramePassOrderDuringAHitStop)
{
    EnterTwoMoons();
    AddLoggingObject("object");
    AddLoggingPoolRecords();
    cPlayerObj.measuredDistance = 5.0f;
    cPlayerObj.x = cPlayerObj.committedX + 3.0f;
    g_StageCamera.ScrollX = 47.0f;
    g_StageScene.HitStopTimer = 3;

    Step();
    // Activation, the camera, the end-of-frame pass and the drawing run; nothing moves, no
    // damage is tested, the trail waits.
    const PassLog frozen {"object.PostUpdate scrolled", "coin.PostUpdate", "object.Draw", "bullet.Draw", "coin.Draw"};
    EXPECT_EQ(Log(), frozen);
    EXPECT_EQ(cPlayerObj.measuredDistance, 5.0f);
    EXPECT_EQ(g_StageScene.HitStopTimer, 2);
    EXPECT_EQ(g_StageScene.PlayFrames, 2); // counted before the hit-stop test

    // The frame that brings the timer to 0 runs in full.
    g_StageScene.HitStopTimer = 1;
    Log().clear();
    Step();
    EXPECT_EQ(Log().size(), 13u);
    EXPECT_EQ(g_StageScene.HitStopTimer, 0);
}

TEST_F(cStageSceneTest, FirstFrameAfterAChangeOfStateRunsNoObjectPass)
{
    EnterTwoMoons();
    AddLoggingObject("object");
    Step({&cInputFunc::HoldPause});
    EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 2);
    // The rest of the pausing frame still ran.
    EXPECT_EQ(Log(), (PassLog {"object.Action begun", "object.ResetContactFlags", "object.Update begun",
                               "object.PostUpdate trailed", "object.Draw"}));

    Step();
    Step({&cInputFunc::HoldCancel}); // back to play
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    Log().clear();
    const int playFrames = g_StageScene.PlayFrames;
    Step();
    EXPECT_EQ(g_StageScene.StateFrames, -1);
    EXPECT_EQ(Log(), (PassLog {"object.Draw"}));
    EXPECT_EQ(g_StageScene.PlayFrames, playFrames);
    Log().clear();
    Step();
    EXPECT_EQ(Log().size(), 5u);
    EXPECT_EQ(g_StageScene.PlayFrames, playFrames + 1);
}

TEST_F(cStageSceneTest, GoalTest)
{
    struct Case
    {
        const char* what;
        const char* stage;
        int collected;
        int cInputFunc::*press;
        bool dies;
        int state;
    };
    const std::vector<Case> cases {
        {"one of two moons", "two_moons.stage", 1, nullptr, false, StageSceneState::Play},
        {"two of two moons", "two_moons.stage", 2, nullptr, false, StageSceneState::Goal},
        {"pause in the goal frame", "two_moons.stage", 2, &cInputFunc::HoldPause, false, StageSceneState::Goal},
        {"look in the goal frame", "two_moons.stage", 2, &cInputFunc::HoldLook, false, StageSceneState::Goal},
        {"death in the goal frame", "two_moons.stage", 2, nullptr, true, StageSceneState::Goal},
        {"death without the goal", "two_moons.stage", 1, nullptr, true, StageSceneState::Miss},
        {"no moons", "no_moons.stage", 0, nullptr, false, StageSceneState::Goal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_StageScene.State = g_StageScene.LastState = StageSceneState::Play;
        OpenStage(1, 1, SceneStage(c.stage));
        EXPECT_EQ(g_StageScene.MoonCount, 1); // until the first count
        scenetest::LoggingObject& object = AddLoggingObject("object");
        if (c.dies)
            object.onUpdate = [] { g_StageScene.State = StageSceneState::Miss; };
        g_StageScene.MoonsCollected = c.collected;
        if (c.press)
            Step({c.press});
        else
            Step();
        EXPECT_EQ(g_StageScene.State, c.state);
        EXPECT_EQ(g_StageScene.MoonCount, std::string(c.stage) == "no_moons.stage" ? 0 : 2);
    }
}

TEST_F(cStageSceneTest, CollectedMoonsStayCountedUntilTheWorldIsCleared)
{
    EnterTwoMoons();
    for (const auto& o : g_CharacterManager.objects)
        if (o->kind == 212) {
            o->removed = 1; // what a pickup leaves behind
            break;
        }
    g_StageScene.MoonsCollected = 1;
    Step();
    EXPECT_EQ(g_StageScene.MoonCount, 2);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

TEST_F(cStageSceneTest, MissEntersTheStageAgainAtFrame41)
{
    EnterTwoMoons();
    cPlayerObj.hp = 0; // the lives are not refilled by the re-entry
    g_StageScene.State = StageSceneState::Miss;
    g_StageScene.SequenceFrames = 0;
    const int entries = g_StageScene.EntryCount;
    Steps(40);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
    EXPECT_EQ(g_StageScene.SequenceFrames, 40);
    EXPECT_EQ(g_StageScene.EntryCount, entries);
    Step();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(g_StageScene.EntryCount, entries + 1);
    EXPECT_EQ(g_StageScene.SequenceFrames, 0);
    EXPECT_EQ(g_StageScene.InputLockFrames, 10);
    EXPECT_EQ(cPlayerObj.hp, 0);
}

TEST_F(cStageSceneTest, AttractDemoEnds)
{
    struct Case
    {
        const char* what;
        std::uint32_t pressed;
        int idleFrames;
        int replayIndex;
        bool ends;
    };
    const std::vector<Case> cases {
        {"decide", 1u << 4, 0, 10, true},         {"cancel", 1u << 5, 0, 10, true},
        {"look", 1u << 8, 0, 10, true},           {"pause", 1u << 9, 0, 10, true},
        {"jump", 1u << 6, 0, 10, false},          {"decoy", 1u << 7, 0, 10, false},
        {"a direction", 1u << 3, 0, 10, false},   {"179 idle frames", 0, 179, 10, false},
        {"180 idle frames", 0, 180, 10, true},    {"replay frame 2799", 0, 0, 2799, false},
        {"replay frame 2800", 0, 0, 2800, true},
    };
    int titleReturns = 0;
    g_GameHooks.returnToTitle = [&titleReturns] { ++titleReturns; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        titleReturns = 0;
        g_GameScene = eGameScene::Stage;
        cStageScene::AttractDemo = true;
        OpenStage(1, 1, SceneStage("two_moons.stage"));
        EXPECT_EQ(ReplayData::Playback, 1);
        EXPECT_EQ(ReplayData::FrameIndex, 0);
        Step();
        Brimel::Input::g_PlayerMasks[0].pressed = c.pressed;
        cPlayerObj.idleFrames = c.idleFrames;
        ReplayData::FrameIndex = c.replayIndex;
        g_WipeManager.Pattern = WipePaternNum::Blank;
        Step();
        Brimel::Input::g_PlayerMasks[0].pressed = 0;
        EXPECT_EQ(cStageScene::AttractDemo, !c.ends);
        EXPECT_EQ(ReplayData::Playback, c.ends ? 0 : 1);
        EXPECT_EQ(titleReturns, c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_EQ(ReplayData::FrameIndex, 0);
            EXPECT_EQ(g_StageScene.State, StageSceneState::QuitToTitle);
            EXPECT_EQ(g_GameScene, eGameScene::Title);
            EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);
            EXPECT_EQ(g_WipeManager.Alpha, 255);
        }
    }
    cStageScene::AttractDemo = false;
}

TEST_F(cStageSceneTest, AttractDemoWritesNothingAndRestartsItsReplayAfterAMiss)
{
    int titleReturns = 0;
    g_GameHooks.returnToTitle = [&titleReturns] { ++titleReturns; };
    cStageScene::AttractDemo = true;
    EnterTwoMoons();

    // A miss re-enters the stage and the replay from its first frame.
    ReplayData::FrameIndex = 600;
    g_StageScene.State = StageSceneState::Miss;
    Steps(41);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(ReplayData::FrameIndex, 0);
    EXPECT_EQ(ReplayData::Playback, 1);

    // Reaching the goal ends the demo as its other ends do, back to the title in that same
    // frame: no clear, no file.
    Step();
    g_StageScene.MoonsCollected = 2;
    Step();
    EXPECT_EQ(g_StageScene.State, StageSceneState::QuitToTitle);
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(titleReturns, 1);
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    EXPECT_EQ(g_SaveData.ClearCount[0][1][1], 0);
    EXPECT_FALSE(Folder().Exists("save/save.dat"));
    EXPECT_FALSE(Folder().Exists("save/globalsave.dat"));
}

TEST_F(cStageSceneTest, LookAroundMovesFourPixelsAndHoldsTheLoopBounds)
{
    OpenStage(2, 1, SceneStage("large.stage")); // 40 x 30 cells: scrolls 0..800 and 0..480
    Step();
    Step({&cInputFunc::HoldLook});
    EXPECT_EQ(g_StageScene.State, StageSceneState::LookAround);
    EXPECT_EQ(g_StageScene.PlayFrames, 2); // the rest of that frame still ran

    const auto hold = [](int cInputFunc::*counter, int frames) {
        for (int i = 0; i < frames; ++i)
            StepHolding(counter, i + 2); // held, never a fresh press
    };
    hold(&cInputFunc::HoldRight, 5);
    EXPECT_EQ(g_StageCamera.ScrollX, 20.0f); // 4 a frame, off the grid
    hold(&cInputFunc::HoldRight, 300);
    EXPECT_EQ(g_StageCamera.ScrollX, 800.0f);
    hold(&cInputFunc::HoldDown, 300);
    EXPECT_EQ(g_StageCamera.ScrollY, 480.0f);
    hold(&cInputFunc::HoldLeft, 300);
    hold(&cInputFunc::HoldUp, 300);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    EXPECT_EQ(g_StageCamera.ScrollY, 0.0f);

    g_StageCamera.ScrollX = 96.0f;
    Step({&cInputFunc::HoldCancel});
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f); // the view comes back
}

TEST_F(cStageSceneTest, LookAroundOnAMapSmallerThanTheViewAndItsExitPresses)
{
    toolkit::StageDocument small = worldtest::OneMap(10, 8);
    small.maps[0].objects.push_back(worldtest::Object(300, 2, 2));
    small.maps[0].objects.push_back(worldtest::Object(212, 6, 4)); // a moon, so it is not cleared at once
    OpenStage(3, 1, small);
    Step();
    Step({&cInputFunc::HoldLook});
    // The lower bound first, then the upper one, which wins: 10 x 32 + 16 - 496.
    Step();
    EXPECT_EQ(g_StageCamera.ScrollX, -160.0f);
    EXPECT_EQ(g_StageCamera.ScrollY, -224.0f);

    // Pause, look or cancel leave it once it has run two frames.
    for (int cInputFunc::*exit : {&cInputFunc::HoldPause, &cInputFunc::HoldLook, &cInputFunc::HoldCancel}) {
        g_StageScene.State = StageSceneState::LookAround;
        g_StageScene.PauseFrames = 0;
        Step({exit});
        EXPECT_EQ(g_StageScene.State, StageSceneState::LookAround);
        Step({exit});
        EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
        EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    }
}

TEST_F(cStageSceneTest, PauseAndLookInOneFrameEndInThePauseList)
{
    EnterTwoMoons();
    g_StageCamera.SavedScrollX = 64.0f;
    Step({&cInputFunc::HoldLook, &cInputFunc::HoldPause});
    EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 2);
    EXPECT_EQ(g_StageCamera.SavedScrollX, 0.0f);
}

TEST_F(cStageSceneTest, PauseListWrapsAndDecideWinsOverCancel)
{
    EnterTwoMoons();
    Step({&cInputFunc::HoldPause});
    Step({&cInputFunc::HoldUp});
    EXPECT_EQ(g_StageScene.PauseCursor, 4);
    Step({&cInputFunc::HoldDown});
    EXPECT_EQ(g_StageScene.PauseCursor, 0);
    Step({&cInputFunc::HoldUp, &cInputFunc::HoldDown}); // both act in one frame
    EXPECT_EQ(g_StageScene.PauseCursor, 0);
    Step({&cInputFunc::HoldDown});
    Step({&cInputFunc::HoldDown});
    Step({&cInputFunc::HoldDown});
    EXPECT_EQ(g_StageScene.PauseCursor, 3);
    // Decide and cancel together: row 3 opens the settings overlay instead of resuming.
    g_StageScene.PauseFrames = 9;
    Step({&cInputFunc::HoldDecide, &cInputFunc::HoldCancel});
    EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 1);
    EXPECT_EQ(g_StageScene.PauseFrames, 0);
    // Out-of-range overlay modes are brought back: negative to the list, above 2 to none.
    g_StageScene.PauseOverlayMode = -3;
    Step();
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 2);
    g_StageScene.PauseOverlayMode = 5;
    Step();
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 0);
}

TEST_F(cStageSceneTest, PauseListRows)
{
    struct Case
    {
        int row;
        int state;
        int wipe;
        int entries;
    };
    // Row 0 restarts without a wipe (the entry fades in), rows 1 and 2 wipe first, row 4 resumes.
    const std::vector<Case> cases {
        {0, StageSceneState::Play, WipePaternNum::None, 2},
        {1, StageSceneState::LeaveToStageSelect, WipePaternNum::LeftBlind, 1},
        {2, StageSceneState::QuitToTitle, WipePaternNum::LeftBlind, 1},
        {4, StageSceneState::Play, WipePaternNum::Blank, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        g_StageScene.EntryCount = 0;
        g_GameScene = eGameScene::Stage;
        EnterTwoMoons();
        Step({&cInputFunc::HoldPause});
        g_StageScene.PauseCursor = c.row;
        g_WipeManager.Pattern = WipePaternNum::Blank;
        Step({&cInputFunc::HoldDecide});
        EXPECT_EQ(g_StageScene.State, c.state);
        EXPECT_EQ(g_WipeManager.Pattern, c.wipe);
        EXPECT_EQ(g_StageScene.EntryCount, c.entries);
    }
}

TEST_F(cStageSceneTest, PauseCursorGlidesToItsRow)
{
    EnterTwoMoons();
    Step({&cInputFunc::HoldPause});
    EXPECT_EQ(g_StageScene.PauseCursorY, 20.0f); // from the top after every opening
    g_StageScene.PauseCursorY = 111.0f;
    g_StageScene.PauseCursor = 4; // 220 px below
    std::vector<float> ys;
    for (int i = 0; i < 14; ++i) {
        g_StageScene.DrawPauseMenu();
        ys.push_back(g_StageScene.PauseCursorY);
    }
    // 20 a frame until within 60, then 30 % of the rest, at least 1, landing on the row.
    const std::vector<float> expected {131, 151, 171, 191, 211, 231, 251, 271, 289, 301.6f, 310.42f, 316.594f,
                                       320.9158f, 323.94106f};
    ASSERT_EQ(ys.size(), expected.size());
    for (std::size_t i = 0; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i], expected[i], 0.001f) << i;
    for (int i = 0; i < 40; ++i)
        g_StageScene.DrawPauseMenu();
    EXPECT_EQ(g_StageScene.PauseCursorY, 331.0f);
}

TEST_F(cStageSceneTest, TheEndingsSaveNoticeSaysSavedOnlyWhenTheSaveWasWritten)
{
    using platform::SafeFileWriter;
    OpenStage(1, 1, SceneStage("two_moons.stage"));
    cStageScene& s = g_StageScene;
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "disk full" : "room");
        g_GameScene = eGameScene::Stage;
        s.State = StageSceneState::Goal;
        s.SequencePhase = 5;
        s.SequenceFrames = 119;
        s.Popup = StagePopup {};
        if (diskFull)
            SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::HalfWay,
                                          SafeFileWriter::eInjection::UntilDisarmed);
        s.StageClear();
        SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
        EXPECT_EQ(g_GameScene, eGameScene::Ending);
        EXPECT_TRUE(s.Popup.shown);
        EXPECT_EQ(s.Popup.index, diskFull ? cStageScene::kSaveFailedPopup : cStageScene::kSaveNoticePopup);
    }
}

TEST_F(cStageSceneTest, EntryResetsTheStageAndArmsTheInputLock)
{
    OpenStage(1, 1, SceneStage("two_moons.stage"));
    cStageScene& s = g_StageScene;
    s.ComboTimer = 9;
    s.AppearTimer = 4;
    s.MoonsCollected = 2;
    s.SequencePhase = 3;
    s.HitStopTimer = 30;
    s.PauseCursor = 3;
    s.StartWaitFrames = 180;
    s.ResultStep = 50;
    g_StageCamera.LockFrames = 8;
    cDecoiObj.active = 1;
    cPlayerObj.animationId = 18;
    g_SettingsMenu.row = 4;
    g_GlobalSaveData.ScreenSizeMode = 3;
    g_SaveData.Chars57 = {'a', 'b', 'c'};
    const int globalEntries = g_GlobalSaveData.StageEntryCount;
    s.Enter();
    EXPECT_EQ(s.ComboTimer, 0);
    EXPECT_EQ(s.AppearTimer, 0);
    EXPECT_EQ(s.MoonsCollected, 0);
    EXPECT_EQ(s.MoonCount, 1);
    EXPECT_EQ(s.SequencePhase, 0);
    EXPECT_EQ(s.HitStopTimer, 0);
    EXPECT_EQ(s.PauseCursor, 0);
    EXPECT_EQ(s.StartWaitFrames, 0);
    EXPECT_EQ(s.ResultStep, 0);
    EXPECT_EQ(s.InputLockFrames, 10);
    EXPECT_EQ(s.State, StageSceneState::Play);
    EXPECT_EQ(s.StateFrames, 0);
    EXPECT_EQ(s.EntryCount, 2);
    EXPECT_EQ(g_GlobalSaveData.StageEntryCount, globalEntries + 1);
    EXPECT_EQ(g_StageCamera.LockFrames, 0);
    EXPECT_EQ(cDecoiObj.active, 0);
    EXPECT_EQ(cBinarySlimeObj.active, 0); // the two-moon room places no mirrored body
    EXPECT_EQ(cPlayerObj.animationId, 0);
    EXPECT_EQ(cPlayerObj.facing, 0x4000);
    EXPECT_EQ(cPlayerObj.committedX, 2 * 32 + 16.0f); // at the start cell
    EXPECT_EQ(g_SettingsMenu.row, 0);
    EXPECT_EQ(g_SettingsMenu.panelBX, 80.0f);
    EXPECT_EQ(g_SettingsMenu.screenSizeValue, 3);
    EXPECT_EQ(g_SaveData.Chars57[0], 0);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::None);

    // The lock holds input back for ten frames (the heroine's input step is skipped meanwhile).
    // The entry queued the chip sheet again; frames count only once it is in.
    WaitForImages();
    Steps(9);
    EXPECT_EQ(s.InputLockFrames, 1);
    Step();
    EXPECT_EQ(s.InputLockFrames, 0);
}

TEST_F(cStageSceneTest, AStageThatFailsToLoadLeavesUncleared)
{
    g_StageScene.World = 4;
    g_StageScene.Stage = 9; // no such file
    g_StageScene.Enter();
    EXPECT_EQ(g_StageScene.State, StageSceneState::LeaveToStageSelect);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);
    for (int i = 0; i < 40 && g_GameScene == eGameScene::Stage; ++i)
        Step();
    EXPECT_EQ(g_GameScene, eGameScene::StageSelect);
    EXPECT_EQ(g_SaveData.ClearCount[0][4][9], 0);
    EXPECT_EQ(g_StageScene.Stage, 9);
}

TEST_F(cStageSceneTest, LoadingFramesDrawTheBackdropOnceAndPresentOnce)
{
    EnterTwoMoons();
    // The first frames of a stage wait for its images and run no state.
    auto held = std::make_shared<scenetest::HeldLoader>();
    g_StageScene.ImageLoadList.Add(Brimel::Resource::AsyncLoadResourceEntry(held, nullptr, nullptr));
    g_StageScene.AssetsReady = false;
    const int flips = Graphics().FlipCount();
    const int clears = Graphics().ClearCount();
    const int playFrames = g_StageScene.PlayFrames;
    Step();
    EXPECT_EQ(Graphics().FlipCount(), flips + 1);
    EXPECT_EQ(Graphics().ClearCount(), clears + 1);
    EXPECT_EQ(g_StageScene.PlayFrames, playFrames);

    // A re-entered stage whose chip sheet is queued again keeps playing: one draw, one present.
    g_StageScene.AssetsReady = true;
    Step();
    EXPECT_EQ(Graphics().FlipCount(), flips + 2);
    EXPECT_EQ(Graphics().ClearCount(), clears + 2);
    EXPECT_EQ(g_StageScene.PlayFrames, playFrames + 1);

    held->status = 0;
    g_StageScene.AssetsReady = false;
    Step();
    EXPECT_TRUE(g_StageScene.AssetsReady);
    EXPECT_EQ(Graphics().FlipCount(), flips + 3);
}

// A loader that is still at work when the frame asks whether the list is in, and done by the
// time anything asks again: the loading thread finishing inside a frame.
class FinishingLoader : public Brimel::Resource::IAsyncLoader
{
public:
    void SetCompletionFunction(std::function<void()> f) override { m_Done = std::move(f); }
    std::function<void()> GetCompletionFunction() const override { return m_Done; }
    void Step() override {}
    int Status() const override { return m_Asked++ == 0 ? 1 : 0; }

private:
    std::function<void()> m_Done;
    mutable int m_Asked = 0;
};

TEST_F(cStageSceneTest, ALoadFinishingInsideAFrameStillDrawsOnlyTheBackdropThatFrame)
{
    EnterTwoMoons();
    g_StageScene.ImageLoadList.Add(
        Brimel::Resource::AsyncLoadResourceEntry(std::make_shared<FinishingLoader>(), nullptr, nullptr));
    g_StageScene.AssetsReady = false;
    const std::int32_t minimapAlpha = g_StageScene.MinimapAlpha;
    const int playFrames = g_StageScene.PlayFrames;
    Step();
    // Nothing but the backdrop stretched over the screen (whose sheet this room may lack).
    EXPECT_TRUE(std::all_of(g_DrawQueue.begin(), g_DrawQueue.end(),
                            [](const DrawCommand& c) { return c.scaleX == 1920.0f && c.scaleY == 1080.0f; }));
    EXPECT_EQ(g_StageScene.MinimapAlpha, minimapAlpha);
    EXPECT_EQ(g_StageScene.PlayFrames, playFrames);
    EXPECT_FALSE(g_StageScene.AssetsReady);

    // The next frame starts play and draws the stage.
    Step();
    EXPECT_TRUE(g_StageScene.AssetsReady);
    EXPECT_EQ(g_StageScene.PlayFrames, playFrames + 1);
    EXPECT_GT(g_DrawQueue.size(), 1u);
    EXPECT_NE(g_StageScene.MinimapAlpha, minimapAlpha);
}

TEST_F(cStageSceneTest, StartWaitAndEndingTimers)
{
    EnterTwoMoons();
    g_StageScene.State = g_StageScene.LastState = StageSceneState::StartWait;
    g_StageScene.StartWaitFrames = 5;
    g_StageScene.StateFrames = 2;
    Step(); // 3
    Step(); // 4
    EXPECT_EQ(g_StageScene.State, StageSceneState::StartWait);
    Step(); // 5
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);

    // The ending waits at 201 for decide, counts to 801, waits again, then fades to 1200.
    g_StageScene.State = StageSceneState::Ending;
    g_StageScene.EndingTimer = 0;
    Steps(250);
    EXPECT_EQ(g_StageScene.EndingTimer, 201);
    Step({&cInputFunc::HoldDecide});
    EXPECT_EQ(g_StageScene.EndingTimer, 601);
    Steps(250);
    EXPECT_EQ(g_StageScene.EndingTimer, 801);
    g_WipeManager.Pattern = WipePaternNum::Blank;
    Step({&cInputFunc::HoldDecide});
    EXPECT_EQ(g_StageScene.EndingTimer, 1002);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);
    EXPECT_FALSE(g_StageScene.EndingDone);
    Steps(99);
    EXPECT_EQ(g_StageScene.EndingTimer, 1200);
    EXPECT_TRUE(g_StageScene.EndingDone);
}

TEST_F(cStageSceneTest, BlockTimersActOnTheirBlocksAtZero)
{
    EnterTwoMoons();
    cEnemyObjectBase* appear = g_CharacterManager.CreateObject({.kind = 129, .param = 1, .x = 100, .y = 100});
    cEnemyObjectBase* hidden = g_CharacterManager.CreateObject({.kind = 130, .param = 1, .x = 140, .y = 100});
    ASSERT_TRUE(appear && hidden);
    g_StageScene.AppearTimer = 2;
    g_StageScene.HideTimer = 1;
    const auto activeEffects = [] {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            n += e->active;
        return n;
    };
    const int before = activeEffects();
    Step();
    EXPECT_EQ(appear->param, 1);
    EXPECT_EQ(hidden->param, 0);
    EXPECT_EQ(activeEffects(), before + 1);
    Step();
    EXPECT_EQ(appear->param, 0);
    EXPECT_EQ(g_StageScene.AppearTimer, 0);
}

} // namespace
