// The draw queue: what is queued and what not, the stable priority order, the corner
// mathematics (quarter turn, flips, partial draw, window scale) and what reaches the platform.
#include "SpriteFixture.hpp"

#include "brimel/core/EngineSettings.hpp"

namespace {

using spritetest::Cell;

// Slot 1 holds the 64 x 64 picture loaded by path, and slot 2 holds a two-cell definition over the
// same picture, loaded in the background and waited for. The list is moved into the fixture so
// slot 2 stays loaded until TearDown finishes it, ahead of the base teardown.
class DrawQueueTest : public spritetest::SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        WritePicture("img/p.png", 64, 64);
        LoadSpriteSheet("img/p.png", SpriteSheetTable[1], false);
        m_Def.cells = {Cell(0, 0, 64, 64, 0, 0, 64, 64), Cell(8, 4, 40, 20, 10, 6, 64, 32)};
        m_Def.imageFiles = {"img/p.png"};
        Brimel::Resource::AsyncLoadResourceList list;
        AsyncLoadSpriteSheetFromDef(list, m_Def, SpriteSheetTable[2], false, 1);
        platform::WaitForLoadingThread();
        ASSERT_TRUE(list.IsAllLoaded());
        m_List = std::move(list);
    }
    void TearDown() override
    {
        m_List.Finish();
        SpriteFixture::TearDown();
    }

    // Computes the corners of the queued command at the index. at throws if no command has that
    // index, and a failed computation fails the test.
    DrawQuadGeometry Geometry(std::size_t index)
    {
        DrawQuadGeometry g;
        EXPECT_TRUE(ComputeDrawQuad(g_DrawQueue.at(index), g));
        return g;
    }

    SpriteSheetDef m_Def;
    Brimel::Resource::AsyncLoadResourceList m_List;
};

// Each draw call either queues one command and returns true or queues nothing. Three pass here:
// alpha 1, a negative destination width and cell 1 at alpha 1.
TEST_F(DrawQueueTest, OnlyDrawableCommandsAreQueued)
{
    const CSpriteSheet& sheet = SpriteSheetTable[1];
    const CSpriteSheet& cells = SpriteSheetTable[2];
    EXPECT_FALSE(sheet.DrawRect({.srcWidth = 8, .srcHeight = 8, .dstWidth = 8, .dstHeight = 8, .centreX = 0,
                                 .centreY = 0, .colour = 0x00FFFFFF})) << "alpha 0";
    EXPECT_TRUE(sheet.DrawRect({.srcWidth = 8, .srcHeight = 8, .dstWidth = 8, .dstHeight = 8, .centreX = 0,
                                .centreY = 0, .colour = 0x01FFFFFF})) << "alpha 1";
    EXPECT_FALSE(sheet.DrawRect({.srcWidth = 0, .srcHeight = 8, .dstWidth = 8, .dstHeight = 8, .centreX = 0,
                                 .centreY = 0})) << "source width 0";
    EXPECT_FALSE(sheet.DrawRect({.srcWidth = 8, .srcHeight = -1, .dstWidth = 8, .dstHeight = 8, .centreX = 0,
                                 .centreY = 0})) << "source height < 0";
    EXPECT_FALSE(sheet.DrawRect({.srcWidth = 8, .srcHeight = 8, .dstWidth = 8, .dstHeight = 0, .centreX = 0,
                                 .centreY = 0})) << "destination height 0";
    EXPECT_TRUE(sheet.DrawRect({.srcWidth = 8, .srcHeight = 8, .dstWidth = -8, .dstHeight = 8, .centreX = 0,
                                .centreY = 0})) << "width is not tested";
    // Slot 3 is never loaded in this fixture.
    EXPECT_FALSE(SpriteSheetTable[3].DrawRect({.srcWidth = 8, .srcHeight = 8, .dstWidth = 8, .dstHeight = 8,
                                               .centreX = 0, .centreY = 0})) << "empty sheet";
    EXPECT_FALSE(cells.DrawCell({.cell = 2, .centreX = 0, .centreY = 0, .centred = false})) << "past the cells";
    EXPECT_FALSE(cells.DrawCell({.cell = -1, .centreX = 0, .centreY = 0, .centred = false})) << "negative cell";
    EXPECT_FALSE(cells.DrawCell({.centreX = 0, .centreY = 0, .colour = 0x00FFFFFF, .centred = false})) << "alpha 0";
    EXPECT_TRUE(cells.DrawCell({.cell = 1, .centreX = 0, .centreY = 0, .colour = 0x01FFFFFF, .centred = false}));
    EXPECT_FALSE(DrawCell({.slot = 450})) << "slot outside the table";
    EXPECT_FALSE(DrawRect({.slot = -1, .srcWidth = 8, .srcHeight = 8, .dstWidth = 8, .dstHeight = 8}));
    EXPECT_EQ(g_DrawQueue.size(), 3u);
}

