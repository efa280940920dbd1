// The chronicle keeper: the panel opens within 80 of the decoy (with the sound and the puff) and
// closes only beyond 110, counts nothing and leaves the world alone; the figure turns through its
// five pictures, 50 drawn frames each; the tall panel (no tail, no text) fades as a balloon does
// and stays in the stage view, clear of the HUD, at both edges.
#include "TownTestFixture.hpp"

#include "actors/town/HistoryDrawObject.hpp"

namespace {

using towntest::TownTest;

class HistoryDrawObjectTest : public TownTest
{
protected:
    void SetUp() override
    {
        TownTest::SetUp();
        ASSERT_TRUE(OpenQuietStage(3, 1));
    }

    static HistoryDrawObject& Keeper(float x = 240.0f, float y = 200.0f) { return Make<HistoryDrawObject>(14, x, y, 0); }
};

TEST_F(HistoryDrawObjectTest, PanelOpensWithin80AndClosesBeyond110)
{
    HistoryDrawObject& k = Keeper();
    EXPECT_EQ(k.noWorldCollision, 1);
    const std::int32_t effects = g_CharacterManager.effectCursor;
    const float boxTop = k.boxTop;
    const float y = k.y;
    DecoyAt(k.x, k.y, 80.01f);
    k.Update();
    EXPECT_EQ(k.talkPanelOpen, 0);
    DecoyAt(k.x, k.y, 80.0f);
    k.Update();
    EXPECT_EQ(k.talkPanelOpen, 1);
    EXPECT_EQ(g_CharacterManager.effectCursor, (effects + 1) % g_CharacterManager.effectLimit);
    EXPECT_EQ(g_CharacterManager.effects[static_cast<std::size_t>(effects)]->type, 6);
    DecoyAt(k.x, k.y, 110.0f);
    k.Update();
    EXPECT_EQ(k.talkPanelOpen, 1);
    DecoyAt(k.x, k.y, 110.01f);
    k.Update();
    EXPECT_EQ(k.talkPanelOpen, 0);
    // No counter, no world collision, no hit-box update.
    EXPECT_EQ(k.talkCounted, 0);
    EXPECT_EQ(k.boxTop, boxTop);
    EXPECT_EQ(k.y, y);
    // The decoy not out: nothing opens.
    DecoyAt(k.x, k.y, 10.0f);
    cDecoiObj.active = 0;
    k.Update();
    EXPECT_EQ(k.talkPanelOpen, 0);
}

TEST_F(HistoryDrawObjectTest, FigureTurnsFivePicturesAndThePanelStaysOnScreen)
{
    HistoryDrawObject& k = Keeper(100.0f, 200.0f);
    std::vector<int> cells;
    for (int i = 0; i < 300; ++i) {
        const std::vector<DrawCommand> figure = OnSheet(Queued([&] { k.Draw(); }), HistoryDrawObject::kFigureSheet);
        ASSERT_EQ(figure.size(), 1u);
        if (cells.empty() || cells.back() != figure[0].cell)
            cells.push_back(figure[0].cell);
        EXPECT_EQ(std::make_pair(figure[0].x, figure[0].y), std::make_pair(100.0f, 140.0f));
        EXPECT_EQ(figure[0].priority, 39767);
        EXPECT_EQ(figure[0].colour, 0xFF404040u);
    }
    EXPECT_EQ(cells, (std::vector<int> {0, 1, 2, 3, 4, 0, 1}));

    int leftW = 0, rightW = 0, h = 0;
    ASSERT_TRUE(GetSpriteCellSize(272, leftW, h, 0));
    ASSERT_TRUE(GetSpriteCellSize(272, rightW, h, 2));
    // Kept in the 480-wide view as a balloon is: the right edge clear of the HUD wins.
    const float rightMost = 480.0f - 476.0f - static_cast<float>(rightW) / 2.0f;
    for (const auto& [x, expectLeft] :
         {std::pair {30.0f, std::min(leftW / 2.0f, rightMost)}, {470.0f, std::min(470.0f - 40.0f, rightMost)}}) {
        HistoryDrawObject& panel = Keeper(x, 200.0f);
        DecoyAt(panel.x, panel.y, 50.0f);
        panel.Update();
        panel.talkPanelAlpha = 255;
        panel.frameCounter = 60;
        const std::vector<DrawCommand> pieces = OnSheet(Queued([&] { panel.Draw(); }), 272);
        ASSERT_EQ(pieces.size(), 3u); // no tail
        EXPECT_FLOAT_EQ(pieces[0].x, expectLeft);
        EXPECT_FLOAT_EQ(pieces[1].x, expectLeft + 231.0f);
        EXPECT_FLOAT_EQ(pieces[2].x, expectLeft + 476.0f);
        for (const DrawCommand& d : pieces) {
            EXPECT_EQ(d.y, 345.0f);
            EXPECT_EQ(d.scaleY, 2.0f * panel.scale);
            EXPECT_EQ(d.priority, 33277);
            EXPECT_EQ(d.colour, 0xFF404040u);
        }
        EXPECT_EQ(pieces[1].scaleX, 460.0f);
        // Over the settings the panel is faint.
        g_StageScene.State = StageSceneState::SettingsOverlay;
        const std::vector<DrawCommand> faint = OnSheet(Queued([&] { panel.Draw(); }), 272);
        EXPECT_EQ(faint[0].colour, 0x3C404040u);
        g_StageScene.State = StageSceneState::Play;
    }
}

} // namespace
