// The bodies' collision: landing on blocks and platforms, the neighbour rules at the joint of two
// blocks and under a covering block, ceilings with their speed, walls, the view's edges that hold
// a body in or crush it (and the decoy's own edge rules), contact harm by box, turned box and
// round shape with its knock-back and last-damage text, one object hit per frame, and the
// distance query that the round test uses.
#include "actors/BodyTestFixture.hpp"

#include "brimel/math/Angle.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using bodytest::Keys;
using bodytest::TestObject;

class cPlayerCollisionTest : public bodytest::BodyTest
{
protected:
    // The chip at a cell of the stage (the test stage places each cell once).
    static const cMapHitObjectBase& ChipAt(int column, int row)
    {
        for (const auto& c : g_CharacterManager.chips)
            if (c->column == column && c->row == row)
                return *c;
        ADD_FAILURE() << "no chip at " << column << ", " << row;
        return *g_CharacterManager.chips.front();
    }

    static SolidRect RectOf(const cMapHitObjectBase& c)
    {
        return {.top = c.top, .bottom = c.bottom, .left = c.left, .right = c.right, .kind = c.kind};
    }

    // The heroine fresh for one case: play state, full reset, `hp` hit points, standing pose,
    // placed at (x, y) and not on the ground.
    static cPlayer& Fresh(int x, int y, std::int32_t hp = 1)
    {
        g_StageScene.State = StageSceneState::Play;
        g_StageScene.HitStopTimer = 0;
        cPlayer& p = cPlayerObj;
        p.Reset();
        p.hp = hp;
        Place(p, x, y);
        p.onGround = 0;
        p.wallContact = 0;
        p.embedded = 0;
        return p;
    }

    // Objects a case added are flagged removed, as the world flags the dead.
    static void RemoveTestObjects()
    {
        for (const auto& o : g_CharacterManager.objects)
            if (dynamic_cast<TestObject*>(o.get()))
                o->removed = 1;
    }
};

TEST_F(cPlayerCollisionTest, RestingOnABlockLandsAgainEveryFrame)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    for (int i = 0; i < 5; ++i) {
        Frame();
        ASSERT_EQ(p.onGround, 1);
        ASSERT_EQ(p.y, 436.0f);
        ASSERT_EQ(p.vy, 0.0f);
    }
    // Exactly on the top with no speed at all still counts as touching.
    Fresh(112, 308);
    p.vy = 0.0f;
    p.CollideWorld();
    EXPECT_EQ(p.onGround, 1);
    EXPECT_EQ(p.y, 308.0f);
}

