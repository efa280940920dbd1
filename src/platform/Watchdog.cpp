#include "platform/Watchdog.hpp"

#include "platform/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

// How often the end looks again while a save is being written.
constexpr long kHoldRecheckNanoseconds = 20'000'000;
// How long the line may wait for a standard error that nobody reads before the process ends
// without it there: it must not hold the end it reports.
constexpr int kStandardErrorWaitMilliseconds = 1'000;

enum eBoundState : int
{
    Idle,   // nothing armed: a late signal does nothing
    Armed,  // runs out at g_Deadline
    Ending, // ran out: ends the process as soon as no save is being written
};

// Read by the signal handler: lock-free atomics, and a line that is only written while the state
// is Idle (a handler then leaves it alone) and published by the store of Armed.
std::atomic<bool> g_Allowed {false};
std::atomic<int> g_State {Idle};
std::atomic<std::int64_t> g_Deadline {0}; // CLOCK_MONOTONIC nanoseconds
std::atomic<int> g_Holds {0};             // saves being written
int g_ExitCode = 0;
char g_Line[1024]; // with its newline
std::size_t g_LineLength = 0;

// Arm and Disarm from several threads take turns; the handler never takes it.
std::mutex g_ArmMutex;
bool g_TimerMade = false;
timer_t g_Timer {};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free);

std::int64_t MonotonicNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SetTimer(std::int64_t nanoseconds)
{
    itimerspec when {};
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    ::timer_settime(g_Timer, 0, &when, nullptr); // all zero: stopped
}

void OnBoundSignal(int)
{
    const int savedErrno = errno;
    int state = g_State.load();
    if (state == Armed) {
        // A signal of an earlier arming, delivered late, leaves the new bound running.
        if (MonotonicNanoseconds() < g_Deadline.load()
            || (!g_State.compare_exchange_strong(state, Ending) && state != Ending)) {
            errno = savedErrno;
            return;
        }
    } else if (state != Ending) {
        errno = savedErrno;
        return;
    }
    // A save being written finishes first; Hold keeps new ones from starting now.
    if (g_Holds.load() > 0) {
        SetTimer(kHoldRecheckNanoseconds);
        errno = savedErrno;
        return;
    }
    Log::WriteFromSignalHandler(g_Line, g_LineLength - 1);
    pollfd standardError {STDERR_FILENO, POLLOUT, 0};
    if (::poll(&standardError, 1, kStandardErrorWaitMilliseconds) == 1 && (standardError.revents & POLLOUT))
        (void)!::write(STDERR_FILENO, g_Line, g_LineLength);
    ::_exit(g_ExitCode);
}

// Once, under g_ArmMutex. Without a timer the bound cannot run out: the process goes on as if
// none was armed, which is how it ran before bounds existed.
bool MakeTimer()
{
    if (g_TimerMade)
        return true;
    struct sigaction action {};
    action.sa_handler = &OnBoundSignal;
    sigemptyset(&action.sa_mask);
    // Other threads' calls (SDL's, the GL driver's) that the signal interrupts go on.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGALRM, &action, nullptr) != 0)
        return false;
    sigevent event {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (::timer_create(CLOCK_MONOTONIC, &event, &g_Timer) != 0)
        return false;
    g_TimerMade = true;
    return true;
}

} // namespace

void Watchdog::AllowEndingTheProcess() { g_Allowed = true; }

void Watchdog::Arm(int milliseconds, int exitCode, const std::string& line)
{
    if (!g_Allowed)
        return;
    const std::lock_guard lock(g_ArmMutex);
    if (!MakeTimer())
        return;
    int state = Armed;
    if (!g_State.compare_exchange_strong(state, Idle) && state == Ending)
        return; // ends anyway
    SetTimer(0);
    g_LineLength = std::min(line.size(), sizeof g_Line - 1);
    std::memcpy(g_Line, line.data(), g_LineLength);
    g_Line[g_LineLength++] = '\n';
    g_ExitCode = exitCode;
    const std::int64_t nanoseconds = std::max<std::int64_t>(1, std::int64_t {milliseconds} * 1'000'000);
    g_Deadline = MonotonicNanoseconds() + nanoseconds;
    g_State = Armed;
    SetTimer(nanoseconds);
}

void Watchdog::Disarm()
{
    const std::lock_guard lock(g_ArmMutex);
    int state = Armed;
    // Once ending, the end stands.
    if (g_State.compare_exchange_strong(state, Idle))
        SetTimer(0);
}

Watchdog::Hold::Hold()
{
    ++g_Holds;
    if (g_State.load() == Ending) {
        // The process is ending: a save that has not started waits for the end instead of being
        // cut short by it.
        --g_Holds;
        for (;;)
            ::pause();
    }
}

Watchdog::Hold::~Hold() { --g_Holds; }

} // namespace platform
