/*
 * Builds image and loader entries and answers an entry's load state by asking whichever object its
 * kind names: the platform for an image handle, the loader's Status, or the player's check
 * function.
 */
#include "brimel/resource/AsyncLoadResourceEntry.hpp"

#include "platform/AsyncLoad.hpp"

namespace Brimel::Resource {

AsyncLoadResourceEntry::AsyncLoadResourceEntry(int imageHandle, Callback loaded, Callback finish)
    : kind(KindImage)
    , handle(imageHandle)
    , onLoaded(std::move(loaded))
    , onFinish(std::move(finish))
{
}

AsyncLoadResourceEntry::AsyncLoadResourceEntry(std::shared_ptr<IAsyncLoader> asyncLoader, Callback loaded,
                                               Callback finish)
    : kind(KindLoader)
    , loader(std::move(asyncLoader))
    , onLoaded(std::move(loaded))
    , onFinish(std::move(finish))
{
}

int AsyncLoadResourceEntry::LoadState() const
{
    switch (kind) {
    case KindImage:
        return platform::CheckHandleASyncLoad(handle);
    case KindLoader:
        // An entry whose loader was released, as ReleaseAll does, reads as failed.
        return loader ? loader->Status() : -1;
    case KindSoundPlayer:
        return (player && m_CheckPlayer) ? m_CheckPlayer(player.get()) : -1;
    default:
        return -1;
    }
}

} // namespace Brimel::Resource
