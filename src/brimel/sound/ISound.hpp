// The interface every playable sound shares: single players and player groups alike.
// Seconds, volumes and levels are floats; a volume of 1.0 is full level.
#pragma once

namespace SoundPlayer {

class ISound
{
public:
    virtual ~ISound() = default;
    // Deletes the complete object.
    virtual void Release() = 0;
    virtual bool IsNull() = 0;
    virtual void Play() = 0;
    virtual void PlayLoop() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void FadeInLoop(float seconds) = 0;
    virtual void FadeIn(float seconds) = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeTo(float delaySeconds, float durationSeconds, float level) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetFadeLevel(float level) = 0;
    // 1 loading, 0 loaded, -1 failed.
    virtual int CheckLoading() = 0;
};

} // namespace SoundPlayer
