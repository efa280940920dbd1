// A load-list entry that waits for a sound the list does not own (the sound-effect manager's
// global players): it reports the platform handle's load state and owns nothing, so the player
// can be replaced or released while the list still holds the watch.
#pragma once

#include "brimel/resource/IAsyncLoader.hpp"

namespace SoundPlayer {

class SoundLoadWatch final : public Brimel::Resource::IAsyncLoader
{
public:
    explicit SoundLoadWatch(int handle)
        : m_Handle(handle)
    {
    }
    void SetCompletionFunction(std::function<void()> function) override { m_Completion = std::move(function); }
    std::function<void()> GetCompletionFunction() const override { return m_Completion; }
    void Step() override {}
    // The handle's state: a deleted handle reads as failed, never as a dangling player.
    int Status() const override;

private:
    int m_Handle;
    std::function<void()> m_Completion;
};

} // namespace SoundPlayer
