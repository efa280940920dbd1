/*
 * Builds the headless backend, whose graphics sizes its buffer by its own system's window
 * settings.
 */
#include "platform/headless/HeadlessBackend.hpp"

namespace platform::headless {

HeadlessBackend::HeadlessBackend()
    : m_Graphics(m_System)
{
}

HeadlessBackend& InstallHeadless()
{
    return static_cast<HeadlessBackend&>(Install(std::make_unique<HeadlessBackend>()));
}

} // namespace platform::headless
