/*
 * Exercises one sound player that the factory builds from a 20000-sample ramp. It covers fades
 * driven by the fixture's millisecond clock and UpdateSoundPlayers, volume scaling, pause and
 * resume, restart on Play, and loop points. It also covers the refused copy, leaving
 * SoundPlayerList on destruction, and a null player that sends no platform requests. Each test
 * starts from the player made in SetUp, which TearDown releases before the fixture's own teardown.
 */
#include "SoundFixture.hpp"

#include "brimel/sound/SoundPlayerList.hpp"

#include <stdexcept>

namespace {

using platform::AudioRequest;

class CSoundPlayerTest : public soundtest::SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        m_Path = WriteWav("se.wav", soundtest::Ramp(20000));
        // The factory registers the player in SoundPlayerList, which UpdateSoundPlayers walks; the
        // clone test expects exactly this one entry.
        m_Player = SoundPlayer::CreateSoundPlayer(m_Path);
        ASSERT_FALSE(m_Player->IsNull());
    }
    void TearDown() override
    {
        // Released before the fixture's teardown, so the player's destruction runs against the
        // fixture's audio.
        m_Player.reset();
        SoundFixture::TearDown();
    }
    // The last volume the headless audio received for this player's handle, on the 0..255 scale.
    int KitVolume() { return Audio().LastVolume(m_Player->Handle()); }

    std::string m_Path;
    SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer> m_Player;
};

TEST_F(CSoundPlayerTest, DelayedFadeFollowsTheMillisecondClock)
{
    m_Player->PlayLoop();
    // By the expectations below, the arguments act as a 2 s delay, a 1 s duration and a target of
    // 0; until the delay ends the volume stays 255.
    m_Player->FadeTo(2.0f, 1.0f, 0.0f);
    EXPECT_EQ(KitVolume(), 255);
    struct Step
    {
        int advanceMs;
        int volume;
        bool pending;
    };
    // The level holds for two seconds, then falls linearly to silence within one.
    const Step steps[] {{1000, 255, true}, {999, 255, true}, {1, 255, true}, {250, 191, true},
                        {250, 127, true},  {500, 0, false},  {100, 0, false}};
    for (const Step& s : steps) {
        AdvanceMs(s.advanceMs);
        SoundPlayer::UpdateSoundPlayers();
        EXPECT_EQ(m_Player->KitVolume(), s.volume);
        EXPECT_EQ(m_Player->FadeStart() >= 0, s.pending);
    }
    EXPECT_EQ(m_Player->FadeLevel(), 0.0f);
    EXPECT_EQ(m_Player->FadeStart(), -1);
    EXPECT_EQ(m_Player->FadeDuration(), -1);
    EXPECT_EQ(m_Player->GetState(), 1); // FadeTo only moves the level
}

TEST_F(CSoundPlayerTest, FadeInFromSilenceAndFadeOutStopsAtTheEnd)
{
    m_Player->SetFadeLevel(0.0f);
    // From fade level 0 the fade-in starts playback silent and reaches 255 after 0.5 s; at 250 ms,
    // halfway, the volume is 127.
    m_Player->FadeInLoop(0.5f);
    EXPECT_EQ(m_Player->GetState(), 1);
    EXPECT_EQ(KitVolume(), 0);
    AdvanceMs(250);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(KitVolume(), 127);
    AdvanceMs(250);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(KitVolume(), 255);

    // FadeOut from 255 over one second: halfway gives 127 with the sound still playing; at the end
    // the player's state becomes 0 and the platform stops the sound.
    m_Player->FadeOut(1.0f);
    AdvanceMs(500);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(KitVolume(), 127);
    EXPECT_TRUE(platform::Audio().IsPlaying(m_Player->Handle()));
    AdvanceMs(500);
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(KitVolume(), 0);
    EXPECT_EQ(m_Player->GetState(), 0);
    EXPECT_FALSE(platform::Audio().IsPlaying(m_Player->Handle()));
}

TEST_F(CSoundPlayerTest, FadeSurvivesTheClockWrap)
{
    // 31-bit clock: start 100 ms before the wrap, fade over 400 ms.
    System().SetClockMicroseconds((std::int64_t {0x7FFFFFFF} - 99) * 1000);
    m_Player->FadeTo(0.0f, 0.4f, 0.0f);
    // The fade began 100 ms before the 31-bit millisecond clock wrapped. 200 ms later the elapsed
    // time must still read 200 of 400 ms, which is half the level: 127.
    AdvanceMs(200); // 100 ms after the wrap
    SoundPlayer::UpdateSoundPlayers();
    EXPECT_EQ(m_Player->KitVolume(), 127);
}

TEST_F(CSoundPlayerTest, VolumeIsVolumeTimesFadeLevelTruncated)
{
    m_Player->SetVolume(0.5f);
    // 0.5 × 255 = 127.5 → 127 and 0.65 × 255 = 165.75 → 165; later, 1.0 × a fade level of 0.5
    // gives 127.
    EXPECT_EQ(KitVolume(), 127);
    m_Player->SetVolume(0.65f);
    EXPECT_EQ(KitVolume(), 165);
    // A fade level set without a pending fade takes effect at the next volume change.
    m_Player->SetFadeLevel(0.5f);
    EXPECT_EQ(KitVolume(), 165);
    m_Player->SetVolume(1.0f);
    EXPECT_EQ(KitVolume(), 127);
}

