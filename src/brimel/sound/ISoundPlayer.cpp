/*
 * Takes a dying player out of SoundPlayerList, first match only; unlisted players, such as null
 * ones, change nothing.
 */
#include "brimel/sound/ISoundPlayer.hpp"

#include "brimel/sound/SoundPlayerList.hpp"

#include <algorithm>

namespace SoundPlayer {

ISoundPlayer::~ISoundPlayer()
{
    auto it = std::find(SoundPlayerList.begin(), SoundPlayerList.end(), this);
    if (it != SoundPlayerList.end())
        SoundPlayerList.erase(it);
}

} // namespace SoundPlayer
