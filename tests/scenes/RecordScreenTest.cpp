// The records screen in the started game: the grid's wrap and repeat, the cursor's glide, the
// grid cells by achievement state with the last cell standing for achievement 0, the item list
// (item 45 never listed) with its scroll and scroll bar, the page toggle and the way back, and
// pictures of both pages at 1920 x 1080.
#include "TitleTestFixture.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "brimel/text/Utf.hpp"
#include "scenes/Achievements.hpp"
#include "scenes/RecordScreen.hpp"

#include <algorithm>

namespace {

using Button = int cInputFunc::*;
constexpr Button kDown = &cInputFunc::HoldDown;
constexpr Button kUp = &cInputFunc::HoldUp;
constexpr Button kLeft = &cInputFunc::HoldLeft;
constexpr Button kRight = &cInputFunc::HoldRight;

constexpr int kSheet = 326;

class RecordsTest : public scenetest::TitleTest
{
protected:
    void OpenRecords()
    {
        StartToTitle();
        g_RecordScreen = RecordScreenRecord {};
        g_TitleScene.State = TitleState::Records;
        g_TitleScene.FrameCounter = 0;
        ReleaseAll();
    }

    // Glyphs drawn by the last frame at a line's y with a priority (fonts draw glyphs as
    // rectangles from their pages).
    static int GlyphsOnLine(float y, std::uint16_t priority = 33267)
    {
        return static_cast<int>(std::count_if(g_DrawQueue.begin(), g_DrawQueue.end(), [&](const DrawCommand& c) {
            return c.kind == DrawCommand::KindRect && c.priority == priority && c.dstY == y;
        }));
    }

    static std::vector<DrawCommand> Cells(int cell)
    {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : CommandsOf(kSheet))
            if (c.cell == cell)
                out.push_back(c);
        return out;
    }
};

TEST_F(RecordsTest, GridWrapsRepeatsAndTheCursorGlides)
{
    OpenRecords();
    const int focus = Plays("SE/menufocus.wav");
    Press(kLeft);
    EXPECT_EQ(g_RecordScreen.Column, 5);
    Press(kUp);
    EXPECT_EQ(g_RecordScreen.Row, 5);
    Press(kRight);
    EXPECT_EQ(g_RecordScreen.Column, 0);
    Press(kDown);
    EXPECT_EQ(g_RecordScreen.Row, 0);
    EXPECT_EQ(Plays("SE/menufocus.wav"), focus + 4);
    // Both axes in one frame: both move, each with its sound.
    ReleaseAll();
    g_InputFunc.HoldDown = 1;
    g_InputFunc.HoldRight = 1;
    TitleFrame();
    ReleaseAll();
    EXPECT_EQ(g_RecordScreen.Row, 1);
    EXPECT_EQ(g_RecordScreen.Column, 1);
    EXPECT_EQ(Plays("SE/menufocus.wav"), focus + 6);
    g_RecordScreen.Row = 0;
    g_RecordScreen.Column = 0;

    // Held: a move on the press, then at every count above 13 that is a multiple of 7.
    std::vector<int> movesAt;
    for (int counter = 1; counter <= 30; ++counter) {
        const int before = g_RecordScreen.Column;
        ReleaseAll();
        g_InputFunc.HoldRight = counter;
        TitleFrame();
        if (g_RecordScreen.Column != before)
            movesAt.push_back(counter);
    }
    EXPECT_EQ(movesAt, (std::vector<int> {1, 14, 21, 28}));
    EXPECT_EQ(g_RecordScreen.Column, 4);

    // At rest on column 0, left goes to column 5: the cursor glides 25 units a frame while more
    // than 75 away, then 30 % of the distance.
    g_RecordScreen.Column = 0;
    ReleaseAll();
    TitleFrames(60);
    ASSERT_EQ(g_RecordScreen.CursorX, 190.0f);
    EXPECT_EQ(g_RecordScreen.CursorY, 42.0f);
    Press(kLeft);
    std::vector<float> xs;
    for (int i = 0; i < 26; ++i) {
        TitleFrame();
        xs.push_back(g_RecordScreen.CursorX);
    }
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(xs[static_cast<std::size_t>(i)], 190.0f + 25.0f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(xs[22], 765.0f);
    EXPECT_FLOAT_EQ(xs[23], 765.0f + 22.5f);
    const std::vector<DrawCommand> cursor = Cells(18);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].x, xs.back());
    EXPECT_EQ(cursor[0].priority, 42757);
}

