// Small fonts for the font tests, written with the generator's own writers: a 30-pixel font with
// one 64x32 TGA page, a sheet of button pictures, and helpers to read the queued draws.
#pragma once

#include "brimel/sprite/DrawQueue.hpp"
#include "common/JqvWriter.hpp"
#include "common/TgaWriter.hpp"
#include "support/TempFolder.hpp"

#include <string>
#include <vector>

namespace fonttest {

inline constexpr char32_t kKanjiPair = U'\U00020BB7'; // outside the BMP: a surrogate pair in UTF-16
inline constexpr char32_t kFarPage = U'\u4E00';       // its record names page 5 of a 1-page font
inline constexpr char32_t kNoPicture = U'\u3000';     // a glyph without a picture

inline toolkit::JqvGlyph Glyph(char32_t cp, int left, int width, int advance, int xOffset = 0, int page = 0)
{
    toolkit::JqvGlyph g;
    g.codePoint = static_cast<std::uint32_t>(cp);
    g.page = static_cast<std::uint8_t>(page);
    g.xOffset = static_cast<std::int8_t>(xOffset);
    g.advance = static_cast<std::int8_t>(advance);
    g.third = 24;
    g.left = static_cast<std::int16_t>(left);
    g.top = 0;
    g.right = static_cast<std::int16_t>(left + width);
    g.bottom = 30;
    return g;
}

// Size 30: A, B, i, the surrogate-pair kanji, a glyph on a page the font does not have and a
// glyph without a picture. withI false leaves out 'i'.
inline toolkit::JqvFont SmallFont(bool withI = true)
{
    toolkit::JqvFont font;
    font.size = 30;
    font.pageCount = 1;
    font.glyphs.push_back(Glyph(U'A', 0, 15, 14));
    font.glyphs.push_back(Glyph(U'B', 15, 15, 13, 1));
    if (withI)
        font.glyphs.push_back(Glyph(U'i', 30, 6, 6));
    font.glyphs.push_back(Glyph(kKanjiPair, 36, 28, 28));
    font.glyphs.push_back(Glyph(kFarPage, 0, 30, 30, 0, 5));
    toolkit::JqvGlyph blank = Glyph(kNoPicture, 0, 30, 30);
    blank.page = toolkit::kJqvNoPage;
    font.glyphs.push_back(blank);
    return font;
}

// Writes the font as <folder>/<name>.jqv with its one page; returns the font path.
inline std::string WriteSmallFont(const testsupport::TempFolder& folder, const std::string& name,
                                  const toolkit::JqvFont& font)
{
    std::vector<std::uint32_t> page(64 * 32, 0xFFFFFFFF);
    const std::string path = folder / (name + ".jqv");
    folder.Write(name + ".jqv", toolkit::EncodeJqv(font));
    folder.Write(name + "_00.tga", toolkit::EncodeTga(64, 32, page, true));
    return path;
}

inline std::vector<DrawCommand> Queued() { return g_DrawQueue; }

} // namespace fonttest
