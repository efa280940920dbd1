// The decoy's control: the drop at the heroine at 0.4 scale and its spring back to full size, the
// press kept through a hit-stop for 8 frames, the recall flight (1.4 px a frame, 0.4 faster each
// frame up to 15, gone within 20 px, through blocks but not through bullets), a second press
// during the flight, the forced slide, the free motion's friction, poses, fall cap and landing,
// and the motion step that runs while the decoy is in.
#include "actors/BodyTestFixture.hpp"

#include "brimel/math/Angle.hpp"

#include <cmath>

namespace {

using bodytest::Keys;

class cDecoiTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("bodies.stage");
        ASSERT_EQ(cPlayerObj.onGround, 1);
    }

    // Effects of type 73 (the press ring) in the first pool.
    static int PressRings()
    {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            n += (e->active && e->type == 73) ? 1 : 0;
        return n;
    }

    // One call of the control step with the decoy counter at `decoy`.
    static void Control(int decoy)
    {
        ReleaseAll();
        g_InputFunc.HoldDecoy = decoy;
        UpdateDecoyControl();
    }

    // Drops the decoy where the heroine stands and lets it settle on the floor.
    static void DropAndSettle()
    {
        Frame({.decoy = 1});
        for (int i = 0; i < 60; ++i)
            Frame();
    }
};

TEST_F(cDecoiTest, DropIsAtTheHeroineAtFourTenthsScaleAndSpringsBack)
{
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;
    h.committedX = 80.7f; // dropped at whole pixels
    h.SetAnimation(1);
    d.hp = 7;
    d.homing = 1;
    d.decoyMode = 4;
    ASSERT_EQ(d.active, 0);
    const int rings = PressRings();
    Control(1);
    EXPECT_EQ(d.active, 1);
    EXPECT_EQ(d.x, 80.0f);
    EXPECT_EQ(d.committedX, 80.0f);
    EXPECT_EQ(d.returnX, 80.0f);
    EXPECT_EQ(d.committedY, h.committedY);
    EXPECT_EQ(d.hp, 1);
    EXPECT_EQ(d.homing, 0);
    EXPECT_EQ(d.decoyMode, 0);
    EXPECT_EQ(d.animationId, 1);
    EXPECT_EQ(d.scaleX, 0.4f);
    EXPECT_EQ(d.scaleY, 0.4f);
    EXPECT_EQ(PressRings(), rings + 1);
    const cEffect& ring = *g_CharacterManager.effects[static_cast<std::size_t>(g_CharacterManager.effectCursor - 1)];
    EXPECT_EQ(ring.type, 73);
    EXPECT_EQ(ring.x, 80.0f);

    // It grows back to full size through the drawing's spring and comes to rest at exactly 1.
    h.committedX = 80.0f;
    for (int i = 0; i < 200 && !(d.scaleX == 1.0f && d.scaleY == 1.0f && d.scaleYSpeed == 0.0f); ++i)
        Frame();
    EXPECT_EQ(d.scaleX, 1.0f);
    EXPECT_EQ(d.scaleY, 1.0f);
    EXPECT_EQ(d.onGround, 1);
    EXPECT_EQ(d.y, 436.0f);
}

TEST_F(cDecoiTest, PressDuringAHitStopIsKeptForEightFrames)
{
    cDecoi& d = cDecoiObj;
    // A hit-stop of four frames: the press is kept and the decoy drops on the first free frame.
    g_StageScene.HitStopTimer = 4;
    Frame({.decoy = 1});
    EXPECT_EQ(cPlayerObj.bufferedDecoyPress, 8);
    for (int held = 2; g_StageScene.HitStopTimer > 1; ++held) {
        Frame({.decoy = held});
        EXPECT_EQ(d.active, 0);
    }
    Frame({.decoy = 9});
    EXPECT_EQ(g_StageScene.HitStopTimer, 0);
    EXPECT_EQ(d.active, 1);
    EXPECT_EQ(cPlayerObj.bufferedDecoyPress, 0);

    // The same for the recall.
    g_StageScene.HitStopTimer = 3;
    Frame({.decoy = 1});
    Frame();
    Frame();
    EXPECT_EQ(d.decoyMode, 4);
    EXPECT_EQ(d.homing, 1);

    // A hit-stop longer than the buffer loses the press.
    for (int i = 0; i < 60 && d.active; ++i)
        Frame();
    ASSERT_EQ(d.active, 0);
    g_StageScene.HitStopTimer = 12;
    Frame({.decoy = 1});
    for (int i = 0; i < 14; ++i)
        Frame();
    EXPECT_EQ(d.active, 0);
}

