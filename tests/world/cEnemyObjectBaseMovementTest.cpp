// The map-object base's movement: the primitives (gravity, the oscillations, the bounce in the
// view, homing, moving to a point, the random walk), the attack patterns with their schedules,
// the seek for a free kind-12 object, crawling round blocks, and the queries about the heroine.
#include "MapObjectFixture.hpp"

#include "actors/bodies/cDecoi.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"

#include <cmath>
#include <set>

namespace {

using worldtest::MapObjectFixture;

class cEnemyObjectBaseMovementTest : public MapObjectFixture
{
};

// One end-of-frame commit of the requested position, as PostUpdate does it.
void Commit(cEnemyObjectBase& o)
{
    o.x = o.nextX;
    o.y = o.nextY;
}

TEST_F(cEnemyObjectBaseMovementTest, GravityGains02For51FramesThenHoldsJustUnder102)
{
    cEnemyObjectBase o;
    float expected = 0.0f;
    for (int frame = 1; frame <= 51; ++frame) {
        o.MoveWithGravity();
        expected += 0.2f;
        ASSERT_EQ(o.fallSpeed, expected) << frame;
    }
    const float held = o.fallSpeed;
    EXPECT_GT(held, 10.19f);
    EXPECT_LT(held, 10.2f);
    for (int frame = 0; frame < 20; ++frame)
        o.MoveWithGravity();
    EXPECT_EQ(o.fallSpeed, held);
}

TEST_F(cEnemyObjectBaseMovementTest, MoveToPointNeverOvershootsOnEitherAxis)
{
    struct Case
    {
        float targetX, targetY, step;
        float dx, dy;
        int angle;
    };
    const Case cases[] = {
        {97, 100, 5, 0, 0, 0x8000},   // 3 px left, step 5: stays
        {90, 100, 5, -5, 0, 0x8000},  // 10 px left: moves the whole step
        {100, 110, 5, 0, 5, 0x4000},  // straight down
        {100, 104, 5, 0, 0, 0x4000},  // 4 px below: stays
        {100, 100, 5, 0, 0, 0x4000},  // on the point: Atan2 of (0, 0) points down, no move
    };
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.SetPosition(100, 100);
        o.MoveToPoint(c.targetX, c.targetY, c.step);
        EXPECT_EQ(o.angle, c.angle) << c.targetX << "," << c.targetY;
        EXPECT_NEAR(o.nextX, 100.0f + c.dx, 1e-4f) << c.targetX << "," << c.targetY;
        EXPECT_NEAR(o.nextY, 100.0f + c.dy, 1e-4f) << c.targetX << "," << c.targetY;
        EXPECT_EQ(o.boxLeft, o.nextX - o.halfSizeX);
    }
    // A diagonal approach stops on each axis once the step would pass the point.
    cEnemyObjectBase o;
    o.SetPosition(0, 0);
    for (int frame = 0; frame < 40; ++frame) {
        o.MoveToPoint(20, 50, 4);
        Commit(o);
        EXPECT_LE(o.x, 20.0f);
        EXPECT_LE(o.y, 50.0f);
    }
    EXPECT_GT(o.x, 16.0f);
    EXPECT_GT(o.y, 46.0f);
}

