// The bodies' control and physics: the run and brake windows on plain and slippery floors, the
// jump and its buffer against the pass order, gravity and the fall cap, ground and air friction,
// the homing flight with its camera creep and snap, the forced slide, the embedded death with its
// push-back, the landing, and the mirrored body's reversed run and mirrored poses.
#include "actors/BodyTestFixture.hpp"

#include "brimel/math/Angle.hpp"

#include <array>
#include <vector>

namespace {

using bodytest::Keys;

class cPlayerPhysicsTest : public bodytest::BodyTest
{
};

TEST_F(cPlayerPhysicsTest, RunAndBrakeWindows)
{
    OpenBodyStage("bodies.stage");
    struct Row
    {
        bool grounded, slippery;
        float vx;
        int right, left;
        std::uint8_t launch;
        float expectedVx;
        std::uint8_t expectedLaunch;
    };
    const std::array<Row, 15> rows {{
        {true, false, 0.0f, 1, 0, 0, 2.6f, 0},   // from rest to full speed in one frame
        {true, false, 4.0f, 1, 0, 0, 2.6f, 0},   // inside max + acceleration: snapped back to max
        {true, false, 6.0f, 1, 0, 0, 6.0f, 0},   // above it: left for friction
        {true, false, 0.0f, 0, 1, 0, -2.6f, 0},
        {true, false, -6.0f, 0, 1, 0, -6.0f, 0},
        {true, false, 1.0f, 0, 1, 0, -1.6f, 0},
        {true, false, -6.0f, 1, 0, 1, -3.4f, 0}, // braking against a launch ends it
        {true, false, 6.0f, 1, 0, 1, 6.0f, 1},
        {true, true, 0.0f, 1, 0, 0, 0.1f, 0},    // slippery: a slow start
        {true, true, 3.0f, 1, 0, 0, 2.6f, 0},    // ... snapped within max + 1
        {true, true, 4.0f, 1, 0, 0, 4.0f, 0},
        {true, true, -4.0f, 0, 1, 0, -2.6f, 0},  // leftward on the ground: the run window
        {false, true, -4.0f, 0, 1, 0, -4.0f, 0}, // leftward in the air over ice: the narrow window
        {false, true, -3.0f, 0, 1, 0, -2.6f, 0},
        {false, false, 0.0f, 1, 0, 0, 2.6f, 0},
    }};
    cPlayer& p = cPlayerObj;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(i);
        p.onGround = r.grounded ? 1 : 0;
        p.onSlipperyFloor = r.slippery ? 1 : 0;
        p.vx = r.vx;
        p.launchFlag = r.launch;
        ReleaseAll();
        g_InputFunc.HoldRight = r.right;
        g_InputFunc.HoldLeft = r.left;
        p.ApplyInput();
        EXPECT_FLOAT_EQ(p.vx, r.expectedVx);
        EXPECT_EQ(p.launchFlag, r.expectedLaunch);
    }
}

TEST_F(cPlayerPhysicsTest, FullRunSpeedInOneFrameAndFrictionAfterwards)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    ASSERT_EQ(p.onGround, 1);
    const float x0 = p.x;
    Frame({.right = 1});
    EXPECT_EQ(p.vx, 2.6f);
    EXPECT_EQ(p.x, x0 + 2.6f);
    EXPECT_EQ(p.animationId, 2);
    EXPECT_EQ(p.facing, 0);
    // Released: the ground friction of 2 a frame, then the stand pose once stopped.
    Frame();
    EXPECT_FLOAT_EQ(p.vx, 0.6f);
    EXPECT_EQ(p.animationId, 2);
    Frame();
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.animationId, 0);

    // An overspeed (a spring, a belt) is worn down only by friction, and not while steering.
    p.vx = 7.0f;
    Frame({.right = 1});
    EXPECT_EQ(p.vx, 7.0f);
    Frame();
    EXPECT_EQ(p.vx, 5.0f);
    // Turning left: the facing at once, the run pose once the speed turns; a stop keeps the
    // left-facing stand.
    Frame({.left = 1});
    EXPECT_EQ(p.facing, 0x8000);
    EXPECT_EQ(p.animationId, 2);
    Frame({.left = 2});
    EXPECT_LT(p.vx, 0.0f);
    EXPECT_EQ(p.animationId, 3);
    Frame();
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.animationId, 1);
    // The stick's angle, when out of its dead zone, is the facing.
    Frame({.right = 1, .stickAngle = 0x2000});
    EXPECT_EQ(p.facing, 0x2000);
}

