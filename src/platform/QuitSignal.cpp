#include "platform/QuitSignal.hpp"

#include "platform/PlatformState.hpp"

#include <csignal>

namespace platform {
namespace {
extern "C" void OnQuitSignal(int) { g_PlatformState.quitSignalled = 1; }
} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return g_PlatformState.quitSignalled != 0; }
void ClearQuitSignal() { g_PlatformState.quitSignalled = 0; }

} // namespace platform