TEST_F(DrawQueueTest, FlushKeepsQueueOrderAmongEqualPrioritiesPastThirtyTwoCommands)
{
    // 100 commands over three priorities plus the two extremes; the source x tags each one.
    const std::uint16_t priorities[] = {500, 40000, 500, 0, 40000, 65535};
    // The source x is i % 60, so commands i and i + 60 share a tag. They also share a priority,
    // since 60 is a multiple of 6, so only their order tells them apart.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(SpriteSheetTable[1].DrawRect({.srcX = static_cast<float>(i % 60), .srcWidth = 1, .srcHeight = 1,
                                                  .dstWidth = 1, .dstHeight = 1, .priority = priorities[i % 6],
                                                  .centreX = 0, .centreY = 0}));
    std::vector<std::pair<int, int>> expected; // (priority, queue index)
    for (int i = 0; i < 100; ++i)
        expected.emplace_back(priorities[i % 6], i);
    // The expected order puts the highest priority first and keeps queue order among equal
    // priorities.
    std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.first > b.first; });
    FlushDrawQueue();
    // The flush reorders the queue in place and leaves it filled, so both the queue and the
    // platform quads are checked against the expected order.
    ASSERT_EQ(g_DrawQueue.size(), 100u) << "the flush does not empty the queue";
    const auto& quads = Graphics().Quads();
    ASSERT_EQ(quads.size(), 100u);
    for (std::size_t k = 0; k < 100; ++k) {
        EXPECT_EQ(g_DrawQueue[k].priority, expected[k].first) << k;
        EXPECT_EQ(static_cast<int>(g_DrawQueue[k].srcX), expected[k].second % 60) << k;
        EXPECT_EQ(quads[k].srcX, expected[k].second % 60) << k;
    }
    EXPECT_EQ(g_DrawQueue.front().priority, 65535);
    EXPECT_EQ(g_DrawQueue.back().priority, 0);
}

TEST_F(DrawQueueTest, QuarterTurnRectangleFillsTheTurnedDestination)
{
    // Source 10 x 20 drawn into 20 x 40 at (100, 100), turned a quarter clockwise about (110, 120).
    ASSERT_TRUE(SpriteSheetTable[1].DrawRect({.srcWidth = 10, .srcHeight = 20, .dstX = 100, .dstY = 100,
                                              .dstWidth = 20, .dstHeight = 40, .angle = 0x4000}));
    const DrawQuadGeometry g = Geometry(0);
    // The turned box is 40 wide and 20 high about (110, 120), so x spans 90 to 130 and y spans 110
    // to 130. Corner 0, the top-left (100, 100), lies 10 left and 20 up of the centre, and a
    // clockwise quarter turn puts it 20 right and 10 up, at (130, 110).
    const float ex[4] = {130, 130, 90, 90};
    const float ey[4] = {110, 130, 130, 110};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(g.x[i], ex[i], 1e-3f) << i;
        EXPECT_NEAR(g.y[i], ey[i], 1e-3f) << i;
    }
    FlushDrawQueue();
    // The picture's top-left (red 0, green 0) is now at the top-right of the 40 x 20 box.
    auto& gfx = Graphics();
    // Masking keeps only the red and green bytes of each pixel.
    EXPECT_EQ(gfx.Pixel(129, 110) & 0x00FFFF00u, 0x00000000u);
    EXPECT_EQ(gfx.Pixel(90, 129) & 0x00FFFF00u, 0x00091300u) << "source (9, 19)";
    // These four pixels lie one past each edge of the turned box and keep the background.
    EXPECT_EQ(gfx.Pixel(89, 120), 0xFF000000u);
    EXPECT_EQ(gfx.Pixel(130, 120), 0xFF000000u);
    EXPECT_EQ(gfx.Pixel(110, 109), 0xFF000000u);
    EXPECT_EQ(gfx.Pixel(110, 130), 0xFF000000u);
}

