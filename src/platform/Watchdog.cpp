#include "platform/Watchdog.hpp"

#include "platform/Log.hpp"
#include "platform/XDisplayProbe.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

// glibc has the field for the thread a timer signals, not its name.
#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace platform {
namespace {

// How often the end looks again while a save is being written.
constexpr long kHoldRecheckNanoseconds = 20'000'000;
// How long the line may wait for a standard error that nobody reads before the process ends
// without it there: it must not hold the end it reports.
constexpr int kStandardErrorWaitMilliseconds = 1'000;
// The watchdog first looks for a sign of life this part of the bound after arming or the start of
// a wait on a display, then this part of the bound apart (1 s and 0.5 s of the 10 s at start).
constexpr std::int64_t kFirstLookPart = 10;
constexpr std::int64_t kLookPart = 20;
// Looks come no closer than this: each costs the thread a signal's delivery and the restart of
// the call it interrupted, which must stay far below the share that counts as work.
constexpr std::int64_t kShortestLookNanoseconds = 50'000'000;
// A process whose threads together ran or were ready to run for this part of the time between two
// looks is at work, however little of the processor a busy machine gives it; a thread that waits
// on something outside sleeps, and one that polls for it (a short sleep, a look) sleeps most of
// the time.
constexpr std::int64_t kWorkingPart = 2;

enum eBoundState : int
{
    Idle,   // nothing armed: a late signal does nothing
    Armed,  // runs out at g_Deadline
    Ending, // ran out: ends the process as soon as no save is being written
};

// Read by the signal handler, which runs on the thread the timer signals. That thread changes
// them only with the signal held back (SignalHeldBack); Hold, on any thread, reads the state.
std::atomic<bool> g_Allowed {false};
std::atomic<int> g_State {Idle};
std::atomic<std::int64_t> g_Deadline {0}; // CLOCK_MONOTONIC nanoseconds
std::atomic<int> g_Holds {0};             // saves being written
int g_ExitCode = 0;
char g_Line[1024]; // with its newline
std::size_t g_LineLength = 0;
std::int64_t g_BoundNanoseconds = 1;
// When the watchdog last looked.
std::int64_t g_LastLook = 0;
// The display waited on, asked from the handler.
bool g_WaitingOnDisplay = false;
XDisplayProbe g_Probe;

// Calls from several threads take turns; the handler never takes it.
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

// How long one thread has run or been ready to run, in nanoseconds, from the scheduler's account
// of it in path ("<ran> <waited to run> <time slices>"); -1 where that cannot be read.
std::int64_t TimeWantingTheProcessor(const char* path)
{
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char text[96];
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    std::int64_t sum = 0;
    std::int64_t value = 0;
    int fields = 0;
    bool digits = false;
    for (ssize_t i = 0; i < length && fields < 2; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            digits = true;
        } else if (digits) {
            sum += value;
            value = 0;
            digits = false;
            ++fields;
        }
    }
    return fields == 2 ? sum : -1;
}

// The process's threads as a look found them, each with how long it had run or been ready to run
// by then. Two tables, the last look's and the one being filled: the handler makes no memory.
struct ThreadWanting
{
    pid_t thread = 0;
    std::int64_t wanting = 0;
};
struct ThreadTable
{
    static constexpr std::size_t kSize = 512;
    ThreadWanting threads[kSize];
    std::size_t count = 0;
    // Every thread of the process is in it (none beyond its size, the list read to its end).
    bool complete = false;
};
ThreadTable g_ThreadTables[2];
int g_LastTable = 0;

// Adds to *sum how long the thread named by name (its number, in /proc/self/task) has run or been
// ready to run since the last look, and files it in next.
void AddThreadSinceLastLook(const char* name, const ThreadTable& last, ThreadTable& next, std::int64_t* sum)
{
    pid_t thread = 0;
    std::size_t digits = 0;
    for (; name[digits] != '\0'; ++digits) {
        if (name[digits] < '0' || name[digits] > '9' || digits >= 10)
            return; // "." and ".."
        thread = thread * 10 + (name[digits] - '0');
    }
    char path[64] = "/proc/self/task/";
    const std::size_t prefix = std::strlen(path);
    std::memcpy(path + prefix, name, digits);
    std::memcpy(path + prefix + digits, "/schedstat", sizeof "/schedstat");
    const std::int64_t wanting = TimeWantingTheProcessor(path);
    if (wanting < 0)
        return; // ended meanwhile
    const ThreadWanting* before = last.threads;
    const ThreadWanting* const lastEnd = last.threads + last.count;
    while (before != lastEnd && before->thread != thread)
        ++before;
    if (before != lastEnd && before->wanting <= wanting)
        *sum += wanting - before->wanting;
    else if (last.complete)
        *sum += wanting; // began since the last look (a number used again included)
    if (next.count < ThreadTable::kSize)
        next.threads[next.count++] = {thread, wanting};
    else
        next.complete = false;
}