TEST_F(cPlayerPhysicsTest, AirFrictionIsHalfTheGroundFriction)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    Place(p, 240, 100);
    p.onGround = 0;
    p.vx = 3.5f;
    Frame();
    EXPECT_EQ(p.vx, 2.5f);
    Frame();
    EXPECT_EQ(p.vx, 1.5f);
    Frame();
    EXPECT_EQ(p.vx, 0.0f); // 0.5 is within the half friction
    EXPECT_EQ(p.onGround, 0);
}

// The jump's vertical speeds and the fall's: gravity 0.6 while |vy| <= 1.5, 1.1 outside, the fall
// capped at 14.
TEST_F(cPlayerPhysicsTest, GravityAndFallCap)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    Place(p, 240, 60);
    p.onGround = 0;
    p.vy = 0.0f;
    const std::vector<float> fall {0.6f, 1.2f, 1.8f, 2.9f, 4.0f, 5.1f, 6.2f, 7.3f, 8.4f, 9.5f, 10.6f, 11.7f, 12.8f, 13.9f, 14.0f, 14.0f};
    for (std::size_t i = 0; i < fall.size(); ++i) {
        Frame();
        EXPECT_NEAR(p.vy, fall[i], 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(p.animationId, 6);

    // A jump from the floor: -13.8, then gravity in the same frame.
    for (int i = 0; i < 40 && !p.onGround; ++i)
        Frame();
    ASSERT_EQ(p.onGround, 1);
    Frame({.jump = 1});
    EXPECT_EQ(p.animationId, 8);
    EXPECT_EQ(p.jumping, 1);
    const std::vector<float> jump {-12.7f, -11.6f, -10.5f, -9.4f, -8.3f, -7.2f, -6.1f, -5.0f, -3.9f, -2.8f, -1.7f, -0.6f, 0.0f, 0.6f, 1.2f, 1.8f, 2.9f};
    EXPECT_NEAR(p.vy, jump[0], 1e-4f);
    for (std::size_t i = 1; i < jump.size(); ++i) {
        Frame();
        EXPECT_NEAR(p.vy, jump[i], 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(p.animationId, 6); // falling again
}

// A jump pressed in the air is kept for 8 frames. The press frame's own physics already counts
// one off, and the landing is seen by the next frame's input, so a press up to 6 frames before
// the landing frame fires, 7 does not.
TEST_F(cPlayerPhysicsTest, JumpBufferFiresOnLandingWithinItsWindow)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    const auto drop = [&] {
        Place(p, 240, 300);
        p.onGround = 0;
        p.vy = 0.0f;
        p.jumpBuffer = 0;
        p.jumping = 0;
        p.SetAnimation(0);
    };
    drop();
    int landing = 0;
    for (int f = 1; f <= 40 && landing == 0; ++f) {
        Frame();
        if (p.onGround)
            landing = f;
    }
    ASSERT_GT(landing, 10);

    for (const int before : {0, 1, 3, 6, 7, 8, 10}) {
        SCOPED_TRACE(before);
        drop();
        for (int f = 1; f <= landing; ++f)
            Frame({.jump = f == landing - before ? 1 : 0});
        ASSERT_EQ(p.onGround, 1);
        Frame();
        EXPECT_EQ(p.jumping == 1 && p.vy < 0.0f, before <= 6);
        for (int i = 0; i < 40 && !(p.onGround && p.vy == 0.0f); ++i)
            Frame();
    }
    // Pressed on the first frame on the ground it fires at once.
    drop();
    for (int f = 1; f <= landing; ++f)
        Frame();
    Frame({.jump = 1});
    EXPECT_LT(p.vy, 0.0f);
}

TEST_F(cPlayerPhysicsTest, HomingFlightSpeedsAndSnap)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    struct Row
    {
        float distance;
        float expectedSpeed; // 0: snapped
    };
    for (const Row& r : {Row {700.0f, 20.0f}, Row {680.0f, 20.0f}, Row {679.0f, 14.0f}, Row {16.0f, 14.0f},
                         Row {15.0f, 0.0f}, Row {3.0f, 0.0f}}) {
        SCOPED_TRACE(r.distance);
        Place(p, 40, 400);
        p.returnTracking = 0;
        p.homing = 1;
        p.returnX = 40.0f + r.distance;
        p.returnY = 400.0f;
        p.vy = 0.0f;
        p.onGround = 0; // a flying body is never collided, so never on the ground
        p.UpdatePhysics();
        EXPECT_EQ(p.measuredDistance, r.distance);
        EXPECT_EQ(p.facingLock, 30);
        EXPECT_EQ(p.facing, 0);
        if (r.expectedSpeed > 0.0f) {
            // The flight runs in the normal movement mode, so the air friction (half of 2)
            // takes its share of the speed in the same frame.
            EXPECT_EQ(p.vx, r.expectedSpeed - 1.0f);
            EXPECT_EQ(p.x, 40.0f + r.expectedSpeed - 1.0f);
            EXPECT_EQ(p.homing, 1);
        } else {
            EXPECT_EQ(p.vx, 0.0f);
            EXPECT_EQ(p.homing, 0);
            EXPECT_EQ(p.x, p.returnX);
            EXPECT_EQ(p.committedX, p.returnX);
        }
    }
    // Straight down: the facing is the flight's angle.
    Place(p, 240, 100);
    p.homing = 1;
    p.returnTracking = 0;
    p.returnX = 240.0f;
    p.returnY = 300.0f;
    p.onGround = 0;
    p.UpdatePhysics();
    EXPECT_EQ(p.facing, 0x4000);
    EXPECT_EQ(p.vy, 14.0f); // the flight's speed and this frame's gravity, within the fall cap
}

TEST_F(cPlayerPhysicsTest, HomingCameraCreepsOnlyWhenFarFromTheBody)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    struct Row
    {
        float scrollX, scrollY, bodyX, bodyY;
        float expectedX, expectedY;
    };
    const std::array<Row, 6> rows {{
        {0.0f, 0.0f, 240.0f, 240.0f, 0.0f, 0.0f},     // in view: nothing moves
        {0.0f, 0.0f, 642.0f, 240.0f, 1.0f, 0.0f},     // far right
        {0.0f, 0.0f, -642.0f, 240.0f, -1.0f, 0.0f},   // far left
        {0.0f, 0.0f, 240.0f, 381.0f, 0.0f, 1.0f},     // low in the view
        {0.0f, 0.0f, 240.0f, 99.0f, 0.0f, -1.0f},     // high in the view
        {0.0f, 0.0f, 240.0f, 380.0f, 0.0f, 0.0f},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bodyX + r.bodyY);
        g_StageCamera.ScrollX = r.scrollX;
        g_StageCamera.ScrollY = r.scrollY;
        Place(p, static_cast<int>(r.bodyX), static_cast<int>(r.bodyY));
        p.homing = 1;
        p.returnTracking = 0;
        p.returnX = p.x + 100.0f;
        p.returnY = p.y;
        p.UpdatePhysics();
        EXPECT_EQ(g_StageCamera.ScrollX, r.expectedX);
        EXPECT_EQ(g_StageCamera.ScrollY, r.expectedY);
    }
}

