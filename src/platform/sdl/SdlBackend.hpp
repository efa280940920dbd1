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
    SdlSystem m_System;
    SdlGraphics m_Graphics;
    SdlAudio m_Audio;
    SdlInput m_Input;
};

SdlBackend& InstallSdl();

} // namespace platform::sdl
