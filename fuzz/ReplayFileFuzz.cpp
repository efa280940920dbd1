// Fuzzes the replay file reader: never a crash, an exception or an allocation from a forged
// count; a refused file leaves the channels exactly as they were and says why; an accepted one
// encodes back to bytes that read as the same channels.
#include "FuzzSupport.hpp"
#include "scenes/ReplayFiles.hpp"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    // 64 KiB: room for the widest channel there is (7,200 values of five bytes each).
    const std::string input = fuzzsupport::Expand(data, size, std::size_t {1} << 16);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());

    // Every frame holds its own number, so a refusal that touched any frame shows.
    static const std::unique_ptr<const ReplayChannels> marked = [] {
        auto channels = std::make_unique<ReplayChannels>();
        for (std::size_t k = 0; k < channels->size(); ++k)
            for (std::size_t f = 0; f < (*channels)[k].size(); ++f)
                (*channels)[k][f] = static_cast<std::int32_t>(k * 100000 + f);
        return channels;
    }();
    // Reused across runs: a fresh 345 KB block per run would cost more than the run itself. A
    // refused file leaves them marked (which is checked), so only a file that loaded makes them
    // be marked afresh.
    static const std::unique_ptr<ReplayChannels> channels = std::make_unique<ReplayChannels>();
    static const std::unique_ptr<ReplayChannels> again = std::make_unique<ReplayChannels>();
    static bool loaded = true;
    if (loaded)
        *channels = *marked;
    std::string error;
    loaded = DecodeReplay(bytes, input.size(), *channels, error);
    if (!loaded) {
        if (error.empty() || *channels != *marked)
            __builtin_trap();
        return 0;
    }
    const std::string encoded = EncodeReplay(*channels);
    if (!DecodeReplay(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size(), *again, error)
        || *again != *channels)
        __builtin_trap();
    return 0;
}
