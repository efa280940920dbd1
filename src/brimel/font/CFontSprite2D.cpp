/*
 * Lays out UTF-16 text for a sprite font and either queues each visible character onto the draw
 * queue or walks the same kind of layout only to find where the pen ends. Each loop reads one
 * character of one or two code units with ReadFontChar. MovePenForControl then handles line
 * breaks, tab, backspace and space. Otherwise the character's entry is looked up: glyph entries
 * draw a box cut from their page, and icon entries draw a cell of the sprite sheet at iconSlot.
 * The measuring methods use their own steps and never draw, and DrawGlyphInRect draws only the
 * first character, stretched into a rectangle.
 */
#include "brimel/font/CFontSprite2D.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

namespace Brimel {

namespace {

// Code points compared against what ReadFontChar decodes; only these five move the pen without an
// entry lookup.
constexpr char16_t kBackspace = 8;
constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kSpace = 32;

// Icons keep the caller's alpha but are never tinted: their pictures carry their own colours.
constexpr std::uint32_t IconColour(std::uint32_t colour) { return colour | 0x00FFFFFFu; }

// Queues the glyph's box of its page into a destination rectangle.
void DrawGlyphBox(const CSpriteSheet& page, const FontGlyphRecord& g, const FontRect& to, std::uint16_t priority,
                  int angle, float unread, std::uint32_t colour)
{
    // The source box is right−left by bottom−top on the page, e.g. left 10 and right 40 cut 30
    // pixels wide, and the destination rectangle may stretch it; flip is always 0.
    page.DrawRect({.srcX = static_cast<float>(g.left),
                   .srcY = static_cast<float>(g.top),
                   .srcWidth = static_cast<float>(g.right - g.left),
                   .srcHeight = static_cast<float>(g.bottom - g.top),
                   .dstX = to.x,
                   .dstY = to.y,
                   .dstWidth = to.width,
                   .dstHeight = to.height,
                   .priority = priority,
                   .angle = angle,
                   .centreX = unread,
                   .centreY = unread,
                   .colour = colour,
                   .flip = 0});
}

// How the control characters move the pen; each way of drawing or measuring has its own steps.
struct ControlSteps
{
    // Pen advance for a tab; every caller passes four times its base step.
    float tab;
    float backspace;
    float space;
    // Added to y at each line break; an int because lines sit on whole-pixel rows.
    int line;
};

// Line breaks, tab, backspace and space move the pen without drawing; true when c was one.
bool MovePenForControl(char32_t c, const ControlSteps& steps, float lineStart, float& pen, int& y)
{
    // CR and LF each count as a break, so a CR LF pair moves down two lines; the pen returns to
    // lineStart, the x the call began at, not to 0.
    switch (c) {
    case kLineFeed:
    case kCarriageReturn:
        y += steps.line;
        pen = lineStart;
        return true;
    case kTab:
        pen += steps.tab;
        return true;
    case kBackspace:
        // Nothing clamps the pen here, so backspaces can move it left of lineStart.
        pen -= steps.backspace;
        return true;
    case kSpace:
        pen += steps.space;
        return true;
    default:
        return false;
    }
}

} // namespace

// y is a by-value copy moved down by line breaks, so the caller's value is never changed.
void CFontSprite2D::DrawString(std::u16string_view text, float x, int y, std::uint16_t priority,
                               std::uint32_t colour) const
{
    // With size 30 and spacing 2, a is 32: a tab moves 128, a space 16, a backspace 32 back, and
    // each glyph 32 (16 under half-width).
    const float a = static_cast<float>(m_FontSize + m_Spacing);
    // Read once per call; icons are placed so their bottom sits at y + 2·size − hi.
    const int hi = IconBaseHeight();
    float pen = x;
    for (std::size_t at = 0; at < text.size();) {
        const FontChar c = ReadFontChar(text, at);
        at += c.units;
        // The line step is the bare font size, so spacing widens tabs and spaces but not lines.
        if (MovePenForControl(c.codePoint, {a * 4.0f, a, a * 0.5f, m_FontSize}, x, pen, y))
            continue;
        const FontEntry* e = FindEntry(c.codePoint);
        if (!e)
            continue;
        // Half-width applies only to code points up to U+00FF and only while m_HalfWidth is
        // nonzero; it halves the advance, never the drawn box.
        const bool half = c.codePoint <= 0xFF && m_HalfWidth;
        if (e->kind == FontEntryKind::Glyph) {
            const FontGlyphRecord& g = e->glyph;
            // A glyph without a page advances the full font size, with no spacing and no halving.
            if (g.page == FontGlyphRecord::kNoPage) {
                pen += static_cast<float>(m_FontSize);
                continue;
            }
            // A page beyond the file's pages draws nothing, but the text still flows on.
            if (const CSpriteSheet* page = GlyphPage(g)) {
                const float w = static_cast<float>(g.right - g.left);
                const float h = static_cast<float>(g.bottom - g.top);
                // The pen is turned into an int by SaturatingFloatToInt before xOffset is added,
                // so glyphs land on whole pixels while the pen keeps its fraction.
                DrawGlyphBox(*page, g, {static_cast<float>(SaturatingFloatToInt(pen)) + static_cast<float>(g.xOffset),
                                        static_cast<float>(y), w, h},
                             priority, 0, 0.5f, colour);
            }
            pen += half ? a * 0.5f : a;
        } else if (e->kind == FontEntryKind::Icon) {
            // Icons are centred in a nominal width: size 30 under half-width gives w0 15, and a
            // 32-wide cell is drawn at pen − 8.5.
            float w0 = static_cast<float>(m_FontSize);
            if (half)
                w0 *= 0.5f;
            int w = 0, h = 0;
            GetSpriteCellSize(e->iconSlot, w, h, e->iconCell);
            // A missing sheet only skips the drawing; the pen still advances.
            if (CSpriteSheet* sheet = SpriteSheetAt(e->iconSlot))
                sheet->DrawCell({.cell = e->iconCell,
                                 .x = pen + (w0 - static_cast<float>(w)) * 0.5f,
                                 .y = static_cast<float>(y + 2 * m_FontSize - h - hi),
                                 .priority = priority,
                                 .colour = IconColour(colour),
                                 .centred = false});
            pen += static_cast<float>(m_Spacing) + (half ? w0 * 0.5f : w0);
        }
    }
}

// Glyphs are drawn one pixel right of the pen and advance by their own advance plus 1; m_Spacing
// and half-width play no part here.
void CFontSprite2D::DrawStringProportional(std::u16string_view text, float x, int y, std::uint16_t priority,
                                           std::uint32_t colour) const
{
    const float a = static_cast<float>(m_FontSize);
    const int hi = IconBaseHeight();
    float pen = x;
    for (std::size_t at = 0; at < text.size();) {
        const FontChar c = ReadFontChar(text, at);
        at += c.units;
        if (MovePenForControl(c.codePoint, {a * 4.0f, a, a * 0.5f, m_FontSize}, x, pen, y))
            continue;
        const FontEntry* e = FindEntry(c.codePoint);
        if (!e)
            continue;
        // Glyphs without a page fall to the last branch and advance size/2.
        if (e->kind == FontEntryKind::Glyph && e->glyph.page != FontGlyphRecord::kNoPage) {
            const FontGlyphRecord& g = e->glyph;
            if (const CSpriteSheet* page = GlyphPage(g)) {
                const float w = static_cast<float>(g.right - g.left);
                const float h = static_cast<float>(g.bottom - g.top);
                DrawGlyphBox(*page, g, {static_cast<float>(SaturatingFloatToInt(pen)) + 1.0f, static_cast<float>(y), w, h},
                             priority, 0, 0.5f, colour);
            }
            pen += static_cast<float>(g.advance + 1);
        } else if (e->kind == FontEntryKind::Icon) {
            int w = 0, h = 0;
            GetSpriteCellSize(e->iconSlot, w, h, e->iconCell);
            if (CSpriteSheet* sheet = SpriteSheetAt(e->iconSlot))
                sheet->DrawCell({.cell = e->iconCell,
                                 .x = pen,
                                 .y = static_cast<float>(y + 2 * m_FontSize - h - hi),
                                 .priority = priority,
                                 .colour = IconColour(colour),
                                 .centred = false});
            // Icons are drawn at the pen without centring and advance by their cell width plus 1.
            pen += static_cast<float>(w + 1);
        } else {
            // Integer division: a size of 31 advances 15.
            pen += static_cast<float>(m_FontSize / 2);
        }
    }
}

// The unrotated form passes angle 0 and 0.5 as unread; the rotating form passes 0.0 instead.
int CFontSprite2D::DrawGlyphInRect(std::u16string_view text, const FontRect& rect, std::uint16_t priority,
                                   std::uint32_t colour) const
{
    return DrawGlyphInRectImpl(text, rect, priority, colour, 0, 0.5f);
}

int CFontSprite2D::DrawGlyphInRect(std::u16string_view text, const FontRect& rect, std::uint16_t priority,
                                   std::uint32_t colour, int angle) const
{
    return DrawGlyphInRectImpl(text, rect, priority, colour, angle, 0.0f);
}

// Only the first character is used; the return value is the number of code units to skip to reach
// the next character.
int CFontSprite2D::DrawGlyphInRectImpl(std::u16string_view text, const FontRect& rect, std::uint16_t priority,
                                       std::uint32_t colour, int angle, float unread) const
{
    const FontChar c = ReadFontChar(text, 0);
    if (c.units == 0)
        return 0;
    const FontEntry* e = FindEntry(c.codePoint);
    // Returns 0 here even though text is not empty, the same as for empty text.
    if (!e)
        return 0;
    if (e->kind == FontEntryKind::Glyph) {
        const FontGlyphRecord& g = e->glyph;
        // Whether a glyph has a page is left to GlyphPage; a null page draws nothing but still
        // consumes the character.
        if (const CSpriteSheet* page = GlyphPage(g))
            DrawGlyphBox(*page, g, rect, priority, angle, unread, colour);
    } else if (e->kind == FontEntryKind::Icon) {
        int w = 0, h = 0;
        GetSpriteCellSize(e->iconSlot, w, h, e->iconCell);
        CSpriteSheet* sheet = SpriteSheetAt(e->iconSlot);
        // Zero cell sizes are refused so the scales below never divide by zero.
        if (sheet && w > 0 && h > 0) {
            // rect.y 100, size 30, IconBaseHeight 20 and height 32 give top 108; a 64-wide rect
            // over a 32-wide cell scales by 2.
            const float top = static_cast<float>(
                SaturatingFloatToInt(rect.y + static_cast<float>(2 * m_FontSize - IconBaseHeight()) - rect.height));
            sheet->DrawCell({.cell = e->iconCell,
                             .x = rect.x,
                             .y = top,
                             .priority = priority,
                             .angle = angle,
                             .centreX = unread,
                             .centreY = unread,
                             .scaleX = rect.width / static_cast<float>(w),
                             .scaleY = rect.height / static_cast<float>(h),
                             .colour = IconColour(colour),
                             .centred = false});
        }
    }
    return static_cast<int>(c.units);
}

// Non-glyph entries and pageless glyphs advance a full a here, and line breaks step size +
// spacing.
void CFontSprite2D::MeasureString(int& outX, int& outY, std::u16string_view text, int x, int y) const
{
    const float a = static_cast<float>(m_FontSize + m_Spacing);
    float pen = static_cast<float>(x);
    for (std::size_t at = 0; at < text.size();) {
        const FontChar c = ReadFontChar(text, at);
        at += c.units;
        if (MovePenForControl(c.codePoint, {a * 4.0f, a, a * 0.5f, m_FontSize + m_Spacing}, static_cast<float>(x), pen, y))
            continue;
        const FontEntry* e = FindEntry(c.codePoint);
        if (!e)
            continue;
        if (e->kind == FontEntryKind::Glyph && e->glyph.page != FontGlyphRecord::kNoPage)
            pen += (c.codePoint <= 0xFF && m_HalfWidth) ? a * 0.5f : a;
        else
            pen += a;
    }
    // The pen is saturated into an int; outY is y after any line breaks.
    outX = SaturatingFloatToInt(pen);
    outY = y;
}

void CFontSprite2D::MeasureStringProportional(int& outX, int& outY, std::u16string_view text, int x, int y) const
{
    float pen = static_cast<float>(x);
    for (std::size_t at = 0; at < text.size();) {
        const FontChar c = ReadFontChar(text, at);
        at += c.units;
        // The steps are computed in int before conversion, so an odd size gives a space of size/2
        // rounded down.
        if (MovePenForControl(c.codePoint, {static_cast<float>(m_FontSize * 4), static_cast<float>(m_FontSize), static_cast<float>(m_FontSize / 2), m_FontSize}, static_cast<float>(x), pen, y))
            continue;
        const FontEntry* e = FindEntry(c.codePoint);
        if (!e)
            continue;
        if (e->kind == FontEntryKind::Glyph && e->glyph.page != FontGlyphRecord::kNoPage) {
            pen += static_cast<float>(e->glyph.advance + 1);
        } else if (e->kind == FontEntryKind::Icon) {
            int w = 0, h = 0;
            GetSpriteCellSize(e->iconSlot, w, h, e->iconCell);
            // Icons advance by their cell width alone, with no extra pixel.
            pen += static_cast<float>(w);
        } else {
            pen += static_cast<float>(m_FontSize / 2);
        }
    }
    outX = SaturatingFloatToInt(pen);
    outY = y;
}

} // namespace Brimel
