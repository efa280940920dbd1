// Enemy bullets: each motion's path and travelled distance, the end and fade rules by lifetime,
// the first 10 px without wall tests, any solid object stopping them (at 0 hit points too),
// motion 9's bounces far past the 32-bit range, the crawl round a free-standing box, the radius
// given at spawn, and every pattern's draw command with its radius and touch tag.
#include "EnemyTestFixture.hpp"

#include "brimel/math/Angle.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

namespace {

using bodytest::TestObject;
using enemytest::EnemyTest;

class EnemyBulletTest : public EnemyTest
{
protected:
    // A bullet away from everything, its motion set after the spawn as a shooter would.
    static EnemyBullet& Loose(int motion, float speed, int angle, float extraA = 0.0f, float pause = 0.0f,
                              int life = -1)
    {
        EnemyBullet& b = Spawn(240.0f, 200.0f, 36, speed, angle, life, extraA, pause);
        b.phase = motion;
        b.noWorldCollision = 1;
        return b;
    }
};

struct MotionCase
{
    const char* what;
    int motion;
    float speed;
    int angle;
    float extraA;
    float pause;
    int frames;
    float x;
    float y;
    float travelled;
    int endAngle;
};

TEST_F(EnemyBulletTest, MotionsMoveAndCountTheirTravel)
{
    const MotionCase cases[] = {
        {"straight right", 1, 5.0f, 0, 0.0f, 0.0f, 10, 290.0f, 200.0f, 50.0f, 0},
        {"straight down", 9, 4.0f, 0x4000, 0.0f, 0.0f, 5, 240.0f, 220.0f, 20.0f, 0x4000},
        {"speeding up", 7, 1.0f, 0, 0.5f, 0.0f, 4, 240.0f + 1.5f + 2.0f + 2.5f + 3.0f, 200.0f, 9.0f, 0},
        {"slowing to a stop", 8, 2.0f, 0, -1.0f, 0.0f, 5, 241.0f, 200.0f, 1.0f, 0},
        {"turning for 3 frames", 13, 0.0f, 0, 100.0f, 3.0f, 6, 240.0f, 200.0f, 0.0f, 300},
        {"turning always", 13, 0.0f, 0, 100.0f, 0.0f, 6, 240.0f, 200.0f, 0.0f, 600},
    };
    for (const MotionCase& c : cases) {
        for (const auto& b : g_CharacterManager.enemyBullets)
            b->active = 0;
        EnemyBullet& b = Loose(c.motion, c.speed, c.angle, c.extraA, c.pause);
        for (int i = 0; i < c.frames; ++i)
            b.Action();
        EXPECT_NEAR(b.x, c.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.y, c.y, 1e-3f) << c.what;
        EXPECT_EQ(b.x, b.nextX) << c.what << ": the action commits its move";
        EXPECT_NEAR(b.travelled, c.travelled, 1e-3f) << c.what;
        EXPECT_EQ(b.angle, c.endAngle) << c.what;
    }
}

TEST_F(EnemyBulletTest, FallingMotionGainsSpeedUpToItsLimit)
{
    EnemyBullet& b = Loose(4, 0.0f, 0);
    b.fallSpeed = 0.0f;
    b.Action();
    EXPECT_NEAR(b.y, 200.14f, 1e-4f);
    for (int i = 0; i < 200; ++i)
        b.Action();
    // The gain stops once the fall passes 10.
    EXPECT_NEAR(b.fallSpeed, 10.08f, 0.01f);
}

TEST_F(EnemyBulletTest, HomingMotionTurnsTheShortWayToTheHeroine)
{
    Place(cPlayerObj, 240, 100); // straight above the bullet
    EnemyBullet& b = Loose(3, 0.0f, 0, 1000.0f);
    b.Action();
    EXPECT_EQ(b.angle, -1000); // 0 to 0xC000 is shorter going back
    b.angle = 0x8000;
    b.Action();
    EXPECT_EQ(b.angle, 0x8000 + 1000);
}

struct LifeCase
{
    int lifetime;
    int lastFrameActive; // the bullet is gone after the frame past this
    int fadeFrom;        // first frame that fades (0: none)
};

TEST_F(EnemyBulletTest, LifetimesEndAndFade)
{
    // -1 never ends (until frame 3599); 0 is 1200 without a fade; 999 fades from frame 989.
    const LifeCase cases[] = {{-1, 3599, 0}, {0, 1199, 0}, {999, 998, 989}};
    for (const LifeCase& c : cases) {
        for (const auto& b : g_CharacterManager.enemyBullets)
            b->active = 0;
        EnemyBullet& b = Loose(1, 0.0f, 0, 0.0f, 0.0f, c.lifetime);
        int frame = 0;
        int firstFade = 0;
        while (b.active && frame < 4000) {
            ++frame;
            b.Action();
            if (!b.active)
                break;
            const int alphaBefore = b.alpha;
            b.Update();
            if (firstFade == 0 && b.alpha < alphaBefore) {
                firstFade = frame;
                EXPECT_EQ(b.charging, 0) << c.lifetime << ": a fading bullet no longer harms";
            }
        }
        EXPECT_EQ(frame, c.lastFrameActive + 1) << c.lifetime;
        EXPECT_EQ(firstFade, c.fadeFrom) << c.lifetime;
        EXPECT_EQ(b.variant, 0);
        EXPECT_EQ(b.phase, 0);
    }
}

TEST_F(EnemyBulletTest, NoWallTestInTheFirstTenPixels)
{
    TestObject& wall = AddObject(260.0f, 200.0f, 16.0f, 16.0f);
    wall.blockKind = 2;
    EnemyBullet& b = Spawn(240.0f, 200.0f, 36, 3.0f, 0);
    // Travelled 3, 6, 9: inside the wall, untested; then 12: ends on it.
    for (int i = 0; i < 3; ++i) {
        b.Action();
        b.Update();
        EXPECT_TRUE(b.active) << i;
    }
    b.Action();
    b.Update();
    EXPECT_FALSE(b.active);
}

TEST_F(EnemyBulletTest, ASolidObjectStopsABulletWhateverItsHitPoints)
{
    // Bullets have no exception for a vulnerable object brought to 0 hit points: while it stays
    // solid it stops them, as it stops the bodies.
    for (const float hp : {3.0f, 0.0f}) {
        SCOPED_TRACE(hp);
        TestObject& wall = AddObject(280.0f, 200.0f, 16.0f, 16.0f);
        wall.blockKind = 2;
        wall.vulnerable = 1;
        wall.hp = hp;
        EnemyBullet& b = Spawn(240.0f, 200.0f, 36, 3.0f, 0);
        b.touchTag = 5;
        for (int i = 0; i < 20 && b.active; ++i) {
            b.Action();
            b.Update();
        }
        EXPECT_FALSE(b.active);
        EXPECT_LT(b.x, 280.0f);
        EXPECT_EQ(wall.touchedTag, 5);
        wall.removed = 1;
    }
}

TEST_F(EnemyBulletTest, ATurretsOwnShotLeavesItButAnyOtherSolidStopsIt)
{
    cEnemyObjectBase& turret = Make(180, 240.0f, 200.0f);
    turret.UpdateHitBox();
    EnemyBullet& own = Spawn(240.0f, 198.0f, 36, 6.0f, 0);
    for (int i = 0; i < 20; ++i) {
        own.Action();
        own.Update();
    }
    EXPECT_TRUE(own.active);
    EXPECT_GT(own.x, 300.0f);

    // A turret reached after 80 px stops a bullet like any block, and takes its tag.
    turret.touchedTag = 0;
    EnemyBullet& far = Spawn(140.0f, 200.0f, 41, 6.0f, 0);
    far.touchTag = 4;
    for (int i = 0; i < 16 && far.active; ++i) {
        far.Action();
        far.Update();
    }
    EXPECT_FALSE(far.active);
    EXPECT_EQ(turret.touchedTag, 4);
}

TEST_F(EnemyBulletTest, BouncingMotionWrapsFarPastThirtyTwoBits)
{
    TestObject& wall = AddObject(300.0f, 200.0f, 16.0f, 16.0f);
    wall.blockKind = 2;
    EnemyBullet& b = Spawn(290.0f, 200.0f, 36, 0.0f, 0);
    b.phase = 9;
    b.travelled = 20.0f;
    // An angle that any negation or mirror overflows in signed arithmetic.
    for (const std::int32_t a : {INT32_MIN, INT32_MIN + 1, INT32_MAX, 5}) {
        b.angle = a;
        b.x = b.nextX = 290.0f;
        b.CollideWorld();
        const std::int64_t expected = a > 0 ? 0x10000LL - a : -static_cast<std::int64_t>(a);
        EXPECT_EQ(b.angle, static_cast<std::int32_t>(static_cast<std::uint32_t>(expected))) << a;
        EXPECT_TRUE(b.active);
    }
}

TEST_F(EnemyBulletTest, CrawlGoesRoundAFreeStandingBox)
{
    TestObject& box = AddObject(240.0f, 240.0f, 32.0f, 32.0f); // 208..272 on both axes
    box.blockKind = 2;
    box.UpdateHitBox();
    EnemyBullet& b = Spawn(220.0f, 198.0f, 36, 2.0f, 0); // on the top face, heading right
    b.phase = 10;
    b.radius = 10.0f;
    b.noWorldCollision = 1;
    std::vector<int> headings;
    float farthest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        b.Action();
        const int h = static_cast<int>(((static_cast<std::uint32_t>(b.angle) + 0x2000u) >> 14) & 3u);
        if (headings.empty() || headings.back() != h)
            headings.push_back(h);
        farthest = std::max({farthest, std::fabs(b.x - 240.0f), std::fabs(b.y - 240.0f)});
        ASSERT_TRUE(b.active);
    }
    // Right along the top, down the right face, left along the bottom, up the left face, and on.
    ASSERT_GE(headings.size(), 5u);
    EXPECT_EQ((std::vector<int>(headings.begin(), headings.begin() + 5)), (std::vector<int>{0, 1, 2, 3, 0}));
    // It never leaves the box's outline: half the box plus its own radius, and one step.
    EXPECT_LE(farthest, 32.0f + 10.0f + 2.0f);
}

