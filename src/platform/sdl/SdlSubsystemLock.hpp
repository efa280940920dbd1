// SDL starts and stops its subsystems without a lock of its own: two threads in SDL_InitSubSystem
// or SDL_QuitSubSystem at once corrupt its counts of who uses which (the event subsystem's above
// all, which every other one starts too). The sound device opens on a thread of its own while the
// window opens, so every part of the backend takes this lock around those calls; the opening
// thread holds it until the device is open.
#pragma once

#include <mutex>

namespace platform::sdl {

std::mutex& SdlSubsystemLock();

} // namespace platform::sdl
