// Every place where one screen hands control to another on a decide or cancel press, in the
// whole game driven by held keys (the default bindings: arrows, Z decide, X cancel, S pause):
// a press of 1, 2, 3 or 10 frames acts once. Decide and cancel keep their count on the frame of
// the release, so a quick tap (two frames down) reads 1 on two frames; the screen handed to
// must not take that second frame as a press of its own. A one-frame tap counts nothing.
#include "support/StageSceneFixture.hpp"

#include "app/AppGlobals.hpp"
#include "brimel/input/KeyCode.hpp"
#include "platform/headless/HeadlessInput.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/cTitleScene.hpp"

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace {

namespace In = Brimel::Input;

constexpr int kDecide = In::KeyZ;
constexpr int kCancel = In::KeyX;
constexpr int kPause = testsupport::kPauseKey;

// The moves a row's set-up makes, each a press long enough to count once and let go.
class ScreenWalker
{
public:
    virtual ~ScreenWalker() = default;
    virtual void Frames(int count, const std::set<int>& keys = {}) = 0;
    // A fresh game on its title menu, cursor on START.
    virtual void ToTitle() = 0;
    // A fresh game in play in a test stage.
    virtual void ToStage() = 0;
    virtual void WaitForStageImages() = 0;

    void Press(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            Frames(3, {key});
            Frames(3);
        }
    }
    // A fresh game on the stage-select board (the title's START).
    void ToBoard()
    {
        ToTitle();
        Press(kDecide);
        for (int i = 0; i < 100 && g_GameScene != eGameScene::StageSelect; ++i)
            Frames(1);
        WaitForStageImages(); // the board reads no input until they are in
        Frames(4);
    }
    void ToSettingsFromTitle()
    {
        ToTitle();
        Press(In::KeyDown);
        Press(kDecide);
    }
    void ToKeyConfigFromTitle()
    {
        ToSettingsFromTitle();
        Press(In::KeyDown, 2);
        Press(kDecide);
    }
    // The stage's pause list with its cursor on `row`.
    void ToPauseRow(int row)
    {
        ToStage();
        Press(kPause);
        Press(In::KeyDown, row);
    }
    void ToSettingsInStage()
    {
        ToPauseRow(3);
        Press(kDecide);
    }
    // The stage select's pause list (the board never opens it; its settings close back to it).
    void ToStageSelectPauseRow(int row)
    {
        ToBoard();
        g_StageSelectScene.SubMenu = 1;
        g_StageSelectScene.PauseRow = row;
        Frames(2);
    }
};

struct HandOver
{
    const char* name;
    std::function<void(ScreenWalker&)> setUp;
    int key;    // held for 1, 2, 3 and 10 frames
    int settle; // frames after the release before the check
    bool (*before)(); // the screen as set up
    bool (*after)();  // handed over once, not twice
    // The press acts through the new-key list, which takes even a one-frame tap.
    bool anyTapActs = false;

    friend void PrintTo(const HandOver& handOver, std::ostream* out) { *out << handOver.name; }
};

bool TitleMenu() { return g_GameScene == eGameScene::Title && g_TitleScene.State == TitleState::Menu; }
bool Settings(int row)
{
    return g_TitleScene.State == TitleState::Settings && !g_SettingsMenu.keyConfigOpen && g_SettingsMenu.row == row;
}
bool KeyConfigMenu(int row, int mode = cKeyConfigMenu::ModeMenu)
{
    return g_SettingsMenu.keyConfigOpen && !g_KeyConfigMenu.running && g_KeyConfigMenu.mode == mode
        && g_KeyConfigMenu.row == row;
}
bool PauseList(int row)
{
    return g_GameScene == eGameScene::Stage && g_StageScene.State == StageSceneState::Pause
        && g_StageScene.PauseOverlayMode == 2 && g_StageScene.PauseCursor == row;
}
bool StageSettings(int row)
{
    return g_StageScene.State == StageSceneState::Pause && g_StageScene.PauseOverlayMode == 1
        && !g_SettingsMenu.keyConfigOpen && g_SettingsMenu.row == row;
}
bool Board()
{
    return g_GameScene == eGameScene::StageSelect && g_StageSelectScene.SubMenu == 0 && !g_StageSelectScene.Decided;
}
bool StageSelectPauseList(int row, bool question)
{
    return g_GameScene == eGameScene::StageSelect && g_StageSelectScene.SubMenu == 1
        && g_StageSelectScene.PauseRow == row && g_StageSelectScene.ConfirmOpen == question;
}
bool InPlay() { return g_GameScene == eGameScene::Stage && g_StageScene.State == StageSceneState::Play; }

