// The camera placer: the view's corner on the placer (never above or left of the map), the saved
// scroll with it, the camera's drive stopped, the backdrop's offset a third of the scroll against
// it, and gone; in the stage's frames it acts on the first play frame wherever it stands.
#include "actors/CollectibleTestFixture.hpp"

#include "actors/collectibles/ScrollPosSet.hpp"

namespace {

using collectibletest::CollectibleTest;

class ScrollPosSetTest : public CollectibleTest
{
};

TEST_F(ScrollPosSetTest, ItPutsTheViewOnItselfThenIsGone)
{
    struct Case
    {
        float x;
        float y;
        float scrollX;
        float scrollY;
    };
    constexpr std::array<Case, 4> kCases {{
        {496.0f, 16.0f, 480.0f, 0.0f},
        {1000.0f, 700.0f, 984.0f, 684.0f},
        {10.0f, 300.0f, 0.0f, 284.0f}, // held at the map's left edge
        {200.0f, -50.0f, 184.0f, 0.0f},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        cStageCamera& camera = g_StageCamera;
        camera = cStageCamera {};
        camera.VelocityX = 3.0f;
        camera.VelocityY = -2.0f;
        camera.LockFrames = 4;
        ScrollPosSet& placer = Make<ScrollPosSet>(225, c.x, c.y);
        placer.Action();
        EXPECT_EQ(camera.ScrollX, c.scrollX);
        EXPECT_EQ(camera.ScrollY, c.scrollY);
        EXPECT_EQ(camera.SavedScrollX, c.scrollX);
        EXPECT_EQ(camera.SavedScrollY, c.scrollY);
        EXPECT_EQ(camera.VelocityX, 0.0f);
        EXPECT_EQ(camera.VelocityY, 0.0f);
        EXPECT_EQ(camera.BackgroundOffsetX, -c.scrollX / 3.0f);
        EXPECT_EQ(camera.BackgroundOffsetY, -c.scrollY / 3.0f);
        EXPECT_EQ(camera.LockFrames, 4);
        EXPECT_TRUE(placer.removed);
    }
}

// Far outside the view and never in it, it still acts on the next play frame: it is always
// active. The loop wrap leaves it where it stands.
TEST_F(ScrollPosSetTest, ItActsOnTheFirstPlayFrameWhereverItStands)
{
    toolkit::StageDocument doc = worldtest::OneMap(40, 15);
    for (int c = 0; c < 40; ++c)
        doc.maps[0].chips[static_cast<std::size_t>(14 * 40 + c)] = 32;
    doc.maps[0].objects = {worldtest::Object(300, 26, 13), worldtest::Object(225, 25, 0)};
    OpenStage(7, 3, doc);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    Frame();
    EXPECT_EQ(g_StageCamera.ScrollX, 800.0f);
    EXPECT_EQ(g_StageCamera.ScrollY, 0.0f);
    Frame();
    EXPECT_EQ(g_StageScene.ViewLeft, 800.0f);
    EXPECT_EQ(g_StageCamera.ScrollX, 800.0f);
    const cEnemyObjectBase& placer = *g_CharacterManager.objects.back();
    EXPECT_TRUE(placer.removed);
    EXPECT_EQ(placer.x, 25.0f * 32.0f + 16.0f);
}

} // namespace
