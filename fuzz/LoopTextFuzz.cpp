// Fuzzes the loop-point side files ("<sound>_loop.txt"): the byte-order-mark decoding and the
// LOOPSTART / LOOPEND / LOOPLENGTH parser. A loop area that is found always has its start below
// its end and both within 32 bits (a length may carry the end past them, never below the start).
#include "brimel/sound/LoopPoints.hpp"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::u16string text = SoundPlayer::DecodeLoopText(bytes);
    if (text.size() > 240 || (size <= 2 && !text.empty()))
        __builtin_trap();
    std::int64_t start = -1, end = -1;
    if (SoundPlayer::ParseLoopText(text, start, end)) {
        if (start < 0 || start > 0x7FFFFFFF || end <= start || end > 2 * std::int64_t {0x7FFFFFFF})
            __builtin_trap();
    }
    // The side-file name of any path ends in the suffix.
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string side = SoundPlayer::LoopSideFilePath(path);
    if (side.size() < 9 || side.compare(side.size() - 9, 9, "_loop.txt") != 0)
        __builtin_trap();
    return 0;
}
