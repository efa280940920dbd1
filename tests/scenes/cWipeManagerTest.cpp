// The screen wipe: every pattern's draws frame by frame (fades, panels, columns, tiles, clouds,
// the effect spawns with a seeded generator), the fade-in after each pattern, the ending hook,
// and the screen the headless rasteriser paints when a pattern covers it.
#include "world/EffectTestSupport.hpp"

#include "brimel/math/Random.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <random>

namespace {

constexpr std::uint32_t kBackdrop = 0xFF3A7A3Au; // the scene the wipe covers

// Each test starts with sheet 12 holding the wipe picture and sheet 257 loaded, which is the sheet
// pattern 16's darkening draw names. The queue is emptied last, so a test's first Frame() returns
// only what the wipe queued.
class cWipeManagerTest : public worldtest::EffectFixture
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        LoadWipePicture();
        LoadSheetCells(257, 3, 1, 1);
        ClearDrawQueue();
    }

    // Sheet 12 as the wipe draws from it: black from the top-left corner, white at (400, 300).
    void LoadWipePicture()
    {
        // The picture is 800 x 900 in the fill colour. Black covers x 0..399, y 0..299, and white
        // covers x 400..799, y 300..599. The white source (401, 301, 19, 19) sits one pixel inside
        // its block, and the panels at y 600 read the fill colour.
        platform::Bitmap b;
        b.width = 800;
        b.height = 900;
        b.pixels.assign(800u * 900u, 0xFF2060A0u);
        // Row y starts at pixel y * 800, so each fill_n paints 400 pixels of one row.
        for (int y = 0; y < 300; ++y)
            std::fill_n(b.pixels.begin() + y * 800, 400, 0xFF000000u);
        for (int y = 300; y < 600; ++y)
            std::fill_n(b.pixels.begin() + y * 800 + 400, 400, 0xFFFFFFFFu);
        // The PNG is written into the test folder's game data, where LoadSpriteSheet finds it
        // under img/system/wipe.png. The asynchronous-load flag is cleared before that load.
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / "game/data/img/system/wipe.png", b));
        platform::SetUseASyncLoadFlag(false);
        LoadSpriteSheet("img/system/wipe.png", SpriteSheetTable[12], false);
    }

    cWipeManager& W() { return g_WipeManager; }

    // One frame of the wipe alone; the commands it queued.
    std::vector<DrawCommand> Frame()
    {
        // The queue is cleared first, so the returned copy holds only this one Draw's commands.
        ClearDrawQueue();
        W().Draw();
        return g_DrawQueue;
    }

    void RunTo(std::int32_t counter)
    {
        // Draws and discards frames until Counter reaches `counter`, relying on each Draw
        // advancing Counter by one. After RunTo(49), the next Frame() is frame 49. If Counter is
        // already there, nothing is drawn.
        while (W().Counter < counter)
            Frame();
    }

    // Every pixel of the 640 x 480 screen after flushing the queue over a blue backdrop.
    std::uint32_t Covered()
    {
        // The wipe's commands are flushed over a 640 x 480 fill of kBackdrop. If pixel (0, 0)
        // still shows the backdrop, the screen counts as uncovered and the result is 0. Otherwise
        // every third pixel on every third row (214 x 160 samples) must match that corner. So the
        // result is the covering colour, or 0 for a partial or uneven cover.
        Graphics().ClearScreen();
        Graphics().FillBox(0, 0, 640, 480, kBackdrop);
        FlushDrawQueue();
        const std::uint32_t first = Graphics().Pixel(0, 0);
        if (first == kBackdrop)
            return 0;
        for (int y = 0; y < 480; y += 3)
            for (int x = 0; x < 640; x += 3)
                if (Graphics().Pixel(x, y) != first)
                    return 0;
        return first;
    }

    static bool Source(const DrawCommand& d, float x, float y, float w, float h)
    {
        // Exact float comparison is enough here, since every source rectangle the tests check is
        // in whole pixels.
        return d.srcX == x && d.srcY == y && d.srcWidth == w && d.srcHeight == h;
    }

    std::vector<const cEffect*> EffectsOfType(int type)
    {
        // Keeps active effects of one type in the container's order. The tests index the result,
        // treating [0] as the earliest spawned.
        std::vector<const cEffect*> out;
        for (const auto& e : g_CharacterManager.effects)
            if (e->active && e->type == type)
                out.push_back(e.get());
        return out;
    }
};

