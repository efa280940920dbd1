// The saws: two of one kind break each other, one of another kind only cuts; moon pieces and the
// other listed kinds are never cut; a solid chip it reaches is deleted at the end of the frame;
// the saw runs only after its delay; the locked saw rides with the scrolling view and stops with
// it while an ordinary saw ignores the view.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/TogeGear.hpp"
#include "actors/gimmicks/TogeGear_Lock.hpp"
#include "world/cStageCamera.hpp"

namespace {

using contacttest::ContactGimmickTest;

class TogeGearTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
        LoadSoundPlayers({eSePlayer::FloorBrake});
    }

    static bool ChipAt(float x, float y)
    {
        for (const auto& c : g_CharacterManager.chips)
            if (c->x == x && c->y == y)
                return true;
        return false;
    }

    static int CutSounds(const std::vector<std::string>& played)
    {
        int n = 0;
        for (const std::string& p : played)
            n += p == kSePlayerFiles[static_cast<std::size_t>(eSePlayer::FloorBrake)] ? 1 : 0;
        return n;
    }
};

TEST_F(TogeGearTest, TwoSawsOfOneKindBreakEachOtherWithSparksAtBoth)
{
    TogeGear& a = Make<TogeGear>(142, 120.0f, 120.0f);
    TogeGear& b = Make<TogeGear>(142, 120.0f + 60.0f, 120.0f); // the radii (30 + 30) apart
    b.active = 1; // as the activation pass leaves an object in the view
    const std::int32_t ring = g_CharacterManager.effectCursor;
    a.Update();
    EXPECT_EQ(a.removed, 1);
    EXPECT_EQ(b.removed, 1);
    EXPECT_EQ(CutSounds(TakePlayed()), 1);
    // Two sprays in each of the four directions, at the saw and at the other.
    const std::vector<const cEffect*> sparks = EffectsFrom(ring);
    ASSERT_EQ(sparks.size(), 16u);
    EXPECT_EQ(sparks[0]->x, a.x);
    EXPECT_EQ(sparks[2]->x, b.x);
}

TEST_F(TogeGearTest, ASawOfTheOtherKindIsCutAloneAndAMoonPieceNever)
{
    TogeGear& saw = Make<TogeGear>(142, 120.0f, 120.0f);
    TogeGear_Lock& locked = Make<TogeGear_Lock>(143, 170.0f, 120.0f);
    cEnemyObjectBase& moon = Make(212, 120.0f, 150.0f);
    locked.active = 1;
    moon.active = 1;
    saw.Update();
    EXPECT_EQ(locked.removed, 1);
    EXPECT_EQ(saw.removed, 0);
    EXPECT_EQ(moon.removed, 0);
    // 61 px apart: out of reach.
    TogeGear& far = Make<TogeGear>(142, 120.0f + 61.0f, 300.0f);
    TogeGear& other = Make<TogeGear>(142, 120.0f, 300.0f);
    far.active = 1;
    other.Update();
    EXPECT_EQ(far.removed, 0);
    EXPECT_EQ(other.removed, 0);
}

TEST_F(TogeGearTest, ARemovedOrInactiveObjectIsPassedBy)
{
    TogeGear& saw = Make<TogeGear>(142, 120.0f, 120.0f);
    TogeGear& gone = Make<TogeGear>(142, 150.0f, 120.0f);
    gone.active = 1;
    gone.removed = 1;
    saw.Update();
    EXPECT_EQ(saw.removed, 0);
    EXPECT_EQ(CutSounds(TakePlayed()), 0);
}

TEST_F(TogeGearTest, ASolidChipItReachesIsDeletedAtTheEndOfTheFrame)
{
    ASSERT_TRUE(ChipAt(240.0f, 240.0f));
    // The stone's centre 46 px off: its half size (16) plus the saw's radius (30).
    TogeGear& saw = Make<TogeGear>(142, 240.0f + 46.0f, 240.0f);
    saw.option = 1000.0f; // it stays where it is
    saw.active = 1;
    saw.Update();
    EXPECT_TRUE(ChipAt(240.0f, 240.0f)); // flagged, still listed
    EXPECT_EQ(CutSounds(TakePlayed()), 1);
    Frame();
    EXPECT_FALSE(ChipAt(240.0f, 240.0f));
    EXPECT_TRUE(ChipAt(240.0f, 464.0f)); // the floor far below stays
}

TEST_F(TogeGearTest, ASawRunsAlongItsHeadingOnlyAfterItsDelay)
{
    TogeGear& saw = Make<TogeGear>(142, 120.0f, 300.0f, 0, 0);
    saw.speed = 3.0f;
    saw.option = 5.0f;
    saw.active = 1;
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(saw.x, 120.0f);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_GT(saw.x, 120.0f);
    EXPECT_EQ(saw.y, 300.0f);
}

TEST_F(TogeGearTest, TheLockedSawRidesWithTheScrollingViewAndAnOrdinarySawDoesNot)
{
    TogeGear_Lock& locked = Make<TogeGear_Lock>(143, 120.0f, 120.0f);
    TogeGear& plain = Make<TogeGear>(142, 300.0f, 120.0f);
    plain.option = 1000.0f;
    cStageCamera& camera = g_StageCamera;
    camera.VelocityX = 4.0f;
    camera.VelocityY = 0.0f;
    camera.Scroll();
    EXPECT_EQ(locked.speed, 4.0f);
    EXPECT_EQ(locked.param, 0);
    EXPECT_EQ(plain.speed, 0.0f);
    locked.Action();
    plain.Action();
    EXPECT_EQ(locked.nextX, 124.0f);
    EXPECT_EQ(plain.nextX, 300.0f);

    // The view stops: the saw rests and stays.
    camera.VelocityX = 0.0f;
    camera.Scroll();
    EXPECT_EQ(locked.param, 2);
    locked.Action();
    EXPECT_EQ(locked.speed, 0.0f);
    const float rest = locked.nextX;
    locked.Action();
    EXPECT_EQ(locked.nextX, rest);
}

TEST_F(TogeGearTest, BothSawsHurtTheHeroineByContact)
{
    for (const int kind : {142, 143}) {
        cEnemyObjectBase& saw = Make(kind, 240.0f, 300.0f);
        EXPECT_EQ(saw.charging, 1) << kind;
        EXPECT_EQ(saw.springable, kind == 142 ? 1 : 0) << kind;
    }
}

} // namespace
