// The settings screen on its own record: the volume rows' repeat and bounds, the screen-size row
// on desktops of every size and the window it asks for, which presses close the screen, what
// each host finds after the close, the second page, the gauge and the marker as queued, and the
// key configuration running inside it.
#include "StageSceneTestFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "scenes/MenuHost.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"

#include <tuple>

namespace {

// A queued cell: cell, x, y.
using CellAt = std::tuple<int, float, float>;

class cSettingsMenuTest : public scenetest::StageSceneTest
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        g_GlobalSaveData = GlobalSaveData {};
        g_KeyConfigMenu.Init();
        g_SettingsMenu.Open();
    }

    // One settings frame with the given counters at the given values, every other at 0.
    static void Frame(std::initializer_list<std::pair<int cInputFunc::*, int>> counters = {})
    {
        ReleaseAll();
        g_InputFunc.MouseMiddleHold = 0;
        for (const auto& [counter, value] : counters)
            g_InputFunc.*counter = value;
        g_SettingsMenu.Update();
    }

    static std::vector<CellAt> Cells(int slot, int cell = -1)
    {
        std::vector<CellAt> out;
        for (const DrawCommand& c : Commands(slot))
            if (cell < 0 || c.cell == cell)
                out.emplace_back(c.cell, c.x, c.y);
        return out;
    }

    // Closed in a stage: the pause list is back.
    static bool ClosedToPauseList()
    {
        return g_StageScene.State == StageSceneState::Pause && g_StageScene.PauseOverlayMode == 2;
    }
    static void OpenOverStage()
    {
        g_GameScene = eGameScene::Stage;
        g_StageScene.State = StageSceneState::Pause;
        g_SettingsMenu.OpenFromStage();
    }
};

TEST_F(cSettingsMenuTest, VolumesRepeatAtOneThenEveryFiveFromFifteenWithinTheirBounds)
{
    // Held right on the music row from 0: steps at counter 1, then 15, 20, 25, ...
    g_GlobalSaveData.BgmVolume = 0;
    std::vector<int> stepsAt;
    for (int counter = 1; counter <= 40; ++counter) {
        const int before = g_GlobalSaveData.BgmVolume;
        Frame({{&cInputFunc::HoldRight, counter}});
        if (g_GlobalSaveData.BgmVolume != before)
            stepsAt.push_back(counter);
    }
    EXPECT_EQ(stepsAt, (std::vector<int> {1, 15, 20, 25, 30, 35, 40}));
    EXPECT_EQ(g_GlobalSaveData.BgmVolume, 35);

    struct Case
    {
        int row;
        int start;
        int cInputFunc::*direction;
        int counter;
        int expected;
    };
    const std::vector<Case> cases {
        {0, 95, &cInputFunc::HoldRight, 1, 100},  {0, 100, &cInputFunc::HoldRight, 1, 100},
        {0, 97, &cInputFunc::HoldRight, 1, 97},   {0, 5, &cInputFunc::HoldLeft, 1, 0},
        {0, 0, &cInputFunc::HoldLeft, 15, 0},     {0, 4, &cInputFunc::HoldLeft, 1, 4},
        {0, 50, &cInputFunc::HoldLeft, 14, 50},   {0, 50, &cInputFunc::HoldLeft, 16, 50},
        {1, 65, &cInputFunc::HoldLeft, 1, 60},    {1, 100, &cInputFunc::HoldRight, 20, 100},
        {1, 0, &cInputFunc::HoldRight, 25, 5},    {2, 50, &cInputFunc::HoldRight, 1, 50},
    };
    for (const Case& c : cases) {
        g_SettingsMenu.row = c.row;
        int& volume = c.row == 0 ? g_GlobalSaveData.BgmVolume : g_GlobalSaveData.SeVolume;
        volume = c.start;
        Frame({{c.direction, c.counter}});
        EXPECT_EQ(c.row == 0 ? g_GlobalSaveData.BgmVolume : g_GlobalSaveData.SeVolume, c.expected)
            << "row " << c.row << " from " << c.start << " at counter " << c.counter;
    }
}

