/*
 * Builds players and groups through the platform audio layer and opens or closes its device. Each
 * factory checks g_SoundEnabled and the path first and falls back to a null player, which is never
 * put in SoundPlayerList; real players are appended there by MakeListedPlayer. Streamed players
 * load at once, background players load into memory and join the default group, and the load list
 * either owns the player or only watches its handle.
 */
#include "brimel/sound/SoundPlayerFactory.hpp"

#include "brimel/EngineState.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sound/LoopPoints.hpp"
#include "brimel/sound/SoundLoadWatch.hpp"
#include "brimel/sound/SoundPlayerList.hpp"
#include "brimel/text/Utf.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"

#include <new>

namespace SoundPlayer {

namespace {

SoundPtr<CSoundPlayer> MakeNullPlayer() { return SoundPtr<CSoundPlayer>(new CSoundPlayer(nullptr, -1)); }

bool PathUsable(const std::string& path)
{
    // Length counts UTF-16 units, not bytes: 1023 units pass, 1024 give a null player.
    return !path.empty() && Brimel::Utf8ToUtf16(path).size() < kMaxSoundPathLength;
}

// The platform handle for a background load into memory, or -1.
int LoadInBackground(const std::string& path)
{
    // The platform's async flag is set before the early return, so it stays on even when nothing
    // loads; CreateSoundPlayer clears it the same way.
    if (!platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(true);
    if (!g_SoundEnabled || !PathUsable(path))
        return -1;
    platform::SoundCreateSettings settings;
    settings.dataType = platform::SoundDataType::Memory;
    settings.async = true;
    return platform::Audio().LoadSound(path, settings);
}

SoundPtr<CSoundPlayer> MakeListedPlayer(CPlayerGroupe* group, int handle)
{
    try {
        SoundPtr<CSoundPlayer> player(new CSoundPlayer(group, handle));
        SoundPlayerList.push_back(player.get());
        return player;
    } catch (const std::bad_alloc&) {
        platform::Audio().DeleteSound(handle);
        return MakeNullPlayer();
    }
}

} // namespace

SoundPtr<CSoundPlayer> CreateSoundPlayer(const std::string& path)
{
    if (platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(false);
    if (!g_SoundEnabled || !PathUsable(path))
        return MakeNullPlayer();
    platform::SoundCreateSettings settings;
    settings.dataType = platform::SoundDataType::Stream;
    const int handle = platform::Audio().LoadSound(path, settings);
    if (handle == -1)
        return MakeNullPlayer();
    return MakeListedPlayer(nullptr, handle);
}

CSoundPlayer* AsyncCreateSoundPlayer(Brimel::Resource::AsyncLoadResourceList& list, const std::string& path)
{
    const int handle = LoadInBackground(path);
    SoundPtr<CSoundPlayer> player =
        handle == -1 ? MakeNullPlayer() : MakeListedPlayer(g_DefaultPlayerGroupe.get(), handle);
    // The list owns null players too, so whoever queued the player never releases it.
    CSoundPlayer* queued = player.get();
    list.Add(Brimel::Resource::AsyncLoadResourceEntry(std::move(player), nullptr, nullptr));
    return queued;
}

SoundPtr<CSoundPlayer> AsyncCreateOwnedSoundPlayer(Brimel::Resource::AsyncLoadResourceList& list,
                                                   const std::string& path)
{
    const int handle = LoadInBackground(path);
    if (handle == -1)
        return MakeNullPlayer();
    SoundPtr<CSoundPlayer> player = MakeListedPlayer(g_DefaultPlayerGroupe.get(), handle);
    // Only the handle is queued; no entry is added when the background load could not start.
    list.Add(Brimel::Resource::AsyncLoadResourceEntry(std::make_shared<SoundLoadWatch>(player->Handle()), nullptr, nullptr));
    return player;
}

SoundPtr<CPlayerGroupe> CreatePlayerGroupe() { return SoundPtr<CPlayerGroupe>(new CPlayerGroupe(!g_SoundEnabled)); }

void BeginStartingSoundDevice() { platform::Audio().BeginOpenDevice(); }

bool StartSoundDevice()
{
    platform::IAudio& audio = platform::Audio();
    // The reader is installed before opening, whether or not a device is found.
    audio.SetLoopAreaReader(&ReadLoopSideFile);
    if (audio.OpenDevice())
        return true;
    // The engine-wide flag keeps the message to one per run however often this is called.
    if (!g_EngineState.noSoundDeviceLogged) {
        platform::Log::Write("no sound device: the game runs without sound");
        g_EngineState.noSoundDeviceLogged = true;
    }
    return false;
}

void StopSoundDevice()
{
    if (platform::IsInstalled())
        platform::Audio().CloseDevice();
}

} // namespace SoundPlayer
