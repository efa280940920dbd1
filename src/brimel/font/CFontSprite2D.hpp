// A bitmap font that draws and measures UTF-16 text through the draw queue: fixed advances
// (half as far for characters up to U+00FF unless switched off) or the glyphs' own widths, with
// icons standing on the height of the glyph 'i'. Owns nothing beyond its sheet.
#pragma once

#include "brimel/font/CBaseFontSheet.hpp"

#include <cstdint>
#include <string_view>

namespace Brimel {

// A destination rectangle in logical units (top-left and size).
struct FontRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class CFontSprite2D : public CBaseFontSheet
{
public:
    CFontSprite2D() = default;

    virtual bool Load(const std::string& path, const char* extension)
    {
        return CreateSheetTableFromFile(path, extension);
    }
    virtual bool AsyncLoad(Resource::AsyncLoadResourceList& list, const std::string& path, const char* extension)
    {
        return AsyncCreateSheetTableFromFile(list, path, extension);
    }
    // Characters up to U+00FF advance as far as any other.
    virtual void ClearHalfWidth() { m_HalfWidth = 0; }
    // Added to every advance (may be negative).
    virtual void SetSpacing(int spacing) { m_Spacing = spacing; }

    // Fixed-advance drawing from (x, y), the top-left of the first line.
    virtual void DrawString(std::u16string_view text, float x, int y, std::uint16_t priority, std::uint32_t colour) const;
    // Proportional drawing: each glyph advances by its own width plus one.
    virtual void DrawStringProportional(std::u16string_view text, float x, int y, std::uint16_t priority,
                                        std::uint32_t colour) const;
    // Draws the first character stretched into the rectangle. Units of text consumed: 0 for an
    // empty text or a character without an entry, 2 for a surrogate pair, else 1.
    virtual int DrawGlyphInRect(std::u16string_view text, const FontRect& rect, std::uint16_t priority,
                                std::uint32_t colour) const;
    virtual int DrawGlyphInRect(std::u16string_view text, const FontRect& rect, std::uint16_t priority,
                                std::uint32_t colour, int angle) const;
    // The pen position after the text, as DrawString would leave it, starting from (x, y).
    virtual void MeasureString(int& outX, int& outY, std::u16string_view text, int x, int y) const;
    virtual void MeasureStringProportional(int& outX, int& outY, std::u16string_view text, int x, int y) const;

    bool HalfWidth() const { return m_HalfWidth != 0; }
    int Spacing() const { return m_Spacing; }

private:
    int DrawGlyphInRectImpl(std::u16string_view text, const FontRect& rect, std::uint16_t priority,
                            std::uint32_t colour, int angle, float unread) const;

    std::uint8_t m_HalfWidth = 1;
    int m_Spacing = 0;
};

} // namespace Brimel