TEST_F(cSettingsMenuTest, ScreenSizeRowFollowsTheDesktop)
{
    enum Press
    {
        None,
        Right,
        Left,
    };
    struct Case
    {
        int desktopWidth, desktopHeight;
        int start;
        Press press;
        int shown;
    };
    const std::vector<Case> cases {
        {1920, 1080, 0, None, 0},  {1920, 1080, 0, Right, 1}, {1920, 1080, 3, Right, 0}, {1920, 1080, 0, Left, 3},
        {1920, 1080, 2, Left, 1},  {1280, 960, 1, None, 1},   {1280, 960, 3, Right, 0},  {1279, 960, 0, None, 2},
        {1279, 960, 1, None, 2},   {1280, 959, 3, Right, 2},  {800, 600, 2, Left, 3},    {800, 600, 2, Right, 3},
        {800, 600, 0, Left, 3},    {800, 600, 0, Right, 3},   {640, 480, 3, None, 3},
    };
    // The marker stands over the value: 0, 95, 190 or 277 from panel B's x + 112.
    const std::array<float, 4> markerX {162.0f, 257.0f, 352.0f, 439.0f};
    LoadSheetCells(265, 13, 8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight) + " from "
                     + std::to_string(c.start));
        System().SetDesktopSize(c.desktopWidth, c.desktopHeight);
        g_SettingsMenu.Open();
        g_SettingsMenu.row = 3;
        g_SettingsMenu.screenSizeValue = c.start;
        Frame({{&cInputFunc::HoldRight, c.press == Right ? 1 : 0}, {&cInputFunc::HoldLeft, c.press == Left ? 1 : 0}});
        EXPECT_EQ(g_SettingsMenu.screenSizeValue, c.shown);
        ClearDrawQueue();
        for (int i = 0; i < 4; ++i)
            g_SettingsMenu.Draw();
        const std::vector<CellAt> marker = Cells(265, 10);
        ASSERT_FALSE(marker.empty());
        EXPECT_EQ(std::get<1>(marker.back()), markerX[static_cast<std::size_t>(c.shown)]);
        EXPECT_EQ(std::get<2>(marker.back()), 188.0f);
        // The 1280 x 960 choices are dimmed where the desktop cannot hold them.
        const bool large = c.desktopWidth >= 1280 && c.desktopHeight >= 960;
        for (const DrawCommand& cmd : Commands(265)) {
            if (cmd.cell == 11) {
                EXPECT_EQ(cmd.colour >> 24, large ? 255u : 40u);
            }
        }
    }

    // Off the row the marker shows the setting, not the value being chosen.
    System().SetDesktopSize(1920, 1080);
    g_GlobalSaveData.ScreenSizeMode = 1;
    g_SettingsMenu.screenSizeValue = 3;
    g_SettingsMenu.row = 0;
    ClearDrawQueue();
    g_SettingsMenu.Draw();
    EXPECT_EQ(Cells(265, 10), (std::vector<CellAt> {{10, 257.0f, 188.0f}}));
}

