/*
 * Lays added frames out in a grid: Add copies each frame and its label into m_Frames, and Compose
 * reads them in that order. Compose sizes every cell to the largest frame after shrinking and
 * fills the sheet with the background colour. It then averages each frame down into its cell and
 * stamps the label over the cell's top-left corner in tiny block glyphs.
 */
#include "gamerun/ContactSheet.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace gamerun {

namespace {

constexpr int kGap = 4;
// Each glyph pixel becomes a 3 x 3 square, so a glyph is 9 px wide and 15 tall; with one blank
// column between glyphs the advance is 12 px.
constexpr int kGlyphScale = 3;
constexpr std::uint32_t kBackground = 0xFF202020u;
constexpr std::uint32_t kInk = 0xFFFFFFFFu;
constexpr std::uint32_t kLabelShade = 0xFF000000u;

// 3 x 5 glyphs, one row of three bits a line, top row first.
struct Glyph
{
    char c;
    // Bit 4 is the left column and bit 1 the right: '1' has 6 (binary 110) on its second row,
    // which lights the left and middle squares.
    std::array<std::uint8_t, 5> rows;
};
constexpr std::array<Glyph, 12> kGlyphs {{
    {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}},
    {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}},
    {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}},
    {'-', {0, 0, 7, 0, 0}},
    {'_', {0, 0, 0, 0, 7}},
}};

// The rectangle is clipped to the bitmap, so a label running past the right or bottom edge writes
// nothing outside the pixels.
void Fill(platform::Bitmap& b, int x0, int y0, int w, int h, std::uint32_t colour)
{
    for (int y = std::max(0, y0); y < std::min(b.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(b.width, x0 + w); ++x)
            b.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)] =
                colour;
}

void DrawLabel(platform::Bitmap& b, int x0, int y0, const std::string& text)
{
    const int advance = 4 * kGlyphScale;
    // The dark backing is 12 px per character plus 3, and 21 px tall, which is five glyph rows
    // with a blank row above and below; "3-8" gets a 39 x 21 box.
    Fill(b, x0, y0, static_cast<int>(text.size()) * advance + kGlyphScale, 7 * kGlyphScale, kLabelShade);
    int x = x0 + kGlyphScale;
    for (const char c : text) {
        // A character missing from the table, such as a letter or a space, gets no ink but still
        // takes up its advance.
        const auto glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(), [c](const Glyph& g) { return g.c == c; });
        if (glyph != kGlyphs.end())
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph->rows[static_cast<std::size_t>(row)] & (4 >> col))
                        Fill(b, x + col * kGlyphScale, y0 + (row + 1) * kGlyphScale, kGlyphScale, kGlyphScale, kInk);
        x += advance;
    }
}

} // namespace

void ContactSheet::Add(const platform::Bitmap& frame, const std::string& label) { m_Frames.push_back({frame, label}); }

platform::Bitmap ContactSheet::Compose() const
{
    platform::Bitmap sheet;
    if (m_Frames.empty())
        return sheet;
    // Starting at 1 keeps the sheet at least one pixel per cell even when every frame is smaller
    // than the shrink factor.
    int cellW = 1;
    int cellH = 1;
    for (const Entry& e : m_Frames) {
        cellW = std::max(cellW, e.frame.width / m_Shrink);
        cellH = std::max(cellH, e.frame.height / m_Shrink);
    }
    const int count = static_cast<int>(m_Frames.size());
    // Columns never exceed the frame count, and rows round up: five frames in four columns give
    // two rows.
    const int columns = std::min(m_Columns, count);
    const int rows = (count + columns - 1) / columns;
    // With a 4 px gap on every side of every cell, two 160-px columns make 2 * 160 + 3 * 4 = 332
    // px.
    sheet.width = columns * cellW + (columns + 1) * kGap;
    sheet.height = rows * cellH + (rows + 1) * kGap;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height), kBackground);
    for (int i = 0; i < count; ++i) {
        const Entry& e = m_Frames[static_cast<std::size_t>(i)];
        const int x0 = kGap + (i % columns) * (cellW + kGap);
        const int y0 = kGap + (i / columns) * (cellH + kGap);
        // Each cell pixel is the mean of the frame's block of m_Shrink x m_Shrink pixels.
        for (int y = 0; y < e.frame.height / m_Shrink; ++y)
            for (int x = 0; x < e.frame.width / m_Shrink; ++x) {
                std::uint32_t r = 0, g = 0, bl = 0;
                for (int dy = 0; dy < m_Shrink; ++dy)
                    for (int dx = 0; dx < m_Shrink; ++dx) {
                        const std::uint32_t p = e.frame.At(x * m_Shrink + dx, y * m_Shrink + dy);
                        r += (p >> 16) & 0xFFu;
                        g += (p >> 8) & 0xFFu;
                        bl += p & 0xFFu;
                    }
                // The mean is truncated, and the frame's alpha is dropped, so every sheet pixel is
                // opaque. Integer division of the frame size also drops right and bottom pixels
                // that do not fill a whole block.
                const std::uint32_t n = static_cast<std::uint32_t>(m_Shrink * m_Shrink);
                const std::size_t at = static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(sheet.width)
                    + static_cast<std::size_t>(x0 + x);
                sheet.pixels[at] = 0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (bl / n);
            }
        // The label is drawn after the pixels so that it covers them, 2 px in from the cell's
        // corner.
        DrawLabel(sheet, x0 + 2, y0 + 2, e.label);
    }
    return sheet;
}

} // namespace gamerun
