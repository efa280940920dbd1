// The map-object base: construction defaults, SetPosition, the end-of-frame bookkeeping and its
// edge cases, contact reset, facing, the name with its rank, the movement primitives the base
// gives, and the drawing helpers' queued commands.
#include "WorldFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "brimel/math/Angle.hpp"
#include "world/cStageCamera.hpp"

namespace {

// Fixture that adds one helper for the drawing tests, which reads the shared draw queue that the
// drawing methods fill.
class cEnemyObjectBaseTest : public worldtest::WorldFixture
{
protected:
    // Keeps the commands whose sheet pointer is the address of SpriteSheetTable entry slot, in
    // queue order, so c[0] and c[1] in the drawing tests are the first and second commands queued
    // for that sheet; the result is empty if nothing used that sheet.
    static std::vector<DrawCommand> CommandsOf(int slot)
    {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : g_DrawQueue)
            if (c.sheet == &SpriteSheetTable[static_cast<std::size_t>(slot)])
                out.push_back(c);
        return out;
    }
};

// Counts which defeat operation PostUpdate picks.
class DefeatProbe : public cEnemyObjectBase
{
public:
    // Each override only records a code (0 plain, 1 falling, 2 with drops, 3 respawn), so calls
    // shows which defeat PostUpdate chose and how many times it was chosen in one frame.
    void Defeat() override { calls.push_back(0); }
    void DefeatFalling() override { calls.push_back(1); }
    void DefeatWithDrops() override { calls.push_back(2); }
    void DefeatAndRespawn() override { calls.push_back(3); }
    std::vector<int> calls;
};

// A red of 64 is also the level that the colour test later settles on, so a new object starts at
// rest rather than in a fading flash.
TEST_F(cEnemyObjectBaseTest, ConstructionGivesTheBaseDefaults)
{
    const cEnemyObjectBase o;
    for (const int hitter : o.recentHitters)
        EXPECT_EQ(hitter, -1);
    EXPECT_EQ(o.alpha, 255);
    EXPECT_EQ(o.red, 64);
    EXPECT_EQ(o.radius, 20.0f);
    EXPECT_EQ(o.halfSizeX, 16.0f);
    EXPECT_EQ(o.scale, 1.0f);
    EXPECT_EQ(o.subKind, -1);
    EXPECT_EQ(o.hp, 1.0f);
    EXPECT_EQ(o.hpGauge, 1.0f);
    EXPECT_EQ(o.wellInView, 1);
    EXPECT_EQ(o.coinValue, 1);
    EXPECT_EQ(o.tileColumn, -1);
    EXPECT_EQ(o.wrapsAtLoop, 1);
    EXPECT_EQ(o.turnsAtWalls, 1);
    EXPECT_EQ(o.turnsAtViewSides, 0);
    EXPECT_EQ(o.bounceInView, 1);
    EXPECT_EQ(o.actsAsFloor, 1);
    EXPECT_EQ(o.springable, 1);
    EXPECT_EQ(o.pushable, 1);
    EXPECT_EQ(o.power, 1);
    EXPECT_EQ(o.mass, 1.0f);
    EXPECT_EQ(o.knockback.decay, 0.8f);
    EXPECT_EQ(o.knockback.base, 7.0f);
    EXPECT_EQ(o.knockback.lastAngle, -1);
    EXPECT_EQ(o.active, 0);
    EXPECT_TRUE(o.name.empty());
}

TEST_F(cEnemyObjectBaseTest, SetPositionPlacesTheObjectItsCellAndItsBox)
{
    struct Case
    {
        float x, y;
        int column, row;
    };
    // Each case expects column, row, nextX, spawnY and the box to match. The cases straddle cell
    // edges: y = 47.9 still gives row 0 while 48 gives row 1, and x = −40 gives column −1.
    const Case cases[] = {{15.9f, 47.9f, 0, 0}, {48, 48, 1, 1}, {16, 16, 0, 0}, {0, 0, 0, 0}, {-40, 112, -1, 3}};
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.halfSizeX = 10;
        o.halfSizeY = 5;
        o.SetPosition(c.x, c.y);
        EXPECT_EQ(o.tileColumn, c.column) << c.x;
        EXPECT_EQ(o.tileRow, c.row) << c.y;
        EXPECT_EQ(o.x, c.x);
        EXPECT_EQ(o.nextX, c.x);
        EXPECT_EQ(o.spawnY, c.y);
        // The box is the position plus or minus the half sizes: top is y − halfSizeY, right is x +
        // halfSizeX.
        EXPECT_EQ(o.boxTop, c.y - 5);
        EXPECT_EQ(o.boxRight, c.x + 10);
    }
    cEnemyObjectBase o;
    // A plain float-to-int conversion is undefined for NaN and for 1e30, so these expectations
    // (column 0, row at the int maximum) require SetPosition to clamp out-of-range values.
    o.SetPosition(std::numeric_limits<float>::quiet_NaN(), 1e30f);
    EXPECT_EQ(o.tileColumn, 0);
    EXPECT_EQ(o.tileRow, std::numeric_limits<int>::max());

    // The spawn cell counts in 64-px cells: (0, 0) is (32, 32).
    o.PlaceAtSpawnCell();
    EXPECT_EQ(o.x, 32.0f);
    EXPECT_EQ(o.spawnY, 32.0f);
    // Two cells of 64 px plus the 32-px half cell: 2 × 64 + 32 = 160.
    g_StageWorld.spawnCellX = 2;
    o.PlaceAtSpawnCell();
    EXPECT_EQ(o.x, 160.0f);
}

