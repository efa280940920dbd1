// Loop points kept in a text side file beside a sound ("<path without extension>_loop.txt"):
// LOOPSTART=<n> followed by LOOPEND=<n> or LOOPLENGTH=<n>, in samples. The platform calls the
// reader while it loads a sound, possibly on its loading thread; it reads through the engine's
// file readers and keeps no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SoundPlayer {

// "BGM/world01.ogg" -> "BGM/world01_loop.txt"; a path without '.' gets the suffix appended.
std::string LoopSideFilePath(const std::string& soundPath);

// Bytes of a side file to text by its byte-order mark (UTF-16 LE/BE, UTF-8; none: code page
// 932), at most the first 240 UTF-16 units. Empty for files of 2 bytes or less.
std::u16string DecodeLoopText(const std::vector<std::uint8_t>& bytes);

// The loop area the text describes; false when it is malformed, a value overflows 32 bits,
// or the start is not below the end.
bool ParseLoopText(std::u16string_view text, std::int64_t& start, std::int64_t& end);

// Reads and parses the side file of a sound (the platform's loop-area reader).
bool ReadLoopSideFile(const std::string& soundPath, std::int64_t& start, std::int64_t& end);

} // namespace SoundPlayer