TEST_F(DrawQueueTest, FlipsMirrorAboutTheCentreAndTheWindowScaleApplies)
{
    // Flip 1 swaps left and right, flip 2 swaps top and bottom, and flip 3 swaps both, as the
    // expected corners show.
    for (int flip = 0; flip < 4; ++flip)
        SpriteSheetTable[1].DrawRect({.srcWidth = 10, .srcHeight = 10, .dstX = 20, .dstY = 30, .dstWidth = 10,
                                      .dstHeight = 10, .centreX = 0, .centreY = 0, .flip = flip});
    const struct
    {
        float left, right, top, bottom;
    } expected[] = {{20, 30, 30, 40}, {30, 20, 30, 40}, {20, 30, 40, 30}, {30, 20, 40, 30}};
    for (std::size_t i = 0; i < 4; ++i) {
        const DrawQuadGeometry g = Geometry(i);
        EXPECT_FLOAT_EQ(g.x[0], expected[i].left) << i;
        EXPECT_FLOAT_EQ(g.x[1], expected[i].right) << i;
        EXPECT_FLOAT_EQ(g.y[0], expected[i].top) << i;
        EXPECT_FLOAT_EQ(g.y[2], expected[i].bottom) << i;
    }
    // An 800 x 480 window for the 640 x 480 screen: scale 1, bars of 80 on the left and right.
    g_EngineSettings.logicalWidth = 640;
    g_EngineSettings.logicalHeight = 480;
    g_EngineSettings.windowWidth = 800;
    g_EngineSettings.windowHeight = 480;
    // Geometry recomputes the command already in the queue, so the new window scale applies to it.
    ApplyWindowScale(-1);
    // The scale is 1 and the left bar is (800 - 640) / 2 = 80, so the left edge 20 moves to 100.
    EXPECT_FLOAT_EQ(Geometry(0).x[0], 100.0f);
    g_EngineSettings.windowWidth = 1280;
    g_EngineSettings.windowHeight = 960;
    // At 1280 x 960 the scale is 2 with no bars, so the right edge 30 becomes 60 and the bottom 40
    // becomes 80.
    ApplyWindowScale(-1);
    EXPECT_FLOAT_EQ(Geometry(0).x[1], 60.0f);
    EXPECT_FLOAT_EQ(Geometry(0).y[2], 80.0f);
}