TEST_F(cEnemyObjectBaseMovementTest, BounceInViewMirrorsTheHeadingAtEachEdge)
{
    struct Case
    {
        const char* name;
        float x, y;
        int angle;
        int angleAfter;
        bool xHeld, yHeld;
        std::uint8_t bounce;
    };
    // The view is 0..480 both ways; the box is 16 px either side of the committed centre.
    const Case cases[] = {
        {"right edge, heading 0", 470, 240, 0, -0x8000, true, false, 1},
        {"right edge, heading 0x2000", 470, 240, 0x2000, 0x6000, true, false, 1},
        {"left edge", 10, 240, 0x8000, 0, true, false, 1},
        {"left edge, up-left", 10, 240, 0xA000, -0x2000, true, false, 1},
        {"top edge", 240, 10, 0xC000, 0x4000, false, true, 1},
        {"bottom edge", 240, 470, 0x4000, 0xC000, false, true, 1},
        {"top-right corner", 470, 10, 0xE000, 0x6000, true, true, 1},
        {"inside", 240, 240, 0x2000, 0x2000, false, false, 1},
        {"right edge, no bounce", 470, 240, 0, 0, false, false, 0},
        {"negative heading is normalised", 240, 240, -0x4000, 0xC000, false, false, 1},
        {"more than a turn below 0: one turn added", 240, 10, -0x14000, 0x14000, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase o;
        o.SetPosition(c.x, c.y);
        o.speed = 4;
        o.angle = c.angle;
        o.bounceInView = c.bounce;
        o.MoveBounceInView();
        EXPECT_EQ(o.angle, c.angleAfter);
        EXPECT_FLOAT_EQ(o.fallSpeed, 4.0f * Brimel::Sin16(c.angle));
        EXPECT_NEAR(o.nextX, c.xHeld ? c.x : c.x + 4.0f * Brimel::Cos16(c.angle), 1e-4f);
        EXPECT_NEAR(o.nextY, c.yHeld ? c.y : c.y + 4.0f * Brimel::Sin16(c.angle), 1e-4f);
    }
    // -0x8000 becomes 0x8000 at the end of the frame.
    cEnemyObjectBase o;
    o.SetPosition(470, 240);
    o.speed = 4;
    o.MoveBounceInView();
    o.PostUpdate();
    EXPECT_EQ(o.angle, 0x8000);
}

TEST_F(cEnemyObjectBaseMovementTest, BounceStaysInsideAMovedView)
{
    SetView(1000, 2000);
    cEnemyObjectBase o;
    o.SetPosition(1240, 2240);
    o.speed = 7;
    o.angle = 0x1234;
    for (int frame = 0; frame < 600; ++frame) {
        o.MoveBounceInView();
        o.PostUpdate();
        ASSERT_GE(o.x, 1000.0f - 16.0f) << frame;
        ASSERT_LE(o.x, 1480.0f + 16.0f) << frame;
        ASSERT_GE(o.y, 2000.0f - 16.0f) << frame;
        ASSERT_LE(o.y, 2480.0f + 16.0f) << frame;
    }
}

TEST_F(cEnemyObjectBaseMovementTest, RandomWalkMovesRestsAndTurnsOnItsSchedule)
{
    Brimel::SeedRandom(99);
    std::mt19937 expected(99);
    cEnemyObjectBase o;
    o.SetPosition(0, 0);
    o.speed = 1;
    std::vector<int> headings;
    for (int call = 1; call <= 400; ++call) {
        const float beforeX = o.x;
        const float beforeY = o.y;
        const int countBefore = o.walkCounter;
        o.RandomWalk();
        Commit(o);
        const bool moved = o.x != beforeX || o.y != beforeY;
        const int count = countBefore + 1; // the counter value this call stands on
        if (countBefore == 0 || count >= 180) {
            // A new axis heading from one draw.
            ASSERT_EQ(o.angle, static_cast<int>(((expected() >> 1) & 3u) * 0x4000)) << call;
            headings.push_back(o.angle);
        }
        const bool walks = countBefore == 0 || (count >= 1 && count <= 120);
        ASSERT_EQ(moved, walks) << "count " << count;
        if (count >= 180) {
            ASSERT_EQ(o.walkCounter, 1);
        }
    }
    // 1 call to start, then a turn every 179 calls: the start and two turns in 400 calls.
    EXPECT_EQ(headings.size(), 3u);
    EXPECT_EQ(Brimel::RandNext(), expected()); // no draw beyond the turns

    cEnemyObjectBase aloft;
    aloft.height = 3;
    aloft.speed = 2;
    aloft.RandomWalk();
    EXPECT_EQ(aloft.walkCounter, 0);
    EXPECT_EQ(aloft.nextX, 0.0f);
}

TEST_F(cEnemyObjectBaseMovementTest, OscillateXSwingsBrakesAtTheMapEdgesAndCruises)
{
    g_StageWorld.mapWidth = 640;
    struct Case
    {
        const char* name;
        int state;
        float speed, range;
        float x; // committed centre; the box is 16 px either side
        int frameCounter, pauseFrames;
        int stateAfter;
        float speedAfter;
        int frameCounterAfter;
    };
    const Case cases[] = {
        {"state 0 slows", 0, 1, 4, 300, 5, 10, 0, 0.5f, 5},
        {"state 0 reaches -range", 0, -3.8f, 4, 300, 5, 10, 2, -4, 0},
        {"state 0 off the left edge turns", 0, -1, 4, 10, 5, 10, 1, -1.5f, 0},
        {"state 1 speeds up", 1, 1, 4, 300, 5, 10, 1, 1.5f, 5},
        {"state 1 reaches range", 1, 3.9f, 4, 300, 5, 10, 2, 4, 0},
        {"state 1 past the right edge turns", 1, 1, 4, 630, 5, 10, 0, 1.5f, 0},
        {"state 2 cruises", 2, 4, 4, 300, 9, 10, 2, 4, 9},
        {"state 2 then brakes forward", 2, 4, 4, 300, 10, 10, 0, 4, 0},
        {"state 2 then brakes backward", 2, -4, 4, 300, 10, 10, 1, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase o;
        o.SetPosition(c.x, 100);
        o.oscState = c.state;
        o.speed = c.speed;
        o.range = c.range;
        o.frameCounter = c.frameCounter;
        o.pauseFrames = c.pauseFrames;
        o.direction = 0;
        o.OscillateX(5);
        EXPECT_EQ(o.oscState, c.stateAfter);
        EXPECT_FLOAT_EQ(o.speed, c.speedAfter);
        EXPECT_EQ(o.frameCounter, c.frameCounterAfter);
        EXPECT_FLOAT_EQ(o.nextX, c.x + c.speedAfter);
        EXPECT_EQ(o.nextY, 100.0f);
    }
    // The swing follows `direction`: a quarter turn swings up and down.
    cEnemyObjectBase o;
    o.SetPosition(300, 100);
    o.oscState = 1;
    o.range = 4;
    o.direction = 16384.0f;
    o.OscillateX(10);
    EXPECT_NEAR(o.nextX, 300.0f, 1e-4f);
    EXPECT_FLOAT_EQ(o.nextY, 101.0f);

    // Over many frames the speed stays within the range.
    o.oscState = 0;
    o.pauseFrames = 3;
    for (int frame = 0; frame < 300; ++frame) {
        ++o.frameCounter;
        o.OscillateX(3);
        ASSERT_LE(std::fabs(o.speed), 4.0f);
    }
}

TEST_F(cEnemyObjectBaseMovementTest, OscillateYKeepsItsStateInParamAndItsSpeedInFallSpeed)
{
    struct Case
    {
        int state;
        float fallSpeed;
        int frameCounter;
        int stateAfter;
        float fallAfter;
    };
    const Case cases[] = {{0, 0, 4, 0, -0.5f}, {0, -3.8f, 4, 2, -4}, {1, 3.9f, 4, 2, 4}, {2, 4, 10, 0, 4},
                          {2, -4, 10, 1, -4},  {2, -4, 9, 2, -4}};
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.SetPosition(0, -100); // far off the map: no edge test
        o.param = c.state;
        o.fallSpeed = c.fallSpeed;
        o.range = 4;
        o.pauseFrames = 10;
        o.frameCounter = c.frameCounter;
        o.OscillateY(5);
        EXPECT_EQ(o.param, c.stateAfter) << c.state << " " << c.fallSpeed;
        EXPECT_FLOAT_EQ(o.fallSpeed, c.fallAfter);
        EXPECT_FLOAT_EQ(o.nextY, -100.0f + c.fallAfter);
        EXPECT_EQ(o.nextX, 0.0f);
    }
}

TEST_F(cEnemyObjectBaseMovementTest, HomingTurnsTheShortWayTowardTheHeroinesCurrentPosition)
{
    struct Case
    {
        float heroineX, heroineY;
        int angle, angleAfter;
    };
    // The object stands at (100, 100); turn step 0x200.
    const Case cases[] = {
        {200, 100, 0x100, -0x100},           // target 0: just past it, turns back through 0
        {200, 110, 0x100, 0x300},            // target a little below: turns toward it
        {200, 90, 0x100, -0x100},            // target just above 0 (0xF000s): the short way is down through 0
        {0, 100, 0xF000, 0xEE00},            // target 0x8000: from 0xF000 the short way is back
        {100, 300, 0x4000, 0x3E00},          // equal heading: turns by the step anyway
    };
    for (const Case& c : cases) {
        cPlayerObj.x = c.heroineX;
        cPlayerObj.y = c.heroineY;
        cPlayerObj.committedX = -500; // the committed position is not what it homes on
        cEnemyObjectBase o;
        o.SetPosition(100, 100);
        o.speed = 2;
        o.angle = c.angle;
        o.HomeOnPlayer(0x200);
        EXPECT_EQ(static_cast<std::uint16_t>(o.angle), static_cast<std::uint16_t>(c.angleAfter))
            << c.heroineX << "," << c.heroineY;
        EXPECT_NEAR(o.nextX, 100.0f + 2.0f * Brimel::Cos16(o.angle), 1e-4f);
        EXPECT_NEAR(o.nextY, 100.0f + 2.0f * Brimel::Sin16(o.angle), 1e-4f);
    }
    cEnemyObjectBase aloft;
    aloft.height = 1;
    aloft.speed = 2;
    aloft.angle = 5;
    aloft.HomeOnPlayer(0x200);
    EXPECT_EQ(aloft.angle, 5);
    EXPECT_EQ(aloft.nextX, 0.0f);
}

TEST_F(cEnemyObjectBaseMovementTest, SeekKind12WalksToAFreeStairClaimsItAndGivesUp)
{
    cEnemyObjectBase& stairs = Add(400, 100);
    stairs.kind = 12;
    cEnemyObjectBase& seeker = Add(100, 100);
    seeker.speed = 3;

    seeker.SeekKind12();
    EXPECT_EQ(seeker.seekState, 1);
    EXPECT_EQ(seeker.angle, 0);
    EXPECT_FLOAT_EQ(seeker.nextX, 103.0f);

    // It walks there and claims it within 30 px.
    int frames = 0;
    while (seeker.seekState == 1 && frames < 200) {
        Commit(seeker);
        seeker.SeekKind12();
        ++frames;
    }
    EXPECT_EQ(seeker.seekState, 2);
    EXPECT_EQ(stairs.option, 1.0f);
    EXPECT_LE(CharacterManager::Distance(seeker.x, seeker.y, stairs.x, stairs.y), 30.0f);

    // A second seeker sees only a claimed stair: it stops seeking.
    cEnemyObjectBase& late = Add(300, 100);
    late.seekState = 1;
    late.speed = 3;
    late.SeekKind12();
    EXPECT_EQ(late.seekState, 0);
    EXPECT_EQ(late.nextX, 300.0f);

    // Out of reach (more than 450 px) nothing starts; a long walk ends after 300 frames.
    cEnemyObjectBase& far = Add(2000, 100);
    far.kind = 12;
    cEnemyObjectBase& tired = Add(2000 + 451, 100);
    tired.speed = 1;
    tired.SeekKind12();
    EXPECT_EQ(tired.seekState, 0);
    tired.SetPosition(2000 + 440, 100);
    tired.frameCounter = 300;
    tired.SeekKind12();
    EXPECT_EQ(tired.seekState, 0);
    EXPECT_FLOAT_EQ(tired.nextX, 2439.0f); // it still took this frame's step
}

TEST_F(cEnemyObjectBaseMovementTest, ChargeAndReturnRunsOutTurnsRunsBackAndEnds)
{
    cEnemyObjectBase o;
    o.SetPosition(100, 100);
    o.speed = 1;
    const int n = 10;
    std::vector<float> xs;
    for (int frame = 1; frame <= 2 * n + 6; ++frame) {
        o.frameCounter = frame;
        o.ChargeAndReturn(n, 5);
        Commit(o);
        xs.push_back(o.x);
        if (frame == 1) {
            EXPECT_EQ(o.charging, 1);
            EXPECT_EQ(o.initialSpeed, 1.0f);
            EXPECT_EQ(cSEManager::CoolDown[71], 10);
        }
        if (frame < 2 * n + 6) {
            EXPECT_EQ(o.speed, 5.0f) << frame;
        }
    }
    EXPECT_FLOAT_EQ(xs[n - 1], 150.0f);   // out for n frames
    EXPECT_FLOAT_EQ(xs[2 * n - 1], 100.0f); // turned at n, back for n frames
    EXPECT_FLOAT_EQ(xs[2 * n + 4], 100.0f); // then waits
    EXPECT_EQ(o.phase, 1);
    EXPECT_EQ(o.charging, 0);
    EXPECT_EQ(o.frameCounter, 0);
    EXPECT_EQ(o.speed, 1.0f);

    cEnemyObjectBase dash;
    dash.SetPosition(0, 0);
    dash.speed = 2;
    dash.angle = 0x4000;
    for (int frame = 1; frame <= n + 2; ++frame) {
        dash.frameCounter = frame;
        dash.subCounter = 7;
        dash.Charge(n, 3);
        Commit(dash);
    }
    EXPECT_FLOAT_EQ(dash.y, 30.0f);
    EXPECT_EQ(dash.phase, 1);
    EXPECT_EQ(dash.subCounter, 0);
    EXPECT_EQ(dash.speed, 2.0f);
    EXPECT_EQ(dash.angle, 0x4000); // no turn
}

TEST_F(cEnemyObjectBaseMovementTest, CastAtPlayerFlashesAimsAndEndsAfter30Frames)
{
    cPlayerObj.committedX = 100;
    cPlayerObj.committedY = 0;
    cEnemyObjectBase o;
    o.SetPosition(100, 100);
    o.height = 50; // no height test
    o.frameCounter = 1;
    o.CastAtPlayer();
    EXPECT_EQ(o.red, 220);
    EXPECT_EQ(o.angle, 0xC000);
    EXPECT_EQ(cSEManager::CoolDown[70], 10);
    ASSERT_EQ(EffectCount(9), 1);
    const cEffect& e = *g_CharacterManager.effects[0];
    EXPECT_EQ(e.y, 110.0f);
    EXPECT_EQ(e.moveAngle, static_cast<float>(0xC000));
    EXPECT_EQ(e.alpha, 120);
    EXPECT_EQ(e.life, 20);
    o.frameCounter = 29;
    o.CastAtPlayer();
    EXPECT_EQ(o.phase, 0);
    o.frameCounter = 30;
    o.cell = 3;
    o.CastAtPlayer();
    EXPECT_EQ(o.phase, 1);
    EXPECT_EQ(o.frameCounter, 0);
    EXPECT_EQ(o.cell, 0);
    EXPECT_EQ(EffectCount(9), 1);
}

// A crawler that moves along its heading, as the crawling classes' motion does.
class Crawler : public cEnemyObjectBase
{
public:
    void MoveWithGravity() override
    {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
    }
};

TEST_F(cEnemyObjectBaseMovementTest, CrawlersGoRoundABlockInEitherSense)
{
    // A 3 x 2 block of solid chips at columns 5..7, rows 5..6 (x 160..256, y 160..224).
    for (int column = 5; column <= 7; ++column)
        for (int row = 5; row <= 6; ++row)
            Chip(column, row);
    for (const int sense : {0, 1}) {
        SCOPED_TRACE(sense);
        Crawler& c = Add<Crawler>(200, sense == 1 ? 160 - 8 : 224 + 8);
        c.halfSizeX = c.halfSizeY = 8;
        c.UpdateHitBox();
        c.speed = 2;
        c.angle = 0; // right: sense 1 on the top face, sense 0 under the bottom face
        c.extra0 = static_cast<float>(sense);
        std::set<int> headings;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int frame = 0; frame < 400; ++frame) {
            c.CrawlOnChips();
            Commit(c);
            headings.insert(static_cast<std::uint16_t>(c.angle) / 0x4000);
            minX = std::min<float>(minX, c.x);
            maxX = std::max<float>(maxX, c.x);
            minY = std::min<float>(minY, c.y);
            maxY = std::max<float>(maxY, c.y);
            // Never inside the block.
            ASSERT_FALSE(c.boxRight > 160 && c.boxLeft < 256 && c.boxBottom > 160 && c.boxTop < 224) << frame;
        }
        EXPECT_EQ(headings.size(), 4u);
        // It stayed close round the block: within a body and a gap of its faces.
        EXPECT_GE(minX, 160.0f - 8 - 12);
        EXPECT_LE(maxX, 256.0f + 8 + 12);
        EXPECT_GE(minY, 160.0f - 8 - 12);
        EXPECT_LE(maxY, 224.0f + 8 + 12);
        c.removed = 1;
        c.active = 0;
    }
}

