/*
 * Keeps the first reported display loss in a shared atomic and logs it once, when the main thread
 * first notices it.
 */
#include "platform/DisplayLoss.hpp"

#include "platform/Log.hpp"
#include "platform/PlatformState.hpp"

namespace platform {

void DisplayLoss::Report(const char* what) noexcept
{
    const char* none = nullptr;
    // Swaps in only while the slot is still null, so a later report never overwrites the first.
    g_PlatformState.displayLost.compare_exchange_strong(none, what ? what : "the display");
}

const char* DisplayLoss::What() noexcept { return g_PlatformState.displayLost.load(); }

const char* DisplayLoss::Notice()
{
    const char* what = g_PlatformState.displayLost.load();
    if (what && !g_PlatformState.displayLossLogged.exchange(true))
        Log::Printf("display lost: %s; the game ends as if its window was closed", what);
    return what;
}

void DisplayLoss::Reset() noexcept
{
    g_PlatformState.displayLost = nullptr;
    g_PlatformState.displayLossLogged = false;
}

} // namespace platform