TEST_F(cDecoiTest, RecallFlightAcceleratesToFifteenAndEndsWithinTwentyPixels)
{
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;
    DropAndSettle();
    ASSERT_EQ(d.vx, 0.0f);
    // The heroine far off on the same floor.
    Place(h, 400, 436);
    Frame();
    const int rings = PressRings();
    float expected = 1.0f;
    float lastX = d.x;
    Frame({.decoy = 1});
    EXPECT_EQ(d.decoyMode, 4);
    EXPECT_EQ(d.homing, 1);
    EXPECT_EQ(d.facing, 0);
    EXPECT_EQ(PressRings(), rings + 1);
    int frames = 0;
    for (;;) {
        ++frames;
        expected = std::min(expected + 0.4f, 15.0f);
        EXPECT_FLOAT_EQ(d.vx, expected) << frames;
        EXPECT_NEAR(d.x - lastX, expected, 1e-3f) << frames;
        if (frames == 1) {
            EXPECT_FLOAT_EQ(d.vx, 1.4f);
        }
        lastX = d.x;
        if (!d.active)
            break;
        if (frames == 8) {
            // A second press during the flight only makes the ring again.
            Frame({.decoy = 1});
            EXPECT_EQ(PressRings(), rings + 2);
            EXPECT_EQ(d.decoyMode, 4);
            EXPECT_EQ(d.active, 1);
        } else {
            Frame();
        }
        ASSERT_LT(frames, 60);
    }
    EXPECT_EQ(frames, 37);
    EXPECT_EQ(d.vx, 15.0f);
    // It vanished once its committed position came within 20 px of hers.
    EXPECT_LE(std::fabs(d.committedX - h.committedX), 20.0f);
    EXPECT_EQ(d.decoyMode, 4); // until the next drop
}

TEST_F(cDecoiTest, RecallPassesThroughBlocksButNotThroughBullets)
{
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;
    DropAndSettle();
    Place(h, 400, 436);
    // A solid wall between them.
    bodytest::TestObject& wall = AddObject(200.0f, 400.0f, 16.0f, 48.0f);
    wall.blockKind = 2;
    Frame();
    Frame({.decoy = 1});
    bool passed = false;
    for (int i = 0; i < 40 && d.active && !passed; ++i) {
        Frame();
        passed = d.x > wall.boxRight + 10.0f;
    }
    EXPECT_TRUE(passed);
    EXPECT_EQ(d.active, 1);
    EXPECT_EQ(d.wallContact, 0);

    // A bullet in its path ends it with the hurt sparks.
    g_CharacterManager.SpawnEnemyBullet(d.x + 30.0f, d.y, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f, u"Turret");
    for (int i = 0; i < 5 && d.active; ++i)
        Frame();
    EXPECT_EQ(d.active, 0);
    EXPECT_LT(d.x, 380.0f);
}

TEST_F(cDecoiTest, ForcedSlideMovesEightPixelsAFrameAndNothingElse)
{
    cDecoi& d = cDecoiObj;
    d.active = 1;
    d.decoyMode = 6;
    d.forcedFrames = 3;
    d.slideDirection = 0x8000;
    d.vy = 5.0f;
    d.SetPosition(200, 300);
    for (int i = 1; i <= 3; ++i) {
        Control(0);
        EXPECT_EQ(d.x, 200.0f - 8.0f * static_cast<float>(i));
        EXPECT_EQ(d.y, 300.0f);
        EXPECT_EQ(d.vy, 5.0f);
        EXPECT_EQ(d.decoyMode, i < 3 ? 6 : 0);
    }
    EXPECT_EQ(d.HitBox.left, 176.0f - 10.0f);
}