// PostUpdate copies nextX and nextY into x and y. With positionLocked set, the request is
// discarded instead: nextX is pulled back to the current x, so it is not applied on a later frame
// either.
TEST_F(cEnemyObjectBaseTest, PostUpdateCommitsTheRequestedPositionUnlessLocked)
{
    cEnemyObjectBase o;
    o.SetPosition(100, 100);
    o.nextX = 110;
    o.nextY = 90;
    o.PostUpdate();
    EXPECT_EQ(o.x, 110.0f);
    EXPECT_EQ(o.y, 90.0f);

    o.positionLocked = 1;
    o.nextX = 200;
    o.PostUpdate();
    EXPECT_EQ(o.x, 110.0f);
    EXPECT_EQ(o.nextX, 110.0f);
}

// A hold freezes position, invincibility, colour and height for the frame and only counts the hold
// down (3 to 2). The defeat check still runs, so hp 0 calls Defeat during a hold.
TEST_F(cEnemyObjectBaseTest, PostUpdateWithAHoldSkipsTimersAndPositionButStillStartsTheDefeat)
{
    DefeatProbe o;
    o.SetPosition(10, 10);
    o.holdTimer = 3;
    o.invincibleTimer = 5;
    o.nextX = 30;
    o.red = 200;
    o.hp = 0.0f;
    o.heightSpeed = 3;
    o.PostUpdate();
    EXPECT_EQ(o.x, 10.0f);
    EXPECT_EQ(o.invincibleTimer, 5);
    EXPECT_EQ(o.red, 200);
    EXPECT_EQ(o.height, 0.0f);
    EXPECT_EQ(o.holdTimer, 2);
    EXPECT_EQ(o.calls, std::vector<int>({0}));
}

// A hold of 3 freezes exactly three frames, including the frame on which it drops from 1 to 0.
// Movement and the invincibility countdown (5 to 4) resume on the fourth call.
TEST_F(cEnemyObjectBaseTest, HoldRunsOutAfterItsFrames)
{
    cEnemyObjectBase o;
    o.SetPosition(10, 10);
    o.holdTimer = 3;
    o.invincibleTimer = 5;
    o.nextX = 30;
    for (int frame = 0; frame < 3; ++frame) {
        o.PostUpdate();
        EXPECT_EQ(o.x, 10.0f) << "held frame " << frame;
    }
    EXPECT_EQ(o.holdTimer, 0);
    o.PostUpdate();
    EXPECT_EQ(o.x, 30.0f);
    EXPECT_EQ(o.invincibleTimer, 4);
}

