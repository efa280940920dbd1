#include "platform/sdl/SdlBackend.hpp"

#include "platform/DisplayLoss.hpp"
#include "platform/sdl/SdlSubsystemLock.hpp"

#include <SDL.h>

namespace platform::sdl {

SdlBackend::QuitSdl::~QuitSdl()
{
    // On a lost display SDL would tear down a window the X server no longer has; the
    // process end drops it instead.
    if (!DisplayLoss::What()) {
        const std::lock_guard lock(SdlSubsystemLock());
        SDL_Quit();
    }
}

SdlBackend::SdlBackend()
    : m_Graphics(m_System)
{
    m_System.SetEventListener([this](const SDL_Event& event) { m_Input.HandleEvent(event); });
    m_System.SetWindowMadeListener([this] { m_Graphics.StartDecodesHeldBack(); });
}

SdlBackend& InstallSdl()
{
    return static_cast<SdlBackend&>(Install(std::make_unique<SdlBackend>()));
}

} // namespace platform::sdl