TEST_F(cEnemyObjectBaseMovementTest, CrawlOnObjectTestsTheCurrentSolidObject)
{
    cEnemyObjectBase& block = Add(300, 300);
    block.blockKind = 2;
    Crawler& c = Add<Crawler>(282, 300);
    c.halfSizeX = c.halfSizeY = 4;
    c.UpdateHitBox();
    c.speed = 2;
    g_CharacterManager.current = &block;
    c.CrawlOnObject();
    EXPECT_EQ(c.crawlBlocked, 1);
    EXPECT_EQ(c.nextX, 284.0f - 4.0f - 2.0f); // 2 px short of the near face in sense 0
    EXPECT_EQ(c.boxRight, 282.0f);
    c.crawlBlocked = 0;
    block.blockKind = 0;
    c.CrawlOnObject();
    EXPECT_EQ(c.crawlBlocked, 0);
}

TEST_F(cEnemyObjectBaseMovementTest, DistancesToTheHeroineAreFarWhileSheHomes)
{
    cPlayerObj.committedX = 150;
    cPlayerObj.committedY = 90;
    cPlayerObj.hitCentreOffsetY = 4;
    cEnemyObjectBase o;
    o.SetPosition(100, 100);
    EXPECT_EQ(o.HorizontalDistanceToPlayer(), 50.0f);
    EXPECT_EQ(o.VerticalDistanceToPlayer(), 6.0f);
    cPlayerObj.homing = 1;
    EXPECT_EQ(o.HorizontalDistanceToPlayer(), 9999.0f);
    EXPECT_EQ(o.VerticalDistanceToPlayer(), 9999.0f);
}