TEST_F(cDecoiTest, FreeMotionFrictionPosesAndFallCap)
{
    cDecoi& d = cDecoiObj;
    d.active = 1;
    d.decoyMode = 0;
    d.SetPosition(200, 300);
    struct Row
    {
        float vx, vy;
        std::uint8_t onGround, slippery;
        std::int32_t forced, id;
        float expectedVx, expectedVy;
        std::int32_t expectedId;
    };
    const std::array<Row, 8> rows {{
        {5.0f, 0.0f, 1, 0, 0, 0, 2.0f, 0.55f, 0},     // friction 3
        {-2.5f, 0.0f, 1, 0, 0, 1, 0.0f, 0.55f, 1},    // within the friction: stopped
        {5.0f, 0.0f, 1, 0, 2, 0, 5.0f, 0.55f, 0},     // forced frames: no friction
        {0.0f, 0.0f, 1, 1, 0, 1, 0.0f, 0.55f, 13},    // ice: the slippery stop by parity
        {0.0f, 3.0f, 0, 0, 0, 0, 0.0f, 4.05f, 6},     // falling: the fall pose
        {0.0f, -5.0f, 0, 0, 0, 1, 0.0f, -3.95f, 9},   // rising: the jump pose
        {0.0f, 20.0f, 0, 0, 0, 6, 0.0f, 14.0f, 6},    // the fall cap: 9 + 5
        {0.0f, 1.0f, 0, 0, 0, 2, 0.0f, 1.55f, 2},     // slow in the air: the pose stays
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        d.vx = r.vx;
        d.vy = r.vy;
        d.onGround = r.onGround;
        d.onSlipperyFloor = r.slippery;
        d.forcedFrames = r.forced;
        d.friction = d.defaultFriction;
        d.animationId = r.id;
        d.animationFrame = 5;
        d.scaleX = d.scaleY = 1.0f;
        d.pushX = 0.5f;
        const float x0 = d.x;
        const float y0 = d.y;
        Control(0);
        EXPECT_FLOAT_EQ(d.vx, r.expectedVx);
        EXPECT_FLOAT_EQ(d.vy, r.expectedVy);
        EXPECT_EQ(d.animationId, r.expectedId);
        EXPECT_FLOAT_EQ(d.x, x0 + r.expectedVx + 0.5f);
        EXPECT_FLOAT_EQ(d.y, y0 + r.expectedVy);
        if (r.slippery) {
            EXPECT_EQ(d.friction, 0.04f);
        }
        if (r.expectedId == 9) {
            EXPECT_EQ(d.scaleY, 1.3f);
            EXPECT_EQ(d.scaleX, 1.2f);
            EXPECT_EQ(d.scaleYHold, 14);
        }
        if (r.expectedId == 6 && r.id != 6) {
            EXPECT_EQ(d.scaleYSpeed, 0.04f); // the fall stretch on the pose's first frame
            EXPECT_EQ(d.scaleX, 1.2f);
        }
    }
}

TEST_F(cDecoiTest, MotionRunsWhileTheDecoyIsIn)
{
    cDecoi& d = cDecoiObj;
    ASSERT_EQ(d.active, 0);
    d.decoyMode = 0;
    d.vy = 0.0f;
    const float y0 = d.y;
    Control(0);
    EXPECT_FLOAT_EQ(d.vy, 0.55f);
    EXPECT_FLOAT_EQ(d.y, y0 + 0.55f);
    EXPECT_EQ(d.active, 0);

    // After a recall it keeps following the heroine, unseen.
    d.decoyMode = 4;
    d.vx = 3.0f;
    d.committedX = 300.0f;
    d.committedY = cPlayerObj.committedY;
    d.x = 300.0f;
    Control(0);
    EXPECT_LT(d.x, 300.0f);
    EXPECT_EQ(d.active, 0);
    // Nothing is drawn for it.
    ClearDrawQueue();
    d.Draw();
    EXPECT_TRUE(g_DrawQueue.empty());
}

} // namespace
