// The laser current: its reach cut by a wall ahead, its push per heading, the up beam lifting all
// three bodies (whether or not the decoy and the mirrored body are out), and its emitter and beam
// drawn.
#include "EnemyTestFixture.hpp"

#include "actors/enemies/HosikuzuLaserHoudai.hpp"

namespace {

using bodytest::TestObject;
using enemytest::EnemyTest;

class HosikuzuLaserHoudaiTest : public EnemyTest
{
protected:
    static HosikuzuLaserHoudai& Laser(float x, float y, int angle, int reach = 0)
    {
        HosikuzuLaserHoudai& l = Make<HosikuzuLaserHoudai>(123, x, y, reach, angle);
        l.Update(); // phase 0 -> 1
        return l;
    }
};

TEST_F(HosikuzuLaserHoudaiTest, AWallAHundredPixelsAheadLimitsReachAndPush)
{
    HosikuzuLaserHoudai& l = Laser(100.0f, 200.0f, 0);
    TestObject& wall = AddObject(200.0f, 200.0f, 16.0f, 16.0f);
    wall.blockKind = 2;
    l.Update();
    EXPECT_EQ(l.reach, 100);
    EXPECT_EQ(l.boxRight, 100.0f + 320.0f); // the box keeps its full stretch

    cPlayer& h = cPlayerObj;
    for (const auto& [x, pushed] : {std::pair {190, true}, std::pair {260, false}}) {
        h.committedX = static_cast<float>(x);
        h.committedY = 200.0f;
        h.x = static_cast<float>(x);
        h.vx = 0.0f;
        l.Update();
        EXPECT_EQ(h.x, static_cast<float>(x) + (pushed ? 3.0f : 0.0f)) << x;
        EXPECT_EQ(h.vx, pushed ? 0.9f : 0.0f) << x;
    }
}

struct PushCase
{
    int angle;
    float dx, dy;   // where the heroine stands from the emitter
    float x, y;     // her move
    float vx, vy;   // her speed after
};

TEST_F(HosikuzuLaserHoudaiTest, PushPerHeading)
{
    const PushCase cases[] = {
        {0x8000, -100.0f, 0.0f, -3.0f, 0.0f, -0.9f, 0.0f},
        {0, 100.0f, 0.0f, 3.0f, 0.0f, 0.9f, 0.0f},
        {0x4000, 0.0f, 10.0f, 0.0f, 0.1f, 0.0f, 1.1f}, // the down beam acts only on its own box
        {0xC000, 0.0f, -100.0f, 0.0f, -0.4f, 0.0f, -2.5f},
    };
    cPlayer& h = cPlayerObj;
    for (const PushCase& c : cases) {
        HosikuzuLaserHoudai& l = Laser(240.0f, 240.0f, c.angle);
        h.committedX = h.x = 240.0f + c.dx;
        h.committedY = h.y = 240.0f + c.dy;
        h.vx = h.vy = 0.0f;
        l.Update();
        EXPECT_FLOAT_EQ(h.x, 240.0f + c.dx + c.x) << c.angle;
        EXPECT_FLOAT_EQ(h.y, 240.0f + c.dy + c.y) << c.angle;
        EXPECT_FLOAT_EQ(h.vx, c.vx) << c.angle;
        EXPECT_FLOAT_EQ(h.vy, c.vy) << c.angle;
        // Already as fast as the push: only the position moves.
        h.vx = c.vx * 10.0f;
        h.vy = c.vy == -2.5f ? -3.0f : c.vy * 10.0f;
        const float vx = h.vx;
        const float vy = h.vy;
        l.Update();
        EXPECT_EQ(h.vx, vx) << c.angle;
        EXPECT_EQ(h.vy, vy) << c.angle;
        l.removed = 1;
        l.blockKind = 0;
    }
}

TEST_F(HosikuzuLaserHoudaiTest, TheUpBeamLiftsAllThreeBodiesTheOthersOnlyTheHeroine)
{
    // The up beam lifts each of the three bodies, out on the stage or not.
    for (const auto& [angle, out] : {std::pair {0xC000, true}, {0xC000, false}, {0, true}}) {
        SCOPED_TRACE(out);
        cDecoiObj.active = out ? 1 : 0;
        cBinarySlimeObj.active = out ? 1 : 0;
        HosikuzuLaserHoudai& l = Laser(240.0f, 400.0f, angle);
        for (cPlayer* body : {static_cast<cPlayer*>(&cPlayerObj), static_cast<cPlayer*>(&cDecoiObj),
                              static_cast<cPlayer*>(&cBinarySlimeObj)}) {
            const float along = angle == 0 ? 50.0f : 0.0f;
            body->committedX = body->x = 240.0f + along;
            body->committedY = body->y = angle == 0 ? 400.0f : 300.0f;
            body->vx = body->vy = 0.0f;
        }
        l.Update();
        EXPECT_EQ(cPlayerObj.vx + cPlayerObj.vy != 0.0f, true) << angle;
        EXPECT_EQ(cDecoiObj.vy, angle == 0xC000 ? -2.5f : 0.0f) << angle;
        EXPECT_EQ(cBinarySlimeObj.vy, angle == 0xC000 ? -2.5f : 0.0f) << angle;
        EXPECT_EQ(cDecoiObj.vx, 0.0f);
        l.removed = 1;
    }
}

TEST_F(HosikuzuLaserHoudaiTest, DrawsEmitterAndBeamButNoBeamDownward)
{
    LoadSheetCells(HosikuzuLaserHoudai::kSheet, 4, 32, 32);
    for (const int angle : {0, 0x4000}) {
        HosikuzuLaserHoudai& l = Laser(100.0f, 200.0f, angle, 160);
        l.Update();
        g_DrawQueue.clear();
        l.Draw();
        const auto cmds = Commands(HosikuzuLaserHoudai::kSheet);
        ASSERT_EQ(cmds.size(), angle == 0 ? 2u : 1u);
        EXPECT_EQ(cmds[0].cell, 1);
        EXPECT_EQ(cmds[0].priority, 40267);
        if (angle == 0) {
            EXPECT_EQ(cmds[1].cell, 2);
            EXPECT_EQ(cmds[1].scaleX, 160.0f / 32.0f);
            EXPECT_EQ(cmds[1].x, 100.0f - 16.0f + 80.0f);
            EXPECT_EQ(cmds[1].colour >> 24, 64u);
        }
        l.removed = 1;
    }
}

} // namespace
