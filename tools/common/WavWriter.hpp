// Writer of 16-bit PCM WAV files (mono or stereo) for the demo data and the sound tests.
// Writes only; reading belongs to the platform's decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// samples: interleaved 16-bit samples; channels 1 or 2.
std::string EncodeWav(const std::vector<std::int16_t>& samples, int channels, int rate);

// A RIFF/WAVE file of one "fmt " chunk with these fields (block align and byte rate derived
// from them) and one "data" chunk holding data as given, so tests can make any sample format.
std::string EncodeWavOfFormat(int formatTag, int channels, int rate, int bitsPerSample, const std::string& data);

// Writes the file through a temporary beside it; false (with a message on stderr) on failure.
bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate);

} // namespace toolkit
