/*
 * Handle -1 answers -1 (failed) without asking the platform.
 */
#include "brimel/sound/SoundLoadWatch.hpp"

#include "platform/AsyncLoad.hpp"

namespace SoundPlayer {

int SoundLoadWatch::Status() const { return m_Handle == -1 ? -1 : platform::CheckHandleASyncLoad(m_Handle); }

} // namespace SoundPlayer
