// The stage scene's drawing: the HUD digits and background by world, the result's entry count
// and play time, the pop-up's rise and fade, the minimap's marks, the tile shimmer, and which
// objects are drawn in play and while looking around. Checked on the draw queue.
#include "StageSceneTestFixture.hpp"

#include <tuple>

namespace {

using scenetest::SceneStage;

// A queued cell: cell, x, y.
using CellAt = std::tuple<int, float, float>;

class cStageSceneDrawTest : public scenetest::StageSceneTest
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        LoadSheetCells(327, 10, 16, 24);
        LoadSheetCells(260, 14, 16, 24);
        LoadSheetCells(274, 10, 32, 32);
        LoadSheetCells(270, 8, 3, 3);
        LoadSheetCells(271, 4, 32, 32);
        LoadSheetCells(317, 2, 32, 32);
        LoadSheetCells(257, 3, 1, 1);
    }

    static std::vector<CellAt> Cells(int slot, float y = -1.0f)
    {
        std::vector<CellAt> out;
        for (const DrawCommand& c : Commands(slot))
            if (y < 0.0f || c.y == y)
                out.emplace_back(c.cell, c.x, c.y);
        return out;
    }
};

TEST_F(cStageSceneDrawTest, HudDigitsAndBackgroundByWorld)
{
    OpenStage(9, 3, SceneStage("two_moons.stage"));
    Step();
    EXPECT_EQ(Cells(327), (std::vector<CellAt> {{9, 575, 43}, {3, 616, 43}, {0, 522, 137}, {2, 580, 137}}));
    for (const DrawCommand& c : Commands(327))
        EXPECT_EQ(c.priority, 0x81DA);
    const std::vector<DrawCommand> hud = Commands(274);
    ASSERT_FALSE(hud.empty());
    EXPECT_EQ(hud[0].cell, 4); // world 9: remainder 0 of the first three backgrounds
    EXPECT_EQ(hud[0].priority, 0xA70F);

    OpenStage(12, 1, SceneStage("two_moons.stage"));
    Step();
    EXPECT_EQ(Cells(327),
              (std::vector<CellAt> {{1, 560, 43}, {2, 575, 43}, {1, 616, 43}, {0, 522, 137}, {2, 580, 137}}));
    EXPECT_EQ(Commands(274)[0].cell, 7); // above world 9: the second three

    // Under the settings overlay the digits give way.
    Step({&cInputFunc::HoldPause});
    g_StageScene.PauseOverlayMode = 1;
    g_StageScene.Draw();
    EXPECT_TRUE(Cells(327).empty());
}

TEST_F(cStageSceneDrawTest, HudCountsOfTenOrMoreShowTheirTensDigitFirst)
{
    OpenStage(3, 12, SceneStage("twelve_moons.stage"));
    Step();
    EXPECT_EQ(Cells(327, 137), (std::vector<CellAt> {{0, 522, 137}, {1, 565, 137}, {2, 580, 137}}));
    // The heroine set on each piece in turn picks all twelve up.
    for (const auto& o : g_CharacterManager.objects) {
        if (o->kind != 212)
            continue;
        cPlayerObj.SetPosition(static_cast<std::int32_t>(o->x), static_cast<std::int32_t>(o->y));
        Steps(8);
    }
    ASSERT_EQ(g_StageScene.MoonsCollected, 12);
    EXPECT_EQ(Cells(327, 137), (std::vector<CellAt> {{1, 507, 137}, {2, 522, 137}, {1, 565, 137}, {2, 580, 137}}));
    // The stage number takes the same step as the world number.
    EXPECT_EQ(Cells(327, 43), (std::vector<CellAt> {{3, 575, 43}, {1, 601, 43}, {2, 616, 43}}));
}

TEST_F(cStageSceneDrawTest, ResultShowsEntriesAndPlayTime)
{
    struct Case
    {
        int frames;
        std::vector<CellAt> time;
    };
    const std::vector<Case> cases {
        {1234, {{2, 240, 252}, {0, 258, 252}, {10, 268, 252}, {5, 286, 252}, {6, 304, 252}}}, // 20.56
        {0, {{10, 240, 252}, {0, 276, 252}}},                                                 // .0
        {3, {{10, 240, 252}, {5, 276, 252}}},                                                 // . 5
        {7, {{10, 240, 252}, {1, 258, 252}, {1, 276, 252}}},                                  // .11
        {60, {{1, 240, 252}, {10, 250, 252}, {0, 268, 252}, {0, 286, 252}}},                  // 1.00: 10 px after the 100s
        {2'000'000'000,
         {{9, 240, 252}, {9, 258, 252}, {9, 276, 252}, {9, 294, 252}, {10, 304, 252}, {9, 322, 252}, {9, 340, 252}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        g_StageScene.PlayFrames = c.frames;
        ClearDrawQueue();
        g_StageScene.DrawResult();
        EXPECT_EQ(Cells(260, 252.0f), c.time);
    }

    g_StageScene.EntryCount = 7;
    ClearDrawQueue();
    g_StageScene.DrawResult();
    EXPECT_EQ(Cells(260, 216.0f), (std::vector<CellAt> {{7, 240, 216}}));
    g_StageScene.EntryCount = 123456; // capped at what five digits show
    ClearDrawQueue();
    g_StageScene.DrawResult();
    EXPECT_EQ(Cells(260, 216.0f),
              (std::vector<CellAt> {{9, 240, 216}, {9, 258, 216}, {9, 276, 216}, {9, 294, 216}, {9, 312, 216}}));

    // The band's edge pieces appear two frames apart from the middle outwards.
    g_StageScene.ResultStep = 0;
    ClearDrawQueue();
    g_StageScene.DrawResult();
    EXPECT_EQ(Cells(317).size(), 3u); // the title and the first pair
    for (int i = 0; i < 30; ++i)
        g_StageScene.DrawResult();
    ClearDrawQueue();
    g_StageScene.DrawResult();
    EXPECT_EQ(Cells(317).size(), 25u);
    const std::vector<DrawCommand> band = Commands(257);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0].colour, 0xB4000000u);
    EXPECT_EQ(band[0].scaleX, 480.0f);
    EXPECT_EQ(band[0].scaleY, 200.0f);
}

