/*
 * Checks the background music manager against a mounted sound fixture whose backend records load
 * requests, volumes, play counts and rendered samples. Each test writes sound data, sets the music
 * volume in g_GlobalSaveData, and calls cBgmManager::Play with a kind number. It then inspects
 * g_BgmPlayer, the layer list and the backend's records. The last test runs the whole program
 * through ApplicationMain, with game hooks standing in for the title scene.
 */
#include "brimel/sound/MountedSoundFixture.hpp"

#include "AppFixture.hpp"
#include "app/AppState.hpp"
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sound/SoundPlayerList.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <cmath>

namespace {

using platform::AudioRequest;

class cBgmManagerTest : public soundtest::MountedSoundFixture
{
protected:
    void SetUp() override
    {
        MountedSoundFixture::SetUp();
        g_GlobalSaveData = GlobalSaveData {};
        // The reset runs only after the base fixture's set-up. TearDown mirrors this in reverse,
        // resetting app state while the fixture is still mounted.
        ResetAppState();
    }
    void TearDown() override
    {
        ResetAppState();
        MountedSoundFixture::TearDown();
    }
    // Counts the recorded Load requests for exactly this path, since each match adds a bool worth
    // 1. Audio() is reached through a const_cast because this helper is const.
    int Loads(const std::string& path) const
    {
        int n = 0;
        for (const AudioRequest& r : const_cast<cBgmManagerTest*>(this)->Audio().Requests())
            n += r.op == AudioRequest::Load && r.path == path;
        return n;
    }
};

TEST_F(cBgmManagerTest, SameKindTwiceStartsOnceAndRestartsAfterAStop)
{
    WriteData("BGM/world01.ogg", soundtest::Ramp(4000));
    g_GlobalSaveData.BgmVolume = 100; // full gain: the output is the file's samples
    cBgmManager::Play(1);
    ASSERT_NE(g_BgmPlayer, nullptr);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1);
    EXPECT_EQ(g_BgmPlayer->PlayType(), 3);
    Audio().Render(1000);
    // The raw pointer is kept so the second Play(1) can be shown to reuse the same player rather
    // than create a new one.
    SoundPlayer::CSoundPlayer* first = g_BgmPlayer.get();
    cBgmManager::Play(1);
    EXPECT_EQ(g_BgmPlayer.get(), first);
    // One load and one play: asking for the kind already playing neither reloads nor restarts it.
    EXPECT_EQ(Loads("BGM/world01.ogg"), 1);
    EXPECT_EQ(Audio().PlayCount("BGM/world01.ogg"), 1);

    // The stage clear stops it; the same kind then starts again from the beginning.
    g_BgmPlayer->Stop();
    cBgmManager::Play(1);
    // After Stop the same kind loads a second time. The first rendered sample equals the ramp's
    // first, so playback starts from the beginning.
    EXPECT_EQ(Loads("BGM/world01.ogg"), 2);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1);
    EXPECT_EQ(Audio().Render(1)[0], soundtest::Ramp(1)[0]);
    EXPECT_EQ(SoundPlayer::SoundPlayerList.size(), 1u); // the first player was deleted
}

TEST_F(cBgmManagerTest, MusicVolumeSettingOf65PlaysAt165)
{
    WriteData("BGM/title.ogg", soundtest::Ramp(100));
    g_GlobalSaveData.BgmVolume = 65;
    cBgmManager::Play(20);
    EXPECT_FLOAT_EQ(g_BgmPlayer->Volume(), 0.65f);
    // The backend volume is on a 0 to 255 scale, as the render check in the next test shows.
    EXPECT_EQ(Audio().LastVolume(g_BgmPlayer->Handle()), 165);
    EXPECT_EQ(cBgmManager::CurrentKind, 20);
}

