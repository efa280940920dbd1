// A plain RIFF/WAVE reader (8/16/24/32-bit integer PCM and 32-bit float). The headless backend
// decodes WAV with it; the SDL backend uses SDL's own loader. Never reads outside the buffer.
#pragma once

#include "platform/PcmSource.hpp"

#include <cstdint>
#include <vector>

namespace platform {

// False for anything that is not a well-formed WAV with 1 or 2 channels.
bool ReadWav(const std::vector<std::uint8_t>& bytes, PcmData& out);

} // namespace platform
