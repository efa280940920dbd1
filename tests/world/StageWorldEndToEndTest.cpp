// The stage world end to end on the headless backend: the game wired as the binary wires it, its
// real start-up and shutdown around a compiled test stage found through the mounts (the test's
// data2 folder beside the generated data.bin), the world passes for 120 frames with the view
// panning across the map, every frame's chip draws checked against the stage's grid, and a PNG of
// the whole map stitched from rendered views. Skipped when the data set has not been generated.
#include "WorldFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/Coin.hpp"
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "brimel/file/FileSystem.hpp"
#include "common/PngWriter.hpp"
#include "game/GameLayer.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/OsServices.hpp"
#include "support/HeadlessFixture.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace {

constexpr int kFrames = 120;

// One chip draw as the queue holds it: source cell and screen position.
using ChipDraw = std::tuple<int, int, int, int>;

struct RunResult
{
    bool loaded = false;
    int frames = 0;
    int framesWithChipMismatch = 0;
    std::size_t chipDrawsSeen = 0;
    std::size_t chipCount = 0;
    std::vector<int> objectKinds;
    std::size_t effectPoolAtStart = 0;
    std::size_t effectPoolAfterShutdown = 0;
    std::size_t secondEffectPoolAfterShutdown = 0;
    int activeCoins = 0;
    float heroineX = 0, heroineY = 0, mirroredX = 0;
    std::vector<ChipDraw> lastFrameDraws;
    platform::Bitmap map;
};

std::string DataBin() { return platform::os::ExecutableFolder() + "/data.bin"; }

class StageWorldEndToEndTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        if (!std::filesystem::exists(DataBin()))
            GTEST_SKIP() << "no generated data.bin beside the test binary";
        m_Stage = worldtest::CompileTestStage("9_1.stage");
    }

    void TearDown() override
    {
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        HeadlessFixture::TearDown();
    }

    // The chip draws the grid calls for at a scroll: every chip of a cell within the world
    // pass's on-screen band, at x - 16 - trunc(scroll), from its cell of the 32-column sheet.
    std::vector<ChipDraw> ExpectedChipDraws(float sx, float sy) const
    {
        std::vector<ChipDraw> out;
        const toolkit::StageMapSource& map = m_Stage.maps[0];
        for (int r = 0; r < map.rows; ++r)
            for (int c = 0; c < map.columns; ++c) {
                const int id = map.chips[static_cast<std::size_t>(r * map.columns + c)];
                if (id < 1 || id > 991)
                    continue;
                const float x = static_cast<float>(c * 32 + 16);
                const float y = static_cast<float>(r * 32 + 16);
                if (!(x + 128 >= sx - 16 && x - 128 <= sx + 496 && y > sy - 16 && y < sy + 496))
                    continue;
                out.emplace_back((id % 32) * 32, (id / 32) * 32, static_cast<int>(x - 16 - std::trunc(sx)),
                                 static_cast<int>(y - 16 - std::trunc(sy)));
            }
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::vector<ChipDraw> QueuedChipDraws()
    {
        std::vector<ChipDraw> out;
        for (const DrawCommand& c : g_DrawQueue)
            if (c.sheet == &SpriteSheetTable[8])
                out.emplace_back(static_cast<int>(c.srcX), static_cast<int>(c.srcY), static_cast<int>(c.dstX),
                                 static_cast<int>(c.dstY));
        std::sort(out.begin(), out.end());
        return out;
    }

    // The world's part of a play frame, in the stage frame's order.
    static void WorldPasses()
    {
        CharacterManager& m = g_CharacterManager;
        m.Update();
        m.PreMoveObjects();
        for (std::size_t i = 0; i < m.objects.size(); ++i) {
            cEnemyObjectBase& o = *m.objects[i];
            if (o.active && !o.removed && o.hp > 0.0f && (o.gate == 0 || (o.gate == 1 && o.frameCounter >= 1))) {
                m.current = &o;
                o.ResetContactFlags();
                o.Update();
            }
        }
        m.UpdateCoins();
        for (std::size_t i = 0; i < m.objects.size(); ++i) {
            cEnemyObjectBase& o = *m.objects[i];
            if (o.active && !o.removed) {
                m.current = &o;
                o.PostUpdate();
            }
        }
        for (const auto& coin : m.coins)
            if (coin->active)
                coin->PostUpdate();
        m.RemoveDeadObjects();
    }

    static void DrawWorld()
    {
        for (const auto& chip : g_CharacterManager.chips)
            if (chip->onScreen)
                chip->Draw();
        for (const auto& o : g_CharacterManager.objects)
            if (o->active && !o->removed)
                o->Draw();
        g_CharacterManager.UpdateAndDrawEffects();
    }

    // The whole map, 480 x 480 views stitched together, with each map object's box outlined in
    // yellow and the heroine's and the mirrored body's in magenta and cyan.
    static platform::Bitmap StitchMap(platform::headless::HeadlessGraphics& graphics)
    {
        const int width = g_StageWorld.mapWidth;
        const int height = g_StageWorld.mapHeight;
        platform::Bitmap map;
        map.width = width;
        map.height = height;
        map.pixels.assign(static_cast<std::size_t>(width * height), 0xFF000000u);
        for (int sy = 0; sy < height; sy += 480)
            for (int sx = 0; sx < width; sx += 480) {
                const int tx = std::min(sx, width - 480);
                const int ty = std::min(sy, height - 480);
                g_StageCamera.ScrollX = static_cast<float>(tx);
                g_StageCamera.ScrollY = static_cast<float>(ty);
                g_CharacterManager.Update();
                graphics.SetRasterise(true);
                graphics.ClearScreen();
                DrawWorld();
                FlushDrawQueue();
                ClearDrawQueue();
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 480; ++x)
                        map.pixels[static_cast<std::size_t>((ty + y) * width + tx + x)] = graphics.Pixel(x, y);
                graphics.SetRasterise(false);
            }
        const auto outline = [&](float top, float left, float right, float bottom, std::uint32_t colour) {
            const int l = std::max(0, static_cast<int>(left));
            const int r = std::min(width - 1, static_cast<int>(right) - 1);
            const int t = std::max(0, static_cast<int>(top));
            const int b = std::min(height - 1, static_cast<int>(bottom) - 1);
            for (int x = l; x <= r; ++x)
                for (const int y : {t, b})
                    map.pixels[static_cast<std::size_t>(y * width + x)] = colour;
            for (int y = t; y <= b; ++y)
                for (const int x : {l, r})
                    map.pixels[static_cast<std::size_t>(y * width + x)] = colour;
        };
        for (const auto& o : g_CharacterManager.objects)
            outline(o->boxTop, o->boxLeft, o->boxRight, o->boxBottom, 0xFFFFE000u);
        outline(cPlayerObj.HitBox.top, cPlayerObj.HitBox.left, cPlayerObj.HitBox.right, cPlayerObj.HitBox.bottom,
                0xFFFF40FFu);
        outline(cBinarySlimeObj.HitBox.top, cBinarySlimeObj.HitBox.left, cBinarySlimeObj.HitBox.right,
                cBinarySlimeObj.HitBox.bottom, 0xFF40FFFFu);
        return map;
    }

    RunResult RunGame()
    {
        RunResult result;
        // A fresh backend each run, as a fresh process would have.
        auto& backend = platform::headless::InstallHeadless();
        platform::headless::HeadlessSystem& system = backend.HeadlessSystemPart();
        platform::headless::HeadlessGraphics& graphics = backend.HeadlessGraphicsPart();
        system.SetExecutableFolder(Folder().Path());
        system.SetVirtualCurrentFolder(true);
        system.SetDesktopSize(800, 600); // a 640 x 480 window: one pixel a unit
        ResetGameProgram();
        std::filesystem::remove_all(Folder() / "save");

        int frame = 0;
        g_GameHooks.updateTitle = [&] {
            system.AdvanceMicroseconds(16'667);
            if (frame == 0) {
                result.effectPoolAtStart = g_CharacterManager.effects.size();
                g_StageScene.World = 9;
                g_StageScene.Stage = 1;
                g_StageWorld.Clear();
                result.loaded = g_StageWorld.Load();
                // The chip sheet arrives in the background; the stage waits for it as the scene
                // waits for its load list.
                gamerun::WaitForLoading([] { return g_StageScene.ImageLoadList.IsAllLoaded(); });
                g_StageScene.AssetsReady = g_StageScene.ImageLoadList.IsAllLoaded();
                result.chipCount = g_CharacterManager.chips.size();
                graphics.SetRasterise(false);
            }
            // The view pans right and down across the map, off the 32-px grid.
            const float sx = std::min(static_cast<float>(frame) * 4.5f, static_cast<float>(g_StageWorld.mapWidth - 480));
            const float sy = std::min(static_cast<float>(frame) * 1.25f, static_cast<float>(g_StageWorld.mapHeight - 480));
            g_StageCamera.ScrollX = sx;
            g_StageCamera.ScrollY = sy;
            WorldPasses();
            graphics.ClearScreen();
            DrawWorld();
            const std::vector<ChipDraw> draws = QueuedChipDraws();
            if (draws != ExpectedChipDraws(sx, sy))
                ++result.framesWithChipMismatch;
            result.chipDrawsSeen += draws.size();
            result.lastFrameDraws = draws;
            FlushDrawQueue();
            ClearDrawQueue();
            PresentFrame();
            if (++frame == kFrames) {
                result.frames = frame;
                for (const auto& o : g_CharacterManager.objects)
                    result.objectKinds.push_back(o->kind);
                for (const auto& coin : g_CharacterManager.coins)
                    result.activeCoins += coin->active;
                result.heroineX = cPlayerObj.x;
                result.heroineY = cPlayerObj.y;
                result.mirroredX = cBinarySlimeObj.x;
                result.map = StitchMap(graphics);
                g_QuitRequested = true;
            }
        };
        // The stage's load list is finished before the engine gives its sheets back.
        g_GameHooks.finishTitleLoadList = [] { g_StageScene.ImageLoadList.FinishWithin(2000); };

        EXPECT_EQ(ApplicationMain(), 0);
        result.effectPoolAfterShutdown = g_CharacterManager.effects.size();
        result.secondEffectPoolAfterShutdown = g_CharacterManager.effectsB.size();
        return result;
    }

    toolkit::StageDocument m_Stage;
};

