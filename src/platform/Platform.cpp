/*
 * Keeps the installed backend in a file-local owner; every part accessor goes through Current,
 * which aborts with a message when none is installed.
 */
#include "platform/Platform.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::unique_ptr<Backend> g_Backend;
}

Backend& Install(std::unique_ptr<Backend> backend)
{
    // The old backend is destroyed before the new one is stored, so two never coexist.
    g_Backend.reset();
    g_Backend = std::move(backend);
    return *g_Backend;
}

void Uninstall() { g_Backend.reset(); }
bool IsInstalled() { return g_Backend != nullptr; }

Backend& Current()
{
    if (!g_Backend) {
        std::fputs("platform: no backend installed\n", stderr);
        std::abort();
    }
    return *g_Backend;
}

ISystem& System() { return Current().System(); }
IGraphics& Graphics() { return Current().Graphics(); }
IAudio& Audio() { return Current().Audio(); }
IInput& Input() { return Current().Input(); }

} // namespace platform
