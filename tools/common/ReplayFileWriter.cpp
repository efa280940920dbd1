/*
 * Turns a ReplayDocument into its file bytes: two msgpack values packed back to back, the version
 * and then an array of per-channel arrays of unsigned values. The channels are built as a MsgValue
 * tree, each value is encoded separately, and the two encodings are concatenated.
 */
#include "common/ReplayFileWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

#include <utility>

namespace toolkit {

ReplayDocument ReplayDocument::Full()
{
    ReplayDocument replay;
    // Each channel is its own vector of 7200 zeros, so a test can change one channel's length or
    // values without touching the others.
    replay.channels.assign(kReplayChannels, std::vector<std::uint32_t>(kReplayFrames, 0));
    return replay;
}

MsgValue ReplayChannelsToMsgValue(const ReplayDocument& replay)
{
    std::vector<MsgValue> channels;
    channels.reserve(replay.channels.size());
    for (const std::vector<std::uint32_t>& channel : replay.channels) {
        std::vector<MsgValue> values;
        values.reserve(channel.size());
        for (const std::uint32_t value : channel)
            values.push_back(MsgValue::UInt(value));
        channels.push_back(MsgValue::Array(std::move(values)));
    }
    return MsgValue::Array(std::move(channels));
}

std::string EncodeReplayFile(const ReplayDocument& replay)
{
    // Two top-level values rather than one wrapping array; the version is packed as unsigned.
    return EncodeMsgValue(MsgValue::UInt(replay.version)) + EncodeMsgValue(ReplayChannelsToMsgValue(replay));
}

bool WriteReplayFile(const std::string& path, const ReplayDocument& replay)
{
    return WriteFileReplacing(path, EncodeReplayFile(replay));
}

} // namespace toolkit