TEST_F(RecordsTest, GridCellsByStateAndTheLastCellIsAchievementZero)
{
    OpenRecords();
    g_GlobalSaveData.TextLanguage = 1;
    g_GlobalSaveData.AchievementState.fill(0);
    g_GlobalSaveData.AchievementState[0] = 2;
    g_GlobalSaveData.AchievementState[1] = 2;
    g_GlobalSaveData.AchievementState[35] = 1;
    g_AchievementTitles.assign(50, u"Z");
    g_AchievementTitles[0] = u"ABCD";
    g_AchievementTexts.assign(50, u"");
    g_AchievementTexts[0] = u"XY";
    g_RecordScreen.Column = 5;
    g_RecordScreen.Row = 5;
    TitleFrames(2);

    // Medals on cells 1 (achievement 1) and 36 (achievement 0), the hint on 35, locks elsewhere.
    const std::vector<DrawCommand> medals = Cells(17);
    ASSERT_EQ(medals.size(), 2u);
    EXPECT_EQ(medals[0].x, 139.0f + 60.0f + 10.0f);
    EXPECT_EQ(medals[0].y, 51.0f + 10.0f);
    EXPECT_EQ(medals[1].x, 139.0f + 60.0f + 650.0f + 10.0f);
    EXPECT_EQ(medals[1].y, 51.0f + 650.0f + 10.0f);
    const std::vector<DrawCommand> hints = Cells(16);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].x, 139.0f + 60.0f + 520.0f + 50.0f);
    EXPECT_EQ(hints[0].y, 51.0f + 650.0f + 33.0f);
    EXPECT_EQ(Cells(15).size(), 33u);
    // The checkerboard: cell 1 light, cell 7 (second row) dark.
    EXPECT_EQ(Cells(12).size(), 18u);
    EXPECT_EQ(Cells(13).size(), 18u);
    EXPECT_EQ(Cells(12)[0].x, 199.0f);
    EXPECT_EQ(Cells(12)[0].y, 51.0f);
    EXPECT_EQ(Cells(13)[3].x, 199.0f);
    EXPECT_EQ(Cells(13)[3].y, 181.0f);

    // The last cell is selected: achievement 0's title and description, placed for Japanese.
    EXPECT_EQ(GlyphsOnLine(878.0f), 4);
    EXPECT_EQ(GlyphsOnLine(920.0f), 2);
    g_GlobalSaveData.TextLanguage = 2;
    TitleFrame();
    EXPECT_EQ(GlyphsOnLine(868.0f), 4);
    EXPECT_EQ(GlyphsOnLine(907.0f), 2);
    // Cell 1 is achievement 1.
    g_RecordScreen.Column = 0;
    g_RecordScreen.Row = 0;
    TitleFrame();
    EXPECT_EQ(GlyphsOnLine(868.0f), 1);
}

