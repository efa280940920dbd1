// The loop zones: a horizontal zone carries a body to the other side only while the body's speed
// points out of the screen on the zone's side (for the mirrored body its own vx, which it runs
// against), keeps to its edge as the view moves and flashes at both ends; a vertical zone rides
// the view's bottom edge and carries any body within 17 px to the top, stopped; the decoy only
// while it is out and not flying back. End to end, the heroine runs out on the right and comes in
// on the left, and falls out at the bottom and comes in at the top.
#include "actors/BodyTestFixture.hpp"

#include "actors/gimmicks/LoopZone_H.hpp"
#include "actors/gimmicks/LoopZone_V.hpp"

namespace {

class LoopZoneTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("open.stage");
    }

    static cEnemyObjectBase& Make(int kind, int angle, float x, float y)
    {
        cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = kind, .angle = angle, .x = x, .y = y});
        EXPECT_NE(o, nullptr);
        o->active = 1;
        return *o;
    }

    static void Run(cEnemyObjectBase& o)
    {
        g_CharacterManager.current = &o;
        o.Update();
    }

    // Type-1 effects of the loop's flash (subtype 5, life 30).
    static int Flashes()
    {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            n += (e->active && e->type == 1 && e->subtype == 5 && e->life == 30) ? 1 : 0;
        return n;
    }

    static void PlaceMoving(cPlayer& body, int x, int y, float vx)
    {
        Place(body, x, y);
        body.vx = vx;
    }
};

