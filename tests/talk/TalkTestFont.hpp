// The talk tests' small font: size 36, a handful of glyphs of known widths on one white page,
// written with the generator's writers.
#pragma once

#include "common/JqvWriter.hpp"
#include "common/TgaWriter.hpp"
#include "support/TempFolder.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace talktest {

inline constexpr char32_t kKanji = U'\u4E00';
inline constexpr char32_t kFullStop = U'\u3002';

inline toolkit::JqvGlyph Glyph(char32_t cp, int left, int width, int xOffset = 0, bool picture = true)
{
    toolkit::JqvGlyph g;
    g.codePoint = static_cast<std::uint32_t>(cp);
    g.page = picture ? 0 : toolkit::kJqvNoPage;
    g.xOffset = static_cast<std::int8_t>(xOffset);
    g.advance = static_cast<std::int8_t>(width);
    g.left = static_cast<std::int16_t>(left);
    g.top = 0;
    g.right = static_cast<std::int16_t>(left + width);
    g.bottom = 36;
    return g;
}

// Size 36: narrow A (14), wide W (30), a (16), b (17), a space without picture (12), a kanji
// (34) and the ideographic full stop (12, drawn 3 right of its pen).
inline toolkit::JqvFont TalkFont(int size = 36)
{
    toolkit::JqvFont font;
    font.size = static_cast<std::uint8_t>(size);
    font.pageCount = 1;
    font.glyphs = {Glyph(U'A', 0, 14),       Glyph(U'W', 14, 30),     Glyph(U'a', 44, 16),
                   Glyph(U'b', 60, 17),       Glyph(U' ', 0, 12, 0, false), Glyph(kKanji, 77, 34),
                   Glyph(kFullStop, 111, 12, 3), Glyph(U'i', 123, 6)};
    return font;
}

// Writes <folder>/<name>.jqv and its one white page; returns the font path.
inline std::string WriteTalkFont(const testsupport::TempFolder& folder, const std::string& name,
                                 const toolkit::JqvFont& font = TalkFont())
{
    std::vector<std::uint32_t> page(256 * 64, 0xFFFFFFFFu);
    folder.Write(name + ".jqv", toolkit::EncodeJqv(font));
    folder.Write(name + "_00.tga", toolkit::EncodeTga(256, 64, page, true));
    return folder / (name + ".jqv");
}

} // namespace talktest
