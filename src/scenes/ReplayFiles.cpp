/*
 * Reads and writes replay channel tables as msgpack images: a version integer, then an array of
 * channels, each an array of unsigned 32-bit values. SaveReplay hands EncodeReplay's image of
 * ReplayData's channels to the file writer. LoadDemoReplay reads a demo file's bytes and passes
 * them to DecodeReplay, which bounds the unpacker and reads the version and then the channel list.
 * UnpackReplay checks every value before copying any, so each refusal leaves ReplayData's channels
 * unchanged and reports its reason through the error string.
 */
#include "scenes/ReplayFiles.hpp"

#include "app/AppGlobals.hpp"
#include "brimel/file/MsgpackScratchZone.hpp"
#include "brimel/file/SyncReadFile.hpp"
#include "platform/Log.hpp"
#include "platform/SafeFileWriter.hpp"
#include "scenes/cStageScene.hpp"

#include <msgpack.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

namespace {

// The channel list holds the channels, which hold the values: two levels of nesting and no more.
constexpr std::size_t kMaxDepth = 2;

constexpr std::size_t kChannelCount = ReplayData::kChannelCount;
constexpr std::size_t kFrameCount = ReplayData::kFrameCount;

// Names a msgpack object's kind for the error messages; a type the switch does not list falls
// through to "an unknown type".
const char* TypeName(const msgpack::object& o)
{
    switch (o.type) {
    case msgpack::type::NIL: return "nil";
    case msgpack::type::BOOLEAN: return "a boolean";
    case msgpack::type::POSITIVE_INTEGER: return "a non-negative integer";
    case msgpack::type::NEGATIVE_INTEGER: return "a negative integer";
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return "a float";
    case msgpack::type::STR: return "a string";
    case msgpack::type::BIN: return "binary data";
    case msgpack::type::ARRAY: return "an array";
    case msgpack::type::MAP: return "a map";
    case msgpack::type::EXT: return "an extension";
    }
    return "an unknown type";
}

} // namespace

std::string DemoReplayPath(int world, int stage)
{
    return "txt/save_replay" + std::to_string(world) + "_" + std::to_string(stage) + ".dat";
}

std::string EncodeReplay(const ReplayChannels& channels)
{
    return EncodeReplay(channels, kChannelCount, kFrameCount);
}

std::string EncodeReplay(const ReplayChannels& channels, std::size_t channelCount, std::size_t frameCount)
{
    // Clamping keeps oversized arguments from indexing past the table, so asking for 20 channels
    // packs only kChannelCount of them.
    channelCount = std::min(channelCount, kChannelCount);
    frameCount = std::min(frameCount, kFrameCount);
    // Initial capacity, which grows as values are added: 5 bytes for the version in its widest
    // 32-bit form, 1 for a small outer array header, and per channel a 3-byte array header plus at
    // least one byte per value. With 12 channels of 7200 frames that is 6 + 12 × 7203 = 86442
    // bytes.
    msgpack::sbuffer buffer(5 + 1 + channelCount * (3 + frameCount));
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_unsigned_int(kReplayFileVersion);
    packer.pack_array(static_cast<std::uint32_t>(channelCount));
    for (std::size_t k = 0; k < channelCount; ++k) {
        packer.pack_array(static_cast<std::uint32_t>(frameCount));
        // The channels are stored as ints but the file holds them as unsigned 32-bit values.
        for (std::size_t frame = 0; frame < frameCount; ++frame)
            packer.pack_unsigned_int(static_cast<std::uint32_t>(channels[k][frame]));
    }
    // Copies the packed bytes out, since the buffer is destroyed when the function returns.
    return std::string(buffer.data(), buffer.size());
}

bool SaveReplay()
{
    const std::string path = g_SaveFolder + kSaveReplayFileName;
    return platform::SafeFileWriter::Write(path, EncodeReplay(ReplayData::Channels));
}

