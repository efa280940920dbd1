/*
 * Draws onto one owned platform::Bitmap whose pixels are stored row by row, top row first, at
 * index y x width + x. Set and Fill clip to the bitmap, so every shape built on them may run past
 * the edges. Outline, Arrow and Text are built from Fill, while Disc, Ring and Diamond test each
 * pixel centre (x + 0.5, y + 0.5) and plot through Set. The free colour helpers work on packed
 * ARGB values with alpha in the top byte.
 */
#include "datagen/ArtCanvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace datagen {
namespace {

// 3x5 glyphs of the digits, one row per 3 bits (top row first).
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

} // namespace

ArtCanvas::ArtCanvas(int width, int height, std::uint32_t fill)
{
    m_Bitmap.width = width;
    m_Bitmap.height = height;
    m_Bitmap.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void ArtCanvas::Set(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= m_Bitmap.width || y >= m_Bitmap.height)
        return;
    m_Bitmap.pixels[static_cast<std::size_t>(y) * m_Bitmap.width + x] = argb;
}

void ArtCanvas::Fill(int x, int y, int w, int h, std::uint32_t argb)
{
    // The loop bounds are clipped instead of each pixel; a zero or negative w or h leaves the
    // ranges empty and draws nothing.
    for (int j = std::max(0, y); j < std::min(m_Bitmap.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_Bitmap.width, x + w); ++i)
            m_Bitmap.pixels[static_cast<std::size_t>(j) * m_Bitmap.width + i] = argb;
}

void ArtCanvas::Outline(int x, int y, int w, int h, int t, std::uint32_t argb)
{
    // Four bands: top and bottom span the full width and left and right the full height, so each
    // corner is covered twice with the same colour.
    Fill(x, y, w, t, argb);
    Fill(x, y + h - t, w, t, argb);
    Fill(x, y, t, h, argb);
    Fill(x + w - t, y, t, h, argb);
}

void ArtCanvas::Disc(float cx, float cy, float r, std::uint32_t argb)
{
    // The box is widened by one on each side because the int casts truncate; for cx = 10 and r =
    // 3, rows and columns 6 to 14 are tested.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r)
                Set(x, y, argb);
        }
}

void ArtCanvas::Ring(float cx, float cy, float r, float t, std::uint32_t argb)
{
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Keeps centres whose distance lies between r - t and r; r = 8 and t = 2 give a band
            // from 6 to 8.
            if (d <= r && d >= r - t)
                Set(x, y, argb);
        }
}

void ArtCanvas::Diamond(float cx, float cy, float r, std::uint32_t argb)
{
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
            if (std::fabs(static_cast<float>(x) + 0.5f - cx) + std::fabs(static_cast<float>(y) + 0.5f - cy) <= r)
                Set(x, y, argb);
}

void ArtCanvas::Arrow(int x, int y, int w, int h, std::uint32_t argb)
{
    // Shaft over the left half, head over the right half.
    Fill(x, y + h * 3 / 8, w / 2, h / 4, argb);
    for (int i = 0; i < w - w / 2; ++i) {
        // The head's half-height shrinks linearly toward the tip: for w = h = 16 the head has 8
        // columns, column 0 has half = 8 and spans the full height, and column 7 has half = 1, two
        // pixels about the middle.
        const int half = (h / 2) * (w - w / 2 - i) / (w - w / 2);
        Fill(x + w / 2 + i, y + h / 2 - half, 1, 2 * half, argb);
    }
}

void ArtCanvas::Text(int x, int y, const std::string& text, int scale, std::uint32_t argb)
{
    for (std::size_t k = 0; k < text.size(); ++k) {
        // Each character advances 4 x scale pixels: three glyph columns and one column of spacing,
        // matching TextWidth.
        const int ox = x + static_cast<int>(k) * 4 * scale;
        const char c = text[k];
        if (c < '0' || c > '9') {
            Fill(ox, y + 2 * scale, 3 * scale, scale, argb);
            continue;
        }
        const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
        // Bit value 4 is the left column: the top row of digit 1 is 2 (binary 010), so only its
        // middle block is filled.
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[static_cast<std::size_t>(r)] & (4 >> b))
                    Fill(ox + b * scale, y + r * scale, scale, scale, argb);
    }
}

std::uint32_t DistinctColour(int index, float s, float v)
{
    // Hue steps by 137.508 degrees per index, so neighbouring indices land far apart: index 1
    // gives h of about 2.29, sector 2 (green toward cyan). The rest is HSV to RGB, with c the
    // chroma, x the second component and m added to all three.
    const float h = std::fmod(static_cast<float>(index) * 137.508f, 360.0f) / 60.0f;
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    const float m = v - c;
    auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | (byte(r + m) << 16) | (byte(g + m) << 8) | byte(b + m);
}

std::uint32_t WithAlpha(std::uint32_t argb, std::uint32_t alpha) { return (argb & 0x00FFFFFFu) | (alpha << 24); }

std::uint32_t Darker(std::uint32_t argb)
{
    // Halves each colour channel by shifting the whole value right once and masking off the bit
    // that slid in from the channel above, keeping alpha: 0xFF80C040 becomes 0xFF406020.
    return (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
}

} // namespace datagen
