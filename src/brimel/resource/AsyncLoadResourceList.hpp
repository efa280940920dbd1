// A scene's list of what it started loading: polled once per frame until everything is in, then
// finished at the scene's end, which runs the on-finish functions and gives everything back.
// Main thread only; no locks.
#pragma once

#include "brimel/resource/AsyncLoadResourceEntry.hpp"

#include <vector>

namespace Brimel::Resource {

class AsyncLoadResourceList
{
public:
    // True when every entry has loaded or failed. Stops at the first entry still loading, so
    // later entries are not looked at in that call; each on-loaded function runs exactly once.
    bool IsAllLoaded();
    // Runs the on-finish functions and releases every entry, then empties the list. Throws an
    // int (and releases nothing) while an entry is still loading: callers poll first.
    void Finish();
    // Shutdown: polls until everything is in or timeoutMilliseconds have passed (sleeping 1 ms
    // between polls), then releases every entry once, loaded or not. Never throws. True when
    // everything had loaded in time.
    bool FinishWithin(int timeoutMilliseconds);

    void Add(AsyncLoadResourceEntry entry) { entries.push_back(std::move(entry)); }
    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }

    std::vector<AsyncLoadResourceEntry> entries;

private:
    void ReleaseAll();

public:
    bool operator==(const AsyncLoadResourceList&) const = default;
};

} // namespace Brimel::Resource