const HandOver kHandOvers[] {
    // The title.
    {"TitleStartToTheBoard", [](ScreenWalker& w) { w.ToTitle(); }, kDecide, 8, TitleMenu,
     [] { return g_TitleScene.State == TitleState::StartGame; }},
    {"TitleToSettings", [](ScreenWalker& w) { w.ToTitle(); w.Press(In::KeyDown); }, kDecide, 8,
     [] { return TitleMenu() && g_TitleScene.MenuCursor == 1; }, [] { return Settings(0); }},
    {"FirstRunPromptToKeyConfig",
     [](ScreenWalker& w) {
         w.ToTitle();
         g_TitleScene.State = TitleState::KeyConfigPrompt;
         g_TitleScene.FrameCounter = 0;
         w.Frames(12);
     },
     kDecide, 8, [] { return g_TitleScene.State == TitleState::KeyConfigPrompt; },
     [] { return g_TitleScene.State == TitleState::KeyConfig && !g_KeyConfigMenu.running; }},
    // The settings over the title.
    {"SettingsToKeyConfig", [](ScreenWalker& w) { w.ToSettingsFromTitle(); w.Press(In::KeyDown, 2); }, kDecide, 8,
     [] { return Settings(2); }, [] { return KeyConfigMenu(cKeyConfigMenu::kRowConfigure); }},
    {"SettingsBackToTheTitle", [](ScreenWalker& w) { w.ToSettingsFromTitle(); w.Press(In::KeyUp); }, kDecide, 8,
     [] { return Settings(4); }, [] { return TitleMenu() && g_TitleScene.MenuCursor == 1; }},
    {"SettingsCancelToTheTitle", [](ScreenWalker& w) { w.ToSettingsFromTitle(); }, kCancel, 8,
     [] { return Settings(0); }, [] { return TitleMenu() && g_TitleScene.MenuCursor == 1; }},
    // The key configuration inside them.
    {"KeyConfigBackToSettings", [](ScreenWalker& w) { w.ToKeyConfigFromTitle(); w.Press(In::KeyUp); }, kDecide, 8,
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowBack); }, [] { return Settings(2); }},
    {"KeyConfigCancelToSettings", [](ScreenWalker& w) { w.ToKeyConfigFromTitle(); }, kCancel, 8,
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowConfigure); }, [] { return Settings(2); }},
    {"KeyConfigToTheRestoreQuestion", [](ScreenWalker& w) { w.ToKeyConfigFromTitle(); w.Press(In::KeyDown); },
     kDecide, 8, [] { return KeyConfigMenu(cKeyConfigMenu::kRowRestoreDefaults); },
     [] {
         return KeyConfigMenu(cKeyConfigMenu::kRowRestoreDefaults, cKeyConfigMenu::ModeRestoreQuestion)
             && g_KeyConfigMenu.step == 0;
     }},
    {"RestoreQuestionNoToKeyConfig",
     [](ScreenWalker& w) {
         w.ToKeyConfigFromTitle();
         w.Press(In::KeyDown);
         w.Press(kDecide);
         w.Press(In::KeyRight);
     },
     kDecide, 8,
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowRestoreDefaults, cKeyConfigMenu::ModeRestoreQuestion); },
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowRestoreDefaults); }},
    {"RestoreQuestionCancelToKeyConfig",
     [](ScreenWalker& w) {
         w.ToKeyConfigFromTitle();
         w.Press(In::KeyDown);
         w.Press(kDecide);
     },
     kCancel, 8,
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowRestoreDefaults, cKeyConfigMenu::ModeRestoreQuestion); },
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowRestoreDefaults); }},
    // A sequence whose last key is the decide key (the steps after cancel may reuse it) ends on
    // the back row, which the same press must not choose.
    {"SequenceEndedByTheDecideKeyToKeyConfig",
     [](ScreenWalker& w) {
         w.ToKeyConfigFromTitle();
         w.Press(kDecide);
         for (const int key : {0x10, 0x11, 0x12, 0x13, kDecide, kCancel, 0x15, 0x16, 0x17})
             w.Press(key);
     },
     kDecide, 8, [] { return g_KeyConfigMenu.running && g_KeyConfigMenu.step == 9; },
     [] { return KeyConfigMenu(cKeyConfigMenu::kRowBack); }, true},
    // The stage-select board.
    {"BoardCancelToTheTitle", [](ScreenWalker& w) { w.ToBoard(); }, kCancel, 8, Board, TitleMenu},
    {"BoardDecideToTheStage", [](ScreenWalker& w) { w.ToBoard(); }, kDecide, 40, Board,
     [] { return g_GameScene == eGameScene::Stage; }},
    // The stage select's pause list: its question's first choice is yes (to the title, saving).
    {"StageSelectPauseListToTheQuestion", [](ScreenWalker& w) { w.ToStageSelectPauseRow(1); }, kDecide, 8,
     [] { return StageSelectPauseList(1, false); }, [] { return StageSelectPauseList(1, true); }},
    {"StageSelectPauseListCancelToTheBoard", [](ScreenWalker& w) { w.ToStageSelectPauseRow(0); }, kCancel, 8,
     [] { return StageSelectPauseList(0, false); }, Board},
    {"StageSelectPauseListBackToTheBoard", [](ScreenWalker& w) { w.ToStageSelectPauseRow(0); }, kDecide, 8,
     [] { return StageSelectPauseList(0, false); }, Board},
    // The stage's pause list.
    {"PauseListRetry", [](ScreenWalker& w) { w.ToPauseRow(0); }, kDecide, 8, [] { return PauseList(0); },
     [] { return g_GameScene == eGameScene::Stage && g_StageScene.PauseOverlayMode == 0 && g_StageScene.EntryCount == 2; }},
    {"PauseListToTheStageSelect", [](ScreenWalker& w) { w.ToPauseRow(1); }, kDecide, 60, [] { return PauseList(1); },
     Board},
    {"PauseListToTheTitle", [](ScreenWalker& w) { w.ToPauseRow(2); }, kDecide, 60, [] { return PauseList(2); },
     TitleMenu},
    {"PauseListToSettings", [](ScreenWalker& w) { w.ToPauseRow(3); }, kDecide, 8, [] { return PauseList(3); },
     [] { return StageSettings(0); }},
    {"PauseListResume", [](ScreenWalker& w) { w.ToPauseRow(4); }, kDecide, 8, [] { return PauseList(4); }, InPlay},
    {"PauseListCancelToPlay", [](ScreenWalker& w) { w.ToPauseRow(3); }, kCancel, 8, [] { return PauseList(3); },
     InPlay},
    // The stage's result, after a clear.
    {"StageClearResultToTheBoard",
     [](ScreenWalker& w) {
         w.ToStage();
         g_StageScene.MoonsCollected = 1000; // every moon: the goal
         w.Frames(12);
     },
     kDecide, 60, [] { return g_StageScene.State == StageSceneState::Goal && g_StageScene.SequencePhase == 2; },
     Board},
    // The settings over the stage.
    {"StageSettingsBackToThePauseList", [](ScreenWalker& w) { w.ToSettingsInStage(); w.Press(In::KeyUp); }, kDecide,
     8, [] { return StageSettings(4); }, [] { return PauseList(3); }},
    {"StageSettingsCancelToThePauseList", [](ScreenWalker& w) { w.ToSettingsInStage(); }, kCancel, 8,
     [] { return StageSettings(0); }, [] { return PauseList(3); }},
};

