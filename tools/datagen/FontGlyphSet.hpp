// The characters the generated fonts carry: fixed ranges (ASCII, Latin-1, kana, full-width forms,
// punctuation, symbols, the circled letters and numbers of button glyphs) and every character
// found in the game's sources and data. Shared by the font step and its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// sourceFolder: the generator's --source folder (<repo>/tools/data), scanned whole; the
// repository's src/ and tools/ (found two levels above it) add their .cpp and .hpp files.
// Sorted ascending, without duplicates.
std::vector<std::uint32_t> CollectFontCharacters(const std::string& sourceFolder);

} // namespace datagen