// How long the process's threads together have run or been ready to run since the last look, in
// nanoseconds; -1 where the scheduler's account cannot be read, or the last look could not read
// all of it. Only what is safe in a signal handler: the list of threads is read with the system
// call itself.
std::int64_t ProcessWantingSinceLastLook()
{
    const ThreadTable& last = g_ThreadTables[g_LastTable];
    ThreadTable& next = g_ThreadTables[1 - g_LastTable];
    next.count = 0;
    next.complete = false;
    std::int64_t sum = 0;
    if (const int list = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC); list >= 0) {
        next.complete = true;
        alignas(dirent64) char entries[4096];
        for (;;) {
            const ssize_t length = ::getdents64(list, entries, sizeof entries);
            if (length <= 0) {
                next.complete = next.complete && length == 0;
                break;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                AddThreadSinceLastLook(entry->d_name, last, next, &sum);
                at += entry->d_reclen;
            }
        }
        ::close(list);
    }
    const bool counted = last.complete && next.complete;
    g_LastTable = 1 - g_LastTable;
    return counted ? sum : -1;
}

// Whether the process was at work since the last look: its threads together ran or were ready to
// run for the share of the time that counts. Without the scheduler's account nothing counts.
bool WorkedSinceLastLook(std::int64_t now)
{
    const std::int64_t wanting = ProcessWantingSinceLastLook();
    const bool worked = wanting >= 0 && wanting * kWorkingPart >= now - g_LastLook;
    g_LastLook = now;
    return worked;
}

void SetTimer(std::int64_t nanoseconds)
{
    itimerspec when {};
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    ::timer_settime(g_Timer, 0, &when, nullptr); // all zero: stopped
}

// Keeps the bound's signal from this thread while the watchdog's state changes.
class SignalHeldBack
{
public:
    SignalHeldBack()
    {
        sigset_t bound;
        sigemptyset(&bound);
        sigaddset(&bound, SIGALRM);
        ::pthread_sigmask(SIG_BLOCK, &bound, &m_Before);
    }
    ~SignalHeldBack() { ::pthread_sigmask(SIG_SETMASK, &m_Before, nullptr); }
    SignalHeldBack(const SignalHeldBack&) = delete;
    SignalHeldBack& operator=(const SignalHeldBack&) = delete;

private:
    sigset_t m_Before {};
};

// How long from now until the handler looks again while armed (first: the bound or a wait on a
// display has just begun).
std::int64_t UntilNextLook(std::int64_t now, bool first)
{
    const std::int64_t part = first ? kFirstLookPart : kLookPart;
    const std::int64_t look = std::max(kShortestLookNanoseconds, g_BoundNanoseconds / part);
    return std::clamp<std::int64_t>(g_Deadline.load() - now, 1, look);
}

void OnBoundSignal(int)
{
    const int savedErrno = errno;
    int state = g_State.load();
    if (state == Armed) {
        const std::int64_t now = MonotonicNanoseconds();
        // A sign of life starts the bound afresh: the process worked, or the display it waits on
        // answered (both are looked at, so that a probe in flight goes on).
        const bool worked = WorkedSinceLastLook(now);
        const bool answered = g_WaitingOnDisplay && g_Probe.Step();
        if (worked || answered)
            g_Deadline = std::max(g_Deadline.load(), now + g_BoundNanoseconds);
        // A signal of an earlier arming, delivered late, leaves the new bound running.
        if (now < g_Deadline.load()) {
            SetTimer(UntilNextLook(now, false));
            errno = savedErrno;
            return;
        }
        if (!g_State.compare_exchange_strong(state, Ending) && state != Ending) {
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
    // To this thread alone: the one whose waits are bounded, which can then hold the signal back.
    sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event.sigev_notify_thread_id = ::gettid();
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
    const SignalHeldBack heldBack;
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
    g_BoundNanoseconds = std::max<std::int64_t>(1, std::int64_t {milliseconds} * 1'000'000);
    const std::int64_t now = MonotonicNanoseconds();
    g_Deadline = now + g_BoundNanoseconds;
    WorkedSinceLastLook(now);
    g_State = Armed;
    SetTimer(UntilNextLook(now, true));
}

void Watchdog::Disarm()
{
    const std::lock_guard lock(g_ArmMutex);
    const SignalHeldBack heldBack;
    int state = Armed;
    // Once ending, the end stands.
    if (g_State.compare_exchange_strong(state, Idle))
        SetTimer(0);
    g_Probe.Close();
}

void Watchdog::WaitOnDisplay(const char* display)
{
    if (!g_Allowed)
        return;
    const std::lock_guard lock(g_ArmMutex);
    const SignalHeldBack heldBack;
    g_WaitingOnDisplay = display != nullptr && *display != '\0' && g_Probe.Aim(display);
    if (!g_WaitingOnDisplay)
        g_Probe.Close();
    // The bound runs on as it was: what the thread did before the wait still counts.
    if (g_State.load() == Armed)
        SetTimer(UntilNextLook(MonotonicNanoseconds(), true));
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
