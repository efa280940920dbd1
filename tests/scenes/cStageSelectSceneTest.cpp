// The stage select in the started game: the open-world limit, the cursor's repeat and clamps,
// the crossing from world 9 to 10 with the board's scroll, the decide guard and the entry at
// frame 25, the marks and both all-clear pictures, cancel back to the title, the pause list,
// the debug menu and the preview room.
#include "TitleTestFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "gamerun/LoadingWait.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageWorld.hpp"

#include <optional>
#include <vector>

namespace {

class StageSelectTest : public scenetest::TitleTest
{
protected:
    // The title's start, as far as the board: the stage's common pictures in, the scene entered.
    void EnterBoard(int world = 1, int stage = 1)
    {
        StartToTitle();
        g_StageScene.LoadCommonAssets();
        ASSERT_TRUE(gamerun::WaitForLoading([] { return g_StageScene.ImageLoadList.IsAllLoaded(); }));
        g_StageScene.World = world;
        g_StageScene.Stage = stage;
        g_GameScene = eGameScene::StageSelect;
        g_StageSelectScene.Enter();
        ReleaseAll();
    }

    static void ClearStages(int world, std::initializer_list<int> stages)
    {
        for (const int s : stages)
            g_SaveData.ClearCount[0][static_cast<std::size_t>(world)][static_cast<std::size_t>(s)] = 1;
    }
    static void ClearWorlds(int first, int last)
    {
        for (int w = first; w <= last; ++w)
            ClearStages(w, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
    static void ClearNothing()
    {
        for (auto& world : g_SaveData.ClearCount[0])
            world.fill(0);
    }

    // The board's draw of one cell's mark in the last frame.
    static std::optional<DrawCommand> MarkAt(float x, float y)
    {
        for (const DrawCommand& c : CommandsOf(cStageSelectScene::kBoardSheet))
            if ((c.cell == 2 || c.cell == 3) && c.x == x && c.y == y)
                return c;
        return std::nullopt;
    }

    static bool Playing(eSePlayer player)
    {
        const SoundPlayer::CSoundPlayer* p = cSEManager::Players[static_cast<std::size_t>(player)].get();
        return p && const_cast<SoundPlayer::CSoundPlayer*>(p)->GetState() == 1;
    }
    static void Silence()
    {
        for (const auto& p : cSEManager::Players)
            if (p)
                p->Stop();
    }
};

TEST_F(StageSelectTest, OpenWorldLimitTable)
{
    EnterBoard();
    struct Case
    {
        const char* what;
        std::function<void()> clears;
        int limit;
    };
    const std::vector<Case> cases {
        {"nothing cleared", [] {}, 1},
        {"7 of world 1", [] { ClearStages(1, {1, 2, 3, 4, 5, 6, 7}); }, 1},
        {"8 of world 1", [] { ClearStages(1, {1, 2, 3, 4, 5, 6, 7, 9}); }, 2},
        {"8 of world 5 alone", [] { ClearStages(5, {2, 3, 4, 5, 6, 7, 8, 9}); }, 6},
        {"8 of worlds 1 and 5", [] { ClearWorlds(1, 1); ClearStages(5, {1, 2, 3, 4, 5, 6, 7, 8}); }, 6},
        {"all of world 17", [] { ClearWorlds(17, 17); }, 18},
        {"all of world 18 (not counted)", [] { ClearWorlds(18, 18); }, 1},
        {"7 and a count outside stages 1-9", [] {
             ClearStages(2, {1, 2, 3, 4, 5, 6, 7, 0, 10});
         }, 1},
    };
    for (const Case& c : cases) {
        ClearNothing();
        c.clears();
        EXPECT_EQ(cStageSelectScene::OpenWorldLimit(), c.limit) << c.what;
        g_StageSelectScene.Enter();
        EXPECT_EQ(g_StageScene.OpenWorldLimit, c.limit) << c.what;
    }
    // The cursor never rests in a world past the limit.
    ClearNothing();
    g_StageScene.World = 4;
    g_StageSelectScene.Enter();
    g_StageSelectScene.MoveCursor();
    EXPECT_EQ(g_StageScene.World, 1);
}

TEST_F(StageSelectTest, HeldDirectionsRepeatAndClamp)
{
    EnterBoard(1, 9);
    // Left held: counters 1, 15, 20, 25, 30 move; 2..14 (12 included) do not.
    std::vector<int> moves;
    for (int counter = 1; counter <= 30; ++counter) {
        const int before = g_StageScene.Stage;
        g_InputFunc.HoldLeft = counter;
        g_StageSelectScene.MoveCursor();
        if (g_StageScene.Stage != before)
            moves.push_back(counter);
    }
    EXPECT_EQ(moves, (std::vector<int> {1, 15, 20, 25, 30}));
    EXPECT_EQ(g_StageScene.Stage, 4);
    ReleaseAll();

    struct Case
    {
        int world, stage;
        int* counter;
        int wantWorld, wantStage;
    };
    ClearWorlds(1, 2); // worlds 1 to 3 open
    g_StageSelectScene.Enter();
    ASSERT_EQ(g_StageScene.OpenWorldLimit, 3);
    const std::array<Case, 6> cases {{
        {1, 1, &g_InputFunc.HoldLeft, 1, 1},
        {1, 9, &g_InputFunc.HoldRight, 1, 9},
        {1, 5, &g_InputFunc.HoldUp, 1, 5},
        {3, 5, &g_InputFunc.HoldDown, 3, 5},
        {2, 5, &g_InputFunc.HoldDown, 3, 5},
        {2, 5, &g_InputFunc.HoldUp, 1, 5},
    }};
    for (const Case& c : cases) {
        g_StageScene.World = c.world;
        g_StageScene.Stage = c.stage;
        ReleaseAll();
        *c.counter = 1;
        g_StageSelectScene.MoveCursor();
        EXPECT_EQ(g_StageScene.World, c.wantWorld) << c.world << "-" << c.stage;
        EXPECT_EQ(g_StageScene.Stage, c.wantStage) << c.world << "-" << c.stage;
    }
}

TEST_F(StageSelectTest, CrossingFromWorldNineToTenScrollsTheBoard)
{
    EnterBoard(9, 4);
    ClearStages(9, {1, 2, 3, 4, 5, 6, 7, 8}); // world 10 open
    g_StageSelectScene.Enter();
    ASSERT_EQ(g_StageScene.OpenWorldLimit, 10);
    StageSelectFrame();
    EXPECT_EQ(g_StageSelectScene.BoardY, 0.0f);

    Silence();
    g_InputFunc.HoldDown = 1;
    StageSelectFrame();
    EXPECT_EQ(g_StageScene.World, 10);
    EXPECT_TRUE(Playing(eSePlayer::TitleFocus));
    EXPECT_TRUE(Playing(eSePlayer::Loop)); // the extra sound of the crossing
    EXPECT_EQ(g_StageSelectScene.BoardY, -10.0f);
    ReleaseAll();
    for (int f = 2; f <= 54; ++f)
        StageSelectFrame();
    EXPECT_EQ(g_StageSelectScene.BoardY, -540.0f);
    StageSelectFrame();
    EXPECT_EQ(g_StageSelectScene.BoardY, -540.0f);
    // Worlds 10-19 now stand where 1-9 stood; the cursor's target is row 0.
    for (int f = 0; f < 60; ++f)
        StageSelectFrame();
    EXPECT_EQ(g_StageSelectScene.CursorY, 97.0f);
    EXPECT_EQ(g_StageSelectScene.CursorX, 40.0f * 3 + 171.0f);

    // Back up: the extra sound again, and the board scrolls back at 10 a frame.
    Silence();
    g_InputFunc.HoldUp = 1;
    StageSelectFrame();
    EXPECT_EQ(g_StageScene.World, 9);
    EXPECT_TRUE(Playing(eSePlayer::Loop));
    EXPECT_EQ(g_StageSelectScene.BoardY, -530.0f);

    // Within a board half no extra sound plays.
    ReleaseAll();
    Silence();
    g_InputFunc.HoldUp = 1;
    StageSelectFrame();
    EXPECT_EQ(g_StageScene.World, 8);
    EXPECT_TRUE(Playing(eSePlayer::TitleFocus));
    EXPECT_FALSE(Playing(eSePlayer::Loop));
}

TEST_F(StageSelectTest, DecideIgnoredInTheFirstTwoFramesAndTheStageEnteredAtTwentyFive)
{
    WriteStage(1, 1, testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/two_moons.stage"));
    EnterBoard(1, 1);
    for (int f = 1; f <= 2; ++f) {
        g_InputFunc.HoldDecide = 1;
        StageSelectFrame();
        EXPECT_FALSE(g_StageSelectScene.Decided) << "frame " << f;
    }
    StageSelectFrame();
    EXPECT_TRUE(g_StageSelectScene.Decided);
    EXPECT_EQ(g_StageSelectScene.FrameCounter, 0);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);

    // The cursor no longer moves once decided.
    ReleaseAll();
    g_InputFunc.HoldRight = 1;
    g_StageScene.EntryCount = 7;
    for (int f = 1; f <= 24; ++f)
        StageSelectFrame();
    EXPECT_EQ(g_StageScene.Stage, 1);
    EXPECT_EQ(g_GameScene, eGameScene::StageSelect);
    StageSelectFrame();
    EXPECT_EQ(g_GameScene, eGameScene::Stage);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(g_StageScene.EntryCount, 1); // counted from one for the stage played from the board
    for (const auto& effect : g_CharacterManager.effects)
        EXPECT_EQ(effect->active, 0);
}

TEST_F(StageSelectTest, MarksOfAFreshBoardAndOfClearedStages)
{
    EnterBoard();
    StageSelectFrame();
    // Nothing cleared: world 1 shows its nine open marks, the rest nothing.
    for (int s = 1; s <= 9; ++s) {
        const auto mark = MarkAt(40.0f * static_cast<float>(s - 1) + 185.0f, 110.0f);
        ASSERT_TRUE(mark) << s;
        EXPECT_EQ(mark->cell, 2);
        EXPECT_EQ(mark->priority, cStageSelectScene::kCellPriority);
    }
    EXPECT_FALSE(MarkAt(185.0f, 150.0f));
    int marks = 0;
    for (const DrawCommand& c : CommandsOf(cStageSelectScene::kBoardSheet))
        marks += c.cell == 2 || c.cell == 3;
    EXPECT_EQ(marks, 9);

    // A cleared stage shows the cleared mark, in any world.
    ClearStages(1, {3});
    ClearStages(12, {9});
    StageSelectFrame();
    const auto cleared = MarkAt(40.0f * 2 + 183.0f, 108.0f);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->cell, 3);
    EXPECT_EQ(cleared->scaleX, 1.0f);
    EXPECT_EQ(cleared->colour, 0xFF404040u);
    EXPECT_TRUE(MarkAt(40.0f * 8 + 183.0f, 40.0f * 2 + 540.0f + 108.0f));
    // The two board halves behind, and the cursor.
    const auto board = CommandsOf(cStageSelectScene::kBoardSheet);
    EXPECT_EQ(std::count_if(board.begin(), board.end(), [](const DrawCommand& c) {
                  return (c.cell == 0 || c.cell == 4) && c.priority == cStageSelectScene::kBoardPriority;
              }),
              2);
    EXPECT_EQ(std::count_if(board.begin(), board.end(), [](const DrawCommand& c) { return c.cell == 1; }), 1);
}

TEST_F(StageSelectTest, AllClearPicturesTintTheirCells)
{
    EnterBoard();
    ClearWorlds(1, 9);
    StageSelectFrame();
    const std::uint32_t neutral = 0xFF404040u;
    const std::uint32_t blue = MakeArgb(255, 30, 30, 128);
    const std::uint32_t dark = MakeArgb(255, 10, 10, 10);
    struct Case
    {
        int world, stage;
        std::uint32_t colour;
    };
    const std::vector<Case> upper {
        {1, 1, neutral}, {1, 2, neutral}, {1, 3, blue},    {1, 7, blue},    {1, 8, neutral}, {2, 1, neutral},
        {2, 2, blue},    {2, 8, blue},    {2, 9, neutral}, {3, 1, blue},    {3, 3, dark},    {3, 6, dark},
        {4, 3, dark},    {5, 6, dark},    {6, 3, blue},    {7, 9, blue},    {8, 1, neutral}, {8, 5, blue},
        {9, 5, neutral},
    };
    for (const Case& c : upper) {
        const auto mark = MarkAt(40.0f * static_cast<float>(c.stage - 1) + 176.0f,
                                 40.0f * static_cast<float>(c.world - 1) + 101.0f);
        ASSERT_TRUE(mark) << c.world << "-" << c.stage;
        EXPECT_EQ(mark->cell, 3);
        EXPECT_EQ(mark->scaleX, 2.0f);
        EXPECT_EQ(mark->scaleY, 2.0f);
        EXPECT_EQ(mark->colour, c.colour) << c.world << "-" << c.stage;
    }
    // Worlds 10-19 are not a picture until 10-18 are all cleared.
    EXPECT_FALSE(MarkAt(176.0f, 540.0f + 101.0f));

    ClearWorlds(10, 17);
    ClearStages(18, {1, 2, 3, 4, 5, 6, 7, 8});
    StageSelectFrame();
    EXPECT_FALSE(MarkAt(176.0f, 540.0f + 101.0f));
    ClearStages(18, {9});
    StageSelectFrame();
    const std::uint32_t night = MakeArgb(255, 5, 5, 64);
    const std::vector<Case> lower {
        {10, 5, neutral}, {10, 4, night},   {11, 4, neutral}, {11, 7, night},   {12, 6, neutral},
        {13, 1, neutral}, {13, 9, neutral}, {14, 1, night},   {14, 2, neutral}, {15, 3, neutral},
        {16, 8, night},   {17, 3, neutral}, {17, 5, night},   {17, 7, neutral}, {18, 2, neutral},
        {18, 5, night},   {18, 8, neutral}, {19, 1, night},   {19, 5, night},
    };
    for (const Case& c : lower) {
        const auto mark = MarkAt(40.0f * static_cast<float>(c.stage - 1) + 176.0f,
                                 40.0f * static_cast<float>(c.world - 10) + 540.0f + 101.0f);
        ASSERT_TRUE(mark) << c.world << "-" << c.stage;
        EXPECT_EQ(mark->scaleX, 2.0f);
        EXPECT_EQ(mark->colour, c.colour) << c.world << "-" << c.stage;
    }
}

TEST_F(StageSelectTest, CancelOrPauseReturnsToTheTitle)
{
    EnterBoard();
    for (const bool pause : {false, true}) {
        g_GameScene = eGameScene::StageSelect;
        g_StageSelectScene.Enter();
        ReleaseAll();
        StageSelectFrame();
        Silence();
        if (pause)
            g_InputFunc.HoldPause = 1;
        else
            g_InputFunc.HoldCancel = 1;
        StageSelectFrame();
        EXPECT_EQ(g_GameScene, eGameScene::Title) << pause;
        EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
        EXPECT_EQ(g_TitleScene.FrameCounter, 0);
        EXPECT_TRUE(Playing(eSePlayer::MenuCancel));
    }
}

TEST_F(StageSelectTest, PauseList)
{
    EnterBoard();
    cStageSelectScene& s = g_StageSelectScene;
    s.SubMenu = cStageSelectScene::kPauseList;
    // Rows wrap both ways.
    g_InputFunc.HoldUp = 1;
    StageSelectFrame();
    EXPECT_EQ(s.PauseRow, 2);
    ReleaseAll();
    g_InputFunc.HoldDown = 1;
    StageSelectFrame();
    EXPECT_EQ(s.PauseRow, 0);

    // Row 0: back to the board.
    ReleaseAll();
    g_InputFunc.HoldDecide = 1;
    StageSelectFrame();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kBoard);
    EXPECT_EQ(s.FrameCounter, 0);

