/*
 * Hands out the one process-wide mutex guarding SDL subsystem start and stop.
 */
#include "platform/sdl/SdlSubsystemLock.hpp"

namespace platform::sdl {

std::mutex& SdlSubsystemLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace platform::sdl
