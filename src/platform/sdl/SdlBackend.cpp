#include "platform/sdl/SdlBackend.hpp"

#include <SDL.h>

namespace platform::sdl {

SdlBackend::QuitSdl::~QuitSdl() { SDL_Quit(); }

SdlBackend::SdlBackend()
    : m_Graphics(m_System)
{
    m_System.SetEventListener([this](const SDL_Event& event) { m_Input.HandleEvent(event); });
}

SdlBackend& InstallSdl()
{
    return static_cast<SdlBackend&>(Install(std::make_unique<SdlBackend>()));
}

} // namespace platform::sdl