    // Row 1 asks first; no closes the question. (Each act is a press of its own: the press that
    // acts is spent, so the next screen does not take it again.)
    s.SubMenu = cStageSelectScene::kPauseList;
    s.PauseRow = 1;
    g_InputFunc.HoldDecide = 1;
    StageSelectFrame();
    EXPECT_TRUE(s.ConfirmOpen);
    ReleaseAll();
    g_InputFunc.HoldDown = 1;
    StageSelectFrame();
    EXPECT_EQ(s.ConfirmChoice, 1);
    EXPECT_EQ(s.PauseRow, 1); // the question takes up and down
    ReleaseAll();
    g_InputFunc.HoldDecide = 1;
    StageSelectFrame();
    EXPECT_FALSE(s.ConfirmOpen);
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kBoard);

    // Row 2 opens the settings screen; its cancel comes back to the list. The board's draw list
    // has no sub-menu in it (nothing in the game opens one from the board): the board alone.
    s.SubMenu = cStageSelectScene::kPauseList;
    s.PauseRow = 2;
    g_InputFunc.HoldDecide = 1;
    StageSelectFrame();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kSettings);
    EXPECT_EQ(g_SettingsMenu.frameCount, 0);
    EXPECT_TRUE(CommandsOf(265).empty());
    ReleaseAll();
    StageSelectFrame();
    g_InputFunc.HoldCancel = 1;
    StageSelectFrame();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kPauseList);
    EXPECT_EQ(s.FrameCounter, 0);

    // The closing press does not close the list as well; another cancel does.
    StageSelectFrame();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kPauseList);
    g_InputFunc.HoldCancel = 1;
    StageSelectFrame();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kBoard);

    // Row 1, yes: back to the title with its pictures queued again, and save.dat written.
    ReleaseAll();
    s.SubMenu = cStageSelectScene::kPauseList;
    s.PauseRow = 1;
    s.ConfirmChoice = 0;
    g_InputFunc.HoldDecide = 1;
    StageSelectFrame();
    g_InputFunc.HoldDecide = 1;
    StageSelectFrame();
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_TRUE(Folder().Exists("save/save.dat"));
}