TEST_F(cEnemyObjectBaseTest, PostUpdatePicksTheDefeatByGateAndStyle)
{
    struct Case
    {
        float hp;
        int persistent, gate, style;
        std::vector<int> calls;
    };
    // A defeat needs hp at or below zero (−2 counts too) and persistent clear. Style 1 picks the
    // falling defeat and style 2 the drops. With gate set, style 2 respawns instead. An unlisted
    // style such as 7 falls back to the plain Defeat. Each chosen case makes exactly one call.
    const Case cases[] = {
        {0, 0, 0, 0, {0}}, {-2, 0, 0, 1, {1}}, {0, 0, 0, 2, {2}},  {0, 0, 1, 2, {3}},
        {0, 0, 0, 7, {0}}, {0, 1, 0, 0, {}},   {0.5f, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        DefeatProbe o;
        o.hp = c.hp;
        o.persistent = static_cast<std::uint8_t>(c.persistent);
        o.gate = static_cast<std::uint8_t>(c.gate);
        o.defeatStyle = static_cast<std::uint8_t>(c.style);
        o.PostUpdate();
        EXPECT_EQ(o.calls, c.calls) << c.hp << " " << c.persistent << " " << c.gate << " " << c.style;
    }
}

TEST_F(cEnemyObjectBaseTest, PostUpdateCountsInvincibilityFasterForAlwaysDrawnObjects)
{
    struct Case
    {
        int timer, alwaysDrawn, after;
    };
    // The cases fit one step taken only from a positive timer, then a further 2 for always-drawn
    // objects if the timer is still positive. So 5 goes to 2, 2 goes to 1 and then −1, and 1 stops
    // at 0. Zero and negative timers stay as they are.
    const Case cases[] = {{5, 0, 4}, {5, 1, 2}, {1, 1, 0}, {2, 1, -1}, {0, 1, 0}, {-3, 0, -3}};
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.invincibleTimer = c.timer;
        o.alwaysDrawn = c.alwaysDrawn;
        o.PostUpdate();
        EXPECT_EQ(o.invincibleTimer, c.after) << c.timer << " " << c.alwaysDrawn;
    }
}

TEST_F(cEnemyObjectBaseTest, PostUpdateBringsTheAngleIntoOneTurn)
{
    // Only one turn is added or removed per frame: −0x10001 becomes −1 and −0x20000 becomes
    // −0x10000. A value more than one turn out of range therefore needs further frames. 0xFFFF is
    // kept, and exactly 0x10000 wraps to 0.
    const std::pair<int, int> cases[] = {{-0x10000, 0}, {0x10000, 0}, {-1, 0xFFFF}, {0x12345, 0x2345},
                                         {-0x10001, -1}, {0xFFFF, 0xFFFF}, {0, 0}, {-0x20000, -0x10000}};
    for (const auto& [before, after] : cases) {
        cEnemyObjectBase o;
        o.angle = before;
        o.PostUpdate();
        EXPECT_EQ(o.angle, after) << before;
    }
}

// Height climbs by heightSpeed with no check on the way up: 3990 + 20 = 4010 passes 4000 on that
// frame. The next frame sees 4010, switches the speed to −30 and ends at 3980. From 10 a fall of
// 30 would give −20, so the height stops at 0.
TEST_F(cEnemyObjectBaseTest, PostUpdateHeightRisesToItsCapAndLandsAtZero)
{
    cEnemyObjectBase o;
    o.height = 3990;
    o.heightSpeed = 20;
    o.PostUpdate();
    EXPECT_EQ(o.height, 4010.0f);
    o.PostUpdate(); // at 4000 or more the speed turns to a fall of 30
    EXPECT_EQ(o.heightSpeed, -30.0f);
    EXPECT_EQ(o.height, 3980.0f);
    o.height = 10;
    o.PostUpdate();
    EXPECT_EQ(o.height, 0.0f);
}

TEST_F(cEnemyObjectBaseTest, ColourSettlesAlternatingBetween64And65UnlessLocked)
{
    cEnemyObjectBase o;
    o.red = 200;
    o.green = 10;
    o.blue = 64;
    int frames = 0;
    // The frames < 100 guard ends the loop if red never reaches 65. Because the loop exits as soon
    // as red is at or below 65, frames counts exactly the fade: 8 frames at −7 to 144, then 40
    // frames at −2 to 64, 48 in all.
    while (o.red > 65 && frames < 100) {
        o.PostUpdate();
        ++frames;
    }
    EXPECT_EQ(frames, 48); // 8 frames of -7 down to 144, then -2 a frame
    std::vector<int> reds;
    std::vector<int> blues;
    for (int i = 0; i < 4; ++i) {
        o.PostUpdate();
        reds.push_back(o.red);
        blues.push_back(o.blue);
    }
    EXPECT_TRUE((reds == std::vector<int> {64, 65, 64, 65}) || (reds == std::vector<int> {65, 64, 65, 64}));
    EXPECT_TRUE((blues == std::vector<int> {64, 65, 64, 65}) || (blues == std::vector<int> {65, 64, 65, 64}));
    // Green, below the resting level, has climbed once for each of the 48 + 4 frames.
    EXPECT_EQ(o.green, 10 + 48 + 4); // a dark channel climbs one a frame

    cEnemyObjectBase locked;
    locked.red = 200;
    locked.hp = 10;
    locked.hpGauge = 20;
    // colourLocked freezes the gauge as well as the colour: both keep their values after the
    // frame.
    locked.colourLocked = 1;
    locked.PostUpdate();
    EXPECT_EQ(locked.red, 200);
    EXPECT_EQ(locked.hpGauge, 20.0f);
}

