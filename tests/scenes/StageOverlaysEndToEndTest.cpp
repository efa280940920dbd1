// Where the stage's overlays stand, read from the quads the headless backend was asked to draw
// with the generated pictures: the clear's result bars inside the 480 x 480 view, the minimap
// inside its window on the panel, the pop-up inside the view at every frame of its rise, rest
// and fall (and on the board when a save on the way there failed), and the view's backdrops
// without writing. Demo stages are played by their recorded routes.
#include "TitleTestFixture.hpp"

#include "brimel/input/KeyCode.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/IGraphics.hpp"
#include "platform/SafeFileWriter.hpp"
#include "support/DemoRoutes.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kReplayFolder = std::string(DATA_SOURCE_FOLDER) + "/replays";

// A rectangle on the 640 x 480 screen (one pixel a unit in the test's window).
struct Area
{
    float left;
    float top;
    float right;
    float bottom;
};

constexpr Area kView {0.0f, 0.0f, 480.0f, 480.0f};
constexpr Area kScreen {0.0f, 0.0f, 640.0f, 480.0f};

// The most separate marks that one row of `area` crosses in a picture: runs of pixels that stand
// out from the area's commonest colour. A line of words crosses one a letter stroke; a shape, a
// frame or an empty panel one or two.
int MostMarksInARow(const platform::Bitmap& picture, const Area& area)
{
    const int x0 = static_cast<int>(area.left);
    const int x1 = static_cast<int>(area.right);
    const int y0 = static_cast<int>(area.top);
    const int y1 = static_cast<int>(area.bottom);
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ++counts[picture.At(x, y) & 0xFFFFFFu];
    const std::uint32_t ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    const auto standsOut = [ground](std::uint32_t c) {
        int d = 0;
        for (const int shift : {0, 8, 16})
            d += std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((ground >> shift) & 0xFF));
        return d > 120;
    };
    int most = 0;
    for (int y = y0; y < y1; ++y) {
        int marks = 0;
        bool inMark = false;
        for (int x = x0; x < x1; ++x) {
            const bool out = standsOut(picture.At(x, y) & 0xFFFFFFu);
            marks += out && !inMark ? 1 : 0;
            inMark = out;
        }
        most = std::max(most, marks);
    }
    return most;
}

std::string Describe(const Area& a)
{
    return "(" + std::to_string(a.left) + ", " + std::to_string(a.top) + ") - (" + std::to_string(a.right) + ", "
        + std::to_string(a.bottom) + ")";
}

class StageOverlaysEndToEndTest : public scenetest::TitleTest
{
protected:
    // The bounding boxes of the quads the last presented frame drew from `slot`'s pictures.
    std::vector<Area> QuadsOf(int slot)
    {
        std::vector<Area> out;
        const CSpriteSheet* sheet = SpriteSheetAt(slot);
        if (!sheet)
            return out;
        for (const platform::DrawQuadRequest& q : Graphics().LastFrameQuads()) {
            const bool ours = std::find(sheet->imageHandles.begin(), sheet->imageHandles.end(), q.image)
                    != sheet->imageHandles.end()
                || std::find(sheet->drawHandles.begin(), sheet->drawHandles.end(), q.image) != sheet->drawHandles.end();
            if (!ours)
                continue;
            out.push_back({*std::min_element(q.x, q.x + 4), *std::min_element(q.y, q.y + 4),
                           *std::max_element(q.x, q.x + 4), *std::max_element(q.y, q.y + 4)});
        }
        return out;
    }

    // Every quad of `slot` in the last frame lies inside `area`; the count of them is returned.
    int ExpectInside(int slot, const Area& area, const std::string& what)
    {
        const std::vector<Area> quads = QuadsOf(slot);
        for (const Area& q : quads) {
            const bool inside = q.left >= area.left && q.top >= area.top && q.right <= area.right && q.bottom <= area.bottom;
            EXPECT_TRUE(inside) << what << ": a quad of sheet " << slot << " at " << Describe(q) << " leaves "
                                << Describe(area);
            if (!inside)
                return -1;
        }
        return static_cast<int>(quads.size());
    }

    // The game started, stage (world, stage) entered from the generated data and its recorded
    // route played from its first frame in play; `each` runs after every frame until the clear
    // (or the route's end).
    void PlayRoute(int world, int stage, const std::function<void()>& each)
    {
        if (!Game().Started()) {
            ASSERT_TRUE(StartGame());
        }
        OpenStage(world, stage);
        ASSERT_TRUE(FramesUntilReady());
        g_StageScene.Enter();
        ReplayData::Reset();
        testsupport::ArmRoute(kReplayFolder, world, stage);
        for (int f = 0; f < ReplayData::kFrameCount && g_StageScene.State != StageSceneState::Goal; ++f) {
            Frame();
            each();
        }
        ReplayData::Playback = 0;
        ASSERT_EQ(g_StageScene.State, StageSceneState::Goal) << world << "-" << stage << " was not cleared";
    }
};

