// Audio of the SDL backend: the platform mixer feeding an SDL audio device (16-bit stereo).
// SDL's audio thread calls the mixer, which locks its own table.
#pragma once

#include "platform/Mixer.hpp"

#include <cstdint>

namespace platform::sdl {

class SdlAudio final : public Mixer
{
public:
    SdlAudio();
    ~SdlAudio() override;

protected:
    bool OpenOutput(int& rate) override;
    void CloseOutput() override;
    // SDL frees what it keeps per thread (its error text among it) itself only for its own threads.
    void OpeningThreadEnds() override;

private:
    void QuitSubsystem();
    static void Callback(void* user, std::uint8_t* stream, int length);

    std::uint32_t m_Device = 0;
    bool m_SubsystemStarted = false;
};

} // namespace platform::sdl