TEST_F(cEnemyObjectBaseTest, GaugeFallsByAFixedStepAndNeverBelowTheHitPoints)
{
    cEnemyObjectBase o;
    o.hp = 10;
    o.hpGauge = 20;
    float expected = 20.0f;
    for (int frame = 0; frame < 37; ++frame) {
        o.PostUpdate();
        // The step is the sum of four decrements, 0.265 a frame. Written as separate subtractions,
        // the expected value tracks float rounding closely enough for EXPECT_FLOAT_EQ. After 37
        // frames the gauge is about 10.195.
        expected = expected - 0.015f - 0.05f - 0.1f - 0.1f;
        EXPECT_FLOAT_EQ(o.hpGauge, expected) << frame;
    }
    o.PostUpdate();
    EXPECT_EQ(o.hpGauge, 10.0f); // 0.195 below would cross hp: held at hp
    o.PostUpdate();
    EXPECT_EQ(o.hpGauge, 10.0f);

    // Below hp (however far) the gauge is set to hp at once.
    for (const float below : {5.0f, 850.0f, 999.9f}) {
        cEnemyObjectBase rising;
        rising.hp = 1000;
        rising.hpGauge = below;
        rising.PostUpdate();
        EXPECT_EQ(rising.hpGauge, 1000.0f) << below;
    }
}

// After one frame the shake angle has moved to 0x8000 and the x offset equals the amplitude. When
// frames reaches 0 both offsets are set exactly to 0, not left at the last swing.
TEST_F(cEnemyObjectBaseTest, ShakeSwingsTheDrawingOffsetAndEndsAtRest)
{
    cEnemyObjectBase o;
    o.shake.frames = 3;
    o.shake.amplitude = 4;
    o.PostUpdate();
    EXPECT_EQ(o.shake.frames, 2);
    EXPECT_FLOAT_EQ(o.shake.x, 4.0f);
    EXPECT_EQ(o.shake.angle, 0x8000);
    o.PostUpdate();
    EXPECT_NEAR(o.shake.x, 0.0f, 1e-5f);
    o.PostUpdate();
    EXPECT_EQ(o.shake.frames, 0);
    EXPECT_EQ(o.shake.x, 0.0f);
    EXPECT_EQ(o.shake.y, 0.0f);

    cEnemyObjectBase big;
    big.shake.frames = 10;
    big.shake.amplitude = 20;
    big.PostUpdate();
    EXPECT_EQ(big.shake.x, 19.0f); // held back by 1 from 15 up
    big.shake.angle = 0x4000;
    big.shake.y = 2;
    big.PostUpdate();
    // Only y is preset here. Setting the angle to 0x4000 tests the vertical swing on its own,
    // apart from the first frame's x.
    EXPECT_FLOAT_EQ(big.shake.y, 5.0f); // 2 + 20 x 0.2 = 6, held back by 1 from 5 up
    EXPECT_FLOAT_EQ(big.shake.x, 18.0f);
}

TEST_F(cEnemyObjectBaseTest, ResetContactFlagsClearsThePerFrameFlags)
{
    cEnemyObjectBase o;
    // The chained assignment sets all six flags to 1, so the single sum at 319 fails if any one of
    // them survives the reset.
    o.silentHits = o.contact = o.sideContact = o.onGround = o.landedByLandAt = o.embedded = 1;
    o.touchedTag = 5;
    o.contactWords = {1, 2};
    o.hitThisFrame = 1;
    o.landedThisTest = 1;
    o.ResetContactFlags();
    EXPECT_EQ(o.silentHits + o.contact + o.sideContact + o.onGround + o.landedByLandAt + o.embedded, 0);
    EXPECT_EQ(o.touchedTag, 0);
    EXPECT_EQ(o.contactWords[0] + o.contactWords[1], 0);
    EXPECT_EQ(o.hitThisFrame, 1); // cleared only by the gimmicks that read it
    EXPECT_EQ(o.landedThisTest, 1);
}