TEST_F(cStageSceneDrawTest, PopupRisesHoldsAndFadesIn51Frames)
{
    OpenStage(1, 1, SceneStage("two_moons.stage"));
    g_StageScene.RaisePopup(cStageScene::kSaveNoticePopup);
    const StagePopup& p = g_StageScene.Popup;
    ClearDrawQueue();
    g_StageScene.DrawSidePanel();
    EXPECT_EQ(p.alpha, 20);
    EXPECT_EQ(p.y, 475.0f);
    // The panel (32 x 32 here) comes to rest 10 px inside the view's lower right corner. Rising
    // out of the view's lower edge it shows its top 5 px; its words, 50 px lower, nothing yet.
    EXPECT_EQ(p.x, 438.0f);
    const std::vector<DrawCommand> rising = Commands(271);
    ASSERT_EQ(rising.size(), 1u);
    EXPECT_EQ(rising[0].cell, 0);
    EXPECT_EQ(rising[0].y, 475.0f);
    EXPECT_EQ(rising[0].endY, 5.0f / 32.0f);
    for (int frame = 2; frame <= 339; ++frame)
        g_StageScene.DrawSidePanel();
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.y, 438.0f);
    int fadeFrames = 0;
    while (p.shown && fadeFrames < 100) {
        g_StageScene.DrawSidePanel();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 51);
    EXPECT_EQ(p.y, 480.0f);

    // An achievement shows its own words; nothing advances outside play, miss and goal.
    g_StageScene.RaisePopup(5);
    g_StageScene.State = StageSceneState::Pause;
    ClearDrawQueue();
    g_StageScene.DrawSidePanel();
    EXPECT_EQ(p.frames, 0);
    EXPECT_TRUE(Commands(271).empty());
    g_StageScene.State = StageSceneState::Goal;
    for (int frame = 1; frame <= 100; ++frame)
        g_StageScene.DrawSidePanel();
    ClearDrawQueue();
    g_StageScene.DrawSidePanel();
    EXPECT_EQ(Cells(271), (std::vector<CellAt> {{0, 438, 438}, {2, 568, 468}}));
    EXPECT_EQ(Commands(271)[1].endY, 12.0f / 32.0f);

    // The board shows it over the whole screen, so it rests 160 px further right.
    ClearDrawQueue();
    g_StageScene.DrawPopup(cStageScene::kScreenRight);
    EXPECT_EQ(Cells(271), (std::vector<CellAt> {{0, 598, 438}, {2, 728, 468}}));
}

TEST_F(cStageSceneDrawTest, MinimapMarks)
{
    OpenStage(1, 1, SceneStage("two_moons.stage"));
    cEnemyObjectBase* wide = g_CharacterManager.CreateObject({.kind = 124, .param = 4, .x = 320, .y = 96});
    ASSERT_NE(wide, nullptr);
    Step();
    // A 480-px map: span -1.5, never shifted; the view marker sits at 531 + 1.5.
    EXPECT_EQ(g_StageScene.MinimapSpanX, -1.5f);
    EXPECT_EQ(g_StageScene.MinimapShiftX, 0.0f);
    const std::vector<DrawCommand> marks = Commands(270);
    const auto find = [&](int cell, float x, float y) {
        return std::find_if(marks.begin(), marks.end(),
                            [&](const DrawCommand& c) { return c.cell == cell && c.x == x && c.y == y; });
    };
    EXPECT_NE(find(6, 532.5f, 352.5f), marks.end());
    // The heroine, placed at (80, 400) and falling since: 3/32 of her position from the origin
    // (531.5, 351.5).
    EXPECT_EQ(cPlayerObj.x, 80.0f);
    const auto heroine = std::find_if(marks.begin(), marks.end(), [](const DrawCommand& c) { return c.cell == 3; });
    ASSERT_NE(heroine, marks.end());
    EXPECT_EQ(heroine->x, 539.0f);
    EXPECT_NEAR(heroine->y, cPlayerObj.y * 3.0f / 32.0f + 351.5f, 1e-3f);
    EXPECT_GT(cPlayerObj.y, 400.0f);
    // The moons in their own tint; the four-tile block stretched and moved back by 3 x 2 (its
    // even width has put it half a tile left of where it was made).
    const auto moon = std::find_if(marks.begin(), marks.end(), [](const DrawCommand& c) { return c.colour == 0x96646423u; });
    EXPECT_NE(moon, marks.end());
    const auto block = std::find_if(marks.begin(), marks.end(), [](const DrawCommand& c) { return c.scaleX == 4.0f; });
    ASSERT_NE(block, marks.end());
    EXPECT_EQ(block->x, (320.0f - 16.0f) * 3.0f / 32.0f + 531.5f - 6.0f);
    EXPECT_EQ(block->y, 96.0f * 3.0f / 32.0f + 351.5f);
    EXPECT_EQ(block->scaleY, 1.0f);
    // The map area, scaled to the map.
    const auto area = std::find_if(marks.begin(), marks.end(), [](const DrawCommand& c) { return c.colour == 0x14404040u; });
    ASSERT_NE(area, marks.end());
    EXPECT_EQ(area->scaleX, 15.0f);
    EXPECT_EQ(area->y, 16.0f * 3.0f / 32.0f + 351.5f + 3.0f);
}