class ScreenHandOverEndToEndTest : public testsupport::StageSceneFixture,
                                   public ScreenWalker,
                                   public ::testing::WithParamInterface<HandOver>
{
protected:
    void Frames(int count, const std::set<int>& keys = {}) override { StageSceneFixture::Frames(count, keys); }

    void ToTitle() override
    {
        ASSERT_TRUE(StartGame());
        ASSERT_TRUE(FramesUntilTitleReady());
        Frames(4);
    }

    void WaitForStageImages() override { ASSERT_TRUE(FramesUntilReady()); }

    void ToStage() override
    {
        WriteStage(1, 1, testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/two_moons.stage"));
        ASSERT_TRUE(StartGame());
        OpenStage(1, 1);
        ASSERT_TRUE(FramesUntilReady());
        Frames(12); // past the input lock of the entry
    }

    // The next length starts from a fresh program and an empty save folder.
    void StartAfresh()
    {
        StopGame();
        ResetGameProgram();
        Backend().HeadlessInputPart() = platform::headless::HeadlessInput {};
        std::filesystem::remove_all(Folder() / "save");
        std::filesystem::remove_all(Folder() / "data2");
    }
};

TEST_P(ScreenHandOverEndToEndTest, APressOfAnyLengthHandsOverOnce)
{
    const HandOver& h = GetParam();
    for (const int frames : {1, 2, 3, 10}) {
        SCOPED_TRACE(std::to_string(frames) + " frames down");
        h.setUp(*this);
        ASSERT_TRUE(h.before()) << "the set-up did not reach the screen";
        Frames(frames, {h.key});
        Frames(h.settle);
        if (frames == 1 && !h.anyTapActs)
            EXPECT_TRUE(h.before()) << "a one-frame tap counts nothing";
        else
            EXPECT_TRUE(h.after());
        EXPECT_FALSE(g_QuitRequested);
        StartAfresh();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenHandOverEndToEndTest, ::testing::ValuesIn(kHandOvers),
                         [](const ::testing::TestParamInfo<HandOver>& param) { return std::string(param.param.name); });

} // namespace