TEST_F(cEnemyObjectBaseTest, FacingHelpersFollowTheirTables)
{
    // For groups 0 and 12 the cases keep the variant's low two bits and add the group: 9 gives 1
    // or 13, and 14 or 2 gives 2 or 14. Group 5 leaves variant 9 unchanged.
    const std::tuple<int, int, int> sprite[] = {{12, 9, 13}, {5, 9, 9}, {0, 9, 1}, {0, 14, 2}, {12, 2, 14}};
    for (const auto& [group, before, after] : sprite) {
        cEnemyObjectBase o;
        o.variant = before;
        o.SetFacingSprite(group);
        EXPECT_EQ(o.variant, after) << group << " " << before;
    }
    // 0x4000 and 0x8000 both give 10, 0xC000 gives 11, and a full turn of 0x10000 gives 9, like
    // the quarter just below it. −1 and 0x10001 show that one turn is added or removed first. Yet
    // 0x20000 gives 9, as 0x10000 does, so only a single turn is taken off.
    const std::pair<int, int> angle[] = {{0, 8},       {0x3FFF, 8},      {0x4000, 10}, {0x8000, 10}, {0x8001, 11},
                                         {0xC000, 11}, {0xC001, 9},      {0x10000, 9}, {65537, 8},   {-1, 9},
                                         {-0x4000, 11}, {-0x10000, 8}, {0x20000, 9}};
    for (const auto& [a, variant] : angle) {
        cEnemyObjectBase o;
        o.SetFacingFromAngle(a);
        EXPECT_EQ(o.variant, variant) << a;
    }
}

TEST_F(cEnemyObjectBaseTest, AppendPlusCountAddsAPositiveRank)
{
    cEnemyObjectBase o;
    o.name = u"dud";
    std::u16string out = u"old";
    // The output is overwritten with the name ("old" is dropped), not appended to. The suffix
    // appears only for a positive rank: the default rank and −3 both give the bare name.
    o.AppendPlusCount(out);
    EXPECT_EQ(out, u"dud");
    o.nameRank = 12;
    o.AppendPlusCount(out);
    EXPECT_EQ(out, u"dud+12");
    o.nameRank = -3;
    o.AppendPlusCount(out);
    EXPECT_EQ(out, u"dud");
}

