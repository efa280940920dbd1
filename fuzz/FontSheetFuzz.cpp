// Fuzzes the font file reader and everything that reads its glyph table afterwards: the bytes
// are parsed as a font (no pages), then its own tail is measured and looked up as UTF-16 text,
// lone surrogates and control characters included.
#include "brimel/font/CFontSprite2D.hpp"
#include "FuzzSupport.hpp"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    Brimel::CFontSprite2D font;
    const bool parsed = font.ParseSheetTable("fuzz.jqv", data, size, nullptr, nullptr);
    if (!parsed && font.EntryCount() != 0)
        std::abort(); // a refused file must leave an empty font
    if (parsed && size < Brimel::CBaseFontSheet::kHeaderSize + font.EntryCount() * Brimel::CBaseFontSheet::kRecordSize)
        std::abort(); // more entries than records in the file

    std::u16string text;
    for (std::size_t i = size / 2; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    if (size > 0)
        font.RegisterIcon(325, data[0], data[size - 1]);
    int x = 0, y = 0, a = 0, b = 0, c = 0;
    font.SetSpacing(size > 2 ? static_cast<std::int8_t>(data[1]) : 0);
    font.MeasureString(x, y, text, 0, 0);
    font.MeasureStringProportional(x, y, text, 0, 0);
    font.DrawString(text, 0.0f, 0, 0, 0xFFFFFFFF);
    font.DrawStringProportional(text, 0.0f, 0, 0, 0xFFFFFFFF);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::u16string_view rest = std::u16string_view(text).substr(at);
        font.GetGlyph(rest, a, b, c);
        font.GetGlyphSize(rest, a, b);
        font.DrawGlyphInRect(rest, {0.0f, 0.0f, 10.0f, 10.0f}, 0, 0xFFFFFFFF);
    }
    return 0;
}