TEST_F(cWipeManagerTest, FadeEndsAtFrame26AndTurnsBlank)
{
    // WipeSet must reset Counter, because the second pattern again expects Counter 27.
    for (const int pattern : {0, 1}) {
        W().WipeSet(pattern);
        for (int t = 0; t < 26; ++t) {
            const auto draws = Frame();
            ASSERT_EQ(draws.size(), 1u) << t;
            const DrawCommand& d = draws[0];
            EXPECT_TRUE(pattern == 0 ? Source(d, 0, 0, 50, 50) : Source(d, 401, 301, 19, 19));
            EXPECT_EQ((std::array {d.dstX, d.dstY, d.dstWidth, d.dstHeight}), (std::array {0.0f, 0.0f, 1920.0f, 1080.0f}));
            // Alpha drops 10 a frame, from 255 at t = 0 to 5 at t = 25.
            EXPECT_EQ(d.colour, MakeArgb(255 - 10 * t, 255, 255, 255)) << t;
            EXPECT_EQ(d.priority, 0x7FFF);
            EXPECT_EQ(W().Pattern, pattern) << t;
        }
        // Frame 26 is the 27th Draw. It queues nothing and ends the fade, which is why Counter
        // reads 27.
        EXPECT_TRUE(Frame().empty());
        EXPECT_EQ(W().Pattern, WipePaternNum::Blank);
        EXPECT_EQ(W().Alpha, 0);
        EXPECT_EQ(W().Counter, 27);
    }
}

TEST_F(cWipeManagerTest, FadeInContinuesAWhiteOutInWhiteAndAnythingElseInBlack)
{
    for (int previous = 0; previous <= 20; ++previous) {
        W().WipeSet(previous);
        // Counter and WipeX are dirtied first, so the checks below prove that FadeIn resets them.
        W().Counter = 77;
        W().WipeX = 5.0f;
        W().FadeIn();
        // Seven of the patterns 0..20 continue in white. Every other pattern continues in black.
        const bool white = previous == 7 || previous == 8 || previous == 10 || previous == 12 || previous == 14
            || previous == 15 || previous == 17;
        EXPECT_EQ(W().Pattern, white ? 1 : 0) << previous;
        EXPECT_EQ(W().Counter, 0);
        EXPECT_EQ(W().WipeX, 0.0f);
        EXPECT_EQ(W().Alpha, 255);
    }
    // After the blind the screen opens from black, after the white feed from white.
    W().WipeSet(WipePaternNum::LeftBlind);
    W().FadeIn();
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(Source(draws[0], 0, 0, 50, 50));
    // The fade-in's first frame has alpha 255, so it covers the screen fully.
    EXPECT_EQ(Covered(), 0xFF000000u);
    W().WipeSet(WipePaternNum::LeftFeed_white);
    W().FadeIn();
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(Source(draws[0], 401, 301, 19, 19));
    EXPECT_EQ(Covered(), 0xFFFFFFFFu);
}