TEST_F(cEnemyObjectBaseTest, BaseMovementPrimitivesMoveTheRequestedPositionAndItsBox)
{
    // Only DriftWithScroll reads the camera velocity. The other primitives must ignore it.
    g_StageCamera.VelocityX = 1.5f;
    g_StageCamera.VelocityY = -2.0f;
    struct Case
    {
        const char* name;
        void (*move)(cEnemyObjectBase&);
        float height;
        float dx, dy;
        int angleAfter;
    };
    // Computed with the same library functions the primitives use for the angle, so exact equality
    // is expected rather than a tolerance.
    const float c = Brimel::Cos16(0x2000);
    const float s = Brimel::Sin16(0x2000);
    // With speed 3, fallSpeed 1 and angle 0x2000 the cases read as follows. MoveWithGravity adds
    // 0.2 to fallSpeed before moving, giving 1.2. MoveSlant combines a flat x with a sloped y.
    // MoveOnGround and MoveAndTurn do nothing while height is nonzero, and MoveAndTurn leaves the
    // angle unturned then too.
    const Case cases[] = {
        {"MoveBySpeed", [](cEnemyObjectBase& o) { o.MoveBySpeed(); }, 0, 3, 0, 0x2000},
        {"MoveWithGravity", [](cEnemyObjectBase& o) { o.MoveWithGravity(); }, 0, 3, 1.2f, 0x2000},
        {"MoveAlongAngle", [](cEnemyObjectBase& o) { o.MoveAlongAngle(); }, 0, 3 * c, 3 * s, 0x2000},
        {"MoveSlant", [](cEnemyObjectBase& o) { o.MoveSlant(); }, 0, 3, 3 * s, 0x2000},
        {"MoveByVelocity", [](cEnemyObjectBase& o) { o.MoveByVelocity(); }, 0, 3, 1, 0x2000},
        {"MoveOnGround", [](cEnemyObjectBase& o) { o.MoveOnGround(); }, 0, 3 * c, 3 * s, 0x2000},
        {"MoveOnGround aloft", [](cEnemyObjectBase& o) { o.MoveOnGround(); }, 5, 0, 0, 0x2000},
        {"MoveAndTurn", [](cEnemyObjectBase& o) { o.MoveAndTurn(0x100); }, 0, 3 * c, 3 * s, 0x2100},
        {"MoveAndTurn aloft", [](cEnemyObjectBase& o) { o.MoveAndTurn(0x100); }, 1, 0, 0, 0x2000},
        {"DriftWithScroll", [](cEnemyObjectBase& o) { o.DriftWithScroll(); }, 0, 1.5f, -2, 0x2000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cEnemyObjectBase o;
        o.SetPosition(100, 200);
        o.speed = 3;
        o.fallSpeed = 1;
        o.angle = 0x2000;
        o.height = k.height;
        k.move(o);
        EXPECT_EQ(o.nextX, 100.0f + k.dx);
        EXPECT_EQ(o.nextY, 200.0f + k.dy);
        EXPECT_EQ(o.angle, k.angleAfter);
        // The box is rebuilt around the requested position with the default half size of 16, not
        // around the committed x and y.
        EXPECT_EQ(o.boxLeft, o.nextX - 16.0f);
        EXPECT_EQ(o.boxBottom, o.nextY + 16.0f);
        EXPECT_EQ(o.x, 100.0f); // committed only by PostUpdate
    }
}

TEST_F(cEnemyObjectBaseTest, GravityAndKnockbackHoldTheirLimits)
{
    cEnemyObjectBase falling;
    // Starting from zero and gaining 0.2 a frame, 60 frames would reach 12. The window from 10 to
    // 10.3 shows growth stopping just past 10.
    for (int frame = 0; frame < 60; ++frame)
        falling.MoveWithGravity();
    EXPECT_GT(falling.fallSpeed, 10.0f);
    EXPECT_LT(falling.fallSpeed, 10.3f);

    struct Case
    {
        float speed, decay;
        int frames;
        float speedAfter;
        int framesAfter;
    };
    // Each step subtracts the decay rather than multiplying by it: 5 − 0.8 = 4.2, and 0.5 stops at
    // 0. 30 comes out at 20 with decay 0.8 but stays at 30 with decay 0. With no frames left, the
    // speed is zeroed, the object does not move and ramming is cleared.
    const Case cases[] = {{5, 0.8f, 3, 4.2f, 2}, {0.5f, 0.8f, 3, 0, 2}, {30, 0.8f, 3, 20, 2}, {30, 0, 3, 30, 2},
                          {5, 0.8f, 0, 0, 0}};
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.SetPosition(0, 0);
        o.knockback.speed = c.speed;
        o.knockback.decay = c.decay;
        o.knockback.frames = c.frames;
        o.knockback.angle = 0x4000;
        o.ramming = 1;
        o.KnockbackStep();
        EXPECT_FLOAT_EQ(o.knockback.speed, c.speedAfter) << c.speed;
        EXPECT_EQ(o.knockback.frames, c.framesAfter);
        // Angle 0x4000 points straight down, so the decayed speed (not the starting one) appears
        // entirely in nextY.
        EXPECT_FLOAT_EQ(o.nextY, c.frames > 0 ? c.speedAfter : 0.0f);
        EXPECT_EQ(o.ramming, c.frames > 0 ? 1 : 0);
    }
}

TEST_F(cEnemyObjectBaseTest, PlayerQueriesOfTheBaseReadTheHeroine)
{
    cPlayerObj.x = 50;
    cPlayerObj.y = 60;
    cPlayerObj.committedX = 0;
    cPlayerObj.committedY = 100;
    cPlayerObj.hitCentreOffsetY = 0;
    cEnemyObjectBase o;
    o.SetPosition(100, 100);
    // The side test reads nextX against the heroine's x and is strict: once nextX is 50, equal to
    // hers, the object no longer counts as right of her. AngleToPlayer aims at committedX and
    // committedY instead, (0, 100), which is straight left of (100, 100).
    EXPECT_TRUE(o.IsRightOfPlayer());
    EXPECT_TRUE(o.IsBelowPlayer());
    EXPECT_EQ(o.AngleToPlayer(0), 0x8000); // straight left, to the committed position
    EXPECT_EQ(o.AngleToPlayer(7), 0x8000);
    o.nextX = 50;
    EXPECT_FALSE(o.IsRightOfPlayer());
}

TEST_F(cEnemyObjectBaseTest, LandAtSetsTheBoxAroundTheLanding)
{
    cEnemyObjectBase o;
    o.halfSizeY = 10;
    o.fallSpeed = 5;
    // Landing at 100 puts nextY one pixel lower at 101 and builds the box around that, 101 ± 10.
    // It also zeroes the fall speed and sets landedByLandAt, which ResetContactFlags later clears.
    o.LandAt(100);
    EXPECT_EQ(o.nextY, 101.0f);
    EXPECT_EQ(o.boxTop, 91.0f);
    EXPECT_EQ(o.boxBottom, 111.0f);
    EXPECT_EQ(o.fallSpeed, 0.0f);
    EXPECT_EQ(o.landedByLandAt, 1);
}

