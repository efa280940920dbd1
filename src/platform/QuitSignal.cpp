#include "platform/QuitSignal.hpp"

#include <csignal>

namespace platform {
namespace {
volatile std::sig_atomic_t g_Signalled = 0;

extern "C" void OnQuitSignal(int) { g_Signalled = 1; }
} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return g_Signalled != 0; }
void ClearQuitSignal() { g_Signalled = 0; }

} // namespace platform