TEST_F(cPlayerPhysicsTest, ReturnPointFollowsTheBodyWhileTracked)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    Frame({.right = 1});
    Frame({.right = 2});
    // The clamp sets the tracking every frame; the physics then moves the point to where the
    // body stood at the end of the last frame.
    EXPECT_EQ(p.returnTracking, 1);
    const float committed = p.committedX;
    Frame({.right = 3});
    EXPECT_EQ(p.returnX, committed);
}

// The forced slide goes 8 px a frame with no input or gravity, until a block stops it.
TEST_F(cPlayerPhysicsTest, ForcedSlideEndsOnABlock)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    ASSERT_EQ(p.x, 80.0f);
    ASSERT_EQ(p.y, 436.0f);
    p.movementMode = 6;
    p.forcedFrames = 100;
    p.slideDirection = 0;
    for (int i = 1; i <= 44; ++i) {
        Frame({.left = i}); // input does not steer a slide
        ASSERT_EQ(p.x, 80.0f + 8.0f * static_cast<float>(i)) << i;
        ASSERT_EQ(p.y, 436.0f);
        ASSERT_EQ(p.movementMode, 6);
    }
    // 440 would reach into the right wall (its left side at 448).
    Frame();
    EXPECT_EQ(p.x, 438.0f);
    EXPECT_EQ(p.movementMode, 0);
    EXPECT_EQ(p.wallOnRight, 1);
    EXPECT_EQ(p.forcedFrames, 55);

    // A slide that runs out of frames ends by itself, after its last step.
    p.movementMode = 6;
    p.forcedFrames = 2;
    p.slideDirection = 0x8000;
    Frame();
    EXPECT_EQ(p.movementMode, 6);
    Frame();
    EXPECT_EQ(p.movementMode, 0);
    EXPECT_EQ(p.x, 438.0f - 16.0f);
}