TEST_F(cEnemyObjectBaseTest, UpdateRunsTheShotTestOnlyForObjectsShotsCanTouch)
{
    class Probe : public cEnemyObjectBase
    {
    public:
        void HitByPlayerBullets() override { log += "shots "; }
        void AfterShotTest() override { log += "after "; }
        void CollideWorld() override { log += "world "; }
        void SeparateOverlaps() override { log += "push"; }
        std::string log;
    };
    struct Case
    {
        float hp;
        int vulnerable, shotTarget, noWorld, removed;
        const char* log;
    };
    // The shot test and its follow-up run only with hp above zero and either vulnerable or
    // shotTarget set. World collision is skipped at zero hp, under noWorldCollision or once
    // removed. SeparateOverlaps runs in every case, and always last.
    const Case cases[] = {
        {1, 1, 0, 0, 0, "shots after world push"}, {1, 0, 1, 0, 0, "shots after world push"},
        {1, 0, 0, 0, 0, "world push"},             {0, 1, 0, 0, 0, "push"},
        {1, 0, 0, 1, 0, "push"},                   {1, 0, 0, 0, 1, "push"},
    };
    for (const Case& c : cases) {
        Probe o;
        o.hp = c.hp;
        o.vulnerable = static_cast<std::uint8_t>(c.vulnerable);
        o.shotTarget = static_cast<std::uint8_t>(c.shotTarget);
        o.noWorldCollision = static_cast<std::uint8_t>(c.noWorld);
        o.removed = static_cast<std::uint8_t>(c.removed);
        o.contact = 1;
        o.Update();
        EXPECT_EQ(o.log, c.log);
        // contact is cleared on every path through Update.
        EXPECT_EQ(o.contact, 0);
    }
}

TEST_F(cEnemyObjectBaseTest, DrawBodyDrawsTheBodyAndItsSquashedShadow)
{
    LoadSheetPicture(18, 64, 64);
    for (const int state : {StageSceneState::Play, StageSceneState::Pause}) {
        g_StageScene.State = state;
        for (const int variant : {0, 1, 2, 7}) {
            cEnemyObjectBase o;
            o.halfSizeY = 10;
            o.variant = variant;
            o.red = 100;
            o.shake.x = 2;
            o.shake.y = -1;
            o.srcRect = {0, 0, 32, 32};
            o.dstRect = {50, 60, 32, 40};
            ClearDrawQueue();
            o.DrawBody(18);
            const std::vector<DrawCommand> c = CommandsOf(18);
            ASSERT_EQ(c.size(), 2u);
            // The shake offset is added only while the scene is playing. In Pause the body is
            // drawn at its plain destination.
            const float shake = state == StageSceneState::Play ? 1.0f : 0.0f;
            EXPECT_EQ(c[0].dstX, 50 + 2 * shake);
            EXPECT_EQ(c[0].dstY, 60 - shake);
            EXPECT_EQ(c[0].priority, 39767);
            // The colour packs alpha 255, the red of 100 (0x64) and the default 64 (0x40) green
            // and blue.
            EXPECT_EQ(c[0].colour, 0xFF644040u);
            EXPECT_EQ(c[0].flip, variant % 4 <= 1 ? 1 : 0);
            EXPECT_EQ(c[1].dstY, 60 - shake + 17);
            // The shadow is the body squashed to 0.3 of its height. It is drawn 10 priority units
            // above the body in translucent black with flip 2, whatever the variant.
            EXPECT_EQ(c[1].dstHeight, 40 * 0.3f);
            EXPECT_EQ(c[1].priority, 39777);
            EXPECT_EQ(c[1].colour, 0x32000000u);
            EXPECT_EQ(c[1].flip, 2);
        }
    }
}