TEST_F(cStageSceneDrawTest, TileShimmerRisesFallsAndRepeats)
{
    LoadSheetPicture(8, 64, 64);
    g_StageCamera.ScrollX = 45.0f;
    g_StageCamera.ScrollY = 70.0f;
    g_StageScene.TileFadeTimer = 199;
    for (int i = 0; i < 62; ++i)
        g_StageScene.DrawTileFade();
    EXPECT_EQ(g_StageScene.TileFadeTimer, 261);
    for (const auto& column : g_StageScene.TileFadeAlpha)
        for (const int alpha : column)
            EXPECT_EQ(alpha, 80);
    ClearDrawQueue();
    g_StageScene.DrawTileFade();
    const std::vector<DrawCommand> tiles = Commands(8);
    ASSERT_EQ(tiles.size(), 400u);
    EXPECT_EQ(tiles[0].dstX, -45.0f);
    EXPECT_EQ(tiles[0].dstY, -38.0f);
    EXPECT_EQ(tiles[0].srcY, 32.0f);
    EXPECT_EQ(tiles[0].colour, 0x50FFFFFFu);
    EXPECT_EQ(tiles[0].priority, 0x9DAF);

    g_StageScene.TileFadeTimer = 299;
    for (int i = 0; i < 8; ++i)
        g_StageScene.DrawTileFade();
    EXPECT_EQ(g_StageScene.TileFadeAlpha[0][0], 40);
    EXPECT_EQ(g_StageScene.TileFadeAlpha[4][0], 80); // column 4 starts falling at 308
    g_StageScene.TileFadeTimer = 509;
    g_StageScene.DrawTileFade();
    EXPECT_EQ(g_StageScene.TileFadeTimer, 0);
}

TEST_F(cStageSceneDrawTest, WhichObjectsDrawInPlayAndWhileLookingAround)
{
    OpenStage(2, 1, SceneStage("large.stage"));
    Step();
    scenetest::LoggingObject& near = AddLoggingObject("near", 100.0f, 100.0f);
    scenetest::LoggingObject& far = AddLoggingObject("far", 1200.0f, 900.0f);
    scenetest::LoggingObject& farKept = AddLoggingObject("far416", 1200.0f, 900.0f);
    scenetest::LoggingObject& farDrawn = AddLoggingObject("farAlwaysDrawn", 1100.0f, 900.0f);
    scenetest::LoggingObject& board = AddLoggingObject("board", 1000.0f, 800.0f);
    farKept.kind = 416;
    board.kind = 217;
    for (cEnemyObjectBase* o : {static_cast<cEnemyObjectBase*>(&farKept), static_cast<cEnemyObjectBase*>(&farDrawn)})
        o->alwaysActive = 1;
    farDrawn.alwaysDrawn = 1;
    const auto draws = [this] {
        std::vector<std::string> out;
        for (const std::string& entry : Log())
            if (entry.ends_with(".Draw"))
                out.push_back(entry);
        Log().clear();
        return out;
    };
    Step();
    EXPECT_EQ(draws(), (std::vector<std::string> {"near.Draw", "far416.Draw", "farAlwaysDrawn.Draw"}));
    EXPECT_EQ(far.subCounter, 0);

    // Looking around draws every object that is not removed, inactive or not; the tutorial
    // board's animation counter stays.
    far.removed = 0;
    near.removed = 1;
    Step({&cInputFunc::HoldLook});
    Log().clear();
    const int boardCounter = board.subCounter;
    const int farCounter = far.subCounter;
    Step();
    EXPECT_EQ(draws(), (std::vector<std::string> {"far.Draw", "far416.Draw", "farAlwaysDrawn.Draw", "board.Draw"}));
    EXPECT_EQ(board.subCounter, boardCounter);
    EXPECT_EQ(far.subCounter, farCounter + 1);
}

} // namespace