TEST_F(LoopZoneTest, HorizontalZoneNeedsAnOutwardSpeed)
{
    cBinarySlimeObj.active = 0;
    auto& right = static_cast<LoopZone_H&>(Make(119, 1, 464.0f, 432.0f));
    auto& left = static_cast<LoopZone_H&>(Make(119, 0, 16.0f, 432.0f));
    ASSERT_NE(dynamic_cast<LoopZone_H*>(&right), nullptr);
    struct Row
    {
        LoopZone_H* zone;
        int x;
        float vx;
        float expectedX; // the body's x after the update
    };
    const std::array<Row, 6> rows {{
        {&right, 460, 2.6f, 16.0f},   // running out on the right: in on the left
        {&right, 460, 0.0f, 460.0f},  // standing in the zone: stays
        {&right, 460, -2.6f, 460.0f}, // heading back in: stays
        {&left, 20, -2.6f, 464.0f},   // out on the left: in on the right
        {&left, 20, 2.6f, 20.0f},
        {&right, 420, 2.6f, 420.0f},  // not touching the zone (strictly apart)
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        PlaceMoving(cPlayerObj, r.x, 436, r.vx);
        cPlayerObj.rotationTargetX = 7.0f;
        const int flashes = Flashes();
        Run(*r.zone);
        EXPECT_EQ(cPlayerObj.x, r.expectedX);
        const bool wrapped = r.expectedX != static_cast<float>(r.x);
        EXPECT_EQ(Flashes(), flashes + (wrapped ? 2 : 0));
        if (wrapped) {
            EXPECT_EQ(cPlayerObj.committedX, r.expectedX);
            EXPECT_EQ(cPlayerObj.trailX[3], r.expectedX);
            EXPECT_EQ(cPlayerObj.y, 436.0f);
            EXPECT_EQ(cPlayerObj.vx, r.vx); // the run goes on
            EXPECT_EQ(cPlayerObj.rotationTargetX, 0.0f);
        }
    }

    // The mirrored body is tested by its own vx, though it runs against it: moving left (vx > 0)
    // through the right zone sends it to the left edge.
    cBinarySlimeObj.active = 1;
    PlaceMoving(cPlayerObj, 200, 436, 0.0f);
    PlaceMoving(cBinarySlimeObj, 460, 436, 2.6f);
    Run(right);
    EXPECT_EQ(cBinarySlimeObj.x, 16.0f);
    PlaceMoving(cBinarySlimeObj, 460, 436, -2.6f); // running out to the right: stays
    Run(right);
    EXPECT_EQ(cBinarySlimeObj.x, 460.0f);

    // The zones keep to the view's edges; another angle leaves a zone where it is.
    SetView(64.0f, 0.0f);
    Run(right);
    Run(left);
    EXPECT_EQ(right.x, 64.0f + 464.0f);
    EXPECT_EQ(right.nextX, 64.0f + 464.0f);
    EXPECT_EQ(left.x, 64.0f + 16.0f);
    auto& other = static_cast<LoopZone_H&>(Make(119, 2, 200.0f, 300.0f));
    Run(other);
    EXPECT_EQ(other.x, 200.0f);
}

TEST_F(LoopZoneTest, VerticalZoneWrapsWithinSeventeenPixelsAndStops)
{
    auto& zone = static_cast<LoopZone_V&>(Make(99, 0, 240.0f, 464.0f));
    cBinarySlimeObj.active = 0;
    // Distance from the zone to the heroine's committed position.
    for (const auto& [dy, wraps] : {std::pair {17, true}, std::pair {-17, true}, std::pair {18, false}}) {
        Place(cPlayerObj, 240, 464 + dy);
        cPlayerObj.vx = 3.0f;
        cPlayerObj.vy = 9.0f;
        Run(zone);
        EXPECT_EQ(cPlayerObj.y, wraps ? 14.0f : static_cast<float>(464 + dy)) << dy;
        if (wraps) {
            EXPECT_EQ(cPlayerObj.vx, 0.0f);
            EXPECT_EQ(cPlayerObj.vy, 0.0f);
            EXPECT_EQ(cPlayerObj.x, 240.0f);
        }
    }

    // The decoy only while it is out and not flying back.
    Place(cPlayerObj, 100, 300);
    cDecoi& d = cDecoiObj;
    for (const auto& [active, mode, wraps] :
         {std::tuple {1, 0, true}, std::tuple {0, 0, false}, std::tuple {1, 4, false}}) {
        d.active = static_cast<std::uint8_t>(active);
        d.decoyMode = mode;
        Place(d, 245, 460);
        Run(zone);
        EXPECT_EQ(d.y, wraps ? 14.0f : 460.0f) << active << " " << mode;
    }
    d.active = 0;

    // The mirrored body by its box.
    cBinarySlimeObj.active = 1;
    Place(cBinarySlimeObj, 250, 440);
    Run(zone);
    EXPECT_EQ(cBinarySlimeObj.y, 14.0f);

    // The zone rides the view's bottom edge.
    SetView(0.0f, 96.0f);
    Run(zone);
    EXPECT_EQ(zone.y, 96.0f + 464.0f);
    EXPECT_EQ(zone.nextY, 96.0f + 464.0f);
    EXPECT_EQ(zone.x, 240.0f);
}

TEST_F(LoopZoneTest, EndToEndRightOutLeftInAndBottomOutTopIn)
{
    cBinarySlimeObj.active = 0;
    Make(119, 1, 464.0f, 432.0f);
    Make(119, 0, 16.0f, 432.0f);
    cPlayer& h = cPlayerObj;
    bool cameInLeft = false;
    for (int i = 1; i <= 200 && !cameInLeft; ++i) {
        const float before = h.x;
        Frame({.right = i});
        cameInLeft = before > 400.0f && h.x == 16.0f;
    }
    EXPECT_TRUE(cameInLeft);
    EXPECT_EQ(h.onGround, 1);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);

    // Out of the floor's end, no: a gap is cut under her and a vertical zone waits below.
    for (const auto& chip : g_CharacterManager.chips)
        if (chip->x >= 200.0f && chip->x <= 260.0f)
            g_CharacterManager.DestroyChip(*chip);
    Make(99, 0, 240.0f, 464.0f);
    Place(h, 232, 300);
    bool wrappedToTop = false;
    for (int i = 0; i < 60 && !wrappedToTop; ++i) {
        const float before = h.y;
        Frame();
        wrappedToTop = h.y < before - 200.0f;
    }
    EXPECT_TRUE(wrappedToTop);
    EXPECT_LT(h.y, 40.0f);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

} // namespace
