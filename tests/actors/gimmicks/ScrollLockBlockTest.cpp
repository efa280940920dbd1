// The scroll-lock block: the side on which it meets a wall (a solid chip or a solid object) stops
// exactly the scroll switches of that heading, and one buried deep in a wall stops them all, never
// a removed one; it rides with the view and comes to rest when the view stops; it records the
// bodies standing on it and carries the mirrored body along. End to end, a block riding a
// scrolling view into a wall stops the scroll and is thrown back.
#include "actors/BodyTestFixture.hpp"

#include "actors/gimmicks/ScrollLockBlock.hpp"
#include "actors/gimmicks/ScrollSwitch.hpp"

namespace {

class ScrollLockBlockTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("open.stage");
        cBinarySlimeObj.active = 0;
    }

    static ScrollLockBlock& MakeBlock(float x, float y)
    {
        auto* b = dynamic_cast<ScrollLockBlock*>(g_CharacterManager.CreateObject({.kind = 79, .x = x, .y = y}));
        EXPECT_NE(b, nullptr);
        b->active = 1;
        return *b;
    }

    static ScrollSwitch& MakeSwitch(int param, float x)
    {
        auto* s = dynamic_cast<ScrollSwitch*>(
            g_CharacterManager.CreateObject({.kind = 137, .param = param, .speed = 2.0f, .angle = 100, .x = x, .y = 40.0f}));
        EXPECT_NE(s, nullptr);
        s->active = 1;
        g_CharacterManager.current = s;
        s->Update(); // takes its heading
        return *s;
    }

    static void Run(cEnemyObjectBase& o)
    {
        g_CharacterManager.current = &o;
        o.Update();
    }
};

