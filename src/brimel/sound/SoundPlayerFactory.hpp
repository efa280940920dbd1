// Making sound players and groups, and switching the sound device on and off. With sound off
// (or no device) the factories hand out null players, so callers never test for a missing one.
// Every player returned has exactly one owner, named at each factory.
#pragma once

#include "brimel/sound/CPlayerGroupe.hpp"
#include "brimel/sound/CSoundPlayer.hpp"

#include <string>

namespace Brimel::Resource {
class AsyncLoadResourceList;
}

namespace SoundPlayer {

// The group every background-loaded sound effect joins, so one call sets their volume. Part of
// the engine's state (EngineState.hpp).
extern SoundPtr<CPlayerGroupe>& g_DefaultPlayerGroupe;

// Paths of this many characters or more give a null player instead of a shortened name.
constexpr std::size_t kMaxSoundPathLength = 1024;

// A player streaming from its file. Never null.
SoundPtr<CSoundPlayer> CreateSoundPlayer(const std::string& path);
// A player decoded into memory in the background, member of the default group. The list owns
// it (also a null player) and deletes it when finished; never null.
CSoundPlayer* AsyncCreateSoundPlayer(Brimel::Resource::AsyncLoadResourceList& list, const std::string& path);
// The same, but owned by the caller: the list only waits for it to load.
SoundPtr<CSoundPlayer> AsyncCreateOwnedSoundPlayer(Brimel::Resource::AsyncLoadResourceList& list,
                                                   const std::string& path);
// A new group (null flag set while sound is off). Never null.
SoundPtr<CPlayerGroupe> CreatePlayerGroupe();

// Starts opening the platform's sound device on a thread of its own, so that the window can open
// meanwhile; StartSoundDevice then takes its result.
void BeginStartingSoundDevice();
// Opens the platform's sound device and installs the loop-point side-file reader. False when
// there is no device (said once in the log); the game then runs silent.
bool StartSoundDevice();
// Closes the device; every platform sound goes with it.
void StopSoundDevice();

} // namespace SoundPlayer