TEST_F(cWipeManagerTest, FeedShowsOnlyColumnMinusOneAtFrameZeroAndCoversFromFrame70)
{
    W().WipeSet(WipePaternNum::LeftFeed);
    auto draws = Frame();
    EXPECT_EQ(W().ColumnStep, 20);
    std::vector<DrawCommand> visible;
    std::copy_if(draws.begin(), draws.end(), std::back_inserter(visible), [](const DrawCommand& d) { return d.dstWidth > 0; });
    ASSERT_EQ(visible.size(), 1u);
    // Column -1 at frame 0: x -16, width 5, half the 1080 height. Column 0 is queued too, with
    // width 0, which the filter drops.
    EXPECT_EQ(visible[0].dstX, -16.0f);
    EXPECT_EQ(visible[0].dstWidth, 5.0f);
    EXPECT_EQ(visible[0].dstHeight, 540.0f);
    EXPECT_TRUE(Source(visible[0], 0, 0, 20, 20));
    EXPECT_EQ(draws.size(), 2u) << "column 0 starts at frame 0 with no width yet";

    // Column 50 starts at frame 50: nothing of it before, a bar sliding left from V = 1300.
    RunTo(49);
    // Frame 49 queues one command per column, -1..49, which is 51 commands.
    EXPECT_EQ(Frame().size(), 51u); // columns -1 to 49
    draws = Frame();                // frame 50
    ASSERT_EQ(draws.size(), 52u);
    // Column 50's first frame places it at 1300 - 50 + 10 = 1260 with width 0. A frame later it
    // stands at 1259, 5 wide.
    EXPECT_EQ(draws.back().dstX, 1300.0f - 50.0f + 10.0f);
    EXPECT_EQ(draws.back().dstWidth, 0.0f);
    draws = Frame(); // frame 51
    EXPECT_EQ(draws.back().dstX, 1259.0f);
    EXPECT_EQ(draws.back().dstWidth, 5.0f);

    // The 640-px screen is covered long before the 1920-px wipe is complete.
    W().WipeSet(WipePaternNum::LeftFeed);
    RunTo(10);
    Frame();
    EXPECT_EQ(Covered(), 0u) << "frame 10: the columns still grow";
    RunTo(70);
    // At frame 70, column k spans 25k to 25k + 25, so columns -1..50 tile from -25 to 1275 with no
    // gaps.
    draws = Frame(); // frame 70: every column stands at W = 25k, 25 wide
    for (int k = -1; k <= 50; ++k) {
        const DrawCommand& d = draws[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(d.dstX, 25.0f * static_cast<float>(k));
        EXPECT_EQ(d.dstWidth, 25.0f);
    }
    // This covers the 640 x 480 screen in the black source.
    EXPECT_EQ(Covered(), 0xFF000000u);
}

TEST_F(cWipeManagerTest, BlindsCoverInBlackAtFrame70AndInWhiteAtFrame50)
{
    W().WipeSet(WipePaternNum::LeftBlind);
    RunTo(70);
    auto draws = Frame();
    // Frame 70 queues columns -1..50. The last one sits at 50 * 48 = 2400, 48 wide, so the 48-px
    // spacing is closed.
    ASSERT_EQ(draws.size(), 52u);
    EXPECT_EQ(draws.back().dstX, 48.0f * 50.0f);
    EXPECT_EQ(draws.back().dstWidth, 48.0f);
    EXPECT_EQ(Covered(), 0xFF000000u);

    // The white blind: columns -1..40, growing 3 px a frame for 10 frames, full height.
    W().WipeSet(WipePaternNum::LeftBlind_White);
    draws = Frame();
    // The white blind uses ColumnStep 10, where the black feed uses 20.
    EXPECT_EQ(W().ColumnStep, 10);
    EXPECT_EQ(draws[0].dstWidth, 3.0f);
    // Column -1 starts 3 wide at x -39, over the full 1080 height.
    EXPECT_EQ(draws[0].dstX, -49.0f + 10.0f);
    EXPECT_EQ(draws[0].dstHeight, 1080.0f);
    EXPECT_TRUE(Source(draws[0], 401, 301, 19, 19));
    RunTo(5);
    Frame();
    EXPECT_EQ(Covered(), 0u) << "frame 5: the columns still grow";
    RunTo(49);
    draws = Frame();
    // 3 px a frame: at frame 49 the newest column, 40, has grown 9 times, so it is 27 wide.
    EXPECT_EQ(draws.back().dstWidth, 3.0f * 9.0f) << "frame 49: column 40 still grows";
    draws = Frame(); // frame 50
    // At frame 50, columns -1..40 are all 48 wide at a 48-px spacing, so the white screen is
    // covered 20 frames before the black blind.
    ASSERT_EQ(draws.size(), 42u);
    EXPECT_EQ(draws.back().dstX, 48.0f * 40.0f);
    EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](const DrawCommand& d) { return d.dstWidth == 48.0f; }));
    EXPECT_EQ(Covered(), 0xFFFFFFFFu);
}