TEST_F(StageOverlaysEndToEndTest, ResultBarsStayInsideTheView)
{
    PlayRoute(1, 1, [] {});
    // The result draws from the clear's first frame; its bars come in two a frame apart until
    // all twelve pairs show.
    int most = 0;
    for (int f = 0; f < 40; ++f) {
        Frame();
        most = std::max(most, ExpectInside(317, kView, "result frame " + std::to_string(f)));
        ExpectInside(257, kView, "result band, frame " + std::to_string(f));
    }
    EXPECT_EQ(most, 25) << "the title and every bar of both rows";
}

// 1-2 is the right half of a map twice the view's width, so the whole map lies left of the view
// marker; 3-5's map is the widest of the demo (1280 px) and runs past the window's right side;
// 1-3, a one-view map after both, keeps the shift the wider maps left.
TEST_F(StageOverlaysEndToEndTest, MinimapStaysInsideItsWindow)
{
    const ScreenBox& w = kMinimapWindow;
    const Area window {static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.x + w.width),
                       static_cast<float>(w.y + w.height)};
    for (const auto& [world, stage] : {std::pair {1, 2}, std::pair {3, 5}, std::pair {1, 3}}) {
        const std::string name = std::to_string(world) + "-" + std::to_string(stage);
        int frame = 0;
        int fewest = 1 << 30;
        PlayRoute(world, stage, [&] {
            fewest = std::min(fewest, ExpectInside(270, window, name + " frame " + std::to_string(frame++)));
        });
        EXPECT_GT(fewest, 3) << name << ": the map, the view marker and the heroine at least";
    }
}

// Each kind of pop-up, raised in 1-1 in play: every frame of its rise out of the view's lower
// edge, its rest in the view's lower right corner and its fall back lies inside the view, clear
// of the HUD panel; at rest it shows a line of words.
TEST_F(StageOverlaysEndToEndTest, PopupStaysInsideTheViewAndShowsItsWords)
{
    ASSERT_TRUE(StartGame());
    OpenStage(1, 1);
    ASSERT_TRUE(FramesUntilReady());
    struct Case
    {
        std::int32_t index;
        const char* picture;
    };
    for (const Case& c : {Case {2, "stage_popup_achievement.png"}, Case {cStageScene::kSaveNoticePopup, "stage_popup_saved.png"},
                          Case {cStageScene::kSaveFailedPopup, "stage_popup_not_saved.png"}}) {
        SCOPED_TRACE(c.picture);
        g_StageScene.RaisePopup(c.index);
        int framesDrawn = 0;
        for (int frame = 1; frame <= 400 && g_StageScene.Popup.shown; ++frame) {
            if (frame == 120) {
                const platform::Bitmap picture = PictureFrame(c.picture);
                const StagePopup& p = g_StageScene.Popup;
                const std::vector<Area> panel = QuadsOf(271);
                ASSERT_FALSE(panel.empty());
                EXPECT_GE(MostMarksInARow(picture, {p.x + 4.0f, p.y + 4.0f, panel[0].right - 4.0f, panel[0].bottom - 4.0f}), 5)
                    << "no line of words on the pop-up";
            } else {
                Frame();
            }
            framesDrawn += ExpectInside(271, kView, "frame " + std::to_string(frame)) > 0 ? 1 : 0;
        }
        EXPECT_FALSE(g_StageScene.Popup.shown);
        // Shown from its first frame until it has sunk below the view's edge (its fade runs on
        // for some 30 frames after that).
        EXPECT_GE(framesDrawn, 355);
    }
}

// A clear whose save fails: the notice comes up on the board the game has gone back to, inside
// the screen, runs its course there and is gone.
TEST_F(StageOverlaysEndToEndTest, FailedSaveAtAClearShowsOnTheBoard)
{
    using platform::SafeFileWriter;
    PlayRoute(1, 1, [] {});
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::HalfWay, SafeFileWriter::eInjection::UntilDisarmed);
    Frames(10);
    Frame({Brimel::Input::KeyZ});
    Frame({Brimel::Input::KeyZ});
    for (int i = 0; i < 80 && g_GameScene != eGameScene::StageSelect; ++i)
        Frame();
    ASSERT_EQ(g_GameScene, eGameScene::StageSelect);
    ASSERT_TRUE(gamerun::WaitForLoading([] { return g_StageSelectScene.ImageLoadList.IsAllLoaded(); }, [&] { Frame(); }));
    EXPECT_EQ(g_StageScene.Popup.index, cStageScene::kSaveFailedPopup);
    int framesWithWords = 0;
    for (int frame = 0; frame < 450 && g_StageScene.Popup.shown; ++frame) {
        Frame();
        ExpectInside(271, kScreen, "board frame " + std::to_string(frame));
        for (const DrawCommand& c : CommandsOf(271))
            framesWithWords += c.cell == 3 ? 1 : 0;
    }
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
    EXPECT_FALSE(g_StageScene.Popup.shown) << "the notice ran its course on the board";
    EXPECT_GE(framesWithWords, 300) << "\"NOT SAVED\" shown on the board";
    Frame();
    EXPECT_TRUE(QuadsOf(271).empty());
}