TEST_F(cEnemyObjectBaseMovementTest, AlignmentOnEachSideOfTheHeroine)
{
    cPlayerObj.x = 100;
    cPlayerObj.y = 100;
    cPlayerObj.HitBox = {90, 90, 110, 110};
    struct Case
    {
        float x, y;
        bool side[5];
    };
    // The object's box is 16 px either side of its centre; overlaps count when edges touch.
    const Case cases[] = {
        {50, 100, {true, false, false, false, false}},  // left of her, level
        {150, 100, {false, false, true, false, false}}, // right of her, level
        {100, 50, {false, true, false, false, false}},  // above her
        {100, 150, {false, false, false, true, false}}, // below her
        {150, 150, {false, false, false, false, false}}, // diagonal: no overlap either way
        {74, 126, {true, false, false, true, false}},   // edges touching on both axes
    };
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.SetPosition(c.x, c.y);
        for (int side = 0; side < 5; ++side)
            EXPECT_EQ(o.IsAlignedWithPlayer(side), c.side[side]) << c.x << "," << c.y << " side " << side;
    }
}

TEST_F(cEnemyObjectBaseMovementTest, EdgeAheadLooksUnderTheLeadingCorner)
{
    cEnemyObjectBase& walker = Add(100, 100);
    walker.actsAsFloor = 0;
    walker.speed = 1;
    EXPECT_TRUE(walker.IsEdgeAhead()); // nothing below

    // A floor object under the right corner (its top within 2 px of the walker's bottom).
    cEnemyObjectBase& floor = Add(120, 133);
    floor.actsAsFloor = 1;
    EXPECT_FALSE(walker.IsEdgeAhead());
    walker.speed = -1; // the left corner (x 84) is past the floor's left edge (104)
    EXPECT_TRUE(walker.IsEdgeAhead());
    walker.speed = 0;
    EXPECT_TRUE(walker.IsEdgeAhead());

    floor.actsAsFloor = 0;
    walker.speed = 1;
    EXPECT_TRUE(walker.IsEdgeAhead());
    floor.blockKind = 5;
    EXPECT_FALSE(walker.IsEdgeAhead());
    floor.blockKind = 0;
    floor.SetPosition(120, 136); // 4 px below: too far
    floor.blockKind = 2;
    EXPECT_TRUE(walker.IsEdgeAhead());

    // Chips support only with kind 0 or 7 and a top exactly at the walker's bottom.
    cMapHitObjectBase& chip = Chip(3, 4); // x 96..128, y 128..160
    EXPECT_TRUE(walker.IsEdgeAhead());
    chip.kind = 7;
    walker.SetPosition(100, 112);
    EXPECT_FALSE(walker.IsEdgeAhead());
}

