// Fuzzes the replay file reader: never a crash, an exception or an allocation from a forged
// count; a refused file leaves the channels exactly as they were and says why; an accepted one
// encodes back to bytes that read as the same channels.
#include "FuzzSupport.hpp"
#include "scenes/ReplayFiles.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kChannels = ReplayData::kChannelCount;
constexpr std::size_t kFrames = ReplayData::kFrameCount;

using Channel = ReplayChannels::value_type;

// Every frame holds its own number, so a refusal that touched any frame shows.
const ReplayChannels& Marked()
{
    static const std::unique_ptr<const ReplayChannels> marked = [] {
        auto channels = std::make_unique<ReplayChannels>();
        for (std::size_t k = 0; k < channels->size(); ++k)
            for (std::size_t f = 0; f < (*channels)[k].size(); ++f)
                (*channels)[k][f] = static_cast<std::int32_t>(k * 100000 + f);
        return channels;
    }();
    return *marked;
}

// One past the last frame of the channel that differs from its mark (0 when none does). Compared
// a block at a time from the end: the file sets a channel's first frames only, and a frame by
// frame loop here would cost more than the reading it checks.
std::size_t SetFrames(const Channel& channel, const Channel& mark)
{
    constexpr std::size_t kBlock = 64;
    std::size_t end = kFrames;
    while (end > 0) {
        const std::size_t begin = end > kBlock ? end - kBlock : 0;
        if (std::memcmp(channel.data() + begin, mark.data() + begin, (end - begin) * sizeof channel[0]) != 0)
            break;
        end = begin;
    }
    while (end > 0 && channel[end - 1] == mark[end - 1])
        --end;
    return end;
}

// Encodes the first channels x frames of the channels, reads the image back into a block that
// held other values there, and traps unless every one of those frames came back.
void CheckRoundTrip(const ReplayChannels& channels, std::size_t channelCount, std::size_t frameCount,
                    ReplayChannels& again)
{
    for (std::size_t k = 0; k < channelCount; ++k)
        for (std::size_t f = 0; f < frameCount; ++f)
            again[k][f] = ~channels[k][f];
    const std::string encoded = channelCount == kChannels && frameCount == kFrames
        ? EncodeReplay(channels)
        : EncodeReplay(channels, channelCount, frameCount);
    std::string error;
    if (!DecodeReplay(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size(), again, error))
        __builtin_trap();
    for (std::size_t k = 0; k < channelCount; ++k)
        if (std::memcmp(again[k].data(), channels[k].data(), frameCount * sizeof channels[k][0]) != 0)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    // 64 KiB: room for the widest channel there is (7,200 values of five bytes each).
    const std::string input = fuzzsupport::Expand(data, size, std::size_t {1} << 16);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    const ReplayChannels& marked = Marked();

    // Reused across runs: a fresh 345 KB block per run would cost more than the run itself.
    static const std::unique_ptr<ReplayChannels> channels = std::make_unique<ReplayChannels>(marked);
    static const std::unique_ptr<ReplayChannels> again = std::make_unique<ReplayChannels>();
    // The whole image, headers of the full counts and every mark, is written and read back once:
    // each run after it only round-trips the frames its file set, since the frames it left hold
    // these same marks and encode alike in every run.
    static const bool wholeChecked = [] {
        CheckRoundTrip(Marked(), kChannels, kFrames, *again);
        return true;
    }();
    (void)wholeChecked;

    std::string error;
    if (!DecodeReplay(bytes, input.size(), *channels, error)) {
        if (error.empty() || std::memcmp(channels->data(), marked.data(), sizeof marked) != 0)
            __builtin_trap();
        return 0;
    }
    std::size_t channelCount = 0;
    std::size_t frameCount = 0;
    for (std::size_t k = 0; k < kChannels; ++k) {
        if (const std::size_t frames = SetFrames((*channels)[k], marked[k]); frames > 0) {
            channelCount = k + 1;
            frameCount = std::max(frameCount, frames);
        }
    }
    CheckRoundTrip(*channels, channelCount, frameCount, *again);
    for (std::size_t k = 0; k < channelCount; ++k)
        std::copy_n(marked[k].begin(), frameCount, (*channels)[k].begin());
    return 0;
}