TEST_F(cSettingsMenuTest, ChoosingAScreenSizeChangesTheWindowAndTheMouseMapping)
{
    System().SetDesktopSize(1920, 1080);
    g_EngineSettings.logicalWidth = 640;
    g_EngineSettings.logicalHeight = 480;
    struct Case
    {
        int value;
        bool windowed;
        int width, height;
        double scale;
    };
    const std::vector<Case> cases {
        {2, true, 640, 480, 1.0}, {1, false, 1280, 960, 2.0}, {3, false, 640, 480, 1.0}, {0, true, 1280, 960, 2.0}};

    // A running game changes its window at once.
    g_EngineInitialized = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        g_SettingsMenu.row = 3;
        g_SettingsMenu.screenSizeValue = c.value;
        const std::size_t changes = System().ModeChanges().size();
        Frame({{&cInputFunc::HoldDecide, 1}});
        EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, c.value);
        ASSERT_EQ(System().ModeChanges().size(), changes + 1);
        const platform::WindowSettings& mode = System().ModeChanges().back();
        EXPECT_EQ(mode.windowed, c.windowed);
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(g_EngineSettings.windowWidth, c.width);
        EXPECT_EQ(g_EngineSettings.windowed, c.windowed);
        EXPECT_EQ(g_WindowScale, c.scale);
        EXPECT_EQ(g_GlobalSaveData.WindowWidth, c.width);
        EXPECT_EQ(g_GlobalSaveData.WindowHeight, c.height);
        Graphics().ClearScreen();
        EXPECT_EQ(Graphics().Width(), c.width); // the back buffer follows
        EXPECT_FALSE(ClosedToPauseList());
    }

    // Before the engine runs only the settings it will start with change.
    g_EngineInitialized = false;
    g_EngineSettings.windowScalePresetIndex = 4;
    const std::size_t changes = System().ModeChanges().size();
    g_SettingsMenu.screenSizeValue = 2;
    Frame({{&cInputFunc::HoldDecide, 1}});
    EXPECT_EQ(System().ModeChanges().size(), changes);
    EXPECT_EQ(g_EngineSettings.windowWidth, 640);
    EXPECT_EQ(g_EngineSettings.windowScalePresetIndex, -1);
    EXPECT_EQ(g_GlobalSaveData.WindowWidth, 640);
}

TEST_F(cSettingsMenuTest, CancelClosesOnlyWhileDecideIsZero)
{
    struct Case
    {
        const char* what;
        int row;
        std::vector<std::pair<int cInputFunc::*, int>> counters;
        bool closes;
    };
    const std::vector<Case> cases {
        {"cancel", 0, {{&cInputFunc::HoldCancel, 1}}, true},
        {"cancel with decide", 0, {{&cInputFunc::HoldCancel, 1}, {&cInputFunc::HoldDecide, 1}}, false},
        {"cancel with decide held", 1, {{&cInputFunc::HoldCancel, 1}, {&cInputFunc::HoldDecide, 2}}, false},
        {"cancel held", 0, {{&cInputFunc::HoldCancel, 2}}, false},
        {"pause", 3, {{&cInputFunc::HoldPause, 1}}, true},
        {"pause with decide", 0, {{&cInputFunc::HoldPause, 1}, {&cInputFunc::HoldDecide, 3}}, false},
        {"third mouse button", 1, {{&cInputFunc::MouseMiddleHold, 1}}, true},
        {"decide on back", 4, {{&cInputFunc::HoldDecide, 1}}, true},
        {"decide held on back", 4, {{&cInputFunc::HoldDecide, 2}}, false},
        {"decide on music", 0, {{&cInputFunc::HoldDecide, 1}}, false},
    };
    for (const Case& c : cases) {
        OpenOverStage();
        g_SettingsMenu.row = c.row;
        ReleaseAll();
        g_InputFunc.MouseMiddleHold = 0;
        for (const auto& [counter, value] : c.counters)
            g_InputFunc.*counter = value;
        g_SettingsMenu.Update();
        EXPECT_EQ(ClosedToPauseList(), c.closes) << c.what;
    }
}

