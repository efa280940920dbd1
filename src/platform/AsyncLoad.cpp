/*
 * Runs posted jobs in order on one thread started by the first Post, and keeps the table that maps
 * load handles to their owners. Run takes jobs while the queue is not held and signals m_Idle when
 * it empties; Wait and WaitFor block on that. The queue and the handle table have separate
 * mutexes.
 */
#include "platform/AsyncLoad.hpp"

#include "platform/PlatformState.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The loading thread lives as long as the process; it is started by the first job. A static
// object joins it at exit after the queue has drained.
class LoadingThread
{
public:
    // Lifts the hold too, so queued jobs still run before Run meets m_Stop with an empty queue and
    // the join returns.
    ~LoadingThread()
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
            m_Hold = false;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Post(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Jobs.push_back(std::move(job));
            // Started under the lock, so two first Posts cannot both create the thread.
            if (!m_Thread.joinable())
                m_Thread = std::thread([this] { Run(); });
        }
        m_Wake.notify_all();
    }

    void Wait()
    {
        std::unique_lock lock(m_Mutex);
        if (m_Hold && !m_Jobs.empty())
            return; // a held queue would never drain; the caller asked for the impossible
        m_Idle.wait(lock, [this] { return Idle(); });
    }

    bool WaitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_Mutex);
        return m_Idle.wait_for(lock, timeout, [this] { return Idle(); });
    }

    void Hold(bool hold)
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Hold = hold;
        }
        m_Wake.notify_all();
    }

    int Pending()
    {
        std::lock_guard lock(m_Mutex);
        // The job in progress counts as one, so 0 means every posted job has finished.
        return static_cast<int>(m_Jobs.size()) + (m_Running ? 1 : 0);
    }

private:
    bool Idle() const { return m_Jobs.empty() && !m_Running; }

    void Run()
    {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            // Once m_Stop is set the predicate passes each turn, so remaining jobs run one after
            // another until the queue is empty.
            m_Wake.wait(lock, [this] { return m_Stop || (!m_Hold && !m_Jobs.empty()); });
            if (m_Jobs.empty() && m_Stop)
                return;
            if (m_Jobs.empty())
                continue;
            std::function<void()> job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            m_Running = true;
            // The job runs unlocked, so Post, Pending and Hold from other threads are not blocked
            // by a long read.
            lock.unlock();
            job();
            // The job's captures are destroyed here, before m_Running clears, so a caller woken
            // from Wait finds them released.
            job = nullptr;
            lock.lock();
            m_Running = false;
            // Idle is signalled only when nothing is left; a job posted meanwhile keeps waiters
            // asleep.
            if (m_Jobs.empty())
                m_Idle.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Jobs;
    std::thread m_Thread;
    bool m_Running = false;
    bool m_Hold = false;
    bool m_Stop = false;
};

LoadingThread& Loader()
{
    static LoadingThread thread;
    return thread;
}

} // namespace

void SetUseASyncLoadFlag(bool on) { g_PlatformState.useAsyncLoad = on; }
bool GetUseASyncLoadFlag() { return g_PlatformState.useAsyncLoad; }

int RegisterHandle(IHandleOwner* owner)
{
    std::lock_guard lock(g_PlatformState.handleMutex);
    const int handle = g_PlatformState.nextHandle;
    // Wrapping past the int range would take billions of loads; never hand out 0 or negatives.
    g_PlatformState.nextHandle = g_PlatformState.nextHandle == 0x7FFFFFFF ? 1 : g_PlatformState.nextHandle + 1;
    g_PlatformState.handles[handle] = owner;
    return handle;
}

void UnregisterHandle(int handle)
{
    std::lock_guard lock(g_PlatformState.handleMutex);
    g_PlatformState.handles.erase(handle);
}

int CheckHandleASyncLoad(int handle)
{
    IHandleOwner* owner = nullptr;
    {
        std::lock_guard lock(g_PlatformState.handleMutex);
        const auto it = g_PlatformState.handles.find(handle);
        if (it == g_PlatformState.handles.end())
            return -1;
        // The owner is copied under the lock and asked outside it, so its HandleLoadState can
        // itself register or unregister handles without deadlocking.
        owner = it->second;
    }
    // Owners live on the main thread like the caller, so the owner cannot vanish in between.
    return owner ? owner->HandleLoadState(handle) : -1;
}

void RunOnLoadingThread(std::function<void()> job) { Loader().Post(std::move(job)); }
void WaitForLoadingThread() { Loader().Wait(); }

bool WaitForLoadingThread(int timeoutMilliseconds)
{
    // A negative timeout is clamped to 0, making the call a single check of the idle state.
    return Loader().WaitFor(std::chrono::milliseconds(std::max(0, timeoutMilliseconds)));
}
void HoldLoadingThread(bool hold) { Loader().Hold(hold); }
int PendingLoadingJobs() { return Loader().Pending(); }

} // namespace platform
