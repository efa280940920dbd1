// Writer of replay files (the demo replays "txt/save_replay<W>_<S>.dat" and the layout of
// save_replay.dat): the version, then an array of channels, each an array of unsigned 32-bit
// values, every number in msgpack's smallest unsigned form. Shared by the data generator and the
// tests, which bend the value tree into malformed files. Writes only; reading is the game's.
#pragma once

#include "common/MsgValue.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

inline constexpr std::uint32_t kReplayVersion = 20220721;
inline constexpr int kReplayChannels = 12;
inline constexpr int kReplayFrames = 7200;

struct ReplayDocument
{
    std::uint64_t version = kReplayVersion;
    // Channel 0 first (0 up, 1 down, 2 left, 3 right, 4 decide, 5 cancel, 6 decoy, 7 jump, then
    // 8 to 11). The game's files hold 12 channels of 7200 values; any other shape is packed as
    // given.
    std::vector<std::vector<std::uint32_t>> channels;

    // 12 channels of 7200 zeros.
    static ReplayDocument Full();
};

// The channel list as the value tree that EncodeReplayFile packs after the version.
MsgValue ReplayChannelsToMsgValue(const ReplayDocument& replay);
// The version and the channel list, one after the other.
std::string EncodeReplayFile(const ReplayDocument& replay);
// Writes the file through a temporary beside it (parent folders made); false on failure.
bool WriteReplayFile(const std::string& path, const ReplayDocument& replay);

} // namespace toolkit
