// Waiting for what loads on the loading thread. A stage's pictures come in well under a second on
// an idle machine, but a machine running the sanitised test suite many processes at a time can
// hold the loading thread up for many seconds, so a wait is bounded by wall time, not by a count
// of frames or polls.
#pragma once

#include <chrono>
#include <thread>

namespace gamerun {

// How long a wait for the loading thread lasts before it is given up.
inline constexpr std::chrono::seconds kLoadingPatience {120};

// Runs `step` (a frame, say), a millisecond apart, until `loaded()` holds (asked before each
// step) or kLoadingPatience has gone by. True when it holds.
template <typename Loaded, typename Step>
bool WaitForLoading(Loaded loaded, Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + kLoadingPatience;
    while (!loaded()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The same with no step: for loads that the polling in `loaded()` alone brings in.
template <typename Loaded>
bool WaitForLoading(Loaded loaded)
{
    return WaitForLoading(loaded, [] {});
}

} // namespace gamerun
