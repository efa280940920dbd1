// The stage camera: the grid snap of the stage scroll (and its pause while a scroll switch
// runs), the scroll-bound rectangle and the scroll-lock objects riding along, and the hub's
// follow mode with its speed steps and fixed limits.
#include "world/WorldFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "world/cStageCamera.hpp"

#include <vector>

namespace {

class cStageCameraTest : public worldtest::WorldFixture
{
protected:
    static cEnemyObjectBase& AddObject(int kind)
    {
        auto o = std::make_unique<cEnemyObjectBase>();
        o->kind = kind;
        cEnemyObjectBase& ref = *o;
        g_CharacterManager.objects.push_back(std::move(o));
        return ref;
    }
};

TEST_F(cStageCameraTest, ScrollSnapsToTheGridInTheSameFrame)
{
    struct Case
    {
        float scroll;
        float snapped;
    };
    const std::vector<Case> cases {
        {47.0f, 32.0f}, {48.0f, 64.0f}, {32.0f, 32.0f}, {15.0f, 0.0f}, {16.0f, 32.0f}, {-1.0f, 0.0f},
        {-16.0f, 0.0f}, {-31.0f, 0.0f}, {-33.0f, -32.0f}, {47.5f, 32.5f}, // the remainder of the truncated value
    };
    for (const Case& c : cases) {
        g_StageCamera = cStageCamera {};
        g_StageCamera.ScrollX = c.scroll;
        g_StageCamera.ScrollY = c.scroll;
        g_StageCamera.Scroll();
        EXPECT_EQ(g_StageCamera.ScrollX, c.snapped) << c.scroll;
        EXPECT_EQ(g_StageCamera.ScrollY, c.snapped) << c.scroll;
    }
}

TEST_F(cStageCameraTest, VelocityBelowHalfATileIsUndoneUnlessAScrollSwitchRuns)
{
    g_StageCamera.VelocityX = 15.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    EXPECT_EQ(g_StageWorld.scrollLeft, 15.0f); // the scroll rectangle kept the move
    EXPECT_EQ(g_StageWorld.scrollRight, 15.0f);
    EXPECT_EQ(g_StageWorld.loopLeft, 0.0f); // the wrap bounds did not move

    cEnemyObjectBase& scrollSwitch = AddObject(137);
    scrollSwitch.phase = 1;
    g_StageCamera = cStageCamera {};
    g_StageCamera.VelocityY = 3.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(g_StageCamera.ScrollY, 3.0f);
    scrollSwitch.phase = 2; // finished: the view goes back onto the grid
    g_StageCamera.VelocityY = 0.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(g_StageCamera.ScrollY, 0.0f);
}

TEST_F(cStageCameraTest, RemovedObjectsTakePartInNeitherScan)
{
    // A scroll switch that ran out is removed while still in its drive phase: the view goes back
    // onto the grid all the same.
    cEnemyObjectBase& ranOut = AddObject(137);
    ranOut.phase = 1;
    ranOut.removed = 1;
    cEnemyObjectBase& lockBlock = AddObject(79);
    lockBlock.removed = 1;
    lockBlock.param = 5;
    g_StageCamera.ScrollX = 40.0f;
    g_StageCamera.VelocityX = 2.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(g_StageCamera.ScrollX, 32.0f);
    EXPECT_EQ(lockBlock.param, 5);
    EXPECT_EQ(lockBlock.speed, 0.0f);
}

TEST_F(cStageCameraTest, ScrollLockObjectsRideWithTheViewAndRestWhenItStops)
{
    cEnemyObjectBase& lockBlock = AddObject(79);
    cEnemyObjectBase& gear = AddObject(143);
    cEnemyObjectBase& other = AddObject(37);
    lockBlock.param = 5;
    gear.param = 5;
    other.param = 5;
    g_StageCamera.VelocityX = -2.0f;
    g_StageCamera.VelocityY = 4.0f;
    g_StageCamera.Scroll();
    for (cEnemyObjectBase* o : {&lockBlock, &gear}) {
        EXPECT_EQ(o->speed, -2.0f);
        EXPECT_EQ(o->fallSpeed, 4.0f);
        EXPECT_EQ(o->param, 0);
    }
    EXPECT_EQ(other.param, 5);
    gear.param = 1;
    g_StageCamera.VelocityX = g_StageCamera.VelocityY = 0.0f;
    g_StageCamera.Scroll();
    EXPECT_EQ(lockBlock.param, 2);
    EXPECT_EQ(gear.param, 1); // only a block left at 0 comes to rest
}

TEST_F(cStageCameraTest, FollowEasesRightWithAOnePixelHoldBack)
{
    cPlayer& body = cPlayerObj;
    std::vector<float> steps;
    float x = 500.0f;
    for (int frame = 0; frame < 12; ++frame) {
        body.committedX = x;
        x += 3.0f;
        body.x = x;
        const float before = g_StageCamera.ScrollX;
        g_StageCamera.Follow();
        steps.push_back(g_StageCamera.ScrollX - before);
    }
    EXPECT_EQ(steps, (std::vector<float> {0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7}));
    EXPECT_EQ(g_StageCamera.VelocityX, 8.0f);
}

TEST_F(cStageCameraTest, FollowStepsEachWayAndHoldsTheHubLimits)
{
    cPlayer& body = cPlayerObj;
    // Leftward from the right part of the hub: the speed grows to -8 and the view stops at 0.
    g_StageCamera.ScrollX = 20.0f;
    body.committedX = 100.0f;
    body.x = 90.0f;
    for (int frame = 0; frame < 10; ++frame)
        g_StageCamera.Follow();
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    EXPECT_EQ(g_StageCamera.VelocityX, -8.0f);

    // Downward: thresholds 250 and 360; far down the view stops at 4096 - 480.
    g_StageCamera = cStageCamera {};
    g_StageCamera.ScrollY = 3610.0f;
    body.committedY = 3900.0f;
    body.y = 3905.0f;
    body.committedX = body.x = 200.0f;
    for (int frame = 0; frame < 5; ++frame)
        g_StageCamera.Follow();
    EXPECT_EQ(g_StageCamera.ScrollY, 3616.0f);

    // Far right: held at 2048 - 480; while the lock runs nothing is held.
    g_StageCamera = cStageCamera {};
    g_StageCamera.ScrollX = 1600.0f;
    g_StageCamera.Follow();
    EXPECT_EQ(g_StageCamera.ScrollX, 1568.0f);
    g_StageCamera.ScrollX = -12.0f;
    g_StageCamera.LockFrames = 3;
    g_StageCamera.Follow();
    EXPECT_EQ(g_StageCamera.ScrollX, -12.0f);
    // The velocity is not decayed while no condition holds.
    g_StageCamera.VelocityX = 5.0f;
    body.committedX = body.x = 200.0f;
    g_StageCamera.Follow();
    EXPECT_EQ(g_StageCamera.VelocityX, 5.0f);
}

} // namespace
