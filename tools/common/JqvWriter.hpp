// Writer of bitmap font files (.jqv): a 14-byte header and one 16-byte record per glyph, all
// little-endian. Shared by the data generator and the tests; it writes, it never reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// Page index of a glyph that has no picture and only advances.
inline constexpr std::uint8_t kJqvNoPage = 0xFF;

struct JqvGlyph
{
    std::uint32_t codePoint = 0;
    std::uint8_t page = kJqvNoPage;
    std::int8_t xOffset = 0;
    std::int8_t advance = 0; // proportional advance width
    std::int8_t third = 0;   // reported by the reader, not used for drawing
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};

struct JqvFont
{
    std::uint8_t size = 0;
    std::uint8_t pageCount = 0;
    std::uint16_t reserved0 = 0;
    std::uint16_t reserved1 = 0;
    std::vector<JqvGlyph> glyphs;
};

// The file's bytes. The glyph count in the header is the record count.
std::string EncodeJqv(const JqvFont& font);

// Writes the file through a temporary beside it; false (with a message on stderr) on failure.
bool WriteJqvFile(const std::string& path, const JqvFont& font);

} // namespace toolkit