TEST_F(cEnemyObjectBaseMovementTest, SearchConeFindsTheHeroineAheadWithin60Px)
{
    cPlayerObj.committedX = 300;
    cPlayerObj.committedY = 100;
    cEnemyObjectBase& o = Add(100, 100);
    o.angle = 0;
    // Each call advances every ray 40 px: the middle ray is at 140, 180, 220, 260 (within 60
    // of 300 on the fourth call).
    for (int call = 1; call <= 3; ++call)
        EXPECT_FALSE(o.SearchPlayerInCone()) << call;
    EXPECT_TRUE(o.SearchPlayerInCone());
    EXPECT_EQ(o.balloon.cell, 1);
    EXPECT_EQ(o.rays.steps[2], 4);
    EXPECT_FLOAT_EQ(o.rays.x[2], 260.0f);

    // Behind the object she is never seen; rays start again after 30 steps.
    cPlayerObj.committedX = -300;
    cEnemyObjectBase& back = Add(100, 300);
    for (int call = 1; call <= 30; ++call)
        EXPECT_FALSE(back.SearchPlayerInCone());
    EXPECT_EQ(back.rays.steps[2], 0);
    back.SearchPlayerInCone();
    EXPECT_EQ(back.rays.steps[2], 1);
    EXPECT_FLOAT_EQ(back.rays.x[2], 140.0f);

    back.searchDisabled = 1;
    EXPECT_FALSE(back.SearchPlayerInCone());
}