TEST_F(cBgmManagerTest, LayeredKindStartsBothWithOnlyTheRequestedLayerAudible)
{
    WriteData("BGM/utukusisugitasekai.ogg", soundtest::Constant(4000, 1000));
    WriteData("BGM/utukusisugitasekai_w.ogg", soundtest::Constant(4000, 3000));
    g_GlobalSaveData.BgmVolume = 65;
    cBgmManager::RequestedLayer = 1;
    cBgmManager::Play(15);
    // A layered kind leaves g_BgmPlayer null and plays through cBgmManager::layers instead, with
    // both layers started.
    EXPECT_EQ(g_BgmPlayer, nullptr);
    ASSERT_EQ(cBgmManager::layers.size(), 2u);
    EXPECT_EQ(cBgmManager::CurrentLayer, 1);
    EXPECT_EQ(cBgmManager::layers[0]->GetState(), 1);
    EXPECT_EQ(cBgmManager::layers[1]->GetState(), 1);
    EXPECT_EQ(Audio().LastVolume(cBgmManager::layers[0]->Handle()), 0);
    EXPECT_EQ(Audio().LastVolume(cBgmManager::layers[1]->Handle()), 165);
    // What is heard is layer 1 alone.
    const std::int16_t heard = Audio().Render(10)[5];
    // Only layer 1 is audible at 165 of 255. 3000 * 165 / 255 = 1941.18, which rounds to 1941;
    // layer 0's 1000 adds nothing at volume 0.
    EXPECT_EQ(heard, static_cast<std::int16_t>(std::lrint(3000.0 * 165.0 / 255.0)));

    // Kind 15 again does nothing, even with its layers stopped.
    cBgmManager::StopAll();
    // Recorded requests are cleared so the empty check sees only what the repeated Play(15) adds.
    Audio().ForgetRequests();
    cBgmManager::Play(15);
    EXPECT_TRUE(Audio().Requests().empty());
}

TEST_F(cBgmManagerTest, SwitchWhileLayerZeroPlaysCrossFades)
{
    WriteData("BGM/utukusisugitasekai.ogg", soundtest::Constant(4000, 1000));
    WriteData("BGM/utukusisugitasekai_w.ogg", soundtest::Constant(4000, 3000));
    cBgmManager::Play(15);
    auto* layer0 = cBgmManager::layers[0].get();
    auto* layer1 = cBgmManager::layers[1].get();
    EXPECT_EQ(layer0->FadeLevel(), 1.0f);
    // With these arguments the cross-fade takes one second. Fade levels are read after
    // UpdateSoundPlayers, which runs after each clock advance.
    cBgmManager::SwitchLayer(1.0f, 0.0f, 1);
    AdvanceMs(500);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_FLOAT_EQ(layer0->FadeLevel(), 0.5f);
    EXPECT_FLOAT_EQ(layer1->FadeLevel(), 0.5f);
    AdvanceMs(500);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(layer0->FadeLevel(), 0.0f);
    EXPECT_EQ(layer1->FadeLevel(), 1.0f);
    EXPECT_EQ(cBgmManager::CurrentLayer, 1);
    // Out-of-range layers change nothing.
    cBgmManager::SwitchLayer(0.1f, 0.0f, 2);
    EXPECT_EQ(cBgmManager::CurrentLayer, 1);
}

TEST_F(cBgmManagerTest, SilentKindStopsThePreviousMusic)
{
    WriteData("BGM/world02.ogg", soundtest::Ramp(100));
    cBgmManager::Play(2);
    ASSERT_EQ(Audio().SoundCount(), 1u);
    // Play(2) before each silent kind makes sure there is music to stop. CurrentKind still records
    // the silent kind.
    for (BgmKind silent : {14, 28, 29, 36, 39, 41}) {
        cBgmManager::Play(2);
        cBgmManager::Play(silent);
        EXPECT_EQ(g_BgmPlayer, nullptr) << silent;
        EXPECT_TRUE(cBgmManager::layers.empty()) << silent;
        EXPECT_EQ(Audio().SoundCount(), 0u) << silent;
        EXPECT_EQ(cBgmManager::CurrentKind, silent);
    }
    // Kind 0 leaves a null player; a missing file gives one too.
    cBgmManager::Play(0);
    ASSERT_NE(g_BgmPlayer, nullptr);
    EXPECT_TRUE(g_BgmPlayer->IsNull());
    // Kind 3 has no file written, so it gives a null player, as kind 0 does.
    cBgmManager::Play(3);
    EXPECT_TRUE(g_BgmPlayer->IsNull());
}

