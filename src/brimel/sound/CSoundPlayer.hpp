// One platform sound with play state, a volume and a timed linear fade on the millisecond clock.
// A player with handle -1 is a null player: it accepts every call and never reaches the
// platform (only the fade set-up calls change its fields). Owns its platform sound.
#pragma once

#include "brimel/sound/CSound.hpp"
#include "brimel/sound/ISoundPlayer.hpp"

#include <cstdint>

namespace SoundPlayer {

class CSoundPlayer final : public ISoundPlayer, public CSound
{
public:
    // Joins `group` when one is given. Handle -1 makes a null player.
    CSoundPlayer(CPlayerGroupe* group, int handle);
    ~CSoundPlayer() override;

    bool IsNull() override { return m_IsNull; }
    void Play() override;
    void PlayLoop() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void FadeInLoop(float seconds) override;
    void FadeIn(float seconds) override;
    // Lowers the level to 0 over the time while the sound keeps playing, then stops it.
    void FadeOut(float seconds) override;
    void FadeTo(float delaySeconds, float durationSeconds, float level) override;
    void SetVolume(float volume) override;
    void SetFadeLevel(float level) override;
    int CheckLoading() override;

    int GetState() override;
    // Both ends are handed to the platform; an end not above the start loops to the sound's end.
    void SetLoopSamplePos(std::uint32_t loopStart, std::uint32_t loopEnd) override;
    void SetLoopPos(double loopStart, double loopEnd) override;
    ISoundPlayer* Clone() override;
    double GetCurrentTime() override;
    void Update() override;

    // --- Inspection (tests, managers) ----------------------------------------------------
    int Handle() const { return m_Handle; }
    float Volume() const { return m_Volume; }
    float FadeLevel() const { return m_FadeLevel; }
    float FadeTarget() const { return m_FadeTo; }
    std::int32_t FadeStart() const { return m_FadeStart; }
    std::int32_t FadeDuration() const { return m_FadeDuration; }
    int PlayType() const { return m_PlayType; }
    // The volume the platform was last given: int(volume x fade level x 255).
    int KitVolume() const;

private:
    void ApplyVolume();
    void StartFade(float target, float delaySeconds, float durationSeconds);

    bool m_IsNull = false;
    int m_Handle = -1;
    int m_State = 0;
    float m_Volume = 1.0f;
    int m_PlayType = 1;
    float m_FadeLevel = 1.0f;
    float m_FadeFrom = 1.0f;
    float m_FadeTo = 1.0f;
    std::int32_t m_FadeStart = -1;
    std::int32_t m_FadeDuration = -1;
    bool m_StopAtFadeEnd = false;
};

} // namespace SoundPlayer
