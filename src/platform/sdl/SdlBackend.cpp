#include "platform/sdl/SdlBackend.hpp"

namespace platform::sdl {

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