TEST_F(EnemyBulletTest, CrawlEndsNearTheMapEdges)
{
    EnemyBullet& b = Spawn(-40.0f, 200.0f, 36, 2.0f, 0x8000);
    b.phase = 10;
    b.Action();
    EXPECT_FALSE(b.active);
}

TEST_F(EnemyBulletTest, SpawnGivesTheDrawnRadiusSoAReusedRecordNeverHurtsWithTheOldOne)
{
    for (std::size_t i = 0; i < g_CharacterManager.enemyBullets.size(); ++i)
        g_CharacterManager.enemyBullets[i]->radius = 50.0f;
    EXPECT_EQ(Spawn(100.0f, 100.0f, 36, 1.0f, 0).radius, 10.0f);
    EXPECT_EQ(Spawn(100.0f, 100.0f, 41, 1.0f, 0).radius, 20.0f);
    EXPECT_EQ(Spawn(100.0f, 100.0f, 49, 1.0f, 0).radius, 15.0f);
    EXPECT_EQ(Spawn(100.0f, 100.0f, 3, 1.0f, 0).radius, 10.0f); // a pattern that draws nothing
}

struct LookCase
{
    int pattern;
    int slot;
    bool rect;
    float srcX; // rectangle patterns: the source's corner; cell patterns: the cell
    float srcY;
    float radius;
    int touchTag;
};

