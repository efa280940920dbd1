#include "brimel/resource/AsyncLoadResourceList.hpp"

#include "brimel/resource/ImageCache.hpp"
#include "platform/Log.hpp"

#include <chrono>
#include <thread>

namespace Brimel::Resource {

bool AsyncLoadResourceList::IsAllLoaded()
{
    for (AsyncLoadResourceEntry& entry : entries) {
        if (entry.finished)
            continue;
        if (entry.kind != AsyncLoadResourceEntry::KindImage && entry.kind != AsyncLoadResourceEntry::KindLoader
            && entry.kind != AsyncLoadResourceEntry::KindSoundPlayer)
            return false;
        const int state = entry.LoadState();
        if (state == 1)
            return false;
        entry.ok = state == 0;
        // A failed image is not handed to the next scene that asks for the same path.
        if (entry.kind == AsyncLoadResourceEntry::KindImage && !entry.ok)
            ForgetFailedCachedHandle(entry.handle);
        entry.finished = true;
        if (entry.onLoaded)
            entry.onLoaded(entry.ok);
    }
    return true;
}

void AsyncLoadResourceList::Finish()
{
    if (!IsAllLoaded())
        throw 0;
    ReleaseAll();
}

bool AsyncLoadResourceList::FinishWithin(int timeoutMilliseconds)
{
    // Real time, not the platform's clock: the loading thread needs real time to finish, and a
    // test clock that only moves when asked would never end the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    bool all = IsAllLoaded();
    while (!all && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        all = IsAllLoaded();
    }
    if (!all)
        platform::Log::Printf("load list still loading after %d ms; released as it stands", timeoutMilliseconds);
    ReleaseAll();
    return all;
}

void AsyncLoadResourceList::ReleaseAll()
{
    // The functions may load or unload sheets; the list is emptied only after every entry ran.
    for (AsyncLoadResourceEntry& entry : entries) {
        if (entry.onFinish)
            entry.onFinish(entry.ok);
        switch (entry.kind) {
        case AsyncLoadResourceEntry::KindImage:
            ReleaseCachedHandle(entry.handle);
            entry.handle = -1;
            break;
        case AsyncLoadResourceEntry::KindSoundPlayer:
            entry.player.reset();
            break;
        case AsyncLoadResourceEntry::KindLoader:
            entry.loader.reset();
            break;
        default:
            break;
        }
        entry.onLoaded = nullptr;
        entry.onFinish = nullptr;
    }
    entries.clear();
}

} // namespace Brimel::Resource