TEST_F(cWipeManagerTest, TilesTurnAndGrowColumnByColumnMirrored)
{
    struct TileCase
    {
        int t;
        float side;
        int angle;
    };
    // A column grows 3.2 a frame and turns 1638 a frame while it grows. At d = 10 it is a full 32
    // and its angle returns to 0.
    for (const TileCase& c : {TileCase {1, 3.2f, 1638}, TileCase {9, 28.8f, 1638 * 9}, TileCase {10, 32.0f, 0}}) {
        W().WipeSet(12);
        RunTo(c.t);
        const auto draws = Frame();
        // At frame t, columns 0..t-1 are each drawn for 34 rows plus a mirror, so there are 68 * t
        // commands.
        ASSERT_EQ(draws.size(), static_cast<std::size_t>(68 * c.t)) << c.t; // columns 0..t-1, 34 rows, twice
        const DrawCommand& tile = draws[0]; // column 0, row 0
        EXPECT_FLOAT_EQ(tile.dstWidth, c.side) << c.t;
        // The tile stays centred on (16, 16) while it grows. The next draw is its mirror, centred
        // 16 from the right edge, 1920 - 16.
        EXPECT_FLOAT_EQ(tile.dstX + tile.dstWidth / 2.0f, 16.0f) << c.t;
        EXPECT_FLOAT_EQ(tile.dstY + tile.dstHeight / 2.0f, 16.0f) << c.t;
        EXPECT_EQ(tile.angle, c.angle) << c.t;
        // Priority 0x7FFE keeps the tiles one step below the fade's 0x7FFF.
        EXPECT_EQ(tile.priority, 0x7FFE);
        EXPECT_TRUE(Source(tile, 401, 301, 19, 19));
        const DrawCommand& mirror = draws[1];
        EXPECT_FLOAT_EQ(mirror.dstX + mirror.dstWidth / 2.0f, 1920.0f - 16.0f) << c.t;
        EXPECT_EQ(mirror.angle, c.angle);
        // The newest column has just appeared at d = 1.
        EXPECT_FLOAT_EQ(draws[static_cast<std::size_t>(68 * (c.t - 1))].dstWidth, 3.2f) << c.t;
    }
    W().WipeSet(12);
    RunTo(20);
    Frame();
    EXPECT_EQ(Covered(), 0u) << "frame 20: columns 11 to 19 still turn";
    RunTo(38);
    auto draws = Frame();
    // Column 29 appeared at frame 29, so at frame 38 it is at d = 9 and still turning.
    EXPECT_EQ(draws.back().angle, 1638 * 9) << "frame 38: the last column still turns";
    draws = Frame();
    // From frame 39 every column has settled: 30 columns * 34 rows * 2 = 2040 commands.
    ASSERT_EQ(draws.size(), 2040u);
    EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](const DrawCommand& d) { return d.angle == 0; }));
    EXPECT_EQ(Covered(), 0xFFFFFFFFu);
}

