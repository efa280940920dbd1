// One element of a load list: an image handle, a sound player or a loader, with the functions
// run when it is found loaded and when the list is finished. The entry owns its sound player.
// The player's class lives in the sound module above this one, so the entry only knows it
// through two functions made where a player is queued: its release and its load check.
#pragma once

#include "brimel/resource/IAsyncLoader.hpp"

#include <functional>
#include <memory>
#include <type_traits>

namespace SoundPlayer {
class CSoundPlayer;
}

namespace Brimel::Resource {

class AsyncLoadResourceEntry
{
public:
    enum Kind : int
    {
        KindImage = 1,
        KindSoundPlayer = 2,
        KindLoader = 3,
    };
    using Callback = std::function<void(bool ok)>;

    // Image entry.
    AsyncLoadResourceEntry(int handle, Callback onLoaded, Callback onFinish);
    // Sound-player entry, taking the player over from its owner (SoundPlayer::SoundPtr); the list
    // releases the player when it is finished. A template so that the player's complete type is
    // needed only where a player is queued (the sound module).
    template <typename Player, typename Release>
        requires std::is_same_v<Player, SoundPlayer::CSoundPlayer>
    AsyncLoadResourceEntry(std::unique_ptr<Player, Release> owned, Callback onLoaded, Callback onFinish)
        : kind(KindSoundPlayer)
        , player(owned.release(),
                 [](SoundPlayer::CSoundPlayer* p) {
                     Release {}(static_cast<Player*>(p));
                 })
        , onLoaded(std::move(onLoaded))
        , onFinish(std::move(onFinish))
        , m_CheckPlayer([](SoundPlayer::CSoundPlayer* p) { return static_cast<Player*>(p)->CheckLoading(); })
    {
    }
    // Loader entry.
    AsyncLoadResourceEntry(std::shared_ptr<IAsyncLoader> loader, Callback onLoaded, Callback onFinish);

    AsyncLoadResourceEntry(AsyncLoadResourceEntry&&) noexcept = default;
    AsyncLoadResourceEntry& operator=(AsyncLoadResourceEntry&&) noexcept = default;

    // 1 loading, 0 loaded, -1 failed (by kind); -1 for an entry without its object.
    int LoadState() const;

    int kind = 0;
    int handle = -1;
    std::unique_ptr<SoundPlayer::CSoundPlayer, void (*)(SoundPlayer::CSoundPlayer*)> player {nullptr, nullptr};
    std::shared_ptr<IAsyncLoader> loader;
    Callback onLoaded;
    bool finished = false;
    Callback onFinish;
    bool ok = false;

    // The functions compare by presence only: a function has no value to compare.
    friend bool operator==(const AsyncLoadResourceEntry& a, const AsyncLoadResourceEntry& b)
    {
        return a.kind == b.kind && a.handle == b.handle && a.player == b.player && a.loader == b.loader
            && static_cast<bool>(a.onLoaded) == static_cast<bool>(b.onLoaded) && a.finished == b.finished
            && static_cast<bool>(a.onFinish) == static_cast<bool>(b.onFinish) && a.ok == b.ok
            && a.m_CheckPlayer == b.m_CheckPlayer;
    }

private:
    int (*m_CheckPlayer)(SoundPlayer::CSoundPlayer*) = nullptr;
};

} // namespace Brimel::Resource