TEST_F(cSettingsMenuTest, ClosingReturnsToEachHost)
{
    // Title: back to the menu with the frame counter 0.
    std::int32_t titleState = MenuHost::kTitleMenu;
    std::int32_t titleFrames = 77;
    g_GameScene = eGameScene::Title;
    g_SettingsMenu.OpenFromTitle(titleState, titleFrames);
    EXPECT_EQ(titleState, MenuHost::kTitleSettings);
    Frame();
    EXPECT_EQ(titleState, MenuHost::kTitleSettings);
    Frame({{&cInputFunc::HoldCancel, 1}});
    EXPECT_EQ(titleState, MenuHost::kTitleMenu);
    EXPECT_EQ(titleFrames, 0);

    // Stage select: back to the pause list with its frame counter 0.
    std::int32_t subMenu = MenuHost::kStageSelectPauseList;
    std::int32_t selectFrames = 12;
    g_GameScene = eGameScene::StageSelect;
    g_SettingsMenu.OpenFromStageSelect(subMenu, selectFrames);
    EXPECT_EQ(subMenu, MenuHost::kStageSelectSettings);
    g_SettingsMenu.row = 4;
    Frame({{&cInputFunc::HoldDecide, 1}});
    EXPECT_EQ(subMenu, MenuHost::kStageSelectPauseList);
    EXPECT_EQ(selectFrames, 0);

    // Stage: the pause list again, and the closing press does not act on it.
    g_StageScene.PauseCursor = 4;
    OpenOverStage();
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 1);
    Frame({{&cInputFunc::HoldCancel, 1}});
    EXPECT_TRUE(ClosedToPauseList());
    // The closing press is spent; decide, not pressed, stays free for the next press.
    EXPECT_EQ(g_InputFunc.HoldDecide, 0);
    EXPECT_EQ(g_InputFunc.HoldCancel, 2);
    g_StageScene.UpdatePauseMenu();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);

    // Stage state 11 runs the screen too; closing there gives the pause list.
    OpenStage(1, 1, scenetest::SceneStage("two_moons.stage"));
    g_StageScene.State = StageSceneState::SettingsOverlay;
    g_SettingsMenu.Open();
    Step({&cInputFunc::HoldCancel});
    EXPECT_TRUE(ClosedToPauseList());

    // State 12 runs the key configuration alone; its close in a stage hands back to the settings
    // screen's flag and leaves the state to the stage.
    g_StageScene.State = StageSceneState::KeyConfigOverlay;
    g_SettingsMenu.keyConfigOpen = true;
    g_KeyConfigMenu.ResetMenuAnimation();
    Step({&cInputFunc::HoldDown});
    EXPECT_EQ(g_KeyConfigMenu.row, 1);
    Step({&cInputFunc::HoldCancel});
    EXPECT_FALSE(g_SettingsMenu.keyConfigOpen);
    EXPECT_EQ(g_StageScene.State, StageSceneState::KeyConfigOverlay);

    // A title that never handed its fields over is left alone.
    g_MenuHost = MenuHost {};
    g_GameScene = eGameScene::Title;
    g_SettingsMenu.Open();
    Frame({{&cInputFunc::HoldCancel, 1}});
    EXPECT_EQ(titleState, MenuHost::kTitleMenu);
}

TEST_F(cSettingsMenuTest, RowsMoveWrapAndRepeat)
{
    struct Case
    {
        int page;
        int start;
        int cInputFunc::*direction;
        int counter;
        int expected;
    };
    const std::vector<Case> cases {
        {0, 0, &cInputFunc::HoldDown, 1, 1},  {0, 0, &cInputFunc::HoldDown, 2, 0},  {0, 0, &cInputFunc::HoldDown, 19, 0},
        {0, 0, &cInputFunc::HoldDown, 20, 1}, {0, 0, &cInputFunc::HoldDown, 21, 0}, {0, 2, &cInputFunc::HoldDown, 25, 3},
        {0, 4, &cInputFunc::HoldDown, 20, 4}, {0, 4, &cInputFunc::HoldDown, 1, 0},  {0, 0, &cInputFunc::HoldUp, 1, 4},
        {0, 0, &cInputFunc::HoldUp, 20, 0},   {0, 3, &cInputFunc::HoldUp, 30, 2},   {1, 4, &cInputFunc::HoldDown, 1, 5},
        {1, 5, &cInputFunc::HoldDown, 1, 0},  {1, 0, &cInputFunc::HoldUp, 1, 5},
    };
    for (const Case& c : cases) {
        g_SettingsMenu.page = c.page;
        g_SettingsMenu.row = c.start;
        g_SettingsMenu.highlightAlpha = 255;
        Frame({{c.direction, c.counter}});
        EXPECT_EQ(g_SettingsMenu.row, c.expected) << "page " << c.page << " row " << c.start << " counter " << c.counter;
        EXPECT_EQ(g_SettingsMenu.highlightAlpha, c.expected == c.start ? 255 : 20);
    }
}

