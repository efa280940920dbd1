/*
 * Blends colours onto an ArtCanvas and sets UTF-8 lines in a gothic face. Open loads the face that
 * Width and Draw render with. Draw turns each glyph's coverage into soft pixels through Blend.
 * Centred and RightAligned measure the line with Width first, then pass the resulting left edge to
 * Draw.
 */
#include "datagen/ArtText.hpp"

#include "brimel/text/Utf.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace datagen {

void Blend(ArtCanvas& c, int x, int y, std::uint32_t argb, float coverage)
{
    if (x < 0 || y < 0 || x >= c.Width() || y >= c.Height())
        return;
    const std::uint32_t dst = c.Bitmap().pixels[static_cast<std::size_t>(y) * c.Width() + x];
    const float sa = static_cast<float>(argb >> 24) / 255.0f * coverage;
    const float da = static_cast<float>(dst >> 24) / 255.0f;
    // Combined alpha of source over destination, e.g. sa 0.5 over da 1.0 gives 1.0, and over da 0
    // gives 0.5.
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f)
        return;
    std::uint32_t out = static_cast<std::uint32_t>(oa * 255.0f + 0.5f) << 24;
    for (const int shift : {16, 8, 0}) {
        const float sc = static_cast<float>((argb >> shift) & 0xFF);
        const float dc = static_cast<float>((dst >> shift) & 0xFF);
        // Each channel is weighted by its alpha and divided by oa to return to non-premultiplied
        // form; the earlier return keeps oa from being zero here.
        const float oc = (sc * sa + dc * da * (1.0f - sa)) / oa;
        out |= static_cast<std::uint32_t>(std::clamp(oc + 0.5f, 0.0f, 255.0f)) << shift;
    }
    c.Set(x, y, out);
}

bool TextSetter::Open()
{
    const std::string file = FindGothicFontFile(true);
    if (file.empty()) {
        std::fprintf(stderr, "datagen: no Japanese gothic face for the pictures with text (install fonts-ipafont-gothic)\n");
        return false;
    }
    return m_Face.Open(file);
}

int TextSetter::Width(std::string_view utf8, int size)
{
    m_Face.SetPixelSize(size);
    int width = 0;
    RenderedGlyph g;
    for (const char32_t cp : Brimel::Utf16ToCodePoints(Brimel::Utf8ToUtf16(utf8)))
        if (m_Face.Render(cp, g))
            width += g.advance;
    return width;
}

void TextSetter::Draw(ArtCanvas& c, int x, int y, std::string_view utf8, int size, std::uint32_t ink,
                      std::uint32_t shadow)
{
    m_Face.SetPixelSize(size);
    // Places the baseline at the ascent's share of the line box, e.g. ascent 880 and descent 120
    // at size 20 put it at y + 17; max(1, …) avoids dividing by zero.
    const int baseline = y + m_Face.Ascent() * size / std::max(1, m_Face.Ascent() + m_Face.Descent());
    // Pass 0 draws the shadow one pixel down and right before the ink, so the ink covers it; a
    // zero shadow skips that pass.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const int off = pass == 0 ? 1 : 0;
        int pen = x;
        RenderedGlyph g;
        for (const char32_t cp : Brimel::Utf16ToCodePoints(Brimel::Utf8ToUtf16(utf8))) {
            if (!m_Face.Render(cp, g))
                continue;
            for (int j = 0; j < g.rows; ++j)
                for (int i = 0; i < g.width; ++i) {
                    const std::uint8_t a = g.coverage[static_cast<std::size_t>(j * g.width + i)];
                    if (a)
                        Blend(c, pen + g.left + i + off, baseline - g.top + j + off, pass == 0 ? shadow : ink,
                              static_cast<float>(a) / 255.0f);
                }
            pen += g.advance;
        }
    }
}

void TextSetter::Centred(ArtCanvas& c, int x, int y, int w, std::string_view utf8, int size, std::uint32_t ink,
                         std::uint32_t shadow)
{
    // Integer halving; a line wider than w starts left of x.
    Draw(c, x + (w - Width(utf8, size)) / 2, y, utf8, size, ink, shadow);
}

void TextSetter::RightAligned(ArtCanvas& c, int right, int y, std::string_view utf8, int size, std::uint32_t ink,
                              std::uint32_t shadow)
{
    Draw(c, right - Width(utf8, size), y, utf8, size, ink, shadow);
}

} // namespace datagen
