#include "platform/sdl/SdlBackend.hpp"

namespace platform::sdl {

SdlBackend::SdlBackend()
    : m_Graphics(m_System)
{
}

SdlBackend& InstallSdl()
{
    return static_cast<SdlBackend&>(Install(std::make_unique<SdlBackend>()));
}

} // namespace platform::sdl
