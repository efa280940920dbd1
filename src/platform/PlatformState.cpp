/*
 * Defines the platform record and rebuilds it in place, moving the live handle table and its
 * numbering into the new record.
 */
#include "platform/PlatformState.hpp"

#include <memory>
#include <utility>

namespace platform {

// Before the engine's (1100), the application's and the game's records, which may hold handles.
PlatformState g_PlatformState __attribute__((init_priority(1000)));

bool PlatformState::operator==(const PlatformState& other) const
{
    return useAsyncLoad.load() == other.useAsyncLoad.load() && handles == other.handles
        && nextHandle == other.nextHandle && displayLost.load() == other.displayLost.load()
        && displayLossLogged.load() == other.displayLossLogged.load() && quitSignal.load() == other.quitSignal.load()
        && mainLoopEnded.load() == other.mainLoopEnded.load()
        && injectedWriteFailures == other.injectedWriteFailures && lastingWriteFailures == other.lastingWriteFailures;
}

void ResetPlatformState() noexcept
{
    std::unordered_map<int, IHandleOwner*> liveHandles;
    int nextHandle = 1;
    {
        std::lock_guard lock(g_PlatformState.handleMutex);
        // Only a non-empty table carries its next number over; with none live, the fresh record
        // numbers from 1 again.
        if (!g_PlatformState.handles.empty()) {
            liveHandles = std::move(g_PlatformState.handles);
            nextHandle = g_PlatformState.nextHandle;
        }
    }
    // Destroyed and rebuilt in place because the mutex and atomics make the record unassignable;
    // the lock above is released first, as its mutex goes with it.
    std::destroy_at(&g_PlatformState);
    std::construct_at(&g_PlatformState);
    g_PlatformState.handles = std::move(liveHandles);
    g_PlatformState.nextHandle = nextHandle;
}

} // namespace platform