TEST_F(cEnemyObjectBaseMovementTest, AVisibleTileStopsTheSearchRays)
{
    cPlayerObj.committedX = 300;
    cPlayerObj.committedY = 100;
    // A visible solid tile at (208, 112): within 40 px of the middle ray's third point (220, 100).
    cMapHitObjectBase& wall = Chip(6, 3);
    wall.kind = 2;
    wall.onScreen = 1;
    cEnemyObjectBase& o = Add(100, 100);
    for (int call = 0; call < 12; ++call) {
        o.SearchPlayerInCone();
        ASSERT_LE(o.rays.steps[2], 2) << call; // restarted every third step
    }
    wall.onScreen = 0; // off the screen, the same tile does not block
    o.rays.steps.fill(0);
    bool seen = false;
    for (int call = 0; call < 4; ++call)
        seen = o.SearchPlayerInCone() || seen;
    EXPECT_TRUE(seen);
}

TEST_F(cEnemyObjectBaseMovementTest, AShotObjectLooksForItsAttackerAndItsDefenceWearsDown)
{
    cPlayerObj.committedX = -1000;
    cEnemyObjectBase& o = Add(100, 100);
    o.hp = 5;
    o.maxHp = 10;
    o.defence = 1;
    o.hitThisFrame = 1;
    EXPECT_TRUE(o.SearchPlayerInCone());
    EXPECT_EQ(o.hitThisFrame, 0);
    EXPECT_FLOAT_EQ(o.defence, 0.95f);
    EXPECT_FALSE(o.SearchPlayerInCone());

    // Far outside the view a shot object does not answer; an always-drawn one keeps its defence.
    o.SetPosition(1000, 100);
    o.hitThisFrame = 1;
    o.alwaysDrawn = 1;
    EXPECT_FALSE(o.SearchPlayerInCone());
    EXPECT_FLOAT_EQ(o.defence, 0.95f);
}

