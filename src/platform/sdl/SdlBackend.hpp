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
    // Declared first so that it goes last, after the window: stopping SDL audio can wait on
    // SDL's device-watch thread, and the window should not stay up meanwhile.
    SdlAudio m_Audio;
    SdlSystem m_System;
    SdlGraphics m_Graphics;
    SdlInput m_Input;
};

SdlBackend& InstallSdl();

} // namespace platform::sdl
