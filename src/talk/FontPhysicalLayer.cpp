/*
 * Draws and measures single characters of talk text with engine fonts. A (size, flags) pair is
 * registered to an engine font number, SetFont selects a pair, and SetColor sets a base colour.
 * DrawChar decodes the first UTF-8 character, modulates the base colour by the given one and,
 * unless the condensed flag is set, centres the glyph in a cell. The cell is the full size for
 * codes above 127 and at least half the size otherwise. MeasureChar returns advances matching
 * those cells.
 */
#include "talk/FontPhysicalLayer.hpp"

#include "brimel/font/FontTable.hpp"
#include "brimel/text/Utf.hpp"
#include "talk/IDrawPhysicalLayer.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kIdeographicComma = u'\u3001';
constexpr char16_t kIdeographicFullStop = u'\u3002';

bool DecodeFirst(std::string_view text, char16_t& code)
{
    // Empty text fails before decoding. Only the first character counts, and the rest of the view
    // is ignored.
    return !text.empty() && Brimel::DecodeUtf8(text.data(), text.data() + text.size(), code);
}

// (current channel + 1) x given channel / 256, channel by channel.
std::uint32_t Modulate(std::uint32_t current, std::uint32_t given)
{
    std::uint32_t out = 0;
    for (const int shift : {24, 16, 8, 0}) {
        const std::uint32_t a = (current >> shift) & 0xFFu;
        const std::uint32_t b = (given >> shift) & 0xFFu;
        // For example, a current byte of 255 and a given byte of 128 give 256 x 128 / 256 = 128. A
        // current byte of 0 gives 0. The +1 lets a full 255 pass the given byte through unchanged.
        out |= (((a + 1) * b) / 256) << shift;
    }
    return out;
}

} // namespace

FontPhysicalLayer::FontPhysicalLayer() : m_FontMap(8) { m_FontMap.max_load_factor(1.0f); }

void FontPhysicalLayer::RegisterFont(std::uint16_t size, std::uint16_t flags, int engineFont)
{
    // emplace keeps the first registration of a key, so registering the same size and flags again
    // leaves the earlier engine font in place.
    m_FontMap.emplace(FontKey(size, flags), engineFont);
}

bool FontPhysicalLayer::SetFont(std::uint16_t size, std::uint16_t flags)
{
    const auto found = m_FontMap.find(FontKey(size, flags));
    // An unregistered pair leaves the current font, size and flags as they were.
    if (found == m_FontMap.end())
        return false;
    m_EngineFont = found->second;
    m_Size = size;
    m_Flags = flags;
    return true;
}

bool FontPhysicalLayer::SetColor(std::uint32_t colour)
{
    m_Colour = colour;
    return true;
}

bool FontPhysicalLayer::DrawChar(std::string_view text, float x, float y, int depth, std::uint32_t colour)
{
    char16_t code = 0;
    if (!DecodeFirst(text, code))
        return false;
    const Brimel::CFontSprite2D* font = Brimel::GetFont(m_EngineFont);
    if (!font)
        return false;
    const std::u16string_view glyph(&code, 1);
    int width = 0;
    int height = 0;
    if (!font->GetGlyphSize(glyph, width, height))
        return false;
    const std::uint32_t drawColour = Modulate(m_Colour, colour);
    const std::uint16_t priority = IDrawPhysicalLayer::DepthToPriority(depth);
    // A space passes the decode, font and size checks and returns true, but queues no glyph.
    if (code == u' ')
        return true;

    float drawX = x;
    float drawY = y;
    // Condensed text is drawn at x and y exactly as given, unfloored. Otherwise the glyph is
    // placed in its cell and snapped down to whole pixels.
    if ((m_Flags & kCondensed) == 0) {
        if (code == kIdeographicComma || code == kIdeographicFullStop) {
            // These two sit at the left of their cell, where the glyph's own offset puts them.
            int xOffset = 0;
            int advance = 0;
            int third = 0;
            font->GetGlyph(glyph, xOffset, advance, third);
            drawX = x + static_cast<float>(xOffset);
        } else {
            // Example with size 24: a 10-wide 'i' gets a 12-wide cell and is drawn at x + 1. A
            // 20-wide kana gets a 24-wide cell and is drawn at x + 2.
            const int cell = code > 127 ? m_Size : std::max(width, m_Size / 2);
            drawX = x + static_cast<float>(cell - width) / 2.0f;
        }
        drawX = std::floor(drawX);
        drawY = std::floor(drawY);
    }
    font->DrawGlyphInRect(glyph,
                          {drawX, drawY, static_cast<float>(width), static_cast<float>(height)}, priority,
                          drawColour);
    return true;
}

bool FontPhysicalLayer::MeasureChar(std::string_view text, int& advance, int& height)
{
    // Advance and height are set to the size first, so callers still get usable values when
    // decoding fails.
    advance = m_Size;
    height = m_Size;
    char16_t code = 0;
    if (!DecodeFirst(text, code))
        return false;
    // The glyph width falls back to the font size when the engine font is missing or gives no size
    // for the glyph.
    int glyphWidth = m_Size;
    if (const Brimel::CFontSprite2D* font = Brimel::GetFont(m_EngineFont)) {
        int w = 0;
        int h = 0;
        if (font->GetGlyphSize(std::u16string_view(&code, 1), w, h))
            glyphWidth = w;
    }
    // With size 24: a space advances 12 even in condensed text, a kana advances 24, and a 10-wide
    // 'i' advances 12. Other condensed characters advance by their glyph width alone.
    if (code == u' ')
        advance = m_Size / 2;
    else if (m_Flags & kCondensed)
        advance = glyphWidth;
    else if (code > 127)
        advance = m_Size;
    else
        advance = std::max(m_Size / 2, glyphWidth);
    height = m_Size;
    return true;
}
