// The WAV decoder of both backends: RIFF/WAVE with 8/16/24/32-bit integer PCM or 32-bit float
// samples, 1 or 2 channels, plain or extensible format chunks. Never reads outside the buffer
// and never allocates more than the bytes it was given hold. Non-finite float samples decode
// as silence. A refusal names what the file holds ("WAV format 3 with 64-bit samples is not
// supported"), so the log says why a sound is missing.
#pragma once

#include "platform/PcmSource.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// False for anything that is not a well-formed WAV of a supported format; error (when given)
// then says why.
bool ReadWav(const std::vector<std::uint8_t>& bytes, PcmData& out, std::string* error = nullptr);

} // namespace platform
