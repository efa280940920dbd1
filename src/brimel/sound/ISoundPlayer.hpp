// The single-player interface. Its destructor takes the player out of SoundPlayerList, so a
// player never outlives its entry in the per-frame fade walk.
#pragma once

#include "brimel/sound/ISound.hpp"

#include <cstdint>

namespace SoundPlayer {

class ISoundPlayer : public virtual ISound
{
public:
    ~ISoundPlayer() override;
    // 0 stopped, 1 playing, 2 paused.
    virtual int GetState() = 0;
    // Loop area in samples of the decoded sound.
    virtual void SetLoopSamplePos(std::uint32_t loopStart, std::uint32_t loopEnd) = 0;
    // Loop area in seconds.
    virtual void SetLoopPos(double loopStart, double loopEnd) = 0;
    // Players own a platform sound and cannot be copied: always throws std::runtime_error.
    virtual ISoundPlayer* Clone() = 0;
    // Play position in seconds.
    virtual double GetCurrentTime() = 0;
    // One fade step; called once per frame for every listed player.
    virtual void Update() = 0;
};

} // namespace SoundPlayer
