// The hold switch and hold blocks: a body standing on a switch turns every switch and block over,
// the two polarities of block answer oppositely; stepping off turns them back with the end sound
// unless another hold switch was pressed on in the same frame; removed objects neither press nor
// hold a switch.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/OnCharacterChangeBlock.hpp"
#include "actors/gimmicks/OnCharacterChangeSwitch.hpp"

#include <algorithm>

namespace {

using contacttest::ContactGimmickTest;

class OnCharacterChangeSwitchTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
        LoadSoundPlayers({eSePlayer::Switch, eSePlayer::SwitchTimeEnd});
        a = &Make<OnCharacterChangeSwitch>(236, 100.0f, 300.0f);
        b = &Make<OnCharacterChangeSwitch>(236, 300.0f, 300.0f);
        solidWhileUp = &Make<OnCharacterChangeBlock>(238, 200.0f, 100.0f);
        solidWhileHeld = &Make<OnCharacterChangeBlock>(238, 240.0f, 100.0f);
        solidWhileHeld->direction = 1.0f;
    }

    void UpdateAll()
    {
        for (cEnemyObjectBase* o : {static_cast<cEnemyObjectBase*>(a), static_cast<cEnemyObjectBase*>(b),
                                    static_cast<cEnemyObjectBase*>(solidWhileUp),
                                    static_cast<cEnemyObjectBase*>(solidWhileHeld)})
            o->Update();
    }

    int Heard(eSePlayer p, const std::vector<std::string>& played) const
    {
        return static_cast<int>(std::count(played.begin(), played.end(), kSePlayerFiles[static_cast<std::size_t>(p)]));
    }

    OnCharacterChangeSwitch* a = nullptr;
    OnCharacterChangeSwitch* b = nullptr;
    OnCharacterChangeBlock* solidWhileUp = nullptr;
    OnCharacterChangeBlock* solidWhileHeld = nullptr;
};

TEST_F(OnCharacterChangeSwitchTest, StandingOnOneTurnsEverySwitchAndBlockOver)
{
    UpdateAll();
    EXPECT_EQ(solidWhileUp->blockKind, 2);
    EXPECT_EQ(solidWhileHeld->blockKind, 0);
    Ready(cPlayerObj, 100.0f, 300.0f - 28.0f);
    UpdateAll();
    EXPECT_EQ(a->param, 1);
    EXPECT_EQ(b->param, 1);
    EXPECT_EQ(a->lit, 1);
    EXPECT_EQ(solidWhileUp->blockKind, 0);
    EXPECT_EQ(solidWhileHeld->blockKind, 2);
    EXPECT_EQ(Heard(eSePlayer::Switch, TakePlayed()), 1);
    // Standing on, nothing more happens.
    UpdateAll();
    EXPECT_EQ(Heard(eSePlayer::Switch, TakePlayed()), 0);
}

TEST_F(OnCharacterChangeSwitchTest, SteppingOffTurnsThemBackWithTheEndSound)
{
    Ready(cPlayerObj, 100.0f, 300.0f - 28.0f);
    UpdateAll();
    TakePlayed();
    ParkBodies();
    UpdateAll();
    EXPECT_EQ(a->param, 0);
    EXPECT_EQ(b->param, 0);
    EXPECT_EQ(a->standing, 0);
    EXPECT_EQ(solidWhileUp->blockKind, 2);
    EXPECT_EQ(solidWhileHeld->blockKind, 0);
    EXPECT_EQ(Heard(eSePlayer::SwitchTimeEnd, TakePlayed()), 1);
}

TEST_F(OnCharacterChangeSwitchTest, AnotherSwitchPressedOnInTheSameFrameKeepsThemTurned)
{
    // b is pressed on earlier in this frame (its mark `option` is 1) as the heroine leaves a.
    Ready(cPlayerObj, 100.0f, 300.0f - 28.0f);
    UpdateAll();
    TakePlayed();
    ParkBodies();
    b->option = 1.0f;
    a->Update();
    EXPECT_EQ(a->param, 0); // only the switch that was left
    EXPECT_EQ(b->param, 1);
    solidWhileUp->Update();
    EXPECT_EQ(solidWhileUp->blockKind, 0);
    EXPECT_EQ(Heard(eSePlayer::SwitchTimeEnd, TakePlayed()), 0);

    // A removed switch's stale mark no longer counts.
    Ready(cPlayerObj, 100.0f, 300.0f - 28.0f);
    a->param = 0;
    a->Update();
    ParkBodies();
    b->option = 1.0f;
    b->removed = 1;
    a->Update();
    solidWhileUp->Update();
    EXPECT_EQ(solidWhileUp->blockKind, 2);
    EXPECT_EQ(Heard(eSePlayer::SwitchTimeEnd, TakePlayed()), 1);
}

TEST_F(OnCharacterChangeSwitchTest, AFreeStandingObjectHoldsItButNotOnceRemoved)
{
    bodytest::TestObject& box = AddObject(300.0f, 300.0f - 32.0f, 14.0f, 16.0f);
    box.onGround = 1;
    b->Update();
    EXPECT_EQ(b->param, 1);
    EXPECT_EQ(b->standing, 1);
    box.removed = 1;
    b->Update();
    EXPECT_EQ(b->param, 0);
    EXPECT_EQ(b->standing, 0);
    // Nor one that is fixed in place.
    box.removed = 0;
    box.positionLocked = 1;
    b->Update();
    EXPECT_EQ(b->param, 0);
}

TEST_F(OnCharacterChangeSwitchTest, TheDecoyLeftOnTheSwitchKeepsItHeld)
{
    Ready(cDecoiObj, 100.0f, 300.0f - 28.0f);
    for (int i = 0; i < 3; ++i)
        UpdateAll();
    EXPECT_EQ(a->param, 1);
    EXPECT_EQ(solidWhileUp->blockKind, 0);
    cDecoiObj.active = 0; // called back
    UpdateAll();
    EXPECT_EQ(a->param, 0);
    EXPECT_EQ(solidWhileUp->blockKind, 2);
}

} // namespace
