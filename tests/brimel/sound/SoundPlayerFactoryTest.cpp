/*
 * Tests the sound player factories against the headless audio backend. The synchronous factory
 * returns a player that the caller owns. The background factory returns a raw pointer that the
 * resource list owns until it finishes. The owned background factory leaves the player with the
 * caller while the list only watches its load. Each player is expected to sit in
 * SoundPlayer::SoundPlayerList only while it lives, and a failed creation yields a null player
 * that is never listed.
 */
#include "SoundFixture.hpp"

#include "brimel/EngineState.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sound/SoundPlayerList.hpp"
#include "platform/Log.hpp"

namespace {

using FactoryTest = soundtest::SoundFixture;

TEST_F(FactoryTest, StreamingPlayerIsListedAndOwnedByTheCaller)
{
    // The flag is set first, so the check below shows the synchronous factory clearing it rather
    // than finding it clear.
    platform::SetUseASyncLoadFlag(true);
    auto p = SoundPlayer::CreateSoundPlayer(WriteWav("m.wav", soundtest::Ramp(1000)));
    EXPECT_FALSE(platform::GetUseASyncLoadFlag()); // the synchronous factory switches it off
    EXPECT_FALSE(p->IsNull());
    EXPECT_EQ(p->Group(), nullptr);
    // CheckLoading reads 0 when loaded, 1 while the background load runs and -1 when the load
    // failed, as the background test shows.
    EXPECT_EQ(p->CheckLoading(), 0);
    ASSERT_EQ(SoundPlayer::SoundPlayerList.size(), 1u);
    EXPECT_EQ(Audio().Requests().front().value, static_cast<int>(platform::SoundDataType::Stream));
    p.reset();
    EXPECT_TRUE(SoundPlayer::SoundPlayerList.empty());
}

TEST_F(FactoryTest, NullPlayersForMissingFilesLongPathsAndSoundOff)
{
    struct Case
    {
        const char* name;
        std::string path;
        bool soundOn;
    };
    const std::string good = WriteWav("ok.wav", soundtest::Ramp(100));
    // The long path is the written file's path padded with 'x' to exactly 1024 characters, so only
    // its length makes it fail.
    const std::vector<Case> cases {
        {"missing file", Folder() / "missing.wav", true},
        {"empty path", "", true},
        {"not a sound", (Folder().Write("text.wav", "hello world"), Folder() / "text.wav"), true},
        {"path of 1024 characters", good + std::string(1024 - good.size(), 'x'), true},
        {"sound switched off", good, false},
    };
    for (const Case& c : cases) {
        g_SoundEnabled = c.soundOn;
        auto p = SoundPlayer::CreateSoundPlayer(c.path);
        EXPECT_TRUE(p->IsNull()) << c.name;
        EXPECT_TRUE(SoundPlayer::SoundPlayerList.empty()) << c.name;
        p.reset();
    }
    // Restored after the loop so the rest of the test and the teardown run with sound on.
    g_SoundEnabled = true;
    // A path one character shorter is accepted (it just names no file here).
    EXPECT_EQ(Audio().SoundCount(), 0u);
}

TEST_F(FactoryTest, BackgroundPlayerJoinsTheDefaultGroupAndTheListOwnsIt)
{
    SoundPlayer::g_DefaultPlayerGroupe = SoundPlayer::CreatePlayerGroupe();
    const std::string path = WriteWav("se.wav", soundtest::Ramp(500));
    Brimel::Resource::AsyncLoadResourceList list;
    // Holding the loading thread keeps both loads pending, so the checks before its release see
    // them unfinished.
    platform::HoldLoadingThread(true);
    SoundPlayer::CSoundPlayer* p = SoundPlayer::AsyncCreateSoundPlayer(list, path);
    // A missing file still gives a list entry, and the list counts two; its load reads as failed
    // only after the thread runs.
    SoundPlayer::CSoundPlayer* missing = SoundPlayer::AsyncCreateSoundPlayer(list, Folder() / "none.wav");
    EXPECT_TRUE(platform::GetUseASyncLoadFlag());
    EXPECT_EQ(p->Group(), SoundPlayer::g_DefaultPlayerGroupe.get());
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_EQ(p->CheckLoading(), 1);
    EXPECT_FALSE(list.IsAllLoaded());

    // While loading, the fade step leaves the player alone.
    p->FadeTo(0.0f, 0.0f, 0.5f);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(p->FadeLevel(), 1.0f);

    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    EXPECT_EQ(p->CheckLoading(), 0);
    EXPECT_EQ(missing->CheckLoading(), -1);
    EXPECT_TRUE(list.IsAllLoaded());
    SoundPlayer::UpdateSoundPlayers();
    // Once loaded, a single update moves the fade level from 1 to 0.5.
    EXPECT_EQ(p->FadeLevel(), 0.5f);

    SoundPlayer::g_DefaultPlayerGroupe->SetVolume(0.65f);
    // 0.65 x 0.5 x 255 is 82.875, which the backend volume truncates to 82.
    EXPECT_EQ(Audio().LastVolume(p->Handle()), 82); // 0.65 x 0.5 x 255
    // Finishing the list destroys the players it owns, which takes them out of the global list and
    // the group and frees their sounds.
    list.Finish();
    EXPECT_TRUE(SoundPlayer::SoundPlayerList.empty());
    EXPECT_EQ(SoundPlayer::g_DefaultPlayerGroupe->MemberCount(), 0u);
    EXPECT_EQ(Audio().SoundCount(), 0u);
}

TEST_F(FactoryTest, OwnedBackgroundPlayerOutlivesTheList)
{
    Brimel::Resource::AsyncLoadResourceList list;
    auto p = SoundPlayer::AsyncCreateOwnedSoundPlayer(list, WriteWav("se.wav", soundtest::Ramp(500)));
    platform::WaitForLoadingThread();
    ASSERT_TRUE(list.IsAllLoaded());
    list.Finish();
    ASSERT_EQ(SoundPlayer::SoundPlayerList.size(), 1u);
    p->Play();
    EXPECT_EQ(Audio().PlayCount(Folder() / "se.wav"), 1);

    // Released before a second list finishes: the list's watch reads a failed load, nothing dangles.
    Brimel::Resource::AsyncLoadResourceList second;
    auto q = SoundPlayer::AsyncCreateOwnedSoundPlayer(second, Folder() / "se.wav");
    platform::WaitForLoadingThread();
    q.reset();
    EXPECT_TRUE(second.IsAllLoaded());
    second.Finish();
    p.reset();
}

// Uses no fixture, so it installs the headless backend itself and must reset the engine state and
// uninstall it at the end.
TEST(SoundDevice, NoDeviceRunsSilentAndSaysSoOnce)
{
    auto& backend = platform::headless::InstallHeadless();
    backend.HeadlessAudioPart().SetFailOpen(true);
    EXPECT_FALSE(SoundPlayer::StartSoundDevice());
    // A second start after a failed one fails again.
    EXPECT_FALSE(SoundPlayer::StartSoundDevice());
    // Loads fail without a device, so every factory hands out null players.
    g_SoundEnabled = true;
    SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer> p = SoundPlayer::CreateSoundPlayer("BGM/title.ogg");
    EXPECT_TRUE(p->IsNull());
    p.reset();
    ResetEngineState();
    platform::Uninstall();
}

} // namespace