TEST_F(EnemyBulletTest, EveryPatternDrawsItsPictureWithItsRadiusAndTag)
{
    const LookCase cases[] = {
        {36, 48, false, 1, 0, 10, 0},      {41, 22, true, 457, 216, 20, 4}, {42, 22, true, 457, 216, 40, 4},
        {4, 22, true, 0, 0, 19, 0},        {7, 22, true, 147, 0, 19, 0},    {8, 22, true, 0, 49, 12, 0},
        {11, 22, true, 150, 49, 12, 0},    {12, 22, true, 72, 78, 22, 0},   {16, 22, true, 72, 129, 23, 0},
        {20, 22, true, 281, 76, 23, 0},    {24, 22, true, 200, 1, 23, 0},   {28, 22, true, 0, 182, 50, 0},
        {31, 22, true, 342, 182, 50, 0},   {32, 22, true, 497, 1, 24, 0},   {35, 22, true, 839, 1, 24, 0},
        {37, 23, false, 1, 0, 22, 8},      {38, 49, false, 0, 0, 9, 0},     {39, 49, false, 0, 0, 9, 0},
        {40, 53, false, 3, 0, 20, 7},      {43, 22, true, 459, 278, 10, 0}, {45, 22, true, 459, 386, 10, 0},
        {55, 27, false, 46, 0, 10, 0},     {58, 27, false, 49, 0, 10, 0},   {47, 54, false, 0, 0, 15, 3},
        {50, 48, false, 2, 0, 20, 3},      {51, 50, false, 1, 0, 15, 0},    {52, 50, false, 1, 0, 30, 0},
        {1, 78, false, 0, 0, 20, 5},       {54, 48, false, 4, 0, 20, 5},    {46, 47, false, -1, 0, 15, 6},
        {48, 71, false, -1, 0, 15, 6},     {49, 68, false, 0, 0, 15, 6},
    };
    LoadSheetPicture(22, 960, 448);
    for (const auto& [slot, cells] : {std::pair {23, 2}, {27, 50}, {47, 4}, {48, 6}, {49, 2}, {50, 2}, {53, 6},
                                      {54, 1}, {68, 1}, {71, 4}, {78, 1}})
        LoadSheetCells(slot, cells, 16, 16);
    std::set<std::tuple<float, float>> rects;
    for (const LookCase& c : cases) {
        EnemyBullet& b = Spawn(200.0f, 200.0f, c.pattern, 2.0f, 0x1000);
        b.radius = 99.0f;
        b.frameCounter = 1;
        g_DrawQueue.clear();
        b.Draw();
        ASSERT_FALSE(g_DrawQueue.empty()) << c.pattern;
        const DrawCommand& d = g_DrawQueue.back();
        EXPECT_EQ(d.sheet, SpriteSheetAt(c.slot)) << c.pattern;
        EXPECT_EQ(d.priority, EnemyBullet::kPriority) << c.pattern;
        if (c.rect) {
            EXPECT_EQ(d.kind, DrawCommand::KindRect) << c.pattern;
            EXPECT_EQ(d.srcX, c.srcX) << c.pattern;
            EXPECT_EQ(d.srcY, c.srcY) << c.pattern;
            rects.insert({d.srcX, d.srcY});
        } else if (c.srcX >= 0) {
            EXPECT_EQ(d.cell, static_cast<int>(c.srcX)) << c.pattern;
        }
        EXPECT_EQ(b.radius, c.radius) << c.pattern;
        EXPECT_EQ(b.touchTag, c.touchTag) << c.pattern;
        b.active = 0;
    }
    // Pattern 49 keeps whatever radius it has after its first frame.
    EnemyBullet& kept = Spawn(200.0f, 200.0f, 49, 2.0f, 0);
    kept.frameCounter = 2;
    kept.radius = 33.0f;
    kept.Draw();
    EXPECT_EQ(kept.radius, 33.0f);
    // The rectangles drawn are all different places of the picture (the upper sprite of 40 is
    // the last command, cell c + 2).
    EXPECT_EQ(rects.size(), 15u); // 41 and 42 share theirs
}

TEST_F(EnemyBulletTest, AFadingBulletNoLongerHarms)
{
    for (const bool fading : {true, false}) {
        Place(cPlayerObj, 240, 436);
        cPlayerObj.hp = 1;
        g_StageScene.State = StageSceneState::Play;
        EnemyBullet& b = Spawn(240.0f, 436.0f, 36, 0.0f, 0, 999);
        b.frameCounter = fading ? 990 : 100;
        Frame();
        EXPECT_EQ(g_StageScene.State == StageSceneState::Miss, !fading) << fading;
        b.active = 0;
    }
}

TEST_F(EnemyBulletTest, TheBulletPictureHoldsEveryRectangleOfTheTable)
{
    // Patterns 32-35 reach x 897, patterns 43-45 y 422.
    const SpriteImageRow* row = nullptr;
    for (const SpriteImageRow& r : kSpriteImageManifest)
        if (r.slot == 22)
            row = &r;
    ASSERT_NE(row, nullptr);
    EXPECT_GE(row->width, 897);
    EXPECT_GE(row->height, 422);
}

} // namespace
