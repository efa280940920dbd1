#include "platform/QuitSignal.hpp"

#include "platform/PlatformState.hpp"

#include <csignal>
#include <cstdint>

namespace platform {
namespace {

static_assert(decltype(PlatformState::quitSignal)::is_always_lock_free, "stored from a signal handler");

// The signal number in the low byte, the sender's process id above it (0: the kernel sent it, as
// for a terminal's Ctrl+C or hang-up). One word, so the first signal stands whole.
std::int64_t Pack(int signal, int sender) { return static_cast<std::int64_t>(sender) << 8 | (signal & 0xFF); }

extern "C" void OnQuitSignal(int signal, siginfo_t* info, void*)
{
    // Only these name a sending process; a terminal's Ctrl+C or hang-up comes from the kernel.
    const bool fromProcess =
        info && (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL);
    std::int64_t none = 0;
    g_PlatformState.quitSignal.compare_exchange_strong(none, Pack(signal, fromProcess ? info->si_pid : 0));
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction action {};
    action.sa_sigaction = &OnQuitSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void RestoreDefaultQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool QuitSignalled() { return g_PlatformState.quitSignal.load() != 0; }

void ClearQuitSignal() { g_PlatformState.quitSignal = 0; }

void NoteMainLoopEnded() { g_PlatformState.mainLoopEnded = true; }
bool MainLoopEnded() { return g_PlatformState.mainLoopEnded.load(); }

std::string DescribeQuitSignal()
{
    const std::int64_t packed = g_PlatformState.quitSignal.load();
    if (packed == 0)
        return {};
    const std::string name = SignalName(static_cast<int>(packed & 0xFF));
    const std::int64_t sender = packed >> 8;
    if (sender == 0)
        return name + " from the kernel (a terminal's Ctrl+C or hang-up)";
    return name + " from process " + std::to_string(sender);
}

} // namespace platform