TEST_F(cWipeManagerTest, CheckPatternStartsFourSquaresAFrameThatFadeInByThemselves)
{
    W().WipeSet(WipePaternNum::Check);
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(Frame().empty()) << "the wipe draws nothing itself";
        // The squares come from the effect pass, not from the wipe's Draw. Each frame the wipe
        // adds four squares, and this pass updates and draws them.
        g_CharacterManager.UpdateAndDrawEffects();
    }
    const auto squares = EffectsOfType(199);
    // Three frames of four squares each give 12.
    ASSERT_EQ(squares.size(), 12u);
    const float expected[12][2] = {{0, 0},    {0, 0},   {1920, 1020}, {1860, 1020}, {60, 0},   {0, 60},
                                   {1860, 1020}, {1860, 960}, {120, 0}, {0, 120}, {1800, 1020}, {1860, 900}};
    for (std::size_t i = 0; i < squares.size(); ++i) {
        EXPECT_EQ(squares[i]->x, expected[i][0]) << i;
        EXPECT_EQ(squares[i]->y, expected[i][1]) << i;
        EXPECT_EQ(squares[i]->keep, 1);
    }
    // The first frame's squares have run three passes: alpha 0, then 20 a frame.
    EXPECT_EQ(squares[0]->alpha, 60);
    // The last square was spawned on the third frame and has had one pass, which gives alpha 20.
    EXPECT_EQ(squares[11]->alpha, 20);
    ClearDrawQueue();
    g_CharacterManager.UpdateAndDrawEffects();
    ASSERT_EQ(g_DrawQueue.size(), 12u);
    // Priority 32762 places the squares below both the tiles and the fades.
    EXPECT_EQ(g_DrawQueue[0].priority, 32762);
    EXPECT_TRUE(Source(g_DrawQueue[0], 0, 0, 60, 60));
}

TEST_F(cWipeManagerTest, SparkleDarkeningSpawnsFromThreeDrawsEveryThirdFrame)
{
    // The game's generator and the reference are both seeded with mt19937's default seed. The
    // reference's draws then match the game's only if both map a draw to [0, 1] the same way,
    // which the lambda below asserts.
    Brimel::SeedRandom(std::mt19937::default_seed);
    std::mt19937 reference;
    auto unit = [&reference] { return static_cast<float>(reference() % 100000001u) / 100000000.0f; };
    W().WipeSet(16);
    const auto first = Frame();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].sheet, &SpriteSheetTable[257]);
    EXPECT_EQ(first[0].cell, 0);
    EXPECT_FALSE(first[0].centred);
    EXPECT_EQ(first[0].scaleX, 1280.0f);
    EXPECT_EQ(first[0].scaleY, 800.0f);
    // Pattern 16's darkening is a single unscaled cell of sheet 257, stretched to 1280 x 800.
    EXPECT_EQ(first[0].colour, 0x01404040u);
    RunTo(140);
    const auto sparkles = EffectsOfType(200);
    // RunTo(140) leaves Counter at 140. Spawning every third frame from 0 to 120 gives 41
    // sparkles.
    EXPECT_EQ(sparkles.size(), 41u); // t = 0, 3, ..., 120
    const float u1 = unit();
    const float u2 = unit();
    const float u3 = unit();
    // A sparkle takes three draws in order: the first sets scaleStep, the second y, and the third
    // x.
    EXPECT_FLOAT_EQ(sparkles[0]->x, 1280.0f * u3);
    EXPECT_FLOAT_EQ(sparkles[0]->y, 720.0f * u2);
    EXPECT_FLOAT_EQ(sparkles[0]->scaleStep, 0.1f * u1 + 0.05f);
    EXPECT_EQ(sparkles[0]->cell, 2);
    EXPECT_EQ(sparkles[0]->alpha, 150);
    EXPECT_EQ(sparkles[0]->alphaStep, -3);
    EXPECT_FLOAT_EQ(sparkles[0]->scale, 0.1f);
    EXPECT_EQ(sparkles[0]->life, 0);
    EXPECT_EQ(W().Alpha, 140);
}

