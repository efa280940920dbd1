#include "SoundFixture.hpp"

namespace {

using GroupTest = soundtest::SoundFixture;

TEST_F(GroupTest, PassesOperationsToEveryMember)
{
    const std::string path = WriteWav("a.wav", soundtest::Ramp(4000));
    SoundPlayer::CPlayerGroupe* group = SoundPlayer::CreatePlayerGroupe();
    ASSERT_FALSE(group->IsNull());
    auto* a = new SoundPlayer::CSoundPlayer(group, platform::Audio().LoadSound(path, {}));
    auto* b = new SoundPlayer::CSoundPlayer(group, platform::Audio().LoadSound(path, {}));
    group->AddMember(a); // already there: not added twice
    EXPECT_EQ(group->MemberCount(), 2u);

    group->SetVolume(0.3f);
    EXPECT_EQ(a->Volume(), 0.3f);
    EXPECT_EQ(b->Volume(), 0.3f);
    EXPECT_EQ(Audio().LastVolume(a->Handle()), 76);
    group->PlayLoop();
    EXPECT_EQ(a->GetState(), 1);
    EXPECT_EQ(b->GetState(), 1);
    group->Pause();
    EXPECT_EQ(b->GetState(), 2);
    EXPECT_EQ(group->CheckLoading(), 0);

    // A member leaves its group when it is destroyed.
    a->Release();
    EXPECT_EQ(group->MemberCount(), 1u);
    // A group destroyed first detaches its members: the member's own end then makes no call
    // into the group (AddressSanitizer would catch one).
    group->Release();
    EXPECT_EQ(b->Group(), nullptr);
    b->Release();
}

TEST_F(GroupTest, GroupInAGroupAndNullGroupWhileSoundIsOff)
{
    SoundPlayer::CPlayerGroupe* outer = SoundPlayer::CreatePlayerGroupe();
    auto* inner = new SoundPlayer::CPlayerGroupe();
    outer->AddMember(inner);
    auto* player = new SoundPlayer::CSoundPlayer(inner, platform::Audio().LoadSound(WriteWav("b.wav", soundtest::Ramp(100)), {}));
    outer->SetVolume(0.5f);
    EXPECT_EQ(player->Volume(), 0.5f);
    player->Release();
    outer->RemoveMember(inner);
    inner->Release();
    outer->Release();

    g_SoundEnabled = false;
    SoundPlayer::CPlayerGroupe* off = SoundPlayer::CreatePlayerGroupe();
    EXPECT_TRUE(off->IsNull());
    off->Release();
}

} // namespace