TEST_F(StageWorldEndToEndTest, CompiledStageRunsThroughTheMountsWithChipDrawsMatchingTheGrid)
{
    std::filesystem::create_symlink(DataBin(), Folder() / "data.bin");
    ASSERT_TRUE(Folder().Write("data2/stage/9_1.dsm", toolkit::EncodeStageFile(m_Stage)));

    const RunResult run = RunGame();
    ASSERT_TRUE(run.loaded);
    EXPECT_EQ(run.frames, kFrames);
    EXPECT_EQ(run.framesWithChipMismatch, 0);
    EXPECT_GT(run.chipDrawsSeen, static_cast<std::size_t>(kFrames) * 30); // the view never runs empty
    EXPECT_EQ(run.effectPoolAtStart, 2401u);
    EXPECT_EQ(run.effectPoolAfterShutdown, 0u); // the shutdown deletes the first effect pool
    EXPECT_EQ(run.secondEffectPoolAfterShutdown, 501u);

    const toolkit::StageMapSource& map = m_Stage.maps[0];
    EXPECT_EQ(run.chipCount,
              static_cast<std::size_t>(std::count_if(map.chips.begin(), map.chips.end(), [](int id) { return id > 0; })));
    std::vector<int> kinds;
    for (const toolkit::StageObjectSource& o : map.objects)
        if (o.kind != 300 && o.kind != 301 && o.kind != 17)
            kinds.push_back(o.kind == 209 ? 72 : o.kind);
    EXPECT_EQ(run.objectKinds, kinds);
    EXPECT_EQ(run.activeCoins, 1); // the stage's resting coin, far from the view at times but never culled
    EXPECT_EQ(run.heroineX, 2 * 32 + 16.0f);
    EXPECT_EQ(run.heroineY, 17 * 32 + 16.0f);
    EXPECT_EQ(run.mirroredX, 27 * 32 + 16.0f);

    // The map picture: the plain tile, a platform's plank with clear space below it, and a
    // numbered tile's own colour.
    ASSERT_EQ(run.map.width, 960);
    ASSERT_EQ(run.map.height, 640);
    const auto pixel = [&](int x, int y) { return run.map.pixels[static_cast<std::size_t>(y * run.map.width + x)]; };
    EXPECT_EQ(pixel(10, 10), 0xFF967658u);       // cell (0, 0): chip 37, earth and stone
    EXPECT_NE(pixel(4 * 32 + 10, 15 * 32 + 2), 0xFF000000u); // cell (4, 15): chip 288, its plank
    EXPECT_EQ(pixel(4 * 32 + 16, 15 * 32 + 24), pixel(2 * 32 + 16, 2 * 32 + 16)); // below the plank: background
    EXPECT_NE(pixel(3 * 32 + 16, 5 * 32 + 16), pixel(4 * 32 + 16, 5 * 32 + 16)); // chips 33 and 100 differ
    const std::string png = platform::os::ExecutableFolder() + "/screenshots/world_stage_9_1_map.png";
    ASSERT_TRUE(toolkit::WritePngFile(png, run.map));
}

