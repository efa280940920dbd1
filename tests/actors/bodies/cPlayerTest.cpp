// The playable bodies' record: the three bodies' starting values, the virtual slots every body
// shares, SetPosition, Reset, ResetLife, BeginFrame, the hit box and the trail step with its
// tint fade, and the reset to program-start values.
#include "world/WorldFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/SaveData.hpp"

#include <array>

namespace {

// Adds nothing of its own: every test here runs on the world fixture's setup and edits the global
// body objects cPlayerObj, cDecoiObj and cBinarySlimeObj directly.
class cPlayerTest : public worldtest::WorldFixture
{
};

TEST_F(cPlayerTest, StartingValuesOfTheThreeBodies)
{
    // Each row pairs one body with its expected starting values, and each value is checked against
    // both the live field and its default copy. For example, hp is compared with maxHp, refilledHp
    // and hp, so a body starts already refilled.
    struct Row
    {
        const cPlayer* body;
        int active, kind, hp;
        float maxRun, runAcceleration, jumpPower, maxFall, apexGravity, normalGravity, friction;
        int radius;
    };
    // The heroine and the mirrored body share every number except kind. The decoy alone starts
    // inactive, with 10 hit points, a faster top run, slower acceleration, a slower fall, more
    // friction and radius 12.
    const std::array<Row, 3> rows {{
        {&cPlayerObj, 1, CharacterKind::Heroine, 1, 2.6f, 2.6f, 13.8f, 14.0f, 0.6f, 1.1f, 2.0f, 10},
        {&cDecoiObj, 0, CharacterKind::Decoy, 10, 3.0f, 1.5f, 12.0f, 9.0f, 0.55f, 1.05f, 3.0f, 12},
        {&cBinarySlimeObj, 1, CharacterKind::MirroredBody, 1, 2.6f, 2.6f, 13.8f, 14.0f, 0.6f, 1.1f, 2.0f, 10},
    }};
    for (const Row& r : rows) {
        const cPlayer& b = *r.body;
        // Labels any failure with the body's kind, since all three rows run the same assertions.
        SCOPED_TRACE(b.kind);
        EXPECT_EQ(b.active, r.active);
        EXPECT_EQ(b.kind, r.kind);
        EXPECT_EQ(b.maxHp, r.hp);
        EXPECT_EQ(b.refilledHp, r.hp);
        EXPECT_EQ(b.hp, r.hp);
        EXPECT_EQ(b.maxRunSpeed, r.maxRun);
        EXPECT_EQ(b.defaultMaxRunSpeed, r.maxRun);
        EXPECT_EQ(b.runAcceleration, r.runAcceleration);
        EXPECT_EQ(b.jumpPower, r.jumpPower);
        EXPECT_EQ(b.maxFallSpeed, r.maxFall);
        EXPECT_EQ(b.defaultMaxFallSpeed, r.maxFall);
        EXPECT_EQ(b.apexGravity, r.apexGravity);
        EXPECT_EQ(b.defaultApexGravity, r.apexGravity);
        EXPECT_EQ(b.normalGravity, r.normalGravity);
        EXPECT_EQ(b.defaultNormalGravity, r.normalGravity);
        EXPECT_EQ(b.friction, r.friction);
        EXPECT_EQ(b.defaultFriction, r.friction);
        EXPECT_EQ(b.radius, r.radius);
        EXPECT_EQ(b.defaultRadius, r.radius);
        // Shared by all three.
        EXPECT_EQ(b.x, 200.0f);
        EXPECT_EQ(b.y, 80.0f);
        EXPECT_EQ(b.committedX, 200.0f);
        EXPECT_EQ(b.committedY, 80.0f);
        // The box is the position widened by the half sizes: left and right are 200 ± 10, giving
        // 190 and 210; top and bottom are 80 ± 12, giving 68 and 92.
        EXPECT_EQ(b.HitBox.top, 68.0f);
        EXPECT_EQ(b.HitBox.left, 190.0f);
        EXPECT_EQ(b.HitBox.right, 210.0f);
        EXPECT_EQ(b.HitBox.bottom, 92.0f);
        EXPECT_EQ(b.halfWidth, 10);
        EXPECT_EQ(b.halfHeight, 12);
        EXPECT_EQ(b.slipperyAcceleration, 0.1f);
        EXPECT_EQ(b.slipperyFriction, 0.04f);
        EXPECT_EQ(b.gravityScale, 1.0f);
        EXPECT_EQ(b.cellWidth, 36);
        EXPECT_EQ(b.cellHeight, 36);
        EXPECT_EQ(b.scaleX, 1.0f);
        EXPECT_EQ(b.tintR, 64);
        EXPECT_EQ(b.measuredDistance, 9999.0f);
        EXPECT_EQ(b.facing, 0);
    }
    EXPECT_EQ(cDecoiObj.decoyMode, 0);
    EXPECT_EQ(cDecoiObj.decoyCarried, 0);
}

TEST_F(cPlayerTest, SetPositionPlacesEveryCopyAndTheBox)
{
    cPlayer& b = cBinarySlimeObj;
    b.pushX = 3.0f;
    b.pushY = -1.0f;
    b.halfWidth = 6;
    b.halfHeight = 9;
    // The pushes and half sizes are set first to show that SetPosition clears the pushes and
    // builds the box from the current half sizes. That box is 321 ± 6 = 315..327 across and 45 ± 9
    // = 36..54 down.
    b.SetPosition(321, 45);
    EXPECT_EQ(b.x, 321.0f);
    EXPECT_EQ(b.committedY, 45.0f);
    EXPECT_EQ(b.returnX, 321.0f);
    EXPECT_EQ(b.returnY, 45.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.trailX[static_cast<std::size_t>(i)], 321.0f);
        EXPECT_EQ(b.trailY[static_cast<std::size_t>(i)], 45.0f);
    }
    EXPECT_EQ(b.HitBox.top, 36.0f); // the half size, not the mirrored body's raised top
    EXPECT_EQ(b.HitBox.bottom, 54.0f);
    EXPECT_EQ(b.HitBox.left, 315.0f);
    EXPECT_EQ(b.HitBox.right, 327.0f);
    EXPECT_EQ(b.pushX, 0.0f);
    EXPECT_EQ(b.pushY, 0.0f);
}