TEST_F(DrawQueueTest, CellsPlaceTheirTrimmedPixelsAndPartialDrawsCutFromTheLeft)
{
    const CSpriteSheet& sheet = SpriteSheetTable[2];
    // Cell 1: 40 x 20 pixels from (8, 4), placed at (10, 6) in a 64 x 32 cell.
    sheet.DrawCell({.cell = 1, .x = 100, .y = 100, .centreX = 0, .centreY = 0, .centred = false});
    // Centred, the cell's middle (32, 16) goes to (100, 100), so the trimmed pixels start at 100 -
    // 32 + 10 and 100 - 16 + 6.
    sheet.DrawCell({.cell = 1, .x = 100, .y = 100, .centreX = 0, .centreY = 0});
    // At scale 2 the offset and width double: the left edge is 100 + 2 x 10 = 120 and the right
    // edge is 120 + 2 x 40 = 200.
    sheet.DrawCell({.cell = 1, .x = 100, .y = 100, .centreX = 0, .centreY = 0, .scaleX = 2, .scaleY = 2,
                    .centred = false});
    sheet.DrawCell({.centreX = 0, .centreY = 0, .centred = false, .endX = 0.5f});   // end x 0.5
    sheet.DrawCell({.cell = 1, .centreX = 0, .centreY = 0, .centred = false, .startX = 0.25f}); // start x 0.25
    sheet.DrawCell({.cell = 1, .centreX = 0, .centreY = 0, .centred = false, .endX = 0.01f}); // no pixel left
    DrawQuadGeometry g = Geometry(0);
    // Uncentred, the trimmed pixels start at the position plus their offset, (110, 106), and end
    // 40 x 20 further on, at (150, 126).
    EXPECT_FLOAT_EQ(g.x[0], 110);
    EXPECT_FLOAT_EQ(g.y[0], 106);
    EXPECT_FLOAT_EQ(g.x[2], 150);
    EXPECT_FLOAT_EQ(g.y[2], 126);
    EXPECT_EQ(g.srcX, 8);
    EXPECT_EQ(g.srcWidth, 40);
    g = Geometry(1);
    EXPECT_FLOAT_EQ(g.x[0], 100 - 32 + 10);
    EXPECT_FLOAT_EQ(g.y[0], 100 - 16 + 6);
    g = Geometry(2);
    EXPECT_FLOAT_EQ(g.x[0], 120);
    EXPECT_FLOAT_EQ(g.x[2], 200);
    g = Geometry(3);
    // Cell 0 is the whole picture with no trim, so end x 0.5 keeps source columns 0 to 32, drawn
    // 32 wide and 64 high.
    EXPECT_EQ(g.srcX, 0);
    EXPECT_EQ(g.srcWidth, 32) << "int(64 x 0.5) pixels of the trimmed width";
    EXPECT_FLOAT_EQ(g.x[0], 0);
    EXPECT_FLOAT_EQ(g.x[1], 32);
    EXPECT_FLOAT_EQ(g.y[2], 64);
    g = Geometry(4);
    // 16 of the full cell are cut: 6 of the trimmed pixels, the rest is empty margin.
    EXPECT_EQ(g.srcX, 14);
    EXPECT_EQ(g.srcWidth, 34);
    EXPECT_FLOAT_EQ(g.x[0], 0);
    DrawQuadGeometry none;
    // End x 0.01 keeps 0.64 of the cell's 64 columns. All of them lie in the empty margin before
    // the trimmed pixels at 10, so there is nothing to draw.
    EXPECT_FALSE(ComputeDrawQuad(g_DrawQueue.at(5), none));
}

TEST_F(DrawQueueTest, CommandsCarryBlendFilterAndBrightnessToThePlatform)
{
    CSpriteSheet& sheet = SpriteSheetTable[1];
    // Bilinear filtering is set on the sheet, and every command is expected to carry it to the
    // platform.
    sheet.bilinear = true;
    const struct
    {
        int engine;
        int kit;
    } table[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 11}, {5, 10}, {6, 12}, {7, 13}, {8, 8}, {9, 9}, {10, 14}, {11, 15}};
    for (const auto& row : table) {
        // The queue is cleared and the platform flipped each round, so the single quad checked
        // belongs to this round.
        ClearDrawQueue();
        Graphics().Flip();
        sheet.blendMode = row.engine;
        sheet.DrawRect({.srcWidth = 4, .srcHeight = 4, .dstWidth = 4, .dstHeight = 4, .centreX = 0, .centreY = 0,
                        .colour = 0x80C0A020u});
        FlushDrawQueue();
        ASSERT_EQ(Graphics().Quads().size(), 1u);
        const platform::DrawQuadRequest& q = Graphics().Quads()[0];
        EXPECT_EQ(q.blendMode, row.kit) << row.engine;
        // The colour 0x80C0A020 splits into alpha 0x80 as the blend parameter and red, green and
        // blue as the brightness.
        EXPECT_EQ(q.blendParam, 0x80);
        EXPECT_EQ(q.red, 0xC0);
        EXPECT_EQ(q.green, 0xA0);
        EXPECT_EQ(q.blue, 0x20);
        EXPECT_TRUE(q.bilinear);
    }
    // A mode outside the table keeps the platform's blend state from the command before.
    ClearDrawQueue();
    Graphics().Flip();
    sheet.blendMode = 42;
    sheet.DrawRect({.srcWidth = 4, .srcHeight = 4, .dstWidth = 4, .dstHeight = 4, .centreX = 0, .centreY = 0});
    FlushDrawQueue();
    // Mode 42 matches no row, so the quad reports 15, the platform mode left by the table's last
    // row, engine mode 11.
    EXPECT_EQ(Graphics().Quads().at(0).blendMode, 15);
}

