// The interface every playable sound shares: single players and player groups alike.
// Seconds, volumes and levels are floats; a volume of 1.0 is full level. Every sound has exactly
// one owner, which holds it in a SoundPtr: the pointer's deleter releases the sound, and nothing
// else ends one.
#pragma once

#include <memory>

namespace SoundPlayer {

class ISound
{
public:
    virtual ~ISound() = default;
    // Deletes the complete object; called by SoundRelease alone.
    virtual void Release() { delete this; }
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

struct SoundRelease
{
    void operator()(ISound* sound) const { sound->Release(); }
};

// The owner of a sound.
template <typename T>
using SoundPtr = std::unique_ptr<T, SoundRelease>;

} // namespace SoundPlayer