TEST_F(cPlayerTest, ResetKeepsHitPointsAndPutsTheTrailOnTheBody)
{
    cPlayer& b = cPlayerObj;
    b.hp = 0;
    b.scaleX = 0.4f;
    b.scaleYSpeed = 2.0f;
    b.vx = 5.0f;
    b.vy = -3.0f;
    b.homing = 1;
    b.movementMode = 3;
    b.knockback.frames = 7;
    b.tintR = 200;
    b.gravityScale = 0.5f;
    b.animationId = 18;
    b.animationFrame = 40;
    b.facing = 0x8000;
    b.committedX = 111.0f;
    b.committedY = 222.0f;
    b.x = 115.0f;
    // Reset fills the trail from the committed position (111, 222), not from x = 115. It leaves hp
    // at 0 and moves the old animation id into previousAnimationId.
    b.Reset();
    EXPECT_EQ(b.hp, 0);
    EXPECT_EQ(b.scaleX, 1.0f);
    EXPECT_EQ(b.scaleYSpeed, 0.0f);
    EXPECT_EQ(b.vx, 0.0f);
    EXPECT_EQ(b.vy, 0.0f);
    EXPECT_EQ(b.homing, 0);
    EXPECT_EQ(b.movementMode, 0);
    EXPECT_EQ(b.knockback.frames, 0);
    EXPECT_EQ(b.tintR, 64);
    EXPECT_EQ(b.gravityScale, 1.0f);
    EXPECT_EQ(b.previousAnimationId, 18);
    EXPECT_EQ(b.animationId, 0);
    EXPECT_EQ(b.animationFrame, 0);
    // Reset sets facing to 0x4000 whatever value it held before.
    EXPECT_EQ(b.facing, 0x4000);
    EXPECT_EQ(b.x, 115.0f); // the position is the stage's to place
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.trailX[static_cast<std::size_t>(i)], 111.0f);
        EXPECT_EQ(b.trailY[static_cast<std::size_t>(i)], 222.0f);
    }
}