TEST_F(DrawQueueTest, AnUnloadedSheetDrawsNothingAtTheFlush)
{
    SpriteSheetTable[1].DrawRect({.srcWidth = 4, .srcHeight = 4, .dstWidth = 4, .dstHeight = 4, .centreX = 0,
                                  .centreY = 0});
    // The command stays in the queue after the unload, but the flush draws nothing for it.
    SpriteSheetTable[1].Unload();
    FlushDrawQueue();
    EXPECT_TRUE(Graphics().Quads().empty());
}

} // namespace

namespace {

class BlendFrameTest : public spritetest::SpriteFixture
{
};

// One rendered frame per engine blend mode: texel (200, 100, 50) drawn with alpha 0xC0 over
// the background (60, 120, 180); the x4 modes get brightness 0x40, their neutral value.
TEST_F(BlendFrameTest, EachEngineBlendModeRendersItsFormula)
{
    // A 4 x 4 picture of one colour is written and loaded, so every texel is the same.
    platform::Bitmap solid;
    solid.width = solid.height = 4;
    solid.pixels.assign(16, 0xFFC86432u);
    ASSERT_TRUE(toolkit::WritePngFile(Folder() / "game/data/img/solid.png", solid));
    LoadSpriteSheet("img/solid.png", SpriteSheetTable[1], false);
    System().SetBackgroundColor(0xFF3C78B4u);
    const std::uint32_t expected[12] = {
        0xFFC86432u, // 0 none: the texel, opaque
        0xFFA56952u, // 1 alpha
        0xFFD3C3DAu, // 2 add
        0xFF002D8Eu, // 3 subtract (red clamps at 0)
        0xFF324147u, // 4 multiply
        0xFF3892C7u, // 5 inverse
        0xFFA66952u, // 6 alpha, brightness x4
        0xFFD3C3DAu, // 7 add, brightness x4
        0xFFA56952u, 0xFFA56952u, 0xFFA56952u, 0xFFA56952u, // 8-11 drawn as alpha
    };
    for (int mode = 0; mode < 12; ++mode) {
        SpriteSheetTable[1].blendMode = mode;
        // Modes 6 and 7 take brightness 0x40 per channel and all other modes take full brightness,
        // all at alpha 0xC0.
        const std::uint32_t colour = (mode == 6 || mode == 7) ? 0xC0404040u : 0xC0FFFFFFu;
        Graphics().ClearScreen();
        ClearDrawQueue();
        ASSERT_TRUE(SpriteSheetTable[1].DrawRect({.srcWidth = 4, .srcHeight = 4, .dstX = 10, .dstY = 10,
                                                  .dstWidth = 20, .dstHeight = 20, .centreX = 0, .centreY = 0,
                                                  .colour = colour}));
        FlushDrawQueue();
        // Pixel (20, 20) lies inside the quad, which spans 10 to 30. For alpha mode, red is 60 +
        // (200 - 60) x 192 / 255, about 165, or 0xA5. For add mode, red is 60 + 200 x 192 / 255,
        // about 210, or 0xD3.
        EXPECT_EQ(Graphics().Pixel(20, 20), expected[mode]) << "engine mode " << mode;
        EXPECT_EQ(Graphics().Pixel(5, 5), 0xFF3C78B4u) << "outside the quad, mode " << mode;
        // Flipped after each mode so the next round starts a fresh frame.
        Graphics().Flip();
    }
}

} // namespace
