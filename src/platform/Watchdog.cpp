#include "platform/Watchdog.hpp"

#include "platform/Log.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long the line may take to be written before the process ends without it: the log's lock
// or a standard error that nobody reads must not hold the end it reports.
constexpr auto kLineWait = std::chrono::seconds(1);

struct Bound
{
    std::mutex mutex;
    std::condition_variable changed;
    bool allowed = false;
    bool threadStarted = false;
    bool armed = false;
    Clock::time_point deadline;
    int exitCode = 0;
    std::string line;
    int holds = 0;       // saves being written
    bool ending = false; // a bound ran out: no new save starts
};

// Built once and never destroyed: the watchdog's thread waits on it through the process's exit
// handlers, which is when the teardown it bounds runs.
Bound& B()
{
    static Bound* const bound = new Bound;
    return *bound;
}

[[noreturn]] void EndTheProcess(int exitCode, const std::string& line)
{
    auto written = std::make_shared<std::promise<void>>();
    std::future<void> done = written->get_future();
    std::thread([line, written] {
        Log::WriteToFileOnly(line);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        written->set_value();
    }).detach();
    done.wait_for(kLineWait);
    ::_exit(exitCode);
}

void Watch()
{
    Bound& b = B();
    std::unique_lock lock(b.mutex);
    for (;;) {
        if (!b.armed) {
            b.changed.wait(lock);
            continue;
        }
        if (b.changed.wait_until(lock, b.deadline) != std::cv_status::timeout || !b.armed
            || Clock::now() < b.deadline)
            continue;
        // Run out. A save being written finishes first, and none starts after it.
        b.ending = true;
        b.changed.wait(lock, [&b] { return b.holds == 0; });
        const int exitCode = b.exitCode;
        const std::string line = b.line;
        lock.unlock();
        EndTheProcess(exitCode, line);
    }
}

} // namespace

void Watchdog::AllowEndingTheProcess()
{
    Bound& b = B();
    std::lock_guard lock(b.mutex);
    b.allowed = true;
}

void Watchdog::Arm(int milliseconds, int exitCode, const std::string& line)
{
    Bound& b = B();
    std::lock_guard lock(b.mutex);
    if (!b.allowed)
        return;
    if (!b.threadStarted) {
        std::thread(&Watch).detach();
        b.threadStarted = true;
    }
    b.armed = true;
    b.deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    b.exitCode = exitCode;
    b.line = line;
    b.changed.notify_all();
}

void Watchdog::Disarm()
{
    Bound& b = B();
    std::lock_guard lock(b.mutex);
    b.armed = false;
    b.changed.notify_all();
}

Watchdog::Hold::Hold()
{
    Bound& b = B();
    std::unique_lock lock(b.mutex);
    // Once the process is ending, a save that has not started waits for the end instead of
    // being cut short by it.
    b.changed.wait(lock, [&b] { return !b.ending; });
    ++b.holds;
}

Watchdog::Hold::~Hold()
{
    Bound& b = B();
    std::lock_guard lock(b.mutex);
    --b.holds;
    b.changed.notify_all();
}

} // namespace platform
