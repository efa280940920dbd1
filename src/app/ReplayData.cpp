/*
 * Steps the replay once per main-loop pass. Recording copies the first eight input channels into
 * the frame arrays, playback copies them back out, and FrameIndex advances after each. Reaching
 * kFrameCount stops either mode and logs the frame. Reset replaces the whole replay record in the
 * application state.
 */
#include "app/ReplayData.hpp"

#include "app/AppState.hpp"
#include "app/cInputFunc.hpp"
#include "platform/Log.hpp"

namespace {

// Frames 0 to 7199 are valid, and Step checks this before every array access, so index 7200 stops
// the mode.
bool InRange(int frame) { return frame >= 0 && frame < ReplayData::kFrameCount; }

} // namespace

void ReplayData::Step(cInputFunc& input)
{
    if (Recording) {
        if (!InRange(FrameIndex)) {
            Recording = 0;
            platform::Log::Printf("replay recording stopped at frame %d: the replay is full", FrameIndex);
            return;
        }
        for (int k = 0; k < kPlayedChannelCount; ++k)
            Channels[static_cast<std::size_t>(k)][static_cast<std::size_t>(FrameIndex)] = input.Channel(k);
        ++FrameIndex;
    } else if (Playback) {
        if (!InRange(FrameIndex)) {
            // Past the recorded frames nothing is pressed, and live input must not leak into a
            // demo that is still running.
            for (int k = 0; k < kPlayedChannelCount; ++k)
                input.Channel(k) = 0;
            Playback = 0;
            platform::Log::Printf("replay playback stopped at frame %d: end of the replay", FrameIndex);
            return;
        }
        for (int k = 0; k < kPlayedChannelCount; ++k)
            input.Channel(k) = Channels[static_cast<std::size_t>(k)][static_cast<std::size_t>(FrameIndex)];
        ++FrameIndex;
    }
}

void ReplayData::Reset() { g_AppState.replay = ReplayRecord {}; }