TEST_F(StageSelectTest, DebugMenu)
{
    EnterBoard();
    cStageSelectScene& s = g_StageSelectScene;
    s.SubMenu = cStageSelectScene::kDebugMenu;
    g_InputFunc.HoldUp = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(s.DebugRow, 7);
    g_InputFunc.HoldUp = 0;
    g_InputFunc.HoldDown = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(s.DebugRow, 0);
    ReleaseAll();

    // Row 0: left or right fire at 1, then above 14 every eighth (16, 24, ...); below 0 gives 8.
    std::vector<int> fires;
    for (int counter = 1; counter <= 24; ++counter) {
        const int before = s.DebugValueA;
        g_InputFunc.HoldRight = counter;
        s.UpdateDebugMenu();
        if (s.DebugValueA != before)
            fires.push_back(counter);
    }
    EXPECT_EQ(fires, (std::vector<int> {1, 16, 24}));
    ReleaseAll();
    s.DebugValueA = 0;
    g_InputFunc.HoldLeft = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(s.DebugValueA, 8);
    s.DebugRow = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(s.DebugValueB, 10);

    // Row 2: money in hundreds, the live money following.
    s.DebugRow = 2;
    g_SaveData.Money[0] = 50;
    s.UpdateDebugMenu();
    EXPECT_EQ(g_SaveData.Money[0], -50);
    EXPECT_EQ(g_SaveData.LiveMoney, -50);
    ReleaseAll();
    g_InputFunc.HoldRight = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(g_SaveData.Money[0], 50);
    EXPECT_EQ(g_SaveData.LiveMoney, 50);

    // Row 7: the debug flag toggles on a press only.
    s.DebugRow = 7;
    g_GlobalSaveData.DebugFlag = 0;
    s.UpdateDebugMenu();
    EXPECT_EQ(g_GlobalSaveData.DebugFlag, 1);
    g_InputFunc.HoldRight = 2;
    s.UpdateDebugMenu();
    EXPECT_EQ(g_GlobalSaveData.DebugFlag, 1);

    // Decide: the stage is chosen (it starts 25 frames later); cancel only leaves.
    ReleaseAll();
    g_InputFunc.HoldCancel = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kBoard);
    EXPECT_FALSE(s.Decided);
    s.SubMenu = cStageSelectScene::kDebugMenu;
    ReleaseAll();
    g_InputFunc.HoldDecide = 1;
    s.UpdateDebugMenu();
    EXPECT_EQ(s.SubMenu, cStageSelectScene::kBoard);
    EXPECT_TRUE(s.Decided);
}

