// The SDL2 backend: a real window, GPU drawing, audio device and input devices.
#pragma once

#include "platform/Platform.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlGraphics.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlSystem.hpp"

namespace platform::sdl {

class SdlBackend final : public Backend
{
public:
    SdlBackend();

    ISystem& System() override { return m_System; }
    IGraphics& Graphics() override { return m_Graphics; }
    IAudio& Audio() override { return m_Audio; }
    IInput& Input() override { return m_Input; }

private:
    // Ends SDL as a whole once every part has quit its own subsystems: only SDL_Quit lets go of
    // what SDL keeps beyond them (its D-Bus connection among it). Declared first, so it goes last.
    struct QuitSdl
    {
        QuitSdl() = default;
        QuitSdl(const QuitSdl&) = delete;
        QuitSdl& operator=(const QuitSdl&) = delete;
        ~QuitSdl();
    };

    QuitSdl m_QuitSdl;
    // Declared before the window so that it goes after it: stopping SDL audio can wait on
    // SDL's device-watch thread, and the window should not stay up meanwhile.
    SdlAudio m_Audio;
    SdlSystem m_System;
    SdlGraphics m_Graphics;
    SdlInput m_Input;
};

SdlBackend& InstallSdl();

} // namespace platform::sdl
