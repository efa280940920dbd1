// The map-object base's world collision: one block rectangle against an object (landing with
// its sound, covered faces, ceilings, sides, embedding, marks, platforms), the pass over solid
// objects and chips with the view sides, the touch and ramming of other objects, and the
// push-apart of overlapping objects.
#include "MapObjectFixture.hpp"

#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

namespace {

using worldtest::MapObjectFixture;

class cEnemyObjectBaseCollisionTest : public MapObjectFixture
{
protected:
    void SetUp() override
    {
        MapObjectFixture::SetUp();
        LoadSoundPlayers({eSePlayer::BlockChakuchi});
    }
};

// Chip cells used below: block (5, 5) spans x 160..192, y 160..192.
using Cell = std::pair<int, int>;

TEST_F(cEnemyObjectBaseCollisionTest, OneBlockRectangleAgainstAnObject)
{
    struct Case
    {
        const char* name;
        std::vector<Cell> chips; // the first is the block tested
        int chipId;              // of the tested block: 32 solid, 288 platform
        std::uint8_t markA;
        float x, y, nextX, nextY; // committed and requested centre (half size 16)
        float speed, fallSpeed;
        std::uint8_t turnsAtWalls, ignoresKind5, embeddedBefore;
        // expected
        float nextXAfter, nextYAfter, speedAfter, fallSpeedAfter;
        std::uint8_t onGround, contact, sideContact, landedThisTest, embedded;
        bool landingSound;
    };
    const Case cases[] = {
        {"lands on a block, heard from fall speed 6", {{5, 5}}, 32, 0, 176, 140, 176, 150, 0, 6, 1, 0, 0,
         176, 144, 0, 0, 1, 1, 0, 1, 0, true},
        {"lands quietly below fall speed 6", {{5, 5}}, 32, 0, 176, 140, 176, 150, 0, 5.9f, 1, 0, 0,
         176, 144, 0, 0, 1, 1, 0, 1, 0, false},
        {"lands only when it came from above the top", {{5, 5}}, 32, 0, 176, 159, 176, 160, 0, 1, 1, 0, 0,
         176, 160, 0, 1, 0, 0, 1, 0, 0, false},
        {"no landing on a block covered above", {{5, 5}, {5, 4}}, 32, 0, 176, 140, 176, 150, 0, 6, 1, 0, 0,
         176, 150, 0, 6, 0, 0, 0, 0, 0, false},
        {"a wall pushes from its outer face", {{5, 5}, {5, 4}, {5, 6}}, 32, 0, 150, 192, 158, 192, 2, 0, 1, 0, 0,
         144, 192, -2, 0, 0, 1, 1, 1, 0, false},
        {"an inner face covered by a neighbour pushes nothing", {{6, 5}, {5, 5}}, 32, 0, 190, 176, 194, 176, 2, 0, 1,
         0, 0, 194, 176, 2, 0, 0, 0, 1, 0, 0, false},
        {"a wall on the left pushes right", {{5, 5}}, 32, 0, 206, 176, 200, 176, -2, 0, 1, 0, 0,
         208, 176, 2, 0, 0, 1, 1, 1, 0, false},
        {"without turning at walls the speed stays", {{5, 5}}, 32, 0, 150, 176, 158, 176, 2, 0, 0, 0, 0,
         144, 176, 2, 0, 0, 1, 1, 1, 0, false},
        {"a marked block stops nothing sideways", {{5, 5}}, 32, 1, 150, 176, 158, 176, 2, 0, 1, 0, 0,
         158, 176, 2, 0, 0, 0, 0, 0, 0, false},
        {"a marked block still lands it", {{5, 5}}, 32, 1, 176, 140, 176, 150, 0, 2, 1, 0, 0,
         176, 144, 0, 0, 1, 1, 0, 1, 0, false},
        {"the ceiling stops a rise and drops it 15 px more", {{5, 5}}, 32, 0, 176, 215, 176, 205, 0, -10, 1, 0, 0,
         176, 192 + 16 + 4 + 15, 0, 0, 0, 1, 0, 1, 0, false},
        {"no ceiling under a block covered below", {{5, 5}, {5, 6}}, 32, 0, 176, 215, 176, 205, 0, -10, 1, 0, 0,
         176, 205, 0, -10, 0, 0, 0, 0, 0, false},
        {"deep inside: held where it was", {{5, 5}}, 32, 0, 176, 176, 180, 190, 3, 4, 1, 0, 0,
         176, 176, 3, 4, 0, 0, 0, 0, 1, false},
        {"embedded earlier this frame: nothing more", {{5, 5}}, 32, 0, 176, 140, 176, 150, 0, 6, 1, 0, 1,
         176, 150, 0, 6, 0, 0, 0, 0, 1, false},
        {"a platform lands it", {{5, 5}}, 288, 0, 176, 140, 176, 150, 0, 2, 1, 0, 0,
         176, 144, 0, 0, 1, 1, 0, 1, 0, false},
        {"a platform has no sides", {{5, 5}}, 288, 0, 150, 176, 158, 176, 2, 0, 1, 0, 0,
         158, 176, 2, 0, 0, 0, 0, 0, 0, false},
        {"ignoring platforms it falls through", {{5, 5}}, 288, 0, 176, 140, 176, 150, 0, 2, 1, 1, 0,
         176, 150, 0, 2, 0, 0, 0, 0, 0, false},
        {"apart: only the box is refreshed", {{5, 5}}, 32, 0, 100, 100, 104, 100, 2, 1, 1, 0, 0,
         104, 100, 2, 1, 0, 0, 0, 0, 0, false},
        {"edges touching do not overlap", {{5, 5}}, 32, 0, 176, 144, 176, 144, 0, 1, 1, 0, 0,
         176, 144, 0, 1, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_CharacterManager.chips.clear();
        g_CharacterManager.objects.clear();
        for (std::size_t i = 0; i < c.chips.size(); ++i)
            Chip(c.chips[i].first, c.chips[i].second, i == 0 ? c.chipId : 32);
        cMapHitObjectBase& block = *g_CharacterManager.chips.front();
        block.markA = c.markA;
        cEnemyObjectBase& o = Add(c.x, c.y);
        o.nextX = c.nextX;
        o.nextY = c.nextY;
        o.UpdateHitBox();
        o.speed = c.speed;
        o.fallSpeed = c.fallSpeed;
        o.turnsAtWalls = c.turnsAtWalls;
        o.ignoresKind5 = c.ignoresKind5;
        o.embedded = c.embeddedBefore;
        o.landedThisTest = 1;
        TakePlayed();

        o.CollideRect(block.top, block.bottom, block.left, block.right, block.kind,
                      static_cast<std::uint8_t>(block.markA), static_cast<std::uint8_t>(block.markB), 0.0f);

        EXPECT_FLOAT_EQ(o.nextX, c.nextXAfter);
        EXPECT_FLOAT_EQ(o.nextY, c.nextYAfter);
        EXPECT_FLOAT_EQ(o.speed, c.speedAfter);
        EXPECT_FLOAT_EQ(o.fallSpeed, c.fallSpeedAfter);
        EXPECT_EQ(o.onGround, c.onGround);
        EXPECT_EQ(o.contact, c.contact);
        EXPECT_EQ(o.sideContact, c.sideContact);
        EXPECT_EQ(o.landedThisTest, c.landedThisTest);
        EXPECT_EQ(o.embedded, c.embedded);
        EXPECT_EQ(o.boxTop, o.nextY - 16.0f);
        EXPECT_EQ(o.boxLeft, o.nextX - 16.0f);
        EXPECT_EQ(TakePlayed(), c.landingSound ? std::vector<std::string> {"SE/blockchakuchi.wav"}
                                               : std::vector<std::string> {});
    }
}

TEST_F(cEnemyObjectBaseCollisionTest, LandingAccountsForTheBlocksOwnFall)
{
    // A block falling 5 px this frame: the landing line drops with it.
    for (const float vy : {0.0f, 5.0f}) {
        cEnemyObjectBase o;
        o.SetPosition(176, 147);
        o.nextY = 150;
        o.UpdateHitBox();
        o.CollideRect(160, 192, 160, 192, 2, 0, 0, vy);
        // 160 >= 147 + 16 - 3 - 3 + vy holds for vy 0 and not for vy 5.
        EXPECT_EQ(o.onGround, vy == 0.0f ? 1 : 0) << vy;
    }
}

TEST_F(cEnemyObjectBaseCollisionTest, WallsStopAKnockbackDrivingIntoThem)
{
    struct Case
    {
        float x;
        int knockbackAngle;
        float speedAfter;
    };
    // Block on the right of the object (x 150) or on its left (x 206).
    const Case cases[] = {{150, 0, 0}, {150, 0x8000, 5}, {206, 0x8000, 0}, {206, 0, 5}};
    for (const Case& c : cases) {
        cEnemyObjectBase o;
        o.SetPosition(c.x, 176);
        o.knockback.speed = 5;
        o.knockback.angle = c.knockbackAngle;
        o.CollideRect(160, 192, 160, 192, 2, 0, 0, 0);
        EXPECT_EQ(o.knockback.speed, c.speedAfter) << c.x << " " << c.knockbackAngle;
    }
    // Under a ceiling an upward knock-back stops.
    cEnemyObjectBase o;
    o.SetPosition(176, 215);
    o.nextY = 205;
    o.UpdateHitBox();
    o.knockback.speed = 5;
    o.knockback.angle = 0xC000;
    o.CollideRect(160, 192, 160, 192, 2, 0, 0, 0);
    EXPECT_EQ(o.knockback.speed, 0.0f);
}

TEST_F(cEnemyObjectBaseCollisionTest, EmbeddingHoldsTheFrameAndLaterBlocksDoNothing)
{
    // A floor tile at (5, 6) (y 192..224) that lands the object when nothing else holds it; a
    // solid object (tested before the chips) that holds the object's committed centre.
    Chip(5, 6);
    for (const bool solidAround : {false, true}) {
        SCOPED_TRACE(solidAround);
        g_CharacterManager.objects.clear();
        cEnemyObjectBase& holder = Add(180, 176); // box 164..196 x 160..192, not on the tile's edges
        holder.blockKind = solidAround ? 2 : 0;
        cEnemyObjectBase& o = Add(176, 178);
        o.nextX = 176;
        o.nextY = 190;
        o.UpdateHitBox();
        o.fallSpeed = 7;
        o.CollideWorld();
        EXPECT_EQ(o.embedded, solidAround ? 1 : 0);
        EXPECT_EQ(o.onGround, solidAround ? 0 : 1);
        EXPECT_EQ(o.nextY, solidAround ? 178.0f : 176.0f);
        EXPECT_EQ(o.fallSpeed, solidAround ? 7.0f : 0.0f);
        // The contact reset of the next frame frees it.
        o.ResetContactFlags();
        EXPECT_EQ(o.embedded, 0);
    }
}

TEST_F(cEnemyObjectBaseCollisionTest, FallingAndWalkingObjectsMeetAColumnOfBlocks)
{
    // A column of five blocks at column 5 (rows 4..8) standing on a floor (row 9). One object
    // falls onto the column, one beside it to the floor, one walks along the floor into it.
    // Frames as the stage runs them: action, contact reset and update, end of frame.
    for (int row = 4; row <= 8; ++row)
        Chip(5, row);
    for (int column = 0; column < 15; ++column)
        Chip(column, 9);
    cEnemyObjectBase& onTop = Add(176, -100);
    cEnemyObjectBase& beside = Add(130, -100);
    cEnemyObjectBase& walker = Add(60, 272);
    walker.speed = 2;
    TakePlayed();
    float walkerFurthest = 0.0f;
    int walkerTurnedAtFrame = -1;
    for (int frame = 0; frame < 120; ++frame) {
        for (cEnemyObjectBase* o : {&onTop, &beside, &walker}) {
            o->MoveWithGravity();
            o->ResetContactFlags();
            o->Update();
            o->PostUpdate();
        }
        walkerFurthest = std::max<float>(walkerFurthest, walker.x);
        if (walkerTurnedAtFrame < 0 && walker.speed < 0.0f)
            walkerTurnedAtFrame = frame;
    }
    EXPECT_EQ(onTop.y, 128.0f - 16.0f); // on the top block; the covered ones below never land it
    EXPECT_EQ(onTop.onGround, 1);
    EXPECT_EQ(beside.y, 288.0f - 16.0f);
    EXPECT_EQ(beside.onGround, 1);
    EXPECT_EQ(walker.y, 272.0f);
    // It turned at the column's face (and later at the view's left side).
    EXPECT_EQ(walkerFurthest, 144.0f);
    EXPECT_EQ(walkerTurnedAtFrame, 42);
    // The two that fell were heard landing; the walker stepped down quietly.
    EXPECT_EQ(TakePlayed().size(), 2u);
    onTop.MoveWithGravity();
    onTop.ResetContactFlags();
    onTop.Update();
    EXPECT_TRUE(TakePlayed().empty());
    EXPECT_EQ(onTop.nextY, 112.0f);
}

TEST_F(cEnemyObjectBaseCollisionTest, ViewSidesTurnStopOrPushBackIntoView)
{
    SetView(1000, 0);
    struct Case
    {
        const char* name;
        float x, speed;
        std::uint8_t turnsAtWalls, turnsAtViewSides;
        float nextXAfter, speedAfter;
    };
    const Case cases[] = {
        {"left, turning at walls", 1010, -3, 1, 0, 1000 + 16 + 5, 3},
        {"left, turning at view sides only: no push", 1010, -3, 0, 1, 1010, 3},
        {"left, neither: stops and is pushed in", 1010, -3, 0, 0, 1000 + 16 + 5, 0},
        {"left, moving away", 1010, 3, 1, 0, 1010, 3},
        {"right, turning", 1470, 3, 1, 0, 1470 - 5, -3},
        {"right, view sides only", 1470, 3, 0, 1, 1470 - 5, -3},
        {"right, neither", 1470, 3, 0, 0, 1470 - 5, 0},
        {"inside", 1240, 3, 1, 0, 1240, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyObjectBase o;
        o.SetPosition(c.x, 240);
        o.speed = c.speed;
        o.turnsAtWalls = c.turnsAtWalls;
        o.turnsAtViewSides = c.turnsAtViewSides;
        o.CollideWorld();
        EXPECT_FLOAT_EQ(o.nextX, c.nextXAfter);
        EXPECT_FLOAT_EQ(o.speed, c.speedAfter);
        EXPECT_EQ(o.contact, c.nextXAfter != c.x || c.speedAfter != c.speed ? 1 : 0);
        EXPECT_EQ(o.boxLeft, o.nextX - 16.0f);
    }
}

TEST_F(cEnemyObjectBaseCollisionTest, SolidObjectsBlockWhetherOrNotTheyRunUntilDefeated)
{
    cEnemyObjectBase& walker = Add(100, 100);
    cEnemyObjectBase& lift = Add(100, 140); // top at 124
    lift.blockKind = 2;
    lift.fallSpeed = 0;
    cEnemyObjectBase& last = Add(900, 900);

    struct Case
    {
        const char* name;
        std::uint8_t active, removed, vulnerable;
        float hp;
        int blockKind;
        bool lands;
    };
    const Case cases[] = {
        {"solid", 1, 0, 0, 1, 2, true},          {"inactive", 0, 0, 0, 1, 2, true},
        {"removed", 1, 1, 0, 1, 2, true},        {"kind 5", 1, 0, 0, 1, 5, true},
        {"kind 4 blocks nothing", 1, 0, 0, 1, 4, false},
        {"defeated", 1, 0, 1, 0, 2, false},      {"not a block", 1, 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lift.active = c.active;
        lift.removed = c.removed;
        lift.vulnerable = c.vulnerable;
        lift.hp = c.hp;
        lift.blockKind = c.blockKind;
        walker.SetPosition(100, 100);
        walker.nextY = 110;
        walker.UpdateHitBox();
        walker.ResetContactFlags();
        walker.CollideWorld();
        EXPECT_EQ(walker.onGround, c.lands ? 1 : 0);
        EXPECT_EQ(walker.nextY, c.lands ? 108.0f : 110.0f);
        // The shared cursor is left on the last object of the list.
        EXPECT_EQ(g_CharacterManager.current, &last);
    }

    // A defeated vulnerable object does no world collision of its own.
    walker.vulnerable = 1;
    walker.hp = 0;
    lift.blockKind = 2;
    lift.vulnerable = 0;
    lift.hp = 1;
    walker.SetPosition(100, 100);
    walker.nextY = 110;
    walker.UpdateHitBox();
    g_CharacterManager.current = nullptr;
    walker.CollideWorld();
    EXPECT_EQ(walker.nextY, 110.0f);
    EXPECT_EQ(g_CharacterManager.current, nullptr);
}

TEST_F(cEnemyObjectBaseCollisionTest, TouchingPassesTagsAndARammingObjectHurtsOnce)
{
    cEnemyObjectBase& flung = Add(100, 100);
    cEnemyObjectBase& victim = Add(120, 100);
    victim.vulnerable = 1;
    victim.hp = 30;
    victim.defence = 5;
    victim.touchTag = 7;
    flung.ramming = 1;
    flung.mass = 2;
    flung.CollideWorld();
    EXPECT_EQ(victim.hp, 10.0f); // 20, defence ignored
    EXPECT_EQ(flung.ramming, 0);
    EXPECT_EQ(flung.touchedTag, 7);
    EXPECT_EQ(victim.hitThisFrame, 1);
    flung.CollideWorld();
    EXPECT_EQ(victim.hp, 10.0f);

    // Edges that only touch count; an inactive object or one below 1 hit point is not rammed.
    victim.SetPosition(132, 100); // box 116..148 against 84..116
    victim.hp = 0.5f;
    flung.ramming = 1;
    flung.touchedTag = 0;
    flung.CollideWorld();
    EXPECT_EQ(victim.hp, 0.5f);
    EXPECT_EQ(flung.ramming, 1);
    EXPECT_EQ(flung.touchedTag, 7);
    victim.active = 0;
    flung.touchedTag = 0;
    flung.CollideWorld();
    EXPECT_EQ(flung.touchedTag, 0);
}

TEST_F(cEnemyObjectBaseCollisionTest, OverlappingObjectsPushApartByMass)
{
    Brimel::SeedRandom(5);
    std::mt19937 draws(5);
    cEnemyObjectBase& a = Add(100, 100);
    cEnemyObjectBase& b = Add(130, 100); // 30 apart, radii 20 + 20
    a.SeparateOverlaps();
    b.SeparateOverlaps();
    const int spreadA = static_cast<int>((draws() >> 1) % 2001u);
    const int spreadB = static_cast<int>((draws() >> 1) % 2001u);
    // Away from the other, give or take 1000 units.
    EXPECT_EQ(a.knockback.angle, 0 + spreadA + 31768);
    EXPECT_EQ(b.knockback.angle, 0x8000 + spreadB + 31768);
    for (const cEnemyObjectBase* o : {&a, &b}) {
        EXPECT_EQ(o->knockback.lastAngle, o->knockback.angle);
        EXPECT_EQ(o->knockback.speed, 4.0f);
        EXPECT_EQ(o->knockback.base, 4.0f);
        EXPECT_EQ(o->knockback.frames, 4);
    }
    // Their next four knock-back steps take them apart.
    for (int frame = 0; frame < 4; ++frame)
        for (cEnemyObjectBase* o : {&a, &b}) {
            o->KnockbackStep();
            o->PostUpdate();
        }
    EXPECT_LT(a.x, 100.0f);
    EXPECT_GT(b.x, 130.0f);

    // A heavier object is not moved by a lighter one; the lighter one is.
    cEnemyObjectBase& heavy = Add(500, 100);
    cEnemyObjectBase& light = Add(520, 100);
    heavy.mass = 3;
    heavy.SeparateOverlaps();
    EXPECT_EQ(heavy.knockback.frames, 0);
    light.SeparateOverlaps();
    EXPECT_EQ(light.knockback.frames, 4);
}

TEST_F(cEnemyObjectBaseCollisionTest, PushApartNeedsBothPushableAndALiveNeighbourWithinTheRadii)
{
    struct Case
    {
        const char* name;
        float otherX;
        std::uint8_t selfPushable, otherPushable, otherActive, otherRemoved;
        bool pushed;
    };
    const Case cases[] = {
        {"radii touching", 140, 1, 1, 1, 0, true},
        {"just apart", 140.01f, 1, 1, 1, 0, false},
        {"not pushable itself", 120, 0, 1, 1, 0, false},
        {"other not pushable", 120, 1, 0, 1, 0, false},
        {"other inactive", 120, 1, 1, 0, 0, true},
        {"other removed", 120, 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_CharacterManager.objects.clear();
        cEnemyObjectBase& self = Add(100, 100);
        cEnemyObjectBase& other = Add(c.otherX, 100);
        self.pushable = c.selfPushable;
        other.pushable = c.otherPushable;
        other.active = c.otherActive;
        other.removed = c.otherRemoved;
        self.SeparateOverlaps();
        EXPECT_EQ(self.knockback.frames, c.pushed ? 4 : 0);
    }
    // With two overlapping neighbours the later one decides the heading.
    g_CharacterManager.objects.clear();
    cEnemyObjectBase& self = Add(100, 100);
    Add(100, 120); // below
    Add(120, 100); // right, later in the list
    self.SeparateOverlaps();
    EXPECT_GE(self.knockback.angle, 0x8000 - 1000);
    EXPECT_LE(self.knockback.angle, 0x8000 + 1000);
}

TEST_F(cEnemyObjectBaseCollisionTest, PushApartReachIsTheRoundedDistanceToTheLastBit)
{
    // Neighbours a few float steps either side of the sum of the radii, at assorted headings and
    // sizes (tiny, huge, negative and NaN radii too): a push exactly when the rounded distance is
    // not beyond the reach, as the sideways margin lets it.
    const float radii[] = {20.0f, 0.37f, 1.0e-13f, 3.0e18f, -5.0f, std::numeric_limits<float>::quiet_NaN()};
    const float headings[] = {0.0f, 0.3f, 0.7853982f, 1.1f, 2.5f, 4.0f};
    int pushes = 0;
    int cases = 0;
    for (const float radius : radii)
        for (const float heading : headings)
            for (int step = -4; step <= 4; ++step) {
                g_CharacterManager.objects.clear();
                cEnemyObjectBase& self = Add(100, 100);
                self.radius = 20.0f;
                const float reach = 20.0f + radius;
                const float d = reach * (1.0f + static_cast<float>(step) * 0x1p-24f);
                cEnemyObjectBase& other = Add(100.0f + d * std::cos(heading), 100.0f + d * std::sin(heading));
                other.radius = radius;
                const float sum = self.radius + other.radius;
                const bool touches = !(CharacterManager::Distance(self.x, self.y, other.x, other.y) > sum)
                    && !(std::fabs(self.x - other.x) > sum * 1.0001f + 0.001f);
                self.SeparateOverlaps();
                EXPECT_EQ(self.knockback.frames, touches ? 4 : 0)
                    << "radius " << radius << " heading " << heading << " step " << step;
                pushes += touches ? 1 : 0;
                ++cases;
            }
    // Both sides of the edge were tried.
    EXPECT_GT(pushes, cases / 4);
    EXPECT_LT(pushes, cases * 3 / 4);
}

TEST_F(cEnemyObjectBaseCollisionTest, EachOverlappingPusherDrawsInTurnAndTheLastDecides)
{
    // Pushers, lighter objects, removed ones and objects just out of reach, in mixed list order;
    // the generator must move on by one draw per pusher and the push come from the last pusher
    // with the last draw, through the grid and without it.
    struct Other
    {
        float x, y, mass;
        std::uint8_t removed;
        bool pushes;
    };
    const Other others[] = {
        {110, 100, 1, 0, true}, {100, 130, 0, 0, false}, {100, 70, 1, 1, false}, {90, 90, 2, 0, true},
        {170, 100, 1, 0, false}, {100, 100, 1, 0, true}, {120, 115, 1, 0, true}, {40, 40, 5, 0, false},
    };
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "scan");
        g_CharacterManager.objects.clear();
        g_CharacterManager.broadPhase = grid;
        cEnemyObjectBase& self = Add(100, 100);
        self.radius = 20.0f;
        self.mass = 1.0f;
        const cEnemyObjectBase* last = nullptr;
        int pushers = 0;
        for (const Other& other : others) {
            cEnemyObjectBase& o = Add(other.x, other.y);
            o.radius = 20.0f;
            o.mass = other.mass;
            o.removed = other.removed;
            if (other.pushes) {
                last = &o;
                ++pushers;
            }
        }
        Brimel::RandomGenerator reference = Brimel::GetRandomGenerator();
        std::uint32_t lastDraw = 0;
        for (int i = 0; i < pushers; ++i)
            lastDraw = static_cast<std::uint32_t>(reference());
        self.SeparateOverlaps();
        const auto away = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(Brimel::Atan2Float(last->x - self.x, last->y - self.y))
            + (lastDraw >> 1) % 2001u + 31768u);
        EXPECT_EQ(self.knockback.angle, away);
        EXPECT_EQ(self.knockback.lastAngle, away);
        EXPECT_EQ(self.knockback.frames, 4);
        EXPECT_EQ(Brimel::GetRandomGenerator(), reference);
    }
    g_CharacterManager.broadPhase = true;
}

} // namespace
