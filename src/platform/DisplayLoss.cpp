#include "platform/DisplayLoss.hpp"

#include "platform/Log.hpp"

#include <atomic>

namespace platform {
namespace {
std::atomic<const char*> g_What {nullptr};
std::atomic<bool> g_Logged {false};
} // namespace

void DisplayLoss::Report(const char* what) noexcept
{
    const char* none = nullptr;
    g_What.compare_exchange_strong(none, what ? what : "the display");
}

const char* DisplayLoss::What() noexcept { return g_What.load(); }

const char* DisplayLoss::Notice()
{
    const char* what = g_What.load();
    if (what && !g_Logged.exchange(true))
        Log::Printf("display lost: %s; the game ends as if its window was closed", what);
    return what;
}

void DisplayLoss::Reset() noexcept
{
    g_What = nullptr;
    g_Logged = false;
}

} // namespace platform