// A body sunk 8 px into the top of blocks (too deep to land) is pushed out sideways, but never
// toward a neighbouring block of the same row: two blocks side by side are one surface.
TEST_F(cPlayerCollisionTest, JointOfTwoBlocksIsWalkedOver)
{
    OpenBodyStage("bodies.stage");
    struct Row
    {
        int x, top;
        float expectedX;
    };
    const std::array<Row, 6> rows {{
        {128, 320, 128.0f}, // on the joint of the pair (columns 3 and 4)
        {120, 320, 120.0f}, // mostly over the left one, past its centre
        {106, 320, 86.0f},  // the pair's outer left edge still pushes
        {150, 320, 170.0f}, // ... and its outer right edge
        {262, 288, 246.0f}, // a lone block (column 8, row 9) pushes either way
        {282, 288, 298.0f},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        cPlayer& p = Fresh(r.x, r.top - 4);
        p.CollideWorld();
        EXPECT_EQ(p.x, r.expectedX);
        EXPECT_EQ(p.wallContact, 1);
        EXPECT_EQ(p.onGround, 0);
    }
}

TEST_F(cPlayerCollisionTest, CoveredBlockGivesNoLanding)
{
    OpenBodyStage("bodies.stage");
    struct Row
    {
        int column, row;
        bool lands;
    };
    // The lower of the stacked blocks has a block on top; the left block of the pair has none.
    for (const Row& r : {Row {8, 10, false}, Row {3, 10, true}}) {
        SCOPED_TRACE(r.column);
        const cMapHitObjectBase& chip = ChipAt(r.column, r.row);
        cPlayer& p = Fresh(static_cast<int>(chip.x), 306);
        p.y = 310.0f; // falling 4 px into its top
        p.UpdateHitBox();
        ResolveSolidRect(p, RectOf(chip));
        EXPECT_EQ(p.onGround, r.lands ? 1 : 0);
        EXPECT_EQ(p.y, r.lands ? 308.0f : 310.0f);
    }
}

// A ceiling puts the body's centre 2 px below its bottom, plus twice its vertical speed.
TEST_F(cPlayerCollisionTest, CeilingHitPutsTheBodyBelowIt)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    // A jump under the low ceiling (columns 10-12, row 11; its bottom at 384).
    Place(p, 368, 436);
    Frame();
    ASSERT_EQ(p.onGround, 1);
    Frame({.jump = 1});
    bool hit = false;
    for (int i = 0; i < 20 && !hit; ++i) {
        const float before = p.vy;
        Frame();
        hit = before < 0.0f && p.vy == 0.0f;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(p.y, 386.0f);

    struct Row
    {
        float speed, expectedY;
    };
    for (const Row& r : {Row {0.0f, 134.0f}, Row {1.5f, 137.0f}, Row {-1.0f, 132.0f}}) {
        SCOPED_TRACE(r.speed);
        cPlayer& b = Fresh(240, 150);
        b.y = 140.0f; // rising 10 px into its bottom
        b.vy = -10.0f;
        b.movementMode = 6;
        b.UpdateHitBox();
        ResolveSolidRect(b, {.top = 100.0f, .bottom = 132.0f, .left = 224.0f, .right = 256.0f, .kind = 2, .velocity = r.speed});
        EXPECT_EQ(b.y, r.expectedY);
        EXPECT_EQ(b.vy, 0.0f);
        EXPECT_EQ(b.movementMode, 0); // a forced slide ends at a ceiling
    }
}

TEST_F(cPlayerCollisionTest, PlatformsAreStoodOnButNotHitFromBelow)
{
    OpenBodyStage("bodies.stage");
    const cMapHitObjectBase& platform = ChipAt(6, 7);
    ASSERT_EQ(platform.kind, 5);
    // From below: passes through, no ceiling and no wall.
    cPlayer& p = Fresh(208, 246);
    p.y = 236.0f;
    p.vy = -10.0f;
    p.UpdateHitBox();
    ResolveSolidRect(p, RectOf(platform));
    EXPECT_EQ(p.y, 236.0f);
    EXPECT_EQ(p.vy, -10.0f);
    EXPECT_EQ(p.wallContact, 0);
    // From above: lands.
    Fresh(208, 208);
    p.y = 214.0f;
    p.vy = 6.0f;
    p.UpdateHitBox();
    ResolveSolidRect(p, RectOf(platform));
    EXPECT_EQ(p.y, 212.0f);
    EXPECT_EQ(p.onGround, 1);
    // A rectangle whose top is at or below the view's bottom is not there.
    SetView(0.0f, -300.0f);
    Fresh(208, 208);
    p.y = 214.0f;
    p.UpdateHitBox();
    ResolveSolidRect(p, RectOf(platform));
    EXPECT_EQ(p.onGround, 0);
}

TEST_F(cPlayerCollisionTest, ViewEdgesHoldInOrCrush)
{
    OpenBodyStage("bodies.stage");
    struct Row
    {
        const char* what;
        float scrollX, scrollY;
        int x, y;
        bool dies;
        float expectedX, expectedY; // when it lives
    };
    const std::array<Row, 13> rows {{
        {"left edge pushes in", 100.0f, 0.0f, 101, 200, false, 110.0f, 200.0f},
        {"left edge past the centre", 100.0f, 0.0f, 100, 200, true, 0.0f, 0.0f},
        {"right edge pushes in", -100.0f, 0.0f, 379, 200, false, 370.0f, 200.0f},
        {"right edge past the centre", -100.0f, 0.0f, 380, 200, true, 0.0f, 0.0f},
        {"top edge in the air pushes down", 0.0f, 205.0f, 240, 200, false, 240.0f, 217.0f},
        {"top edge on the platform", 0.0f, 211.0f, 208, 212, false, 208.0f, 212.0f},
        {"top edge on the platform past the centre", 0.0f, 212.0f, 208, 212, true, 0.0f, 0.0f},
        {"80 px below the view", 0.0f, -200.0f, 240, 347, false, 240.0f, 347.0f},
        {"80 px below the view reached", 0.0f, -200.0f, 240, 348, true, 0.0f, 0.0f},
        {"a wall wins over the edge", 39.0f, 0.0f, 40, 436, false, 42.0f, 436.0f},
        {"crushed between a wall and the edge", 40.0f, 0.0f, 40, 436, true, 0.0f, 0.0f},
        {"right side of the view", 0.0f, 0.0f, 240, 200, false, 240.0f, 200.0f},
        {"left wall with the view at rest", 0.0f, 0.0f, 40, 436, false, 42.0f, 436.0f},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetView(r.scrollX, r.scrollY);
        cPlayer& p = Fresh(r.x, r.y);
        p.vx = -1.0f;
        p.ClampToScreen();
        EXPECT_EQ(g_StageScene.State, r.dies ? StageSceneState::Miss : StageSceneState::Play);
        if (!r.dies) {
            EXPECT_EQ(p.x, r.expectedX);
            EXPECT_EQ(p.y, r.expectedY);
            EXPECT_EQ(p.returnTracking, 1);
        }
    }
    // Outside the play state the edges neither push nor crush.
    SetView(100.0f, 0.0f);
    cPlayer& p = Fresh(90, 200);
    g_StageScene.State = StageSceneState::Goal;
    p.ClampToScreen();
    EXPECT_EQ(p.x, 90.0f);
    EXPECT_EQ(p.hp, 1);
}

TEST_F(cPlayerCollisionTest, DecoyEdgeRules)
{
    OpenBodyStage("bodies.stage");
    struct Row
    {
        const char* what;
        float scrollX, scrollY;
        std::uint8_t homing;
        bool active;
        int burst; // effects of a death
        float expectedY;
    };
    const std::array<Row, 10> rows {{
        {"5 px past the left side", 235.0f, 0.0f, 0, false, 24, 0.0f},
        {"4 px past the left side", 234.0f, 0.0f, 0, true, 0, 200.0f},
        {"5 px past the right side", -235.0f, 0.0f, 0, false, 24, 0.0f},
        {"4 px past the right side", -234.0f, 0.0f, 0, true, 0, 200.0f},
        {"80 px below: gone without a burst", 0.0f, -348.0f, 0, false, 0, 0.0f},
        {"79 px below", 0.0f, -347.0f, 0, true, 0, 200.0f},
        {"top edge in the air", 0.0f, 190.0f, 0, true, 0, 202.0f},
        {"top edge past the centre", 0.0f, 200.0f, 0, false, 24, 0.0f},
        {"flying back ignores the view", 235.0f, 0.0f, 1, true, 0, 200.0f},
        {"in view", 0.0f, 0.0f, 0, true, 0, 200.0f},
    }};
    cDecoi& d = cDecoiObj;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetView(r.scrollX, r.scrollY);
        g_StageScene.State = StageSceneState::Play;
        d.Reset();
        d.active = 1;
        d.homing = r.homing;
        Place(d, 240, 200);
        d.onGround = 0;
        const int before = ActiveEffects();
        d.ClampToScreen();
        EXPECT_EQ(d.active != 0, r.active);
        EXPECT_EQ(ActiveEffects() - before, r.burst);
        if (r.active) {
            EXPECT_EQ(d.y, r.expectedY);
        }
    }
    // An inactive decoy is not collided at all.
    SetView(0.0f, 0.0f);
    d.active = 0;
    d.returnTracking = 0;
    Place(d, 40, 436);
    d.ClampToScreen();
    EXPECT_EQ(d.x, 40.0f);
    EXPECT_EQ(d.returnTracking, 0);
}

TEST_F(cPlayerCollisionTest, HarmByEachShape)
{
    OpenBodyStage("bodies.stage");
    enum Shape
    {
        Box,
        UpsideDownBox,
        TurnedBox,
        Round,
    };
    struct Row
    {
        const char* what;
        Shape shape;
        float x, y;
        bool hurts;
        float scrollX = 0.0f;
        std::uint8_t charging = 1;
        float height = 0.0f;
        float boxHalf = 10.0f;
    };
    const std::array<Row, 14> rows {{
        {"box around the centre", Box, 240.0f, 200.0f, true},
        {"box edge on the centre", Box, 250.0f, 200.0f, false},
        {"box given upside down", UpsideDownBox, 240.0f, 200.0f, true},
        {"turned box along its length", TurnedBox, 220.0f, 180.0f, true},
        {"turned box across its width", TurnedBox, 220.0f, 220.0f, false},
        {"turned box within the radius of its side", TurnedBox, 247.0f, 193.0f, true},
        {"round within the radii", Round, 262.0f, 200.0f, true},
        {"round just beyond", Round, 262.5f, 200.0f, false},
        {"not charging", Round, 262.0f, 200.0f, false, 0.0f, 0},
        {"above the ground", Round, 262.0f, 200.0f, false, 0.0f, 1, 1.0f},
        {"box 20 px left of the view", Box, 264.0f, 200.0f, true, 300.0f, 1, 0.0f, 30.0f},
        {"box further left", Box, 263.0f, 200.0f, false, 300.0f, 1, 0.0f, 30.0f},
        {"round 20 px left of the view", Round, 262.0f, 200.0f, true, 298.0f},
        {"round further left", Round, 262.0f, 200.0f, false, 299.0f},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetView(r.scrollX, 0.0f);
        cPlayer& p = Fresh(240, 200, 10);
        TestObject& o = AddHarm(r.x, r.y, 12.0f);
        o.charging = r.charging;
        o.height = r.height;
        switch (r.shape) {
        case Box:
        case UpsideDownBox:
            o.boxHitTest = 1;
            o.boxLeft = r.x - r.boxHalf;
            o.boxRight = r.x + r.boxHalf;
            o.boxTop = r.shape == Box ? 190.0f : 210.0f;
            o.boxBottom = r.shape == Box ? 210.0f : 190.0f;
            break;
        case TurnedBox:
            o.rotatedBoxHitTest = 1;
            o.halfSizeX = 40.0f;
            o.halfSizeY = 4.0f;
            o.angle = 0x2000; // a thin bar down to the right
            break;
        case Round:
            break;
        }
        p.CollideWorld();
        EXPECT_EQ(p.hp, r.hurts ? 6 : 10);
        EXPECT_EQ(p.movementMode, r.hurts ? 3 : 0);
        RemoveTestObjects();
    }
}

TEST_F(cPlayerCollisionTest, KindTableObjectHurtsByItsRound)
{
    OpenBodyStage("bodies.stage");
    cEnemyObjectBase* needle = nullptr;
    for (const auto& o : g_CharacterManager.objects)
        if (o->kind == 37)
            needle = o.get();
    ASSERT_NE(needle, nullptr);
    ASSERT_EQ(needle->charging, 1);
    ASSERT_EQ(needle->active, 1);
    // The needle is a moving spike ball that may be falling: held at a whole pixel, the heroine
    // stands exactly at the edge of its round.
    needle->y = needle->nextY = std::trunc(needle->y);
    const float reach = 10.0f + needle->radius;
    cPlayer& p = Fresh(static_cast<int>(needle->x - reach), static_cast<int>(needle->y), 10);
    p.CollideWorld();
    EXPECT_EQ(p.hp, std::max(0, 10 - static_cast<int>(needle->damage)));
    std::u16string expected;
    needle->AppendPlusCount(expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(g_SaveData.LastDamageText, expected);
}

TEST_F(cPlayerCollisionTest, ObjectHitKnockBackAndLastDamageText)
{
    OpenBodyStage("bodies.stage");
    struct Row
    {
        std::int32_t lastAngle;
        std::int32_t expectedAngle;
    };
    // Without an angle of its own the knock-back points from the object's requested position to
    // the heroine (here straight right).
    for (const Row& r : {Row {-1, 0}, Row {0x4000, 0x4000}}) {
        cPlayer& p = Fresh(240, 200, 10);
        TestObject& o = AddHarm(220.0f, 200.0f, 12.0f);
        o.knockback.lastAngle = r.lastAngle;
        o.nextX = 200.0f;
        o.nextY = 200.0f;
        o.knockback.base = 5.5f;
        o.knockback.length = 9;
        o.nameRank = 3;
        p.CollideWorld();
        EXPECT_EQ(p.knockback.angle, r.expectedAngle);
        EXPECT_EQ(p.knockback.speed, 5.5f);
        EXPECT_EQ(p.knockback.frames, 9);
        EXPECT_EQ(p.contactDamage, 4);
        EXPECT_EQ(g_SaveData.LastDamageText, u"Test Harm+3");
        RemoveTestObjects();
    }
    // The knock-back moves the body in the next physics steps.
    cPlayer& p = cPlayerObj;
    p.knockback.frames = 2;
    p.knockback.speed = 5.0f;
    p.knockback.angle = 0;
    const float x0 = p.x;
    p.UpdatePhysics();
    EXPECT_EQ(p.x, x0 + 5.0f);
    EXPECT_EQ(p.knockback.frames, 1);
}

TEST_F(cPlayerCollisionTest, OneObjectHitPerFrame)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = Fresh(240, 200, 20);
    TestObject& first = AddHarm(230.0f, 200.0f, 12.0f, 4.0f);
    first.name = u"First";
    TestObject& second = AddHarm(250.0f, 200.0f, 12.0f, 7.0f);
    second.name = u"Second";
    second.knockback.lastAngle = 0x8000;
    p.CollideWorld();
    EXPECT_EQ(p.hp, 16);
    EXPECT_EQ(p.objectHitTaken, 1);
    EXPECT_EQ(p.contactDamage, 7); // the second still sets the contact damage
    EXPECT_EQ(p.knockback.angle, 0);
    EXPECT_EQ(g_SaveData.LastDamageText, u"First");
    // The next frame's collision takes the next hit.
    g_StageScene.State = StageSceneState::Play;
    p.movementMode = 0;
    p.CollideWorld();
    EXPECT_EQ(p.hp, 12);
}

TEST_F(cPlayerCollisionTest, DefeatedHarmSparesTheHeroineButNotTheOtherBodies)
{
    OpenBodyStage("mirror.stage");
    cPlayer& h = Fresh(200, 200, 10);
    TestObject& o = AddHarm(220.0f, 200.0f, 12.0f);
    o.hp = 0.0f;
    h.CollideWorld();
    EXPECT_EQ(h.hp, 10);
    EXPECT_EQ(h.movementMode, 0);

    // Round harm reaches the mirrored body, which vanishes after its hurt.
    cBinarySlime& m = cBinarySlimeObj;
    ASSERT_EQ(m.active, 1);
    Place(m, 240, 200);
    int before = ActiveEffects();
    m.CollideWorld();
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(ActiveEffects() - before, 24);

    cDecoi& d = cDecoiObj;
    d.active = 1;
    d.decoyMode = 0;
    Place(d, 240, 200);
    before = ActiveEffects();
    d.CollideWorld();
    EXPECT_EQ(d.active, 0);
    EXPECT_EQ(ActiveEffects() - before, 24);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

TEST_F(cPlayerCollisionTest, DistanceToCharacter)
{
    OpenBodyStage("mirror.stage");
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;
    cBinarySlime& m = cBinarySlimeObj;
    Place(h, 100, 100);
    h.hitCentreOffsetY = 6;
    Place(m, 300, 100);
    Place(d, 200, 300);
    TestObject& o = AddObject(200.0f, 100.0f, 16.0f, 16.0f);
    SetView(0.0f, 0.0f);

    struct Row
    {
        const char* what;
        float objectX;
        int which;
        std::uint8_t decoyActive;
        std::int32_t decoyMode;
        float expected;
    };
    const std::array<Row, 12> rows {{
        {"the heroine's committed position plus her hit-centre offset", 200.0f, 0, 1, 0, std::sqrt(100.0f * 100.0f + 6.0f * 6.0f)},
        {"the decoy while out", 200.0f, 1, 1, 0, 200.0f},
        {"the decoy while not out", 200.0f, 1, 0, 0, 999.0f},
        {"the decoy flying back", 200.0f, 1, 1, 4, 999.0f},
        {"the mirrored body", 200.0f, 2, 1, 0, 100.0f},
        {"no such body", 200.0f, 3, 1, 0, 999.0f},
        {"a negative body", 200.0f, -1, 1, 0, 999.0f},
        {"box just inside the widened right side", 615.9f, 2, 1, 0, 315.9f},
        {"box touching the widened right side", 616.0f, 2, 1, 0, 999.0f},
        {"box just inside the widened left side", -135.9f, 2, 1, 0, 435.9f},
        {"box touching the widened left side", -136.0f, 2, 1, 0, 999.0f},
        {"far out, even for the heroine", 900.0f, 0, 1, 0, 999.0f},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        o.x = r.objectX;
        d.active = r.decoyActive;
        d.decoyMode = r.decoyMode;
        EXPECT_NEAR(o.DistanceToCharacter(r.which), r.expected, 1e-3f);
    }
    // A decoy that was never placed (committed at the origin) is not measured.
    d.active = 1;
    d.decoyMode = 0;
    d.committedX = 0.0f;
    d.committedY = 0.0f;
    o.x = 200.0f;
    EXPECT_EQ(o.DistanceToCharacter(1), 999.0f);
}

TEST_F(cPlayerCollisionTest, SolidObjectsCarryAndHurt)
{
    OpenBodyStage("bodies.stage");
    // A solid object is stood on like a block.
    TestObject& block = AddObject(240.0f, 216.0f, 32.0f, 16.0f);
    block.blockKind = 2;
    cPlayer& p = Fresh(240, 186);
    p.y = 190.0f;
    p.vy = 4.0f;
    p.UpdateHitBox();
    p.CollideWorld();
    EXPECT_EQ(p.y, 188.0f);
    EXPECT_EQ(p.onGround, 1);
    EXPECT_EQ(p.hp, 1);
    // A solid object that is also charging hurts what its side reaches, with damage 1.
    block.charging = 1;
    block.hp = 0.0f; // the round test spares the heroine; the rectangle does not
    p.hp = 5;
    p.CollideWorld();
    EXPECT_EQ(p.hp, 4);
    EXPECT_EQ(p.movementMode, 3);
}

} // namespace