TEST_F(StageWorldEndToEndTest, TwoRunsInOneProcessGiveTheSameWorld)
{
    std::filesystem::create_symlink(DataBin(), Folder() / "data.bin");
    ASSERT_TRUE(Folder().Write("data2/stage/9_1.dsm", toolkit::EncodeStageFile(m_Stage)));
    const RunResult first = RunGame();
    platform::Uninstall();
    const RunResult second = RunGame();
    EXPECT_EQ(first.framesWithChipMismatch + second.framesWithChipMismatch, 0);
    EXPECT_TRUE(first.loaded && second.loaded);
    EXPECT_EQ(first.chipDrawsSeen, second.chipDrawsSeen);
    EXPECT_EQ(first.lastFrameDraws, second.lastFrameDraws);
    EXPECT_EQ(first.objectKinds, second.objectKinds);
    EXPECT_EQ(first.map.pixels, second.map.pixels);
    EXPECT_EQ(second.effectPoolAtStart, 2401u);
}

TEST_F(StageWorldEndToEndTest, GeneratedPreviewStageLoadsFromTheDataArchive)
{
    ResetGameProgram();
    System().SetCurrentFolder(std::filesystem::path(DataBin()).parent_path().string());
    Brimel::File::SetArchiveMountSlot(15, "", "data.bin");
    Brimel::File::InitFileSystem();
    SetSpriteSheetCount(450);
    BuildObjectPools();
    g_StageScene.World = 0;
    g_StageScene.Stage = 0;
    g_StageWorld.Clear();
    ASSERT_TRUE(g_StageWorld.Load());
    EXPECT_GT(g_CharacterManager.chips.size(), 10u);
    ASSERT_FALSE(g_CharacterManager.objects.empty());
    for (const auto& o : g_CharacterManager.objects)
        EXPECT_LT(o->kind, 300);
    EXPECT_NE(cPlayerObj.committedX, 200.0f); // moved to the preview's start cell
    g_StageScene.ImageLoadList.FinishWithin(2000);
    ReleaseSpriteSheetTable();
}

} // namespace