TEST_F(cPlayerTest, ResetLifeRefillsAndEmptiesThePurse)
{
    // Slot 2 is current, so only Money[2] is emptied below. LiveMoney is zeroed whatever its
    // value.
    g_SaveData.CurrentSlot = 2;
    g_SaveData.LiveMoney = 500;
    g_SaveData.Money = {7, 8, 9};
    cPlayer& b = cDecoiObj;
    b.hp = 3;
    b.refilledHp = 4;
    b.animationId = 6;
    b.animationFrame = 5;
    b.ResetLife();
    // The decoy's maxHp is 10, so both hp and refilledHp come back to 10, not to the 4 stored in
    // refilledHp.
    EXPECT_EQ(b.hp, 10);
    EXPECT_EQ(b.refilledHp, 10);
    EXPECT_EQ(g_SaveData.LiveMoney, 0);
    EXPECT_EQ(g_SaveData.Money, (std::array<int, 3> {7, 8, 0}));
    EXPECT_EQ(b.animationId, 0);
    EXPECT_EQ(b.previousAnimationId, 6);
    EXPECT_EQ(b.animationFrame, 0);
    // A slot outside 0..2 empties slot 0's purse, never a neighbour's memory.
    g_SaveData.CurrentSlot = 7;
    cPlayerObj.ResetLife();
    EXPECT_EQ(g_SaveData.Money, (std::array<int, 3> {0, 8, 0}));
}

TEST_F(cPlayerTest, BeginFrameClearsTheFrameFlags)
{
    cPlayer& b = cDecoiObj;
    // BeginFrame restores friction from the decoy's defaultFriction (3.0), undoing the slippery
    // value set here.
    b.friction = 0.04f;
    b.onGround = b.onSlipperyFloor = b.onConveyor = b.wallContact = b.wallOnLeft = b.wallOnRight = 1;
    b.embedded = b.carried = 1;
    b.jumping = 1;
    b.measuredDistance = 12.0f;
    b.BeginFrame();
    EXPECT_EQ(b.friction, 3.0f);
    // These are copies of the flags read after BeginFrame. The jumping flag is left out because
    // BeginFrame keeps it.
    for (const std::uint8_t flag : {b.onGround, b.onSlipperyFloor, b.onConveyor, b.wallContact, b.wallOnLeft,
                                    b.wallOnRight, b.embedded, b.carried})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(b.jumping, 1);
    EXPECT_EQ(b.measuredDistance, 9999.0f);
}

TEST_F(cPlayerTest, HitBoxTopIsRaisedForTheMirroredBodyAndTheAirPoses)
{
    struct Case
    {
        cPlayer* body;
        int animation;
        float top;
    };
    // With x = 50 and y = 100 the box is 40..60 across with its bottom at 112. The top is 100 - 12
    // = 88, except for animations 6, 9 and 16 of the heroine, and for the mirrored body at any
    // animation, where it is 10 lower at 98.
    const std::array<Case, 7> cases {{
        {&cPlayerObj, 0, 88.0f},
        {&cPlayerObj, 5, 88.0f},
        {&cPlayerObj, 6, 98.0f},
        {&cPlayerObj, 9, 98.0f},
        {&cPlayerObj, 16, 98.0f},
        {&cPlayerObj, 18, 88.0f},
        {&cBinarySlimeObj, 0, 98.0f},
    }};
    for (const Case& c : cases) {
        cPlayer& b = *c.body;
        b.x = 50.0f;
        b.y = 100.0f;
        b.radius = 3;
        b.hitCentreOffsetY = 5;
        b.animationId = c.animation;
        // UpdateHitBox first puts radius back to 10 and hitCentreOffsetY to 0. So the stale 3 and
        // 5 set above never reach the box.
        b.UpdateHitBox();
        EXPECT_EQ(b.HitBox.top, c.top) << c.animation;
        EXPECT_EQ(b.HitBox.bottom, 112.0f);
        EXPECT_EQ(b.HitBox.left, 40.0f);
        EXPECT_EQ(b.HitBox.right, 60.0f);
        EXPECT_EQ(b.radius, 10);
        EXPECT_EQ(b.hitCentreOffsetY, 0);
    }
}

