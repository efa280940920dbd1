// The falling lift: its width from the angle element, the fall that starts once something stands
// on it and never stops, its speed limit, the sound that plays once, the body it carries, the
// body it crushes, and the absent decoy it leaves alone.
#include "actors/GimmickTestFixture.hpp"

#include "actors/gimmicks/FallLift.hpp"
#include "actors/gimmicks/PushBlock.hpp"

#include <algorithm>
#include <cmath>

namespace {

using gimmicktest::GimmickTest;

class FallLiftTest : public GimmickTest
{
protected:
    // A lift of `width` tiles at (x, y), with a maximum speed (0: the default) in the range.
    static FallLift& MakeLift(float x, float y, int width, float maxSpeed = 0.0f)
    {
        auto* lift = dynamic_cast<FallLift*>(g_CharacterManager.CreateObject(
            {.kind = 21, .placeMark = 1, .angle = width, .range = maxSpeed, .x = x, .y = y}));
        EXPECT_NE(lift, nullptr);
        return *lift;
    }
};

// (The draw sets the half width from the width every frame, so a width of 0 ends 16 wide.)
TEST_F(FallLiftTest, WidthFromTheAngleAndEvenWidthsMoveHalfATileLeft)
{
    for (const auto& [width, halfX, x] : {std::tuple {0, 16.0f, 240.0f}, std::tuple {3, 48.0f, 240.0f},
                                          std::tuple {4, 64.0f, 224.0f}}) {
        FallLift& lift = MakeLift(240.0f, 200.0f, width);
        Frame();
        EXPECT_EQ(lift.direction, width == 0 ? 1.0f : static_cast<float>(width));
        EXPECT_EQ(lift.halfSizeX, halfX) << width;
        EXPECT_EQ(lift.x, x) << width;
        EXPECT_EQ(lift.spawnX, x) << width;
        lift.removed = 1;
    }
}

TEST_F(FallLiftTest, StandingStartsAFallThatSpeedsUpToItsLimitAndGoesOn)
{
    LoadSoundPlayers({eSePlayer::LiftOn});
    for (const float maxSpeed : {0.0f, 2.0f}) {
        FallLift& lift = MakeLift(240.0f, 200.0f, 3, maxSpeed);
        Frame();
        Place(cPlayerObj, 240, static_cast<int>(lift.boxTop) - cPlayerObj.halfHeight);
        Frame();
        ASSERT_EQ(lift.param, FallLift::kFalling);
        EXPECT_EQ(lift.heroineRiding, 1);
        const float limit = maxSpeed == 0.0f ? 0.5f : maxSpeed;
        for (int k = 1; k <= 60; ++k) {
            Frame();
            EXPECT_NEAR(lift.fallSpeed, std::min(0.05f * static_cast<float>(k), limit), 1e-4f) << k;
        }
        EXPECT_FLOAT_EQ(lift.fallSpeed, limit);
        // Carried down with it.
        EXPECT_NEAR(cPlayerObj.HitBox.bottom, lift.boxTop, 1.0f + limit);

        // Left alone it falls on, and the start sound played once.
        Place(cPlayerObj, 60, static_cast<int>(kFloorTop) - cPlayerObj.halfHeight);
        const float y = lift.y;
        Frames(10);
        EXPECT_EQ(lift.param, FallLift::kFalling);
        EXPECT_EQ(lift.heroineRiding, 0);
        EXPECT_NEAR(lift.y, y + 10.0f * limit, 1e-3f);
        EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/lift_on.wav"}));
        lift.removed = 1;
    }
}

TEST_F(FallLiftTest, AnAbsentDecoyStandingOnItStillStartsTheFall)
{
    FallLift& lift = MakeLift(240.0f, 300.0f, 3);
    Frame();
    cDecoiObj.active = 0;
    Place(cDecoiObj, 240, static_cast<int>(lift.boxTop) - cDecoiObj.halfHeight);
    // (The lift's own test, before the decoy's motion step would move its stale box.)
    lift.Update();
    EXPECT_EQ(lift.param, FallLift::kFalling);
    EXPECT_EQ(lift.decoyRiding, 1);
    EXPECT_EQ(lift.heroineRiding, 0);
}

TEST_F(FallLiftTest, TheDecoyRidesOnlyWhileItStandsOnTheLift)
{
    FallLift& lift = MakeLift(240.0f, 200.0f, 3);
    Frame();
    cDecoi& d = cDecoiObj;
    d.active = 1;
    d.decoyMode = 0;
    Place(d, 240, static_cast<int>(lift.boxTop) - d.halfHeight);
    Frames(20);
    ASSERT_EQ(lift.param, FallLift::kFalling);
    EXPECT_EQ(lift.decoyRiding, 1);
    EXPECT_NEAR(d.HitBox.bottom, lift.boxTop, 1.0f);

    // Off the lift, at rest in mid-air far from it. The next frame still carries it (its riding
    // comes from the last frame's test); from then on only gravity moves it.
    Place(d, 60, 100);
    d.vy = 0.0f;
    Frame();
    EXPECT_EQ(lift.decoyRiding, 0);
    for (int i = 0; i < 4; ++i) {
        const float vy = d.vy;
        const float y = d.y;
        Frame();
        const float g = std::fabs(vy) <= 1.5f ? d.apexGravity : d.normalGravity;
        EXPECT_FLOAT_EQ(d.vy, vy + g) << i;
        EXPECT_FLOAT_EQ(d.y, y + vy + g) << i;
    }
}

TEST_F(FallLiftTest, PushBlockOnItStartsTheFall)
{
    FallLift& lift = MakeLift(240.0f, 300.0f, 3);
    Frame();
    Make<PushBlock>(145, 240.0f, lift.boxTop - 17.0f);
    Frames(3);
    EXPECT_EQ(lift.param, FallLift::kFalling);
    EXPECT_EQ(lift.heroineRiding, 0);
}

TEST_F(FallLiftTest, CrushesTheBodyUnderItButNotAnAbsentDecoy)
{
    FallLift& lift = MakeLift(240.0f, 380.0f, 3);
    Frame();
    // The heroine on the floor under it; the decoy, absent, under it too.
    Place(cPlayerObj, 240, static_cast<int>(kFloorTop) - cPlayerObj.halfHeight);
    cDecoiObj.active = 0;
    Place(cDecoiObj, 250, static_cast<int>(kFloorTop) - cDecoiObj.halfHeight);
    lift.param = FallLift::kFalling;
    lift.positionLocked = 0;
    const std::int32_t from = g_CharacterManager.effectCursor;
    ASSERT_TRUE([&] {
        for (int i = 0; i < 200; ++i) {
            Frame();
            if (g_StageScene.State == StageSceneState::Miss)
                return true;
        }
        return false;
    }());
    EXPECT_GE(cPlayerObj.HitBox.top, lift.boxBottom - std::fabs(lift.fallSpeed) - 2.0f - lift.fallSpeed);
    EXPECT_EQ(cDecoiObj.active, 0);
    // Only the heroine's hurt effects: none at the decoy's stale place.
    for (const cEffect* e : EffectsFrom(from))
        EXPECT_NE(e->x, 250.0f);
}

} // namespace