TEST_F(cBgmManagerTest, BossTrackGetsItsLoopInSeconds)
{
    // 67 seconds at 8 kHz: the loop 44.393 s .. 66.59 s lies inside it.
    WriteData("BGM/boss_world05.ogg", soundtest::Ramp(67 * 8000), 8000);
    cBgmManager::Play(34);
    std::int64_t start = 0, end = 0;
    ASSERT_TRUE(platform::Audio().GetLoopSamples(g_BgmPlayer->Handle(), start, end));
    // The track is 8 kHz, so one millisecond is 8 samples. 44.393 s gives 44393 * 8 = 355144 and
    // 66.59 s gives 532720.
    EXPECT_EQ(start, 44393 * 8);
    EXPECT_EQ(end, 66590 * 8);
}

TEST_F(cBgmManagerTest, TableNamesEveryMusicFile)
{
    EXPECT_STREQ(FindBgmTrack(9)->file, "BGM/world09.ogg");
    EXPECT_STREQ(FindBgmTrack(18)->file, "BGM/world05_snow.ogg");
    EXPECT_STREQ(FindBgmTrack(19)->file, "BGM/se_aki_no_yoru.wav");
    EXPECT_STREQ(FindBgmTrack(33)->file, "BGM/boss_world04.ogg");
    EXPECT_STREQ(FindBgmTrack(40)->file, "BGM/Sennik goes to the moon.ogg");
    // Silent kinds and the unknown kind -1 have no table entry.
    for (BgmKind k : {14, 28, 29, 36, 37, 38, 39, 41, -1})
        EXPECT_EQ(FindBgmTrack(k), nullptr) << k;
}

// The whole program on the headless backend: the engine start opens the device, the title's
// music fades on the frame clock, and shutdown gives back every player, group and sound.
using GameRunTest = AppFixture;

TEST_F(GameRunTest, TitleMusicFadesPerFrameAndShutdownReleasesEverySound)
{
    ASSERT_TRUE(Folder().Write("data/BGM/title.ogg", toolkit::EncodeWav(soundtest::Ramp(44100), 1, 44100)));
    ASSERT_TRUE(Folder().Write("data/SE/jump.wav", toolkit::EncodeWav(soundtest::Ramp(100), 1, 44100)));
    platform::headless::HeadlessAudio& audio = Backend().HeadlessAudioPart();
    Brimel::Resource::AsyncLoadResourceList titleSounds;
    int frames = 0;
    int volumeAfterFade = -1;
    // The title hook queues the title sound effects, starts kind 20 and begins a fade to 0. By the
    // tenth frame, about 167 ms of clock, the backend volume must read 0.
    g_GameHooks.loadTitleAssets = [&] {
        EXPECT_NE(SoundPlayer::g_DefaultPlayerGroupe, nullptr);
        cSEManager::QueueTitleSet(titleSounds);
        cBgmManager::Play(20);
        g_BgmPlayer->FadeTo(0.0f, 0.05f, 0.0f);
    };
    g_GameHooks.updateTitle = [&] {
        System().AdvanceMicroseconds(16'667); // a frame's worth of the clock
        // On the tenth frame the volume is sampled and quitting is requested, which ends
        // ApplicationMain.
        if (++frames == 10) {
            volumeAfterFade = audio.LastVolume(g_BgmPlayer->Handle());
            g_QuitRequested = true;
        }
    };
    g_GameHooks.finishTitleLoadList = [&] { titleSounds.FinishWithin(2000); };

    // After a clean exit every player, group, sound and the device itself must be released.
    EXPECT_EQ(ApplicationMain(), 0);
    EXPECT_EQ(volumeAfterFade, 0);
    EXPECT_EQ(audio.PlayCount("BGM/title.ogg"), 1);
    EXPECT_EQ(g_BgmPlayer, nullptr);
    EXPECT_EQ(SoundPlayer::g_DefaultPlayerGroupe, nullptr);
    EXPECT_EQ(cSEManager::Players[static_cast<std::size_t>(eSePlayer::Jump)], nullptr);
    EXPECT_TRUE(SoundPlayer::SoundPlayerList.empty());
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_EQ(audio.SoundCount(), 0u);
}

} // namespace
