/*
 * Serializes a JqvFont into its little-endian byte layout entirely in memory, and WriteJqvFile
 * hands those bytes to the shared replacing writer.
 */
#include "common/JqvWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

namespace toolkit {

namespace {

void PutU8(std::string& out, std::uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
// Low byte first: PutU16(out, 0x1234) appends 0x34 and then 0x12, and PutU32 chains two such
// halves the same way.
void PutU16(std::string& out, std::uint32_t v)
{
    PutU8(out, v);
    PutU8(out, v >> 8);
}
void PutU32(std::string& out, std::uint32_t v)
{
    PutU16(out, v);
    PutU16(out, v >> 16);
}

} // namespace

std::string EncodeJqv(const JqvFont& font)
{
    std::string out;
    // 14 header bytes (magic 4, size 1, page count 1, two reserved fields of 2 each, count 4) plus
    // 16 per glyph. This only reserves space; the appends below set the size.
    out.reserve(14 + 16 * font.glyphs.size());
    out.append("JQV", 3);
    out.push_back('\0');
    PutU8(out, font.size);
    PutU8(out, font.pageCount);
    PutU16(out, font.reserved0);
    PutU16(out, font.reserved1);
    PutU32(out, static_cast<std::uint32_t>(font.glyphs.size()));
    for (const JqvGlyph& g : font.glyphs) {
        PutU32(out, g.codePoint);
        PutU8(out, g.page);
        // Casting a signed value to unsigned keeps its two's-complement bits, so an xOffset of -2
        // is written as 0xFE.
        PutU8(out, static_cast<std::uint8_t>(g.xOffset));
        PutU8(out, static_cast<std::uint8_t>(g.advance));
        PutU8(out, static_cast<std::uint8_t>(g.third));
        PutU16(out, static_cast<std::uint16_t>(g.left));
        PutU16(out, static_cast<std::uint16_t>(g.top));
        PutU16(out, static_cast<std::uint16_t>(g.right));
        PutU16(out, static_cast<std::uint16_t>(g.bottom));
    }
    return out;
}

bool WriteJqvFile(const std::string& path, const JqvFont& font) { return WriteFileReplacing(path, EncodeJqv(font)); }

} // namespace toolkit