TEST_F(cEnemyObjectBaseMovementTest, MovingBlocksCarryTheHeroineAndTheDecoyOncePerFrame)
{
    struct Case
    {
        const char* name;
        float fallSpeed, speed, direction;
        std::uint8_t jumping, wallContact, wallOnLeft, embedded;
        int facingLock;
        float dx, dy, dvx, dvy;
        std::uint8_t embeddedAfter;
    };
    const Case cases[] = {
        {"sideways", 0, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0},
        {"sideways, left heading", 0, 2, 0x8000, 0, 0, 0, 0, 0, -2, 0, 0, 0, 0},
        {"sinking", 3, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0},
        {"sinking under a jump", 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"sinking with facing lock", 3, 0, 0, 0, 0, 0, 0, 71, 0, 0, 0, 0, 0},
        {"rising", -3, 0, 0, 0, 0, 0, 0, 0, 0, -3, 0, 0, 0},
        {"rising under a jump", -3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, -3, 0},
        {"wall holds her", 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"wall on the left pushes", 0, 2, 0, 0, 1, 1, 0, 0, 0, 0, 2, 0, 0},
        {"embedded is freed", 0, 2, 0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPlayerObj = cPlayer {};
        cPlayerObj.x = 100;
        cPlayerObj.y = 50;
        cPlayerObj.jumping = c.jumping;
        cPlayerObj.wallContact = c.wallContact;
        cPlayerObj.wallOnLeft = c.wallOnLeft;
        cPlayerObj.embedded = c.embedded;
        cPlayerObj.facingLock = c.facingLock;
        cEnemyObjectBase block;
        block.fallSpeed = c.fallSpeed;
        block.speed = c.speed;
        block.direction = c.direction;
        block.CarryPlayer();
        EXPECT_NEAR(cPlayerObj.x, 100.0f + c.dx, 1e-4f);
        EXPECT_FLOAT_EQ(cPlayerObj.y, 50.0f + c.dy);
        EXPECT_NEAR(cPlayerObj.vx, c.dvx, 1e-4f);
        EXPECT_FLOAT_EQ(cPlayerObj.vy, c.dvy);
        EXPECT_EQ(cPlayerObj.carried, 1);
        EXPECT_EQ(cPlayerObj.embedded, c.embeddedAfter);
        EXPECT_EQ(cPlayerObj.HitBox.left, cPlayerObj.x - 10.0f); // the box follows her
        // A second block in the same frame does not carry her again.
        block.CarryPlayer();
        EXPECT_NEAR(cPlayerObj.x, 100.0f + c.dx, 1e-4f);
        EXPECT_FLOAT_EQ(cPlayerObj.y, 50.0f + c.dy);
    }

    // The decoy uses its own flag; only a wall on its left pushes it, not being embedded.
    cDecoiObj = cDecoi {};
    cDecoiObj.x = 10;
    cDecoiObj.wallContact = 1;
    cDecoiObj.embedded = 1;
    cEnemyObjectBase block;
    block.speed = 2;
    block.CarryDecoy();
    EXPECT_EQ(cDecoiObj.decoyCarried, 1);
    EXPECT_EQ(cDecoiObj.carried, 0);
    EXPECT_EQ(cDecoiObj.embedded, 1);
    EXPECT_EQ(cDecoiObj.vx, 0.0f);
    cDecoiObj.decoyCarried = 0;
    cDecoiObj.wallOnLeft = 1;
    block.CarryDecoy();
    EXPECT_EQ(cDecoiObj.vx, 2.0f);
    EXPECT_EQ(cDecoiObj.embedded, 0);
}

} // namespace