TEST_F(cWipeManagerTest, SparkleShowerSpawnsTwoFromFiveDrawsEachFrameUpToFrame27)
{
    Brimel::SeedRandom(std::mt19937::default_seed);
    std::mt19937 reference;
    auto unit = [&reference] { return static_cast<float>(reference() % 100000001u) / 100000000.0f; };
    W().WipeSet(17);
    RunTo(60);
    const auto sparkles = EffectsOfType(203);
    // Two sparkles a frame on frames 0..27 give 56.
    ASSERT_EQ(sparkles.size(), 56u);
    for (int i = 0; i < 2; ++i) {
        const float u1 = unit();
        // The second of each sparkle's five draws is used raw: the cell is (r2 / 2) % 14. The
        // other four are mapped to [0, 1].
        const std::uint32_t r2 = reference();
        const float u3 = unit();
        const float u4 = unit();
        const float u5 = unit();
        const cEffect& s = *sparkles[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(s.x, 1280.0f * u5) << i;
        EXPECT_FLOAT_EQ(s.y, 760.0f * u4) << i;
        EXPECT_FLOAT_EQ(s.speed, 4.0f * u3 + 3.0f) << i;
        EXPECT_EQ(s.cell, (r2 / 2) % 14) << i;
        EXPECT_FLOAT_EQ(s.scale, 0.6f * u1 + 0.4f) << i;
        EXPECT_EQ(s.moveAngle, 49152.0f);
        EXPECT_EQ(s.alpha, 150);
        EXPECT_EQ(s.alphaStep, -2);
        EXPECT_EQ(s.life, 120);
    }
    EXPECT_EQ(W().Alpha, 255);
}

TEST_F(cWipeManagerTest, EndingHookStartsTheWhiteFeed)
{
    g_GameHooks = GameHooks {};
    // The hooks are reset before wiring, so startEndingWipe is the one this test wires.
    WireGameHooks();
    W().WipeSet(WipePaternNum::LeftSide);
    RunTo(40);
    // Alpha is forced to 3, which shows that the hook restores 255.
    W().Alpha = 3;
    RunHook(g_GameHooks.startEndingWipe);
    EXPECT_EQ(W().Pattern, WipePaternNum::LeftFeed_white);
    EXPECT_EQ(W().Counter, 0);
    EXPECT_EQ(W().WipeX, 0.0f);
    EXPECT_EQ(W().WipeY, 0.0f);
    EXPECT_EQ(W().Alpha, 255);
    // Panel B fades in at 5 a frame, white follows 25 frames later and covers from frame 76.
    EXPECT_TRUE(Frame().empty());
    RunTo(25);
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(Source(draws[0], 0, 600, 400, 300));
    // Panel B's alpha at frame 25 is 5 * 25 = 125.
    EXPECT_EQ(draws[0].colour >> 24, 125u);
    RunTo(76);
    draws = Frame();
    ASSERT_EQ(draws.size(), 2u);
    // By frame 76 a second command, fully white, has joined the panel and covers the screen.
    EXPECT_EQ(draws[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(Covered(), 0xFFFFFFFFu);
}

TEST_F(cWipeManagerTest, SlidingPanelsAndCloudsFollowTheirPaths)
{
    // Pattern 3: panel A with its strip from the left, restarting after 51 frames and then
    // swinging between 200 and 290.
    W().WipeSet(WipePaternNum::LeftSide);
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 2u);
    // Panel A starts at x -1890, and its 100-px-wide strip sits 1920 further left.
    EXPECT_EQ(draws[0].dstX, -1890.0f);
    EXPECT_TRUE(Source(draws[0], 0, 0, 400, 300));
    EXPECT_EQ(draws[1].dstX, -1890.0f - 1920.0f);
    EXPECT_TRUE(Source(draws[1], 0, 0, 100, 300));
    RunTo(51);
    Frame();
    // After frame 51 the slide restarts: Counter is back to 1 and WipeX to 30.
    EXPECT_EQ(W().WipeX, 30.0f);
    EXPECT_EQ(W().Counter, 1);
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
        Frame();
        xs.push_back(W().WipeX);
    }
    // The first 10 frames may still climb. After that WipeX stays between 200 and 290.
    EXPECT_EQ(*std::min_element(xs.begin() + 10, xs.end()), 200.0f);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 290.0f);

    // Pattern 18: panel C slides right, held at 2000, the black closing behind it.
    W().WipeSet(18);
    draws = Frame();
    EXPECT_EQ(draws.size(), 0u) << "alpha 10t is 0 at frame 0";
    draws = Frame();
    ASSERT_EQ(draws.size(), 2u);
    // Frame 1 places panel C at -1780, with the black strip 1920 to its left.
    EXPECT_EQ(draws[0].dstX, -1780.0f);
    EXPECT_TRUE(Source(draws[0], 400, 600, 400, 300));
    EXPECT_EQ(draws[1].dstX, -1780.0f - 1920.0f);
    RunTo(60);
    draws = Frame();
    // At frame 60 the panel is held at 2000 and the strip has reached 0, covering the screen in
    // black.
    EXPECT_EQ(draws[0].dstX, 2000.0f);
    EXPECT_EQ(draws[1].dstX, 0.0f);
    EXPECT_EQ(Covered(), 0xFF000000u);

    // Patterns 13 and 14: two cloud bands and two dark sheets, each twice side by side.
    for (const int pattern : {13, 14}) {
        W().WipeSet(pattern);
        draws = Frame();
        ASSERT_EQ(draws.size(), 8u);
        // Both cloud patterns draw the same eight rectangles. Only the colour differs between
        // them.
        const std::uint32_t colour = pattern == 13 ? 0x37000000u : 0x36404040u;
        // The two x positions, -14 and 1266, are 1280 apart, so each band is drawn twice side by
        // side.
        const float expected[8][4] = {{1, -14, 703, 4},     {1, 1266, 703, 4},     {1, -14, 1003, 4},
                                      {1, 1266, 1003, 4},   {0, -14, 863, 1280},   {0, 1266, 863, 1280},
                                      {0, -14, 1163, 1280}, {0, 1266, 1163, 1280}};
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(draws[i].cell, static_cast<int>(expected[i][0])) << i;
            EXPECT_EQ(draws[i].x, expected[i][1]) << i;
            EXPECT_EQ(draws[i].y, expected[i][2]) << i;
            EXPECT_EQ(draws[i].scaleX, expected[i][3]) << i;
            EXPECT_EQ(draws[i].colour, colour) << pattern;
            EXPECT_FALSE(draws[i].centred);
        }
        RunTo(91);
        Frame();
        // By frame 91 WipeX has wrapped back to 0, and WipeY has reached -680.
        EXPECT_EQ(W().WipeX, 0.0f) << "back to 0 at -1280";
        EXPECT_EQ(W().WipeY, -680.0f);
    }
}

