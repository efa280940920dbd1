// Fuzzes the WAV decoder of both backends: never a read outside the input, never more samples
// than the input's bytes can hold, every sample finite, and a refusal always says why.
#include "platform/WavReader.hpp"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly size bytes: nothing after it to read by accident.
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::PcmData pcm;
    std::string error;
    if (!platform::ReadWav(bytes, pcm, &error)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || pcm.samples.size() > size
        || pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0)
        __builtin_trap();
    for (const float s : pcm.samples)
        if (!std::isfinite(s))
            __builtin_trap();
    return 0;
}
