// Turrets: the 16-px view rule, the default interval, the start delay, aimed and flame shots.
#include "EnemyTestFixture.hpp"

#include "actors/enemies/ShotHoudai.hpp"

namespace {

using enemytest::EnemyTest;

// Adds a helper that counts whole stage frames until the turret's first shot.
class ShotHoudaiTest : public EnemyTest
{
protected:
    // Frames from the turret's making to its first shot (0: none in `limit`).
    static int FramesToFirstShot(ShotHoudai& t, int limit)
    {
        // f starts at 1, so the result is the number of the frame whose end first shows a shot.
        for (int f = 1; f <= limit; ++f) {
            Frame();
            if (t.shotsFired > 0)
                return f;
        }
        // A turret that stays silent for all `limit` frames gives 0, which the callers' expected
        // counts never equal.
        return 0;
    }
};

struct ViewCase
{
    float x;
    float y;
    bool fires;
};

TEST_F(ShotHoudaiTest, FiresOnlyWithItsBoxSixteenPixelsIntoTheView)
{
    // The action alone, so the test room's loop bounds never move the turret.
    const ViewCase cases[] = {{0.0f, 200.0f, false}, {1.0f, 200.0f, true},   {479.0f, 200.0f, true},
                              {480.0f, 200.0f, false}, {200.0f, 0.0f, false}, {200.0f, 1.0f, true},
                              {200.0f, 479.0f, true},  {200.0f, 480.0f, false}};
    // With the view at the origin, the cases at 0 and 1 and at 479 and 480 check each edge of the
    // view, one pixel apart, on both axes.
    SetView(0.0f, 0.0f);
    for (const ViewCase& c : cases) {
        ShotHoudai& t = Make<ShotHoudai>(180, c.x, c.y, 0, 0);
        // frameCounter 1 and an interval of one frame make a shot due on this single Action call,
        // so only the position decides.
        t.option = 1.0f; // every frame
        t.frameCounter = 1;
        t.Action();
        EXPECT_EQ(t.shotsFired, c.fires ? 1 : 0) << c.x << ", " << c.y;
        t.removed = 1;
    }
}

TEST_F(ShotHoudaiTest, IntervalZeroIsThreeSecondsAndADelayComesOffTheFirstWait)
{
    ShotHoudai& plain = Make<ShotHoudai>(180, 100.0f, 100.0f);
    // Interval 0 waits 180 frames before the first shot, and afterwards option reads 180 and speed
    // reads 6.
    EXPECT_EQ(FramesToFirstShot(plain, 400), 180);
    EXPECT_EQ(plain.option, 180.0f);
    EXPECT_EQ(plain.speed, 6.0f);
    plain.removed = 1;

    // Interval 180, delay 90: the first shot 90 frames after the turret's first active frame.
    ShotHoudai& late = Make<ShotHoudai>(180, 100.0f, 100.0f);
    late.option = 180.0f;
    late.range = 90.0f;
    // The first active frame plus the delay of 90. Then range reads 0, so the next 180 frames give
    // exactly one more shot.
    EXPECT_EQ(FramesToFirstShot(late, 400), 1 + 90);
    EXPECT_EQ(late.range, 0.0f);
    for (int i = 0; i < 180; ++i)
        Frame();
    EXPECT_EQ(late.shotsFired, 2);
}

TEST_F(ShotHoudaiTest, ShotsByParameter)
{
    Place(cPlayerObj, 300, 400);
    struct Case
    {
        int param;
        int pattern; // 0: no shot
        bool aimed;
    };
    // Parameters 0 and 2 fire pattern 36 along the heading, 1 fires pattern 36 aimed at her, 10
    // fires pattern 41, and 3 fires nothing.
    const Case cases[] = {{0, 36, false}, {2, 36, false}, {1, 36, true}, {10, 41, false}, {3, 0, false}};
    for (const Case& c : cases) {
        // Bullets are cleared for each case, so ActiveBullets sees only this turret's shot.
        for (const auto& b : g_CharacterManager.enemyBullets)
            b->active = 0;
        ShotHoudai& t = Make<ShotHoudai>(180, 100.0f, 100.0f, c.param, 0x2000);
        t.option = 1.0f;
        Place(cPlayerObj, 300, 400);
        const int aim = t.AngleToPlayer(0); // from where she stood when the frame began
        Frame();
        const auto bullets = ActiveBullets();
        if (c.pattern == 0) {
            EXPECT_TRUE(bullets.empty()) << c.param;
        } else {
            ASSERT_EQ(bullets.size(), 1u) << c.param;
            const EnemyBullet& b = *bullets[0];
            EXPECT_EQ(b.variant, c.pattern) << c.param;
            EXPECT_EQ(b.angle, c.aimed ? aim : 0x2000) << c.param;
            EXPECT_EQ(b.lifetime, 999);
            EXPECT_EQ(b.speed, 6.0f);
            EXPECT_TRUE(b.name.empty());
        }
        t.removed = 1;
    }
}

TEST_F(ShotHoudaiTest, DrawTurnsToItsHeadingOrToTheHeroine)
{
    LoadSheetCells(ShotHoudai::kSheet, 1, 48, 48);
    Place(cPlayerObj, 300, 400);
    for (const int param : {0, 1}) {
        ShotHoudai& t = Make<ShotHoudai>(180, 100.0f, 100.0f, param, 0x3000);
        g_DrawQueue.clear();
        t.Draw();
        ASSERT_EQ(g_DrawQueue.size(), 1u);
        // Parameter 1 turns the picture toward the heroine. Parameter 0 keeps the placed heading
        // 0x3000.
        EXPECT_EQ(g_DrawQueue[0].angle, param == 1 ? t.AngleToPlayer(0) : 0x3000);
        EXPECT_EQ(g_DrawQueue[0].priority, 39767);
        t.removed = 1;
    }
}

} // namespace