// The tile shimmer sweeps over the map every 510 drawn frames, paused or not (the draw pass
// runs it). In 1-1, paused so that nothing else moves, the open sky at the top of the view is
// pictured before the sweep and at its height: the shimmer may only lighten it, never lay a
// darker pattern over it.
TEST_F(StageOverlaysEndToEndTest, TileShimmerOnlyLightensTheSky)
{
    ASSERT_TRUE(StartGame());
    OpenStage(1, 1);
    ASSERT_TRUE(FramesUntilReady());
    Frame({testsupport::kPauseKey});
    Frame({testsupport::kPauseKey});
    ASSERT_EQ(g_StageScene.State, StageSceneState::Pause);
    const auto frameWithTimer = [&](std::int32_t timer, const std::string& name) {
        for (int i = 0; i < 600 && g_StageScene.TileFadeTimer != timer - 1; ++i)
            Frame();
        return PictureFrame(name);
    };
    const platform::Bitmap before = frameWithTimer(190, "stage_shimmer_before.png");
    const platform::Bitmap during = frameWithTimer(262, "stage_shimmer.png");
    EXPECT_EQ(g_StageScene.TileFadeAlpha[19][0], 80) << "the sweep has reached the view's right edge";
    ASSERT_EQ(g_StageScene.State, StageSceneState::Pause);
    // The sky over 1-1's platforms, right of the pause list.
    int lightened = 0;
    for (int y = 40; y < 240; ++y)
        for (int x = 290; x < 440; ++x) {
            const std::uint32_t a = before.At(x, y);
            const std::uint32_t b = during.At(x, y);
            for (const int shift : {0, 8, 16}) {
                const int ca = static_cast<int>((a >> shift) & 0xFF);
                const int cb = static_cast<int>((b >> shift) & 0xFF);
                ASSERT_GE(cb, ca) << "the shimmer darkens (" << x << ", " << y << ")";
                lightened += cb > ca ? 1 : 0;
            }
        }
    EXPECT_GT(lightened, 150 * 200) << "the shimmer shows over the whole sky";
}

// The six worlds' skies behind the map carry nothing written: a map need not cover the whole
// view, and wherever it does not, the backdrop shows as it is. Each is drawn alone, as the stage
// queued it, and its ground (the lowest 40 rows, one colour below the hills) is searched for
// marks.
TEST_F(StageOverlaysEndToEndTest, ViewBackdropsCarryNoWriting)
{
    ASSERT_TRUE(StartGame());
    OpenStage(1, 1);
    ASSERT_TRUE(FramesUntilReady());
    Frame({testsupport::kPauseKey});
    Frame({testsupport::kPauseKey});
    ASSERT_EQ(g_StageScene.State, StageSceneState::Pause);
    g_StageScene.PauseOverlayMode = 0;
    const CSpriteSheet* hud = SpriteSheetAt(274);
    ASSERT_TRUE(hud && hud->definition);
    std::set<int> cells;
    for (const int world : {1, 2, 3, 10, 11, 12}) {
        g_StageScene.World = world;
        Frame();
        int cell = -1;
        for (const DrawCommand& c : CommandsOf(274))
            if (c.kind == DrawCommand::KindCell && c.cell >= 3 && c.cell <= 8)
                cell = c.cell;
        ASSERT_GE(cell, 3) << "world " << world << " draws no backdrop";
        cells.insert(cell);
        const SpriteCell& source = hud->definition->cells[static_cast<std::size_t>(cell)];
        std::vector<platform::DrawQuadRequest> backdrop;
        for (const platform::DrawQuadRequest& q : Graphics().LastFrameQuads())
            if (q.image == hud->imageHandles[source.imageIndex] && q.srcX == source.sourceX && q.srcY == source.sourceY)
                backdrop.push_back(q);
        ASSERT_EQ(backdrop.size(), 1u) << "world " << world;
        const platform::Bitmap picture = testsupport::RasteriseAtLayout(Graphics(), backdrop, 640, 480);
        EXPECT_EQ(MostMarksInARow(picture, {0.0f, 440.0f, 480.0f, 480.0f}), 0)
            << "something is written on backdrop " << cell << " (world " << world << ")";
    }
    EXPECT_EQ(cells.size(), 6u);
}

} // namespace