TEST_F(cEnemyObjectBaseTest, DrawSpriteRowDrawsTheCellAndItsShadowOnTheGround)
{
    LoadSheetCells(18, 2, 48, 40);
    g_StageCamera.ScrollX = 32;
    g_StageCamera.ScrollY = 64;
    cEnemyObjectBase o;
    o.SetPosition(100, 200);
    o.height = 12;
    o.drawOffsetX = 3;
    o.drawOffsetY = -4;
    o.shake.x = 1;
    o.shake.y = 2;
    o.scale = 2;
    o.alpha = 128;
    o.variant = 2;
    ClearDrawQueue();
    o.DrawSpriteRow(18);
    const std::vector<DrawCommand> c = CommandsOf(18);
    ASSERT_EQ(c.size(), 2u);
    // Screen x is world x minus the scroll, plus the draw offset and shake. The body's y also
    // subtracts the height, so raising the object lifts the body but not its shadow.
    EXPECT_EQ(c[0].x, 100 - 32 + 3 + 1);
    EXPECT_EQ(c[0].y, 200 - 64 - 4 + 2 - 12);
    EXPECT_TRUE(c[0].centred);
    EXPECT_EQ(c[0].scaleX, 2.0f);
    EXPECT_EQ(c[0].colour, 0x80404040u);
    EXPECT_EQ(c[0].flip, 1);
    EXPECT_EQ(c[0].priority, 39767);
    EXPECT_EQ(c[1].x, c[0].x);
    // The shadow's y comes from the cell height less the offset, scaled and halved, and added to
    // the on-screen ground position. It carries no height term.
    EXPECT_EQ(c[1].y, (40 - 4) * 2 * 0.5f + (200 - 64) + 2);
    EXPECT_EQ(c[1].scaleY, 2 * 0.3f);
    EXPECT_EQ(c[1].flip, 2);
    EXPECT_EQ(c[1].colour, 0x32000000u);
    EXPECT_EQ(c[1].priority, 39777);
}

TEST_F(cEnemyObjectBaseTest, DrawShadowUsesTheShadowSheet)
{
    LoadSheetCells(95, 2, 32, 32);
    g_StageCamera.ScrollX = 10;
    cEnemyObjectBase o;
    o.SetPosition(100, 50);
    o.height = 5;
    ClearDrawQueue();
    o.DrawShadow(1.5f);
    const std::vector<DrawCommand> c = CommandsOf(95);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].cell, 0);
    // ScrollX moves the shadow 10 px left, from 100 to 90. The shadow's horizontal scale is the
    // argument, 1.5.
    EXPECT_EQ(c[0].x, 90.0f);
    EXPECT_EQ(c[0].y, 45.0f);
    EXPECT_EQ(c[0].scaleX, 1.5f);
    EXPECT_EQ(c[0].flip, 1);
    EXPECT_EQ(c[0].priority, 39777);
    EXPECT_EQ(c[0].colour, 0x1E40402Cu);
}

TEST_F(cEnemyObjectBaseTest, BalloonFadesInHoldsAndFadesOut)
{
    LoadSheetCells(75, 16, 48, 32);
    cEnemyObjectBase o;
    o.SetPosition(100, 100);
    ClearDrawQueue();
    o.DrawBalloon();
    // Before ShowBalloon nothing is queued at all.
    EXPECT_TRUE(CommandsOf(75).empty());

    o.ShowBalloon(3);
    EXPECT_EQ(o.balloon.alpha, 100);
    std::vector<int> alphas;
    int frames = 0;
    // Drawing advances the balloon, and the loop ends when its cell drops below 1. The 100-frame
    // guard keeps the test from hanging if it never does.
    while (o.balloon.cell >= 1 && frames < 100) {
        ClearDrawQueue();
        o.DrawBalloon();
        ++frames;
        const std::vector<DrawCommand> c = CommandsOf(75);
        ASSERT_EQ(c.size(), 2u);
        alphas.push_back(static_cast<int>(c[0].colour >> 24));
        EXPECT_EQ(c[0].cell, 0);
        EXPECT_EQ(c[0].y, 84.0f - 25.0f);
        EXPECT_EQ(c[0].priority, 39710);
        // The second command carries the cell passed to ShowBalloon, 3, at double scale; the first
        // is always cell 0.
        EXPECT_EQ(c[1].cell, 3);
        EXPECT_EQ(c[1].y, 84.0f - 28.0f);
        EXPECT_EQ(c[1].priority, 39702);
        EXPECT_EQ(c[1].scaleX, 2.0f);
    }
    // 100 + 44 x 4 = 276 is held at 255 on the fourth frame; frames 30 to 34 lose 50 each.
    EXPECT_EQ(alphas[0], 144);
    EXPECT_EQ(alphas[3], 255);
    EXPECT_EQ(alphas[28], 255);
    EXPECT_EQ(alphas[29], 255);
    EXPECT_EQ(alphas[30], 205);
    EXPECT_EQ(frames, 35);
    EXPECT_EQ(o.balloon.cell, 0);
    EXPECT_EQ(o.scale, 2.0f);
}

} // namespace
