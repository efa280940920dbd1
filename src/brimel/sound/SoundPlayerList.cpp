#include "brimel/sound/SoundPlayerList.hpp"

#include "brimel/sound/ISoundPlayer.hpp"

namespace SoundPlayer {

void UpdateSoundPlayers()
{
    // By index: an update never deletes a player, but the list may still move in memory.
    for (std::size_t i = 0; i < SoundPlayerList.size(); ++i)
        SoundPlayerList[i]->Update();
}

} // namespace SoundPlayer
