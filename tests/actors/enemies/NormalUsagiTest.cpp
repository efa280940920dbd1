// The three rabbits: the walking rabbit's calm first second, warning, dash out and back, pause
// and rest with their sounds, harmful after the dash; the chasing rabbit's turn step; the dashing
// rabbit's straight run; the knocked-back run of parameter 10; the walk cycle drawn.
#include "EnemyTestFixture.hpp"

#include "actors/enemies/ChaseUsagi.hpp"
#include "actors/enemies/FindChaseUsagi.hpp"
#include "actors/enemies/NormalUsagi.hpp"

#include <algorithm>
#include <cmath>

namespace {

using enemytest::EnemyTest;

class RabbitTest : public EnemyTest
{
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        LoadSoundPlayers({eSePlayer::MoveAttackPrepare, eSePlayer::MoveAttack});
        Place(cPlayerObj, 240, 436);
    }

    // One frame of the rabbit's own action and its end-of-frame commit, without collision.
    static void Step(cEnemyObjectBase& o)
    {
        ++o.frameCounter;
        o.Action();
        o.PostUpdate();
    }

    int Count(const std::vector<std::string>& played, eSePlayer player)
    {
        const std::string file = kSePlayerFiles[static_cast<std::size_t>(player)];
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }
};

TEST_F(RabbitTest, WalkingRabbitWaitsSixtyFramesThenWarnsDashesOutAndBackAndRests)
{
    NormalUsagi& r = Make<NormalUsagi>(1, 100.0f, 436.0f);
    EXPECT_EQ(r.charging, 1);
    TakePlayed();
    // Near from the start, but calm until its frame 60.
    for (int f = 1; f < 60; ++f) {
        Step(r);
        ASSERT_EQ(r.phase, 0) << f;
        r.SetPosition(100.0f, 436.0f); // keep it in reach
    }
    Step(r);
    ASSERT_EQ(r.phase, 1);

    // The warning: sound 70 on its first frame, 30 frames.
    for (int f = 1; f < 30; ++f)
        Step(r);
    EXPECT_EQ(Count(TakePlayed(), eSePlayer::MoveAttackPrepare), 1);
    EXPECT_EQ(r.phase, 1);
    Step(r);
    ASSERT_EQ(r.phase, 2);

    // The dash at the heroine (to the right): 12 frames out at 12, 12 back, a 6-frame pause.
    const float startX = r.x;
    const float startY = r.y;
    for (int f = 1; f <= 12; ++f)
        Step(r);
    EXPECT_NEAR(std::hypot(r.x - startX, r.y - startY), 144.0f, 0.05f);
    EXPECT_GT(r.x, startX + 140.0f);
    EXPECT_EQ(r.charging, 1);
    EXPECT_EQ(Count(TakePlayed(), eSePlayer::MoveAttack), 1);
    for (int f = 13; f <= 24; ++f)
        Step(r);
    EXPECT_NEAR(r.x, startX, 0.05f);
    EXPECT_NEAR(r.y, startY, 0.05f);
    for (int f = 25; f < 30; ++f) {
        Step(r);
        ASSERT_EQ(r.phase, 2) << f;
    }
    Step(r);
    EXPECT_EQ(r.phase, 3);
    EXPECT_EQ(r.speed, 2.5f); // the walking speed back
    EXPECT_EQ(r.charging, 1); // still harmful after its dash

    // 20 frames of rest, then walking again.
    for (int f = 1; f < 20; ++f)
        Step(r);
    EXPECT_EQ(r.phase, 3);
    Step(r);
    EXPECT_EQ(r.phase, 0);
}

TEST_F(RabbitTest, ADashWaitsOnTheGround)
{
    NormalUsagi& r = Make<NormalUsagi>(1, 100.0f, 436.0f);
    r.phase = 2;
    r.height = 40.0f;
    r.heightSpeed = 0.0f;
    const float x = r.x;
    for (int f = 0; f < 10; ++f)
        Step(r);
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.phase, 2);
}

TEST_F(RabbitTest, ChasingRabbitTurnsByTwoHundred)
{
    ChaseUsagi& r = Make<ChaseUsagi>(2, 100.0f, 300.0f);
    r.angle = 0x8000; // facing away from her
    Step(r);
    EXPECT_EQ(r.speed, 3.5f);
    // She is down and to the right: the short way round from 0x8000 is back toward 0x4000.
    EXPECT_EQ(r.angle, 0x8000 - 200);
}

TEST_F(RabbitTest, DashingRabbitRunsStraightForTwoHundredFortyFrames)
{
    FindChaseUsagi& r = Make<FindChaseUsagi>(3, 100.0f, 436.0f);
    r.param = 1;
    r.searchDisabled = 1;
    Step(r);
    const int heading = r.angle;
    EXPECT_EQ(heading, r.AngleToPlayer(0));
    Place(cPlayerObj, 400, 100); // she moves; the run does not follow
    for (int f = 2; f < 240; ++f)
        Step(r);
    EXPECT_EQ(r.angle, heading);
    EXPECT_EQ(r.speed, 8.0f);
    EXPECT_EQ(r.param, 1);
    Step(r);
    EXPECT_EQ(r.param, 0);
    EXPECT_EQ(r.searchDisabled, 0);
    EXPECT_EQ(r.frameCounter, 0);
}

TEST_F(RabbitTest, ParameterTenRunsAtFiveForTwoHundredFortyFramesThenWalksAgain)
{
    for (const int kind : {1, 2, 3}) {
        cEnemyObjectBase& r = Make(kind, 100.0f, 300.0f, 10);
        r.phase = 2;
        const int aim = r.AngleToPlayer(0);
        Step(r);
        EXPECT_EQ(r.angle, aim) << kind;
        const float x = r.x;
        Step(r);
        EXPECT_NEAR(r.x, x + 5.0f, 1e-4f) << kind;
        for (int f = 3; f < 240; ++f)
            Step(r);
        EXPECT_EQ(r.param, 10) << kind;
        Step(r);
        EXPECT_EQ(r.param, 0) << kind;
        EXPECT_EQ(r.phase, 0) << kind;
        r.removed = 1;
    }
}

TEST_F(RabbitTest, WalkCycleDrawsTwoCellsEachWay)
{
    for (const int slot : {NormalUsagi::kSheet, ChaseUsagi::kSheet, FindChaseUsagi::kSheet})
        LoadSheetCells(slot, 4, 32, 32);
    struct Case
    {
        int kind;
        int slot;
        int variant;
        int subCounter;
        int cell;
    };
    const Case cases[] = {{1, 107, 8, 4, 0}, {1, 107, 8, 5, 1}, {1, 107, 10, 10, 0}, {2, 109, 9, 0, 2},
                          {2, 109, 11, 7, 3}, {3, 108, 9, 10, 2}};
    for (const Case& c : cases) {
        cEnemyObjectBase& r = Make(c.kind, 200.0f, 200.0f);
        r.variant = c.variant;
        r.subCounter = c.subCounter;
        g_DrawQueue.clear();
        r.Draw();
        const auto cmds = Commands(c.slot);
        ASSERT_FALSE(cmds.empty()) << c.kind;
        EXPECT_EQ(cmds[0].cell, c.cell) << c.kind << " " << c.subCounter;
        EXPECT_EQ(cmds[0].scaleX, 2.0f);
        r.removed = 1;
    }
}

} // namespace
