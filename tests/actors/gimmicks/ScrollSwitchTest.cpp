// The scroll switches: the heading from the numpad parameter and the camera push of each; a
// switch touched by a body drives the view for its time and is gone when it runs out, the view
// back on the grid; a stop request throws the view and the scroll-lock blocks back. The block
// version starts when stood on, re-arms when its time is out and starts again only after every
// body has left it; an object standing on it starts it too, a removed one never. Their drawing:
// the tile and the distance left in tiles.
#include "actors/BodyTestFixture.hpp"

#include "actors/gimmicks/ScrollSwitch.hpp"
#include "actors/gimmicks/ScrollSwitch_Block.hpp"

#include <tuple>

namespace {

class ScrollSwitchTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("open.stage");
        cBinarySlimeObj.active = 0;
    }

    // A switch (kind 137) or a block (kind 100) with its time in the stage file's angle.
    template <typename T>
    static T& Make(int kind, int param, int time, float speed, float x, float y)
    {
        cEnemyObjectBase* o =
            g_CharacterManager.CreateObject({.kind = kind, .param = param, .speed = speed, .angle = time, .x = x, .y = y});
        auto* s = dynamic_cast<T*>(o);
        EXPECT_NE(s, nullptr);
        s->active = 1;
        return *s;
    }

    static void Run(cEnemyObjectBase& o)
    {
        g_CharacterManager.current = &o;
        o.Update();
    }
};

TEST_F(ScrollSwitchTest, HeadingFromTheParameterAndItsPush)
{
    struct Row
    {
        int param;
        std::int32_t angle;
        float velocityX, velocityY;
    };
    for (const Row r : {Row {2, 0x4000, 0.0f, -3.0f}, Row {4, 0x8000, 3.0f, 0.0f}, Row {6, 0, -3.0f, 0.0f},
                        Row {8, 0xC000, 0.0f, 3.0f}}) {
        SCOPED_TRACE(r.param);
        auto& s = Make<ScrollSwitch>(137, r.param, 10, 3.0f, 100.0f, 100.0f);
        s.running = 1;
        s.timer = 10;
        g_StageCamera.VelocityX = g_StageCamera.VelocityY = 0.0f;
        Run(s);
        EXPECT_EQ(s.angle, r.angle);
        EXPECT_EQ(s.spin, r.angle);
        EXPECT_EQ(g_StageCamera.VelocityX, r.velocityX);
        EXPECT_EQ(g_StageCamera.VelocityY, r.velocityY);
        EXPECT_EQ(s.timer, 9);
        s.removed = 1;
    }
    // Ids 80 and 137 make the same switch; another parameter keeps the file's heading.
    auto& other = Make<ScrollSwitch>(80, 5, 10, 3.0f, 100.0f, 100.0f);
    other.angle = 0x8000;
    Run(other);
    EXPECT_EQ(other.kind, 137);
    EXPECT_EQ(other.angle, 0x8000);
    EXPECT_EQ(other.direction, 10.0f);
}

TEST_F(ScrollSwitchTest, TouchDrivesTheViewForItsTimeThenItIsGone)
{
    // 16 frames at 2 px to the right: one tile. The heroine walks into it.
    auto& s = Make<ScrollSwitch>(137, 4, 16, 2.0f, 300.0f, 436.0f);
    Place(cPlayerObj, 260, 436);
    for (int i = 1; i <= 30 && s.running == 0; ++i)
        Frame({.right = i});
    ASSERT_EQ(s.running, 1);
    EXPECT_EQ(s.phase, 1);
    EXPECT_EQ(s.timer, 16);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    for (int i = 1; i <= 16; ++i) {
        Frame();
        EXPECT_EQ(g_StageCamera.ScrollX, 2.0f * static_cast<float>(i));
        EXPECT_EQ(s.removed, i == 16 ? 1 : 0);
    }
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g_StageCamera.ScrollX, 32.0f);

    // The inactive decoy does not start one; the decoy out does.
    auto& second = Make<ScrollSwitch>(137, 6, 4, 2.0f, 200.0f, 300.0f);
    Place(cDecoiObj, 200, 300);
    cDecoiObj.active = 0;
    Run(second);
    EXPECT_EQ(second.running, 0);
    cDecoiObj.active = 1;
    Run(second);
    EXPECT_EQ(second.running, 1);
}

TEST_F(ScrollSwitchTest, StopRequestThrowsTheViewAndTheLockBlocksBack)
{
    auto& s = Make<ScrollSwitch>(137, 4, 10, 2.0f, 100.0f, 100.0f);
    cEnemyObjectBase* lock = g_CharacterManager.CreateObject({.kind = 79, .x = 300.0f, .y = 300.0f});
    ASSERT_NE(lock, nullptr);
    Run(s); // the heading from the parameter
    s.running = 1;
    s.timer = 5;
    s.phase = ScrollSwitch::kStopRequest;
    g_StageCamera.VelocityX = 0.0f;
    Run(s);
    EXPECT_EQ(g_StageCamera.VelocityX, -4.0f);
    EXPECT_EQ(lock->speed, -4.0f);
    EXPECT_NEAR(lock->fallSpeed, 0.0f, 1e-6f);
    EXPECT_EQ(lock->param, 1);
    EXPECT_EQ(s.removed, 1);
    EXPECT_EQ(s.running, 0);
    EXPECT_EQ(s.timer, 0);
    EXPECT_EQ(s.phase, 0);
    // A request to a switch whose time is out is only cleared.
    auto& idle = Make<ScrollSwitch>(137, 4, 10, 2.0f, 100.0f, 100.0f);
    idle.phase = ScrollSwitch::kStopRequest;
    Place(cPlayerObj, 300, 436);
    Run(idle);
    EXPECT_EQ(idle.phase, 0);
    EXPECT_EQ(idle.removed, 0);
}

