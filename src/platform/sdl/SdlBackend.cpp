#include "platform/sdl/SdlBackend.hpp"

#include "platform/DisplayLoss.hpp"
#include "platform/sdl/SdlSubsystemLock.hpp"

#include <SDL.h>
#include <malloc.h>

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
    // Blocks of 128 KiB and more (decoded pictures and sounds, the loading threads' buffers) go
    // back to the system when they are freed. By default glibc raises that bound to the largest
    // block freed so far, up to 32 MiB, after which such blocks stay with its arenas: a window's
    // start-up and each stage's loading left about 25 MiB resident that nothing used again.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    m_System.SetEventListener([this](const SDL_Event& event) { m_Input.HandleEvent(event); });
    m_System.SetWindowMadeListener([this] { m_Graphics.StartDecodesHeldBack(); });
}

SdlBackend& InstallSdl()
{
    return static_cast<SdlBackend&>(Install(std::make_unique<SdlBackend>()));
}

} // namespace platform::sdl