TEST_F(cSettingsMenuTest, SecondPageSwitchesAndLeaves)
{
    GlobalSaveData& g = g_GlobalSaveData;
    g_SettingsMenu.page = 1;
    const auto toggle = [](int row) {
        g_SettingsMenu.row = row;
        Frame({{&cInputFunc::HoldRight, 1}});
    };
    toggle(0);
    EXPECT_EQ(g.MessageSpeed, 1);
    toggle(0);
    EXPECT_EQ(g.MessageSpeed, 0);
    toggle(1); // the second swap flag on
    EXPECT_EQ(g.SwapDecideCancel, (std::array<int, 2> {0, 1}));
    toggle(2); // the first on clears the second
    EXPECT_EQ(g.SwapDecideCancel, (std::array<int, 2> {1, 0}));
    toggle(1); // the second stays off while the first is on
    EXPECT_EQ(g.SwapDecideCancel, (std::array<int, 2> {1, 0}));
    toggle(2);
    EXPECT_EQ(g.SwapDecideCancel, (std::array<int, 2> {0, 0}));
    toggle(3);
    EXPECT_EQ(g.MouseEnabled, 1);
    EXPECT_TRUE(System().CursorVisible());
    toggle(3);
    EXPECT_FALSE(System().CursorVisible());
    toggle(4);
    EXPECT_EQ(g.Toggle23, 1);

    // The second page is not closed by cancel with a direction down, nor does it close the screen.
    OpenOverStage();
    g_SettingsMenu.page = 1;
    g_SettingsMenu.row = 2;
    Frame({{&cInputFunc::HoldCancel, 1}, {&cInputFunc::HoldLeft, 3}});
    EXPECT_EQ(g_SettingsMenu.page, 1);
    Frame({{&cInputFunc::HoldCancel, 1}});
    EXPECT_EQ(g_SettingsMenu.page, 0);
    EXPECT_EQ(g_SettingsMenu.row, 8);
    EXPECT_FALSE(ClosedToPauseList());
    Frame();
    EXPECT_EQ(g_SettingsMenu.row, 0); // the next frame's wrap

    g_SettingsMenu.page = 1;
    g_SettingsMenu.row = 5;
    Frame({{&cInputFunc::HoldDecide, 1}});
    EXPECT_EQ(g_SettingsMenu.page, 0);
}