TEST_F(ScrollSwitchTest, BlockReArmsOnlyAfterEveryBodyLeft)
{
    // A block on the floor, driving the view down for 8 frames at 4 px. The heroine drops onto
    // it.
    auto& b = Make<ScrollSwitch_Block>(100, 8, 8, 4.0f, 240.0f, 432.0f);
    Place(cPlayerObj, 240, 380);
    for (int i = 0; i < 30 && b.running == 0; ++i)
        Frame();
    ASSERT_EQ(b.running, 1);
    EXPECT_EQ(b.held, 1);
    for (int i = 1; i <= 8; ++i) {
        Frame();
        EXPECT_EQ(g_StageCamera.ScrollY, 4.0f * static_cast<float>(i));
    }
    // Run out: re-armed, and the view back on the grid; she still stands on it, so nothing
    // starts.
    EXPECT_EQ(b.running, 0);
    EXPECT_EQ(b.phase, 0);
    EXPECT_EQ(b.timer, 8);
    EXPECT_EQ(b.removed, 0);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(b.running, 0);
    EXPECT_EQ(g_StageCamera.ScrollY, 32.0f);
    // She walks off, then back on: it starts again.
    for (int i = 1; i <= 20 && b.held; ++i)
        Frame({.right = i});
    EXPECT_EQ(b.held, 0);
    for (int i = 0; i < 3; ++i)
        Frame();
    for (int i = 1; i <= 40 && !b.running; ++i)
        Frame({.left = i});
    EXPECT_EQ(b.running, 1);
}

TEST_F(ScrollSwitchTest, ObjectsStandingOnABlockStartItButNotRemovedOnes)
{
    auto& b = Make<ScrollSwitch_Block>(100, 4, 8, 2.0f, 240.0f, 300.0f);
    bodytest::TestObject& o = AddObject(240.0f, 300.0f - 32.0f, 16.0f, 16.0f);
    o.onGround = 1;
    o.removed = 1;
    Run(b);
    EXPECT_EQ(b.running, 0);
    EXPECT_EQ(b.objectLatch, 0);
    o.removed = 0;
    Run(b);
    EXPECT_EQ(b.running, 1);
    EXPECT_EQ(b.objectLatch, 1);
    EXPECT_EQ(b.held, 1);
    // A stop request ends its run but keeps it.
    b.phase = ScrollSwitch::kStopRequest;
    b.timer = 3;
    Run(b);
    EXPECT_EQ(b.running, 0);
    EXPECT_EQ(b.timer, 0);
    EXPECT_EQ(b.removed, 0);
    EXPECT_EQ(b.phase, 0);
}

TEST_F(ScrollSwitchTest, DrawingTheTileAndTheTilesLeft)
{
    LoadSheetCells(ScrollSwitch::kSheet, 8, 32, 32);
    LoadSheetCells(ScrollSwitch::kDigitSheet, 14, 16, 24);
    auto& s = Make<ScrollSwitch>(137, 4, 640, 3.0f, 200.0f, 100.0f);
    auto& b = Make<ScrollSwitch_Block>(100, 4, 16, 2.0f, 300.0f, 100.0f);
    Run(s); // the heading from the parameter
    Run(b);
    s.subCounter = 1;
    b.subCounter = 1;
    ClearDrawQueue();
    s.Draw();
    b.Draw();
    const std::vector<DrawCommand> tiles = Commands(ScrollSwitch::kSheet);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(std::make_tuple(tiles[0].cell, tiles[0].x, tiles[0].y, tiles[0].colour),
              std::make_tuple(0, 184.0f, 84.0f, 0xF0404040u));
    EXPECT_EQ(std::make_tuple(tiles[1].cell, tiles[1].x, tiles[1].colour), std::make_tuple(2, 284.0f, 0xFF404040u));
    EXPECT_EQ(tiles[0].angle, 0x8000);
    // 3 px for 640 frames: 60 tiles; 2 px for 16: one.
    const std::vector<DrawCommand> digits = Commands(ScrollSwitch::kDigitSheet);
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(std::make_tuple(digits[0].cell, digits[0].x), std::make_tuple(6, 200.0f));
    EXPECT_EQ(std::make_tuple(digits[1].cell, digits[1].x), std::make_tuple(0, 211.0f));
    EXPECT_EQ(std::make_tuple(digits[2].cell, digits[2].x, digits[2].colour), std::make_tuple(1, 300.0f, 0xF0404040u));
    // While running it counts down what is left.
    s.running = 1;
    s.timer = 300; // 28 tiles
    ClearDrawQueue();
    s.Draw();
    const std::vector<DrawCommand> left = Commands(ScrollSwitch::kDigitSheet);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].cell, 2);
    EXPECT_EQ(left[1].cell, 8);
}

} // namespace
