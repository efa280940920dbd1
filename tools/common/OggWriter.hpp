// Ogg Vorbis encoder (libvorbisenc, variable bit rate) for the demo music and the sound tests,
// with optional user comments such as LOOPSTART=<n> and LOOPLENGTH=<n>.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// The serial number on every page of a stream unless one is given. Encoders commonly pick one
// at random, so the streams of files put one after the other differ in it.
inline constexpr std::uint32_t kOggSerial = 0x5EED;

// samples: interleaved 16-bit samples; channels 1 to 8 (the game plays 1 or 2). quality: -0.1 ..
// 1.0. Empty on failure.
std::string EncodeOgg(const std::vector<std::int16_t>& samples, int channels, int rate,
                      const std::vector<std::string>& comments, float quality = 0.3f,
                      std::uint32_t serial = kOggSerial);

// Writes the file through a temporary beside it; false (with a message on stderr) on failure.
bool WriteOggFile(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate,
                  const std::vector<std::string>& comments, float quality = 0.3f);

} // namespace toolkit
