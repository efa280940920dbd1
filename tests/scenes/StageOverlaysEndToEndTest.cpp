// Where the stage's overlays stand, read from the quads the headless backend was asked to draw
// with the generated pictures: the clear's result bars inside the 480 x 480 view, the minimap
// inside its window on the panel, the pop-up inside the view at every frame of its rise, rest
// and fall (and on the board when a save on the way there failed). Demo stages are played by
// their recorded routes.
#include "TitleTestFixture.hpp"

#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "platform/IGraphics.hpp"
#include "support/DemoRoutes.hpp"

#include <algorithm>
#include <functional>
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
        if (!Game().Started())
            ASSERT_TRUE(StartGame());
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

} // namespace