TEST_F(CSoundPlayerTest, PauseResumeContinueAtThePosition)
{
    m_Player->Play();
    // Render returns interleaved stereo, so index 2 × frame is the left sample of that frame.
    std::vector<std::int16_t> out = Audio().Render(1000);
    EXPECT_EQ(out[999 * 2], soundtest::Ramp(20000)[999]);
    m_Player->Pause();
    EXPECT_EQ(m_Player->GetState(), 2);
    m_Player->Pause(); // pausing a paused player does nothing
    EXPECT_EQ(m_Player->GetState(), 2);
    out = Audio().Render(100);
    EXPECT_EQ(out[0], 0);
    m_Player->Resume();
    EXPECT_EQ(m_Player->GetState(), 1);
    out = Audio().Render(10);
    // After 1000 rendered frames, Resume continues at source frame 1000, not from the start.
    EXPECT_EQ(out[0], soundtest::Ramp(20000)[1000]);

    m_Player->Stop();
    Audio().ForgetRequests();
    m_Player->Resume(); // resuming a stopped player does nothing
    EXPECT_EQ(m_Player->GetState(), 0);
    EXPECT_TRUE(Audio().Requests().empty());

    // A sound played once still reads as playing after its end; Play restarts from the top.
    m_Player->Play();
    // 25000 frames run past the end of the 20000-sample sound: the player's state stays 1 although
    // the platform no longer plays it.
    Audio().Render(25000);
    EXPECT_EQ(m_Player->GetState(), 1);
    EXPECT_FALSE(platform::Audio().IsPlaying(m_Player->Handle()));
    m_Player->Play();
    out = Audio().Render(2);
    EXPECT_EQ(out[0], soundtest::Ramp(20000)[0]);
}

TEST_F(CSoundPlayerTest, PlayWhilePlayingStopsFirstAndRestarts)
{
    m_Player->PlayLoop();
    Audio().ForgetRequests();
    // Play on a looping player sends a Stop request and then a Play request, and PlayType reads 1
    // afterwards.
    m_Player->Play();
    const auto& r = Audio().Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].op, AudioRequest::Stop);
    EXPECT_EQ(r[1].op, AudioRequest::Play);
    EXPECT_EQ(r[1].value, platform::PlayBack);
    EXPECT_EQ(r[1].value2, 1);
    EXPECT_EQ(m_Player->PlayType(), 1);
}

TEST_F(CSoundPlayerTest, LoopPositionInSecondsSetsBothEnds)
{
    // Seconds are converted at 44100 Hz: 0.1 s → 4410 and 0.2 s → 8820 samples.
    m_Player->SetLoopPos(0.1, 0.2);
    std::int64_t s = 0, e = 0;
    ASSERT_TRUE(platform::Audio().GetLoopSamples(m_Player->Handle(), s, e));
    EXPECT_EQ(s, 4410);
    EXPECT_EQ(e, 8820);
    // An end past the sound is clamped; a start past the end is ignored.
    m_Player->SetLoopSamplePos(100, 999999);
    ASSERT_TRUE(platform::Audio().GetLoopSamples(m_Player->Handle(), s, e));
    EXPECT_EQ(s, 100);
    EXPECT_EQ(e, 20000);
    // A start of 30000 lies past the 20000-sample end, so the call changes nothing and the start
    // stays 100.
    m_Player->SetLoopSamplePos(30000, 40000);
    ASSERT_TRUE(platform::Audio().GetLoopSamples(m_Player->Handle(), s, e));
    EXPECT_EQ(s, 100);
}

TEST_F(CSoundPlayerTest, CloneThrowsAndDestructionLeavesTheList)
{
    try {
        m_Player->Clone();
        FAIL() << "Clone returned";
    } catch (const std::runtime_error& e) {
        // Copying is refused with a std::runtime_error carrying exactly this message.
        EXPECT_STREQ(e.what(), "Copy not supported.");
    }
    ASSERT_EQ(SoundPlayer::SoundPlayerList.size(), 1u);
    const int handle = m_Player->Handle();
    m_Player.reset();
    EXPECT_TRUE(SoundPlayer::SoundPlayerList.empty());
    // After destruction the platform no longer knows the handle (CheckLoad gives -1) and no sound
    // remains loaded.
    EXPECT_EQ(platform::Audio().CheckLoad(handle), -1);
    EXPECT_EQ(Audio().SoundCount(), 0u);
}

TEST_F(CSoundPlayerTest, NullPlayerNeverReachesThePlatform)
{
    Audio().ForgetRequests();
    // A player with no group and handle -1 is null; each operation below must return without any
    // platform request.
    SoundPlayer::CSoundPlayer null(nullptr, -1);
    EXPECT_TRUE(null.IsNull());
    null.Play();
    null.PlayLoop();
    null.Pause();
    null.Resume();
    null.SetVolume(0.3f);
    null.SetLoopPos(1.0, 2.0);
    null.SetLoopSamplePos(1, 2);
    null.FadeIn(1.0f);
    null.Update();
    null.Stop();
    EXPECT_EQ(null.GetState(), 0);
    EXPECT_EQ(null.GetCurrentTime(), 0.0);
    EXPECT_TRUE(Audio().Requests().empty());
    // Fade set-up still changes its fields.
    null.SetFadeLevel(0.25f);
    EXPECT_EQ(null.FadeTarget(), 0.25f);
    EXPECT_EQ(null.FadeLevel(), 1.0f); // the FadeIn above is still pending
    null.FadeTo(0.0f, 1.0f, 0.5f);
    EXPECT_EQ(null.FadeTarget(), 0.5f);
    // The null player made on the stack is not counted in SoundPlayerList.
    EXPECT_TRUE(SoundPlayer::SoundPlayerList.size() == 1u); // only the fixture's real player
}

} // namespace