TEST_F(StageSelectTest, PreviewRoomPlacesItsObjectsAndTheHeroine)
{
    EnterBoard();
    g_CharacterManager.objects.clear();
    g_StageSelectScene.LoadPreviewStage();
    // stage/0_0: two moon pieces, a kind 12 and a kind 207; the heroine's cell is (2, 6).
    std::vector<int> kinds;
    for (const auto& o : g_CharacterManager.objects)
        kinds.push_back(o->kind);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int> {12, 207, 212, 212}));
    EXPECT_EQ(cPlayerObj.x, 2.0f * 40.0f + 20.0f);
    EXPECT_EQ(cPlayerObj.y, 6.0f * 40.0f + 20.0f);
    EXPECT_EQ(cPlayerObj.vx, 0.0f);
}

// The preview and the stage loader read the same file and make the same objects from it, only on
// their own boards (40-pixel cells from 20, 32-pixel cells from 16): kind, cell, parameters and
// the stage's mark alike, in file order. The preview leaves out the kinds from 300 on.
TEST_F(StageSelectTest, PreviewRoomPlacesTheObjectsTheStageLoaderPlaces)
{
    struct Placed
    {
        int kind, column, row, param, placeMark, angle, p1, p2;
        float speed, direction, option, range, extra0, extra3;
        bool operator==(const Placed&) const = default;
    };
    const auto placed = [](float pitch, float offset) {
        std::vector<Placed> list;
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind < 300)
                list.push_back({o->kind, static_cast<int>((o->x - offset) / pitch),
                                static_cast<int>((o->y - offset) / pitch), o->initialParam, o->placeMark, o->angle,
                                o->p1Int, o->p2, o->initialSpeed, o->direction, o->option, o->range, o->extra0,
                                o->extra3});
        return list;
    };
    EnterBoard();
    g_CharacterManager.objects.clear();
    g_StageSelectScene.LoadPreviewStage();
    const std::vector<Placed> preview = placed(40.0f, 20.0f);

    g_StageScene.World = 0;
    g_StageScene.Stage = g_StageSelectScene.RoomNumber;
    g_StageWorld.Clear();
    ASSERT_TRUE(g_StageWorld.Load());
    const std::vector<Placed> loaded = placed(32.0f, 16.0f);
    ASSERT_FALSE(preview.empty());
    EXPECT_TRUE(preview == loaded) << preview.size() << " objects in the preview, " << loaded.size() << " loaded";
    g_StageScene.ImageLoadList.FinishWithin(2000);
}

} // namespace