// An embedded body is hurt and backs 4 px out the way its hurt pose faces.
TEST_F(cPlayerPhysicsTest, EmbeddedDeathAndPushBack)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    struct Row
    {
        std::int32_t hp, animation;
        float expectedDx;
        std::int32_t expectedAnimation;
    };
    const std::array<Row, 3> rows {{
        {1, 1, -4.0f, 18}, // the heroine dies: the death pose is even
        {3, 1, 4.0f, 11},  // hurt facing left: backs out to the right
        {3, 0, -4.0f, 10},
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hp * 10 + r.animation);
        g_StageScene.State = StageSceneState::Play;
        p.Reset();
        p.hp = r.hp;
        Place(p, 272, 304); // inside the upper of the two stacked blocks
        p.SetAnimation(r.animation);
        p.embedded = 1;
        p.x = 275.0f; // moved this frame; the hurt puts it back first
        p.UpdatePhysics();
        EXPECT_EQ(p.x, 272.0f + r.expectedDx);
        EXPECT_EQ(p.committedX, p.x);
        EXPECT_EQ(p.vy, 0.0f);
        EXPECT_EQ(p.HitBox.left, p.x - 10.0f);
        EXPECT_EQ(p.HitBox.right, p.x + 10.0f);
        EXPECT_EQ(p.animationId, r.expectedAnimation);
        EXPECT_EQ(p.movementMode, 3);
        EXPECT_EQ(g_StageScene.State, r.hp == 1 ? StageSceneState::Miss : StageSceneState::Play);
    }
}

// Placed inside a block, the collision marks the body embedded; the next frame's physics hurts it.
TEST_F(cPlayerPhysicsTest, BodyInsideABlockIsEmbeddedThenDies)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    Place(p, 272, 304);
    Frame();
    EXPECT_EQ(p.embedded, 1);
    EXPECT_EQ(p.wallContact, 0); // an embedded body is not pushed sideways
    Frame();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
    EXPECT_EQ(g_StageScene.HitStopTimer, 30);
    EXPECT_EQ(p.x, 268.0f);
}

TEST_F(cPlayerPhysicsTest, LandingSquashAndDust)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    struct Row
    {
        float vy, scaleY;
        int expectedEffects;
        std::int32_t yHold, xHold;
    };
    const std::array<Row, 4> rows {{
        {2.0f, 1.0f, 0, 0, 0},  // a soft landing: nothing
        {5.0f, 1.0f, 2, 6, 3},
        {12.0f, 1.0f, 2, 10, 4},
        {12.0f, 0.5f, 2, 0, 0}, // already squashed: dust only
    }};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vy * 10 + r.scaleY);
        p.Reset();
        p.vy = r.vy;
        p.scaleY = r.scaleY;
        p.halfHeight = 5;
        p.SetAnimation(7);
        const int before = ActiveEffects();
        p.Land();
        EXPECT_EQ(ActiveEffects() - before, r.expectedEffects);
        EXPECT_EQ(p.scaleYHold, r.yHold);
        EXPECT_EQ(p.scaleXHold, r.xHold);
        EXPECT_EQ(p.halfHeight, 12);
        EXPECT_EQ(p.onGround, 1);
        EXPECT_EQ(p.vy, 0.0f);
        EXPECT_EQ(p.animationId, 1); // the fall facing left lands in the left stand
    }
    // The dust: two puffs at the feet, one each way.
    p.Reset();
    Place(p, 100, 200);
    p.vy = 6.0f;
    const std::int32_t cursor = g_CharacterManager.effectCursor;
    p.Land();
    const cEffect& right = *g_CharacterManager.effects[static_cast<std::size_t>(cursor)];
    const cEffect& left = *g_CharacterManager.effects[static_cast<std::size_t>(cursor + 1)];
    EXPECT_EQ(right.x, 105.0f);
    EXPECT_EQ(right.y, 217.0f);
    EXPECT_EQ(right.moveAngle, 0.0f);
    EXPECT_EQ(left.x, 95.0f);
    EXPECT_EQ(left.moveAngle, 32768.0f);
    EXPECT_EQ(right.speed, 7.0f);
    EXPECT_EQ(right.scale, 0.5f);
}