TEST_F(ScrollLockBlockTest, TheSideItMeetsAWallOnStopsThoseSwitches)
{
    // Switches heading right (param 4: 0x8000), left (6: 0), down (8: 0xC000) and up (2: 0x4000),
    // and a removed one heading right.
    ScrollSwitch& right = MakeSwitch(4, 40.0f);
    ScrollSwitch& left = MakeSwitch(6, 80.0f);
    ScrollSwitch& down = MakeSwitch(8, 120.0f);
    ScrollSwitch& up = MakeSwitch(2, 160.0f);
    ScrollSwitch& gone = MakeSwitch(4, 200.0f);
    gone.removed = 1;
    ScrollLockBlock& block = MakeBlock(240.0f, 240.0f); // box 224..256 both ways

    struct Row
    {
        float top, left, right, bottom; // the wall's box
        std::array<bool, 4> stopped;    // right, left, down, up
    };
    const std::array<Row, 6> rows {{
        {200, 252, 300, 280, {true, false, false, false}}, // its right edge 4 px into a wall
        {200, 180, 228, 280, {false, true, false, false}}, // its left edge
        {252, 230, 250, 300, {false, false, true, false}}, // its bottom edge
        {180, 230, 250, 228, {false, false, false, true}}, // its top edge
        {200, 200, 280, 280, {true, true, true, true}},    // buried: every switch
        {200, 256, 300, 280, {false, false, false, false}}, // only touching: nothing
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        bodytest::TestObject& wall =
            AddObject((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, (r.right - r.left) / 2.0f,
                      (r.bottom - r.top) / 2.0f);
        wall.blockKind = 2;
        for (ScrollSwitch* s : {&right, &left, &down, &up, &gone})
            s->phase = 0;
        Run(block);
        EXPECT_EQ(right.phase == ScrollSwitch::kStopRequest, r.stopped[0]);
        EXPECT_EQ(left.phase == ScrollSwitch::kStopRequest, r.stopped[1]);
        EXPECT_EQ(down.phase == ScrollSwitch::kStopRequest, r.stopped[2]);
        EXPECT_EQ(up.phase == ScrollSwitch::kStopRequest, r.stopped[3]);
        EXPECT_EQ(gone.phase, 0);
        wall.removed = 1; // a removed wall stops nothing
    }
    // A solid map chip counts as a wall: the block sunk 4 px into the floor.
    for (ScrollSwitch* s : {&right, &left, &down, &up})
        s->phase = 0;
    block.SetPosition(240.0f, 448.0f - 16.0f + 4.0f);
    Run(block);
    EXPECT_EQ(down.phase, ScrollSwitch::kStopRequest);
    EXPECT_EQ(right.phase, 0);
}

TEST_F(ScrollLockBlockTest, RidesWithTheViewAndComesToRest)
{
    ScrollLockBlock& block = MakeBlock(240.0f, 200.0f);
    block.param = 5;
    g_StageCamera.VelocityX = 3.0f;
    g_StageCamera.VelocityY = -1.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(block.param, 0);
    block.Action();
    block.Action();
    EXPECT_EQ(block.nextX, 246.0f);
    EXPECT_EQ(block.nextY, 198.0f);
    EXPECT_EQ(block.boxLeft, 230.0f);
    g_StageCamera.VelocityX = g_StageCamera.VelocityY = 0.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(block.param, 2);
    block.Action();
    EXPECT_EQ(block.speed, 0.0f);
    EXPECT_EQ(block.nextX, 246.0f);
    // Thrown back (state 1): one move, then at rest.
    block.param = 1;
    block.speed = -4.0f;
    block.Action();
    block.Action();
    EXPECT_EQ(block.nextX, 242.0f);
    EXPECT_EQ(block.param, 2);
}

TEST_F(ScrollLockBlockTest, RecordsBodiesOnItAndCarriesTheMirroredBody)
{
    ScrollLockBlock& block = MakeBlock(240.0f, 300.0f); // top 284
    cBinarySlime& m = cBinarySlimeObj;
    Place(cPlayerObj, 238, 272);
    cPlayerObj.onGround = 1;
    Place(cDecoiObj, 250, 272);
    cDecoiObj.vy = -3.0f; // rising through: not on it
    Place(m, 230, 273);   // 1 px into it, falling
    m.vy = 1.0f;
    block.fallSpeed = 0.0f;
    Run(block);
    EXPECT_EQ(block.heroineOn, 1);
    EXPECT_EQ(block.decoyOn, 0);
    EXPECT_EQ(block.mirroredOn, 1);

    // Carried down and along: the block moves 2 down and 3 along its direction (0: right).
    block.fallSpeed = 2.0f;
    block.speed = 3.0f;
    block.param = 3; // neither moving nor coming to rest: its speeds stay
    m.carried = 0;
    const float x = m.x;
    const float y = m.y;
    block.Action();
    EXPECT_EQ(m.y, y + 2.0f);
    EXPECT_EQ(m.vy, 3.0f);
    EXPECT_EQ(m.x, x + 3.0f);
    EXPECT_EQ(m.carried, 1);
    EXPECT_EQ(m.HitBox.top, m.y - 2.0f);
    // Once carried this frame, not again; against a wall it is not moved along.
    const float x2 = m.x;
    block.Action();
    EXPECT_EQ(m.x, x2);
    EXPECT_EQ(m.y, y + 2.0f);
    m.carried = 0;
    m.wallContact = 1;
    block.Action();
    EXPECT_EQ(m.x, x2);
    EXPECT_EQ(m.y, y + 4.0f);
}

TEST_F(ScrollLockBlockTest, RidingIntoAWallStopsTheScroll)
{
    // A switch scrolls the view right (4 px for 64 frames); a block rides with it toward a solid
    // object standing 40 px to its right. It meets it, the switch stops and is gone, and the view
    // goes back onto the grid.
    cBinarySlimeObj.active = 0;
    cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = 137, .param = 4, .speed = 4.0f, .angle = 64,
                                                            .x = 240.0f, .y = 436.0f});
    auto& s = dynamic_cast<ScrollSwitch&>(*o);
    ScrollLockBlock& block = MakeBlock(200.0f, 200.0f);
    bodytest::TestObject& wall = AddObject(272.0f, 200.0f, 16.0f, 48.0f);
    wall.blockKind = 2;
    Place(cPlayerObj, 240, 436); // on the switch
    int frames = 0;
    for (; frames < 64 && !s.removed; ++frames)
        Frame();
    EXPECT_EQ(s.removed, 1);
    EXPECT_LT(frames, 20);
    EXPECT_GT(block.x, 200.0f);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(cStageCamera::IsOnGrid(g_StageCamera.ScrollX));
    EXPECT_EQ(block.param, 2); // at rest again
}

} // namespace