TEST_F(cPlayerTest, TrailStepsOnlyInPlayAndTheTintFadesAlways)
{
    cPlayer& b = cPlayerObj;
    // Fills every trail slot and the committed position with (10, 20), giving the steps below a
    // known start.
    b.SetPosition(10, 20);
    g_StageScene.State = StageSceneState::Play;

    // Moving: both trails shift in the committed position, then it catches up.
    b.x = 14.0f;
    b.y = 20.0f;
    b.UpdateTrail();
    EXPECT_EQ(b.trailX, (std::array<float, 4> {10, 10, 10, 10}));
    EXPECT_EQ(b.committedX, 14.0f);
    b.x = 18.0f;
    b.y = 26.0f;
    b.UpdateTrail();
    // The second step pushes the committed x of 14 to the front and drops the last 10. The y trail
    // still holds 20, because the committed y was 20 until this step.
    EXPECT_EQ(b.trailX, (std::array<float, 4> {14, 10, 10, 10}));
    EXPECT_EQ(b.trailY, (std::array<float, 4> {20, 20, 20, 20}));
    EXPECT_EQ(b.committedY, 26.0f);

    // Standing still: the x trail stays, the y trail still steps.
    b.UpdateTrail();
    EXPECT_EQ(b.trailX, (std::array<float, 4> {14, 10, 10, 10}));
    EXPECT_EQ(b.trailY, (std::array<float, 4> {26, 20, 20, 20}));

    // Outside play nothing steps, but the tint fades by 5 to 64 and never lifts a low channel.
    g_StageScene.State = StageSceneState::Goal;
    b.x = 40.0f;
    b.tintR = 80;
    b.tintG = 66;
    b.tintB = 30;
    // In the Goal state the committed x stays 18 though x is 40. The tint then fades: 80 - 5 = 75;
    // 66 - 5 would be 61, so it stops at 64; 30 is already below 64 and is left alone.
    b.UpdateTrail();
    EXPECT_EQ(b.committedX, 18.0f);
    EXPECT_EQ(b.trailY, (std::array<float, 4> {26, 20, 20, 20}));
    EXPECT_EQ(b.tintR, 75);
    EXPECT_EQ(b.tintG, 64);
    EXPECT_EQ(b.tintB, 30);
}

TEST_F(cPlayerTest, BodiesShareTheVirtualSlotsAndResetToProgramStart)
{
    // The decoy's three overrides and the shared slots are reached through the base record.
    cPlayer* bodies[] = {&cPlayerObj, &cDecoiObj, &cBinarySlimeObj};
    // Each body runs the full frame sequence through base pointers. After Reset the committed
    // position and the last trail slot still hold the SetPosition values, so none of these calls
    // moved the committed position.
    for (cPlayer* b : bodies) {
        b->SetPosition(64, 96);
        b->BeginFrame();
        b->UpdatePhysics();
        b->ClampToScreen();
        b->CheckDamageSources();
        b->Die(1, -1);
        b->Draw();
        b->Reset();
        EXPECT_EQ(b->committedX, 64.0f);
        EXPECT_EQ(b->trailY[3], 96.0f);
    }
    cDecoiObj.active = 1;
    cBinarySlimeObj.hp = 0;
    // Brings every body back to its program-start values. The decoy becomes inactive again, the
    // mirrored body's hp returns to 1, and the heroine's x returns to 200, while each object keeps
    // its own kind.
    ResetApplicationState();
    EXPECT_EQ(cPlayerObj.x, 200.0f);
    EXPECT_EQ(cDecoiObj.active, 0);
    EXPECT_EQ(cDecoiObj.kind, CharacterKind::Decoy);
    EXPECT_EQ(cBinarySlimeObj.hp, 1);
    EXPECT_EQ(cBinarySlimeObj.kind, CharacterKind::MirroredBody);
}

} // namespace
