// Every live real sound player, in creation order. The factories append, the player's
// destructor removes; the frame step advances every player's fade once per frame.
#pragma once

#include <vector>

namespace SoundPlayer {

class ISoundPlayer;

// Part of the engine's state (EngineState.hpp).
extern std::vector<ISoundPlayer*>& SoundPlayerList;

// Calls Update on every listed player, in list order.
void UpdateSoundPlayers();

} // namespace SoundPlayer