TEST_F(cPlayerPhysicsTest, ApplyFrictionDecaysBothSpeeds)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    p.friction = 2.0f;
    struct Row
    {
        float v, expected;
    };
    for (const Row& r : {Row {5.0f, 3.0f}, Row {-5.0f, -3.0f}, Row {2.0f, 0.0f}, Row {-1.5f, 0.0f}, Row {2.5f, 0.5f}}) {
        p.vx = r.v;
        p.vy = -r.v;
        p.ApplyFriction();
        EXPECT_EQ(p.vx, r.expected);
        EXPECT_EQ(p.vy, -r.expected);
    }
}

TEST_F(cPlayerPhysicsTest, SlipperyObjectGivesTheSlideStopPoseAndTheSlowStart)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    bodytest::TestObject& ice = AddObject(80.0f, 448.0f, 48.0f, 4.0f);
    ice.blockKind = 7;
    Frame();
    EXPECT_EQ(p.onSlipperyFloor, 1);
    EXPECT_EQ(p.onGround, 1);
    // Standing on ice: this frame's ground friction is still the plain one; then the friction of
    // ice for whatever brakes the body later, and the slide-stop pose.
    p.vx = 1.0f;
    p.UpdatePhysics();
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.friction, 0.04f);
    EXPECT_EQ(p.animationId, 12);
    Frame();
    EXPECT_EQ(p.onSlipperyFloor, 1);
    Frame({.right = 1});
    EXPECT_FLOAT_EQ(p.vx, 0.1f); // the slippery acceleration
}

TEST_F(cPlayerPhysicsTest, MirroredBodyRunsTheOtherWayWithMirroredPoses)
{
    OpenBodyStage("mirror.stage");
    cPlayer& h = cPlayerObj;
    cPlayer& m = cBinarySlimeObj;
    ASSERT_EQ(m.active, 1);
    ASSERT_EQ(m.onGround, 1);
    const float hx = h.x;
    const float mx = m.x;
    for (int i = 1; i <= 5; ++i)
        Frame({.right = i});
    EXPECT_NEAR(h.x - hx, 13.0f, 1e-4f);
    EXPECT_NEAR(mx - m.x, 13.0f, 1e-4f);
    EXPECT_EQ(h.animationId, 2);
    EXPECT_EQ(m.animationId, 3);
    Frame();
    Frame();
    EXPECT_EQ(h.animationId, 0);
    EXPECT_EQ(m.animationId, 1); // the opposite of the heroine's stand
    Frame({.jump = 1});
    EXPECT_EQ(h.animationId, 8);
    EXPECT_EQ(m.animationId, 9);
    EXPECT_EQ(m.HitBox.top, m.y - 2.0f);
    for (int i = 0; i < 40 && !(h.onGround && h.vy == 0.0f && h.animationId == 0); ++i)
        Frame();
    EXPECT_EQ(m.animationId, 1);
    for (int i = 1; i <= 3; ++i)
        Frame({.left = i});
    EXPECT_EQ(h.animationId, 3);
    EXPECT_EQ(m.animationId, 2);
    EXPECT_GT(m.x, mx - 13.0f); // moving right again
    Frame();
    Frame();
    EXPECT_EQ(h.animationId, 1);
    EXPECT_EQ(m.animationId, 0);
}

TEST_F(cPlayerPhysicsTest, DecoyPressDuringAHitStopIsBuffered)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    g_StageScene.HitStopTimer = 5;
    Frame({.decoy = 1});
    EXPECT_EQ(p.bufferedDecoyPress, 8);
    Frame({.decoy = 2});
    EXPECT_EQ(p.bufferedDecoyPress, 7);
    g_StageScene.HitStopTimer = 0;
    Frame({.decoy = 3}); // after the hit-stop the decoy's control takes the kept press
    EXPECT_EQ(p.bufferedDecoyPress, 0);
    EXPECT_EQ(cDecoiObj.active, 1);
}

TEST_F(cPlayerPhysicsTest, IdleFramesCountFramesWithoutInput)
{
    OpenBodyStage("bodies.stage");
    cPlayer& p = cPlayerObj;
    p.idleFrames = 0;
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(p.idleFrames, 3);
    Frame({.down = 1});
    EXPECT_EQ(p.idleFrames, 0);
    ReleaseAll();
    g_InputFunc.HoldCancel = 1;
    g_StageScene.Update();
    EXPECT_EQ(p.idleFrames, 0);
    Frame();
    EXPECT_EQ(p.idleFrames, 1);
}

} // namespace
