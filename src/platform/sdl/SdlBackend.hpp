// The SDL2 backend: a real window, GPU drawing, audio device and input devices.
#pragma once

#include "platform/Platform.hpp"
#include "platform/sdl/SdlGraphics.hpp"
#include "platform/sdl/SdlSystem.hpp"

namespace platform::sdl {

class SdlBackend final : public Backend
{
public:
    SdlBackend();

    ISystem& System() override { return m_System; }
    IGraphics& Graphics() override { return m_Graphics; }

private:
    SdlSystem m_System;
    SdlGraphics m_Graphics;
};

SdlBackend& InstallSdl();

} // namespace platform::sdl