TEST_F(cWipeManagerTest, IdleAndHoldingPatternsDrawNothing)
{
    // Pattern 2 darkens and stays; only the next fade-in replaces it.
    W().WipeSet(WipePaternNum::Normal);
    EXPECT_TRUE(Frame().empty());
    RunTo(100);
    const auto draws = Frame();
    // At frame 100 the Normal pattern queues one white command.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
    // Even 5000 frames do not end Normal: only the next fade-in replaces it.
    RunTo(5000);
    EXPECT_EQ(W().Pattern, WipePaternNum::Normal);
    for (const int pattern : {8, 9, 11, 15, 19, 20, 99, -1}) {
        W().WipeSet(pattern);
        W().Alpha = 77;
        for (int t = 0; t < 5; ++t)
            EXPECT_TRUE(Frame().empty()) << pattern;
        // Patterns 8 and 9 set Alpha to 0. The rest, including out-of-range values, leave it as
        // set. Counter still advances once per frame.
        EXPECT_EQ(W().Alpha, pattern == 8 || pattern == 9 ? 0 : 77) << pattern;
        EXPECT_EQ(W().Counter, 5);
    }
    // The names the script binding registers, in its spelling.
    EXPECT_STREQ(kWipeManagerScriptName, "cWipeManagerObj");
    EXPECT_STREQ(kWipePatternNames[7].name, "LeftFeed_white");
    // Entry 8 has the value 10, so the name table is not indexed by pattern value.
    EXPECT_EQ(kWipePatternNames[8].value, 10);
}

} // namespace