bool UnpackReplay(const msgpack::object& object, ReplayChannels& channels, std::string& error)
{
    if (object.type != msgpack::type::ARRAY) {
        error = std::string("the channel list is ") + TypeName(object) + ", not an array";
        return false;
    }
    const msgpack::object_array& list = object.via.array;
    // Fewer channels than the table holds is allowed; the trailing channels keep their values.
    if (list.size > kChannelCount) {
        error = std::to_string(list.size) + " channels, more than " + std::to_string(kChannelCount);
        return false;
    }
    // The whole list is checked before the first value is written, so a file that is refused
    // half-way leaves the channels as they were without a copy of them.
    for (std::uint32_t k = 0; k < list.size; ++k) {
        const msgpack::object& channel = list.ptr[k];
        const std::string where = "channel " + std::to_string(k);
        if (channel.type != msgpack::type::ARRAY) {
            error = where + " is " + TypeName(channel) + ", not an array";
            return false;
        }
        if (channel.via.array.size > kFrameCount) {
            error = where + " has " + std::to_string(channel.via.array.size) + " values, more than "
                + std::to_string(kFrameCount);
            return false;
        }
        for (std::uint32_t frame = 0; frame < channel.via.array.size; ++frame) {
            const msgpack::object& value = channel.via.array.ptr[frame];
            if (value.type != msgpack::type::POSITIVE_INTEGER) {
                error = where + ", frame " + std::to_string(frame) + ": " + TypeName(value)
                    + ", not an unsigned 32-bit integer";
                return false;
            }
            // POSITIVE_INTEGER can carry up to 64 bits, so values above 4294967295 are refused
            // here rather than truncated by the cast below.
            if (value.via.u64 > std::numeric_limits<std::uint32_t>::max()) {
                error = where + ", frame " + std::to_string(frame) + ": " + std::to_string(value.via.u64)
                    + " does not fit in 32 bits";
                return false;
            }
        }
    }
    // Reached only after every channel and value passed the checks above.
    for (std::uint32_t k = 0; k < list.size; ++k) {
        const msgpack::object_array& channel = list.ptr[k].via.array;
        for (std::uint32_t frame = 0; frame < channel.size; ++frame)
            channels[k][frame] = static_cast<std::int32_t>(static_cast<std::uint32_t>(channel.ptr[frame].via.u64));
    }
    return true;
}

bool DecodeReplay(const std::uint8_t* data, std::size_t size, ReplayChannels& channels, std::string& error)
{
    if (!data || size == 0) {
        error = "empty file";
        return false;
    }
    if (size > kMaxReplayFileBytes) {
        error = "larger than " + std::to_string(kMaxReplayFileBytes) + " bytes";
        return false;
    }
    // No array can declare more elements than a channel holds, nor than the file has bytes, so
    // a forged length never makes msgpack allocate more than a real replay would.
    const std::size_t maxArray = std::min(size, kFrameCount);
    // In order: array elements, map pairs, string, binary and extension lengths, and nesting
    // depth. The byte-size limits are the file size, and the depth is kMaxDepth.
    const msgpack::unpack_limit limit(maxArray, maxArray, size, size, size, kMaxDepth);
    try {
        const char* bytes = reinterpret_cast<const char*>(data);
        // Unpack advances offset past each object, so the second call starts just after the
        // version. Bytes after the channel list are not looked at.
        std::size_t offset = 0;
        Brimel::File::MsgpackScratchZone zone;
        const msgpack::object version = zone.Unpack(bytes, size, offset, limit);
        // The number itself is not compared: every version of the layout is read alike.
        if (version.type != msgpack::type::POSITIVE_INTEGER) {
            error = std::string("the version is ") + TypeName(version) + ", not a non-negative integer";
            return false;
        }
        // The channel list is unpacked and used while the zone is still in scope, inside the try
        // block.
        return UnpackReplay(zone.Unpack(bytes, size, offset, limit), channels, error);
    } catch (const std::exception& e) {
        error = std::string("malformed msgpack (") + e.what() + ")";
        return false;
    }
}

bool LoadDemoReplay()
{
    const std::string path = DemoReplayPath(g_StageScene.World, g_StageScene.Stage);
    Brimel::File::SyncReadFile reader(path);
    if (!reader.IsValid()) {
        platform::Log::Printf("%s: no such demo replay; the replay loaded before stays", path.c_str());
        return false;
    }
    std::string error;
    std::vector<std::uint8_t> bytes;
    const std::int64_t size = reader.GetSize();
    // A negative size and an oversized file both take the size message; ReadAll is also capped at
    // kMaxReplayFileBytes.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxReplayFileBytes)
        error = "larger than " + std::to_string(kMaxReplayFileBytes) + " bytes";
    else if (!reader.ReadAll(bytes, kMaxReplayFileBytes))
        error = "short read";
    else if (DecodeReplay(bytes.data(), bytes.size(), ReplayData::Channels, error))
        return true;
    // Shared by all three refusals; a successful decode has already returned true.
    platform::Log::Printf("%s: demo replay refused: %s; the replay loaded before stays", path.c_str(),
                          error.c_str());
    return false;
}
