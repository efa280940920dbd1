/*
 * Checks that a player group passes volume, play and pause on to each member, and that a member
 * joins through its constructor and is counted only once. It also checks how a group and its
 * members detach when either one is destroyed first. A second test nests one group inside another,
 * then expects the factory to give a null group once sound is off.
 */
#include "SoundFixture.hpp"

namespace {

using GroupTest = soundtest::SoundFixture;

TEST_F(GroupTest, PassesOperationsToEveryMember)
{
    const std::string path = WriteWav("a.wav", soundtest::Ramp(4000));
    using SoundPlayer::SoundPtr;
    SoundPtr<SoundPlayer::CPlayerGroupe> group = SoundPlayer::CreatePlayerGroupe();
    ASSERT_FALSE(group->IsNull());
    // A player built with a group pointer is already a member, so the explicit AddMember below
    // leaves the count at two.
    SoundPtr<SoundPlayer::CSoundPlayer> a(new SoundPlayer::CSoundPlayer(group.get(), platform::Audio().LoadSound(path, {})));
    SoundPtr<SoundPlayer::CSoundPlayer> b(new SoundPlayer::CSoundPlayer(group.get(), platform::Audio().LoadSound(path, {})));
    group->AddMember(a.get()); // already there: not added twice
    EXPECT_EQ(group->MemberCount(), 2u);

    group->SetVolume(0.3f);
    EXPECT_EQ(a->Volume(), 0.3f);
    EXPECT_EQ(b->Volume(), 0.3f);
    // The platform volume is the 0..1 volume scaled to 255 and truncated: 0.3 × 255 = 76.5 gives
    // 76.
    EXPECT_EQ(Audio().LastVolume(a->Handle()), 76);
    group->PlayLoop();
    EXPECT_EQ(a->GetState(), 1);
    EXPECT_EQ(b->GetState(), 1);
    group->Pause();
    EXPECT_EQ(b->GetState(), 2);
    EXPECT_EQ(group->CheckLoading(), 0);

    // A member leaves its group when it is destroyed.
    a.reset();
    EXPECT_EQ(group->MemberCount(), 1u);
    // A group destroyed first detaches its members: the member's own end then makes no call
    // into the group (AddressSanitizer would catch one).
    group.reset();
    EXPECT_EQ(b->Group(), nullptr);
    b.reset();
}

TEST_F(GroupTest, GroupInAGroupAndNullGroupWhileSoundIsOff)
{
    using SoundPlayer::SoundPtr;
    SoundPtr<SoundPlayer::CPlayerGroupe> outer = SoundPlayer::CreatePlayerGroupe();
    SoundPtr<SoundPlayer::CPlayerGroupe> inner(new SoundPlayer::CPlayerGroupe());
    outer->AddMember(inner.get());
    SoundPtr<SoundPlayer::CSoundPlayer> player(new SoundPlayer::CSoundPlayer(
        inner.get(), platform::Audio().LoadSound(WriteWav("b.wav", soundtest::Ramp(100)), {})));
    // Volume set on the outer group reaches the player through the inner group.
    outer->SetVolume(0.5f);
    EXPECT_EQ(player->Volume(), 0.5f);
    player.reset();
    // Teardown order: the player leaves the inner group when it is destroyed, then the inner group
    // is removed from the outer one before either group is destroyed.
    outer->RemoveMember(inner.get());
    inner.reset();
    outer.reset();

    g_SoundEnabled = false;
    EXPECT_TRUE(SoundPlayer::CreatePlayerGroupe()->IsNull());
}

} // namespace
