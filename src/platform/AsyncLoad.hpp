// The platform's background loading: the switch that makes loads return at once, the one
// loading thread, and the handle table through which any loading handle (image, sound, file)
// reports 1 loading, 0 loaded, -1 failed. Handles are unique across all kinds and never 0.
// Owners answer for their own handles; this file knows nothing about images or sounds.
#pragma once

#include <functional>

namespace platform {

// Loads started while the switch is on return a handle at once and finish on the loading thread.
void SetUseASyncLoadFlag(bool on);
bool GetUseASyncLoadFlag();

// Something that hands out handles and can say how far each one has got.
class IHandleOwner
{
public:
    virtual ~IHandleOwner() = default;
    // 1 loading, 0 loaded, -1 failed or unknown. Called on the main thread only.
    virtual int HandleLoadState(int handle) = 0;
};

// A new handle (1 and up, never reused while the process runs) answered for by owner.
int RegisterHandle(IHandleOwner* owner);
void UnregisterHandle(int handle);
// 1 while the handle is loading, 0 once loaded, -1 when it failed or is not a live handle.
int CheckHandleASyncLoad(int handle);

// Runs job on the loading thread; jobs run one at a time in the order given. The job must not
// touch main-thread state: it hands its result back through something it owns.
void RunOnLoadingThread(std::function<void()> job);
// Blocks until every job given so far has run (tests, shutdown).
void WaitForLoadingThread();
// The same for at most timeoutMilliseconds: false when a job still runs or waits then. A job
// stuck in a read must not keep the game from ending.
bool WaitForLoadingThread(int timeoutMilliseconds);
// Tests: while held, queued jobs stay queued, so "still loading" can be observed.
void HoldLoadingThread(bool hold);
// Number of jobs queued or running.
int PendingLoadingJobs();

} // namespace platform
