// The deadly spikes and the spike balls: they remove the decoy and the mirrored body at once and
// end the heroine's attempt, each only on its own contact rule; the heroine's death comes after
// the other bodies'.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/TogeBall.hpp"
#include "actors/gimmicks/Toge_Death.hpp"
#include "actors/gimmicks/Toge_Move.hpp"

#include <utility>

namespace {

using contacttest::ContactGimmickTest;

constexpr float kX = 240.0f;
constexpr float kY = 240.0f;

class Toge_DeathTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
        g_StageScene.State = StageSceneState::Play;
        cPlayerObj.hp = 1;
    }
};

TEST_F(Toge_DeathTest, DeadlySpikesRemoveTheDecoyAndTheMirroredBodyAtTheirFace)
{
    Toge_Death& spikes = Make<Toge_Death>(69, kX, kY, 0, 0xC000);
    cDecoi& decoy = cDecoiObj;
    Ready(decoy, kX - 6.0f, kY - 28.0f);
    Ready(cBinarySlimeObj, kX + 6.0f, kY - 28.0f);
    spikes.Update();
    EXPECT_EQ(decoy.active, 0);
    EXPECT_EQ(cBinarySlimeObj.active, 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);

    // Up: the bottom may sit 2 px above the face, but the body must be on the ground.
    Ready(cBinarySlimeObj, kX, kY - 30.0f);
    cBinarySlimeObj.onGround = 0;
    spikes.Update();
    EXPECT_EQ(cBinarySlimeObj.active, 1);
    cBinarySlimeObj.onGround = 1;
    spikes.Update();
    EXPECT_EQ(cBinarySlimeObj.active, 0);
}

TEST_F(Toge_DeathTest, DeadlySpikesEndTheHeroinesAttemptLastOfTheBodies)
{
    // Pointing left: her right side against the face, with the decoy on the same face.
    Toge_Death& spikes = Make<Toge_Death>(69, kX, kY, 0, 0x8000);
    Ready(cDecoiObj, kX - 26.0f, kY + 4.0f);
    cPlayer& h = Ready(cPlayerObj, kX - 26.0f, kY - 4.0f);
    h.facingLock = 30;
    spikes.Update();
    EXPECT_EQ(cDecoiObj.active, 0);
    EXPECT_EQ(h.facingLock, 0);
    EXPECT_EQ(h.hp, 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
}

TEST_F(Toge_DeathTest, DeadlySpikesSpareABodyOnePixelOffItsFace)
{
    Toge_Death& spikes = Make<Toge_Death>(69, kX, kY, 0, 0);
    Ready(cDecoiObj, kX + 16.0f + 10.0f + 1.0f, kY); // pointing right, 1 px clear
    spikes.Update();
    EXPECT_EQ(cDecoiObj.active, 1);
    Ready(cDecoiObj, kX + 16.0f + 10.0f, kY);
    spikes.Update();
    EXPECT_EQ(cDecoiObj.active, 0);
}

TEST_F(Toge_DeathTest, ASpikeBallRemovesWhatReachesIntoItsSquare)
{
    TogeBall& ball = Make<TogeBall>(36, kX, kY);
    EXPECT_EQ(ball.kind, 149);
    // Touching the 20-px square's edge is not reaching into it.
    Ready(cDecoiObj, kX + 20.0f, kY);
    ball.Update();
    EXPECT_EQ(cDecoiObj.active, 1);
    Ready(cDecoiObj, kX + 19.0f, kY);
    ball.Update();
    EXPECT_EQ(cDecoiObj.active, 0);
    // A decoy flying home passes through.
    Ready(cDecoiObj, kX, kY);
    cDecoiObj.decoyMode = 4;
    ball.Update();
    EXPECT_EQ(cDecoiObj.active, 1);
    cDecoiObj.decoyMode = 0;

    Ready(cBinarySlimeObj, kX - 19.0f, kY + 21.0f);
    ball.Update();
    EXPECT_EQ(cBinarySlimeObj.active, 0);
    Ready(cPlayerObj, kX, kY - 21.0f);
    ball.Update();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Miss);
}

TEST_F(Toge_DeathTest, AMovingBallRollsOnlyWellInsideTheViewAndHurtsByContact)
{
    Toge_Move& ball = Make<Toge_Move>(37, kX, 420.0f, 4);
    ball.speed = 2.0f;
    EXPECT_EQ(ball.charging, 1);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(ball.damage, 11.0f);
    EXPECT_EQ(ball.radius, 31.0f); // parameters 3 to 5: the big ball
    EXPECT_EQ(ball.scale, 2.0f);
    EXPECT_GT(ball.x, kX);

    // Its box must overlap the view shrunk by 5 px: at the limit it waits, a pixel inside it moves.
    SetView(0.0f, 0.0f);
    for (const auto& [x, moves] : {std::pair {480.0f - 5.0f + 13.0f, false}, std::pair {480.0f - 6.0f + 13.0f, true}}) {
        Toge_Move& edge = Make<Toge_Move>(37, x, 200.0f);
        edge.speed = 2.0f;
        edge.Action();
        EXPECT_EQ(edge.nextX, moves ? x + 2.0f : x) << x;
        edge.removed = 1;
    }
}

} // namespace