TEST_F(RecordsTest, ItemListScrollAndScrollBar)
{
    OpenRecords();
    g_GlobalSaveData.ItemRecord.fill(0);
    g_ItemTexts[0].assign(200, u"");
    // Three items and item 45: the three in item order, no bar, no scroll.
    for (const int item : {150, 3, 10, 45})
        g_GlobalSaveData.ItemRecord[static_cast<std::size_t>(item)] = 2;
    g_ItemTexts[0][3] = u"A";
    g_ItemTexts[0][10] = u"BB";
    g_ItemTexts[0][150] = u"CCC";
    g_ItemTexts[0][45] = u"DDDD";
    const int pages = Plays("SE/titlefocus.wav");
    g_InputFunc.HoldLook = 1;
    TitleFrame();
    ReleaseAll();
    EXPECT_EQ(g_RecordScreen.Page, 1);
    EXPECT_EQ(Plays("SE/titlefocus.wav"), pages + 1);
    TitleFrames(2);
    EXPECT_EQ(g_RecordScreen.ItemCount, 3);
    EXPECT_EQ(g_RecordScreen.LargestScroll, 0);
    const std::vector<DrawCommand> rows = Cells(10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].x, 206.0f);
    EXPECT_EQ(rows[2].y, 64.0f + 284.0f);
    EXPECT_EQ(GlyphsOnLine(85.0f), 1);
    EXPECT_EQ(GlyphsOnLine(227.0f), 2);
    EXPECT_EQ(GlyphsOnLine(369.0f), 3);
    EXPECT_EQ(Cells(5).size(), 1u);
    EXPECT_TRUE(Cells(6).empty());
    EXPECT_TRUE(Cells(8).empty());
    EXPECT_TRUE(Cells(14).empty()) << "the grid's page is not drawn";
    const int focus = Plays("SE/menufocus.wav");
    Press(kDown);
    EXPECT_EQ(g_RecordScreen.Scroll, 0);
    EXPECT_EQ(Plays("SE/menufocus.wav"), focus);

    // Ten items (item 45 still not counted): the bar and its thumb.
    for (const int item : {20, 21, 22, 23, 24, 25, 26})
        g_GlobalSaveData.ItemRecord[static_cast<std::size_t>(item)] = 1;
    TitleFrames(2);
    EXPECT_EQ(g_RecordScreen.ItemCount, 10);
    EXPECT_EQ(g_RecordScreen.LargestScroll, 3);
    for (int i = 0; i < 4; ++i)
        Press(kDown);
    EXPECT_EQ(g_RecordScreen.Scroll, 3);
    EXPECT_EQ(Plays("SE/menufocus.wav"), focus + 3) << "no sound at the end of the list";
    TitleFrame();
    EXPECT_FLOAT_EQ(g_RecordScreen.ThumbLength, 714.0f);
    EXPECT_FLOAT_EQ(g_RecordScreen.ThumbStep, (1000.0f - 714.0f) / 3.0f);
    const float position = g_RecordScreen.ThumbPosition;
    EXPECT_NEAR(position, 286.0f, 1e-3f);
    EXPECT_EQ(Cells(6).size(), 1u);
    EXPECT_TRUE(Cells(5).empty());
    ASSERT_EQ(Cells(9).size(), 1u);
    EXPECT_EQ(Cells(9)[0].x, 1032.0f);
    EXPECT_EQ(Cells(9)[0].y, position + 30.0f);
    ASSERT_EQ(Cells(8).size(), 1u);
    EXPECT_EQ(Cells(8)[0].y, position + 40.0f);
    EXPECT_FLOAT_EQ(Cells(8)[0].scaleY, 71.4f);
    ASSERT_EQ(Cells(7).size(), 1u);
    EXPECT_EQ(Cells(7)[0].x, 1033.0f);
    EXPECT_FLOAT_EQ(Cells(7)[0].y, position + 40.0f + 714.0f);
    // The fourth to the tenth listed items: 21 .. 26 and 150.
    EXPECT_EQ(Cells(10).size(), 7u);

    // Decide or cancel: back to the title's menu.
    const int cancels = Plays("SE/menucancel.wav");
    Press(&cInputFunc::HoldCancel);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(g_TitleScene.FrameCounter, 0);
    EXPECT_EQ(Plays("SE/menucancel.wav"), cancels + 1);
}

TEST_F(RecordsTest, PicturesOfBothPages)
{
    OpenRecords();
    // Achievements unlocked in play, with their titles; the descriptions and the item names are
    // texts no data fills, so the test writes some to show where they stand.
    g_GlobalSaveData.TextLanguage = 2;
    g_GlobalSaveData.AchievementState.fill(0);
    for (const int id : {1, 2, 3, 6, 14, 20, 27})
        g_GlobalSaveData.AchievementState[static_cast<std::size_t>(id)] = 2;
    g_GlobalSaveData.AchievementState[9] = 1;
    RefreshAchievementTitles();
    g_AchievementTexts[3] = u"Defeat a boss for the first time.";
    g_RecordScreen.Column = 2;
    g_RecordScreen.Row = 0;
    TitleFrames(40);
    const platform::Bitmap achievements = LayoutPicture("records_achievements.png");
    // The description box is light; the night frame around the grid is dark.
    EXPECT_GT((achievements.pixels[static_cast<std::size_t>(1000) * 1920 + 900] >> 16) & 0xFF, 0xC0u);
    EXPECT_LT((achievements.pixels[static_cast<std::size_t>(20) * 1920 + 160] >> 16) & 0xFF, 0x40u);

    g_GlobalSaveData.ItemRecord.fill(0);
    const std::array<std::pair<const char*, const char*>, 9> items {{
        {"Moon piece", "A shard of the moon that fell in the night."},
        {"Lantern oil", "Keeps a lantern burning for one more night."},
        {"Brass key", "Opens a locked door somewhere in the tower."},
        {"Spring shoe", "Bounces higher than it has any right to."},
        {"Owl feather", "Soft, grey, and a little bit wise."},
        {"Star candy", "Tastes like a clear winter sky."},
        {"Old map", "Half of the dungeon, drawn from memory."},
        {"Spirit bell", "Rings without being touched."},
        {"Silver coin", "Worth more to a collector than a shop."},
    }};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t item = 5 + 7 * i;
        g_GlobalSaveData.ItemRecord[item] = 1;
        g_ItemTexts[0][item] = Brimel::Utf8ToUtf16(items[i].first);
        g_ItemTexts[1][item] = Brimel::Utf8ToUtf16(items[i].second);
    }
    g_InputFunc.HoldLook = 1;
    TitleFrame();
    ReleaseAll();
    TitleFrames(2);
    Press(kDown);
    TitleFrames(20);
    EXPECT_EQ(g_RecordScreen.Scroll, 1);
    LayoutPicture("records_items.png");
}

} // namespace