TEST_F(cSettingsMenuTest, GaugeAndPanelCells)
{
    LoadSheetCells(265, 13, 8, 8);
    g_SettingsMenu.panelBX = 50.0f;
    g_SettingsMenu.panelBY = 110.0f;
    ClearDrawQueue();
    g_SettingsMenu.DrawGauge(0, 0);
    EXPECT_EQ(Cells(265), (std::vector<CellAt> {{6, 231.0f, 33.0f}})); // only the knob, at B x + 181

    ClearDrawQueue();
    g_SettingsMenu.DrawGauge(1, 5);
    EXPECT_EQ(Cells(265), (std::vector<CellAt> {{4, 234.0f, 96.0f},
                                                {3, 241.0f, 96.0f},
                                                {3, 244.0f, 96.0f},
                                                {5, 247.0f, 96.0f},
                                                {6, 244.0f, 83.0f}}));

    ClearDrawQueue();
    g_SettingsMenu.DrawGauge(0, 100);
    const std::vector<CellAt> full = Cells(265);
    ASSERT_EQ(full.size(), 100u); // left end, 97 pieces, right end, knob
    EXPECT_EQ(full.front(), (CellAt {4, 234.0f, 46.0f}));
    EXPECT_EQ(full[97], (CellAt {3, 241.0f + 3.0f * 96.0f, 46.0f}));
    EXPECT_EQ(full[98], (CellAt {5, 532.0f, 46.0f}));
    EXPECT_EQ(full[99], (CellAt {6, 529.0f, 33.0f}));
    for (const DrawCommand& c : Commands(265))
        EXPECT_EQ(c.priority, 33262);

    // The panels slide and fade in: panel B from the fourth drawn frame.
    g_SettingsMenu.Open();
    g_SettingsMenu.row = 2;
    std::vector<float> panelB;
    for (int i = 0; i < 6; ++i) {
        ClearDrawQueue();
        g_SettingsMenu.Draw();
        panelB.push_back(g_SettingsMenu.panelBX);
    }
    EXPECT_EQ(panelB, (std::vector<float> {80, 80, 80, 50, 50, 50}));
    EXPECT_EQ(g_SettingsMenu.panelAAlpha, 255);
    EXPECT_EQ(g_SettingsMenu.panelBAlpha, 150);
    EXPECT_EQ(Cells(265, 0), (std::vector<CellAt> {{0, 10.0f, 10.0f}}));
    EXPECT_EQ(Cells(265, 2), (std::vector<CellAt> {{2, 30.0f, 46.0f}}));
    EXPECT_EQ(Cells(265, 1), (std::vector<CellAt> {{1, 36.0f, 139.0f}}));
    EXPECT_EQ(Cells(265, 11), (std::vector<CellAt> {{11, 174.0f, 193.0f}}));
    EXPECT_EQ(Cells(265, 12), (std::vector<CellAt> {{12, 366.0f, 193.0f}}));
}

TEST_F(cSettingsMenuTest, KeyConfigurationRunsInsideAndHandsBack)
{
    LoadSheetCells(265, 13, 8, 8);
    LoadSheetCells(275, 12, 8, 8);
    OpenOverStage();
    g_SettingsMenu.row = 2;
    Frame({{&cInputFunc::HoldDecide, 1}});
    ASSERT_TRUE(g_SettingsMenu.keyConfigOpen);
    EXPECT_EQ(g_KeyConfigMenu.row, 0);

    // Only the key configuration reads the input and draws now.
    Frame({{&cInputFunc::HoldDown, 1}});
    EXPECT_EQ(g_KeyConfigMenu.row, 1);
    EXPECT_EQ(g_SettingsMenu.row, 2);
    for (int i = 0; i < 4; ++i) {
        ClearDrawQueue();
        g_SettingsMenu.Draw();
    }
    EXPECT_EQ(Cells(275), (std::vector<CellAt> {{0, 5.0f, 5.0f}, {1, 50.0f, 110.0f}}));
    EXPECT_EQ(Cells(265), (std::vector<CellAt> {{0, 5.0f, 10.0f}})); // the key configuration's panel A
    EXPECT_EQ(g_SettingsMenu.frameCount, 4);
    EXPECT_EQ(g_KeyConfigMenu.frameCount, 4);

    // Back (row 2) hands control back to the settings screen, still over the stage.
    Frame({{&cInputFunc::HoldDown, 1}});
    Frame({{&cInputFunc::HoldDecide, 1}});
    EXPECT_FALSE(g_SettingsMenu.keyConfigOpen);
    EXPECT_FALSE(ClosedToPauseList());
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 1);
    // Cancel in the key configuration's menu does the same.
    g_SettingsMenu.row = 2;
    Frame({{&cInputFunc::HoldDecide, 1}});
    Frame({{&cInputFunc::HoldCancel, 1}});
    EXPECT_FALSE(g_SettingsMenu.keyConfigOpen);
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 1);
}

} // namespace
