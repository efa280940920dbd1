// Player shots: how long each kind lives, what kinds 5 and 7 do once in play, what stops a shot
// (chips and solid objects, never enemies, never the passing style), the draw of every style with
// its glow, and the ice ball that every touching shot hurts.
#include "actors/GimmickTestFixture.hpp"

#include "actors/enemies/IceBullet.hpp"
#include "actors/gimmicks/IcePall.hpp"
#include "world/MakeArgb.hpp"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using gimmicktest::GimmickTest;
using shottest::FireShot;

class cPlayerBulletTest : public GimmickTest
{
protected:
    // Frames until the shot ends (at most `limit`).
    static int FramesToEnd(const cPlayerBullet& shot, int limit = 400)
    {
        int frames = 0;
        while (shot.active && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(cPlayerBulletTest, KindsAgeAndEndByLifeOrPierce)
{
    struct Row
    {
        std::int32_t kind;
        std::uint8_t inPlay;
        std::int32_t pierce;
        int frames;
    };
    // Kind 4 in play ages five frames a frame: a fifth of its life. Out of play it ages as any.
    for (const Row& r : {Row {1, 1, 1, 100}, Row {4, 1, 1, 20}, Row {4, 0, 1, 100}, Row {1, 1, 0, 1}}) {
        cPlayerBullet& shot =
            FireShot({.x = 240.0f, .y = 200.0f, .kind = r.kind, .life = 100, .pierceCount = r.pierce, .inPlay = r.inPlay});
        EXPECT_EQ(FramesToEnd(shot), r.frames) << "kind " << r.kind;
        EXPECT_EQ(std::make_tuple(shot.speed, shot.age, shot.style, shot.alpha), std::make_tuple(0.0f, 0, 0, 0));
    }
}

TEST_F(cPlayerBulletTest, FlightTurnsUnlessTheSpinFlagIsSet)
{
    cPlayerBullet& straight = FireShot({.x = 100.0f, .y = 200.0f, .speed = 3.0f, .angle = 0, .spinFlag = 1});
    cPlayerBullet& turning = FireShot({.x = 100.0f, .y = 100.0f, .speed = 3.0f, .angle = 0, .spinFlag = 0, .id = 9001});
    Frame();
    EXPECT_FLOAT_EQ(straight.x, 103.0f);
    EXPECT_EQ(straight.flightAngle, 0);
    EXPECT_EQ(turning.flightAngle, 800);
}

TEST_F(cPlayerBulletTest, IceShotBecomesAnIceBulletAheadAndEnds)
{
    LoadSoundPlayers({eSePlayer::Freeze});
    const std::size_t before = g_CharacterManager.objects.size();
    cPlayerBullet& shot = FireShot({.x = 200.0f, .y = 200.0f, .kind = 5, .speed = 6.0f, .angle = 0});
    Frame();
    EXPECT_EQ(shot.active, 0);
    ASSERT_EQ(g_CharacterManager.objects.size(), before + 1);
    const auto* ice = dynamic_cast<const IceBullet*>(g_CharacterManager.objects.back().get());
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->spawnX, 206.0f + 40.0f);
    EXPECT_FLOAT_EQ(ice->spawnY, 200.0f);
    EXPECT_EQ(ice->param, 6);
    EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/freeze.wav"}));

    // Not in play, it flies on as any shot.
    cPlayerBullet& idle = FireShot({.x = 200.0f, .y = 200.0f, .kind = 5, .speed = 6.0f, .inPlay = 0});
    Frame();
    EXPECT_EQ(idle.active, 1);
    EXPECT_EQ(g_CharacterManager.objects.size(), before + 1);
}

TEST_F(cPlayerBulletTest, DroppingShotAsksOnceForAnObjectThatIsNeverMade)
{
    const std::size_t before = g_CharacterManager.objects.size();
    cPlayerBullet& shot = FireShot({.x = 200.0f, .y = 200.0f, .kind = 7});
    Frame();
    EXPECT_EQ(shot.objectDropped, 1);
    EXPECT_EQ(shot.active, 1);
    EXPECT_EQ(g_CharacterManager.objects.size(), before);
}

TEST_F(cPlayerBulletTest, ChipsAndSolidObjectsStopShotsWithTwentyOneSparks)
{
    // Inside the floor chip (more than 5 px below its top): stopped.
    const std::int32_t from = g_CharacterManager.effectCursor;
    cPlayerBullet& inFloor = FireShot({.x = 240.0f, .y = kFloorTop + 8.0f});
    Frame();
    EXPECT_EQ(inFloor.active, 0);
    EXPECT_EQ(EffectsFrom(from).size(), 21u);
    // Skimming the floor (within its top 5 px) it flies on.
    cPlayerBullet& skimming = FireShot({.x = 240.0f, .y = kFloorTop + 4.0f});
    Frame();
    EXPECT_EQ(skimming.active, 1);
    skimming.End();

    // A solid object stops it; an enemy (not a block) only takes it through its own test.
    bodytest::TestObject& wall = AddObject(300.0f, 200.0f, 16.0f, 16.0f);
    wall.blockKind = 2;
    wall.boxHitTest = 1;
    bodytest::TestObject& enemy = AddObject(100.0f, 200.0f, 16.0f, 16.0f);
    enemy.vulnerable = 1;
    cPlayerBullet& atWall = FireShot({.x = 316.5f, .y = 200.0f, .id = 1});
    cPlayerBullet& atEnemy = FireShot({.x = 100.0f, .y = 200.0f, .id = 2});
    Frame();
    EXPECT_EQ(atWall.active, 0); // inside the box widened by 1 px
    EXPECT_EQ(atEnemy.active, 1);

    // The passing style sets its flag when drawn and is never stopped.
    cPlayerBullet& passing = FireShot({.x = 240.0f, .y = kFloorTop + 8.0f, .style = 7, .id = 3});
    passing.Draw();
    EXPECT_EQ(passing.passesBlocks, 1);
    Frame();
    EXPECT_EQ(passing.active, 1);
}

TEST_F(cPlayerBulletTest, ShotsOutsideTheViewStop)
{
    for (const auto& [x, y, stops] : {std::tuple {-149.0f, 200.0f, false}, std::tuple {-151.0f, 200.0f, true},
                                      std::tuple {240.0f, -161.0f, true}, std::tuple {240.0f, 679.0f, false},
                                      std::tuple {240.0f, 681.0f, true}, std::tuple {631.0f, 200.0f, true}}) {
        cPlayerBullet& shot = FireShot({.x = x, .y = y});
        Frame();
        EXPECT_EQ(shot.active == 0, stops) << x << ", " << y;
        shot.End();
    }
}

TEST_F(cPlayerBulletTest, EachStyleDrawsItsCellAndTheGlow)
{
    for (const int slot : {23, 27, 47, 48, 49, 50, 53, 54, 78, 95})
        LoadSheetCells(slot, 8, 32, 32);
    LoadSheetPicture(22, 768, 512);
    constexpr std::int32_t kFlight = 0x7FFFFFFF;
    struct Row
    {
        std::int32_t style;
        int slot;
        int cell;
        std::int32_t angle; // kFlight: the flight angle
        float scaleX;
        float scaleY;
        std::uint32_t colour;
    };
    // The shot flies at angle 0x1000 with scale 0.8, power 0 and alpha 200, after one draw.
    const std::vector<Row> rows {
        {2, 49, 0, kFlight, 1.0f, 1.0f, 0xFF404040u},   {3, 78, 0, -900, 1.5f, 1.5f, 0xCD54545Eu},
        {5, 53, 1, 0, 1.0f, 0.7f, MakeArgb(200, 64, 64, 64)}, {6, 48, 1, 0, 0.8f, 0.8f, 0x962F3240u},
        {7, 50, 0, 0, 1.0f, 1.0f, 0x962F3240u},   {8, 47, 0, 0, 1.6f, 0.7f, 0xFF404040u},
        {10, 54, 2, 700, 1.0f, 1.0f, 0xFF404040u}, {11, 48, 1, 4500, 1.0f, 1.0f, 0xFF404040u},
        {12, 48, 2, kFlight, 1.0f, 1.0f, 0xFF404040u},  {13, 27, 0, kFlight, 1.0f, 1.0f, 0xFF404040u},
        {14, 23, 4, 0, 0.8f, 0.8f, 0xE9404040u},   {15, 48, 4, kFlight, 1.0f, 1.0f, 0xF0404040u},
        {101, 47, 0, kFlight, 4.0f, 3.0f, 0xFF404040u},
    };
    for (const Row& r : rows) {
        cPlayerBullet& shot = FireShot({.x = 200.0f, .y = 150.0f, .angle = 0x1000, .style = r.style, .scale = 0.8f,
                                        .alpha = 200});
        ClearDrawQueue();
        shot.Draw();
        const std::vector<DrawCommand> cells = Commands(r.slot);
        ASSERT_EQ(cells.size(), 1u) << "style " << r.style;
        const DrawCommand& c = cells[0];
        EXPECT_EQ(c.cell, r.cell) << "style " << r.style;
        EXPECT_EQ(c.angle, r.angle == kFlight ? 0x1000 : r.angle) << "style " << r.style;
        EXPECT_FLOAT_EQ(c.scaleX, r.style == 7 ? 1.0f : r.scaleX) << "style " << r.style; // 7 pulses 0.8 -> 1.0
        EXPECT_FLOAT_EQ(c.scaleY, r.style == 7 ? 1.0f : r.scaleY) << "style " << r.style;
        EXPECT_EQ(c.colour, r.colour) << "style " << r.style;
        EXPECT_EQ(c.priority, cPlayerBullet::kPriority);
        EXPECT_TRUE(c.centred);
        const std::vector<DrawCommand> glow = Commands(95);
        ASSERT_EQ(glow.size(), 1u) << "style " << r.style;
        EXPECT_EQ(glow[0].priority, cPlayerBullet::kGlowPriority);
        EXPECT_EQ(glow[0].colour, 0x2828281Eu);
        EXPECT_EQ(glow[0].flip, 1);
        EXPECT_FLOAT_EQ(glow[0].scaleX, 1.5f);
        shot.End();
    }

    // Style 1 cuts its slash from the bullets' picture, sized by the power's factor.
    cPlayerBullet& slash = FireShot({.x = 200.0f, .y = 150.0f, .angle = 0x1000, .style = 1, .power = 2.0f, .alpha = 200});
    ClearDrawQueue();
    slash.Draw();
    const std::vector<DrawCommand> rect = Commands(22);
    ASSERT_EQ(rect.size(), 1u);
    const float s = 1.0f + 2.0f * 0.17f;
    EXPECT_EQ(std::make_tuple(rect[0].srcX, rect[0].srcY, rect[0].srcWidth, rect[0].srcHeight),
              std::make_tuple(457.0f, 216.0f, 78.0f, 52.0f));
    EXPECT_FLOAT_EQ(rect[0].dstWidth, 117.0f * s);
    EXPECT_FLOAT_EQ(rect[0].dstHeight, 78.0f * s);
    EXPECT_EQ(rect[0].colour, MakeArgb(200, 64, 64, 64));

    // Style 0 draws nothing, not even the glow.
    cPlayerBullet& none = FireShot({.x = 200.0f, .y = 150.0f, .style = 0, .id = 9100});
    ClearDrawQueue();
    none.Draw();
    EXPECT_TRUE(Commands(95).empty());
}

TEST_F(cPlayerBulletTest, IceBallIsHurtByEveryTouchingShot)
{
    IcePall& ball = Make<IcePall>(511, 240.0f, 300.0f);
    Frame();
    ASSERT_EQ(ball.active, 1);
    const float hp = ball.hp;
    // 10 px of reach at the sides: a shot of radius 4 at 25 + 10 + 3.5 px from the centre
    // touches, one at 25 + 10 + 4 does not.
    cPlayerBullet& near = FireShot({.x = 240.0f + 38.5f, .y = 300.0f, .kind = 3, .pierceCount = 3, .damage = 2.0f});
    cPlayerBullet& far = FireShot({.x = 240.0f - 39.0f, .y = 300.0f, .pierceCount = 3, .id = 9200});
    ball.Update();
    EXPECT_EQ(ball.hitThisFrame, 1);
    EXPECT_EQ(ball.touchedTag, 3);
    EXPECT_EQ(near.pierceCount, 2);
    EXPECT_EQ(far.pierceCount, 3);
    EXPECT_FLOAT_EQ(ball.hp, hp - 2.0f);
    EXPECT_EQ(std::make_tuple(ball.hitPointX, ball.hitPointY), std::make_tuple(278.5f, 300.0f));
    EXPECT_EQ(std::make_tuple(ball.red, ball.green, ball.blue), std::make_tuple(150, 128, 128));
}

} // namespace
