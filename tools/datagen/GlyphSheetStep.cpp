// Generator step: draws the two button-glyph pictures that fonts show in place of circled
// characters: key caps with the key's name (one cell per key-picture cell) and pad buttons with
// their letters. Cell grids come from the shared layout, which the sprite-sheet definitions use
// too; this step only paints.
#include "datagen/FreeTypeFace.hpp"
#include "datagen/Generator.hpp"

#include "brimel/font/FontFiles.hpp"
#include "platform/ImageDecoder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace datagen {

namespace {

// Names printed on the key caps, by key-picture cell. Letters run A (cell 0) to Z (cell 25).
constexpr std::array<const char*, 62> kKeyCapNames {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "Num", "Scr", "Tab", "Esc", "Sft", "Ctl", "Alt", "Spc", "BS", "Ent", "Del", "Ins",
    "\xE2\x86\x91", "\xE2\x86\x93", "\xE2\x86\x90", "\xE2\x86\x92", // arrows up, down, left, right
};

struct PadFace
{
    const char* label;
    std::uint32_t colour; // button body
    bool round;           // round face button, else a rounded bar (shoulders, system buttons)
};

// Pad pictures by cell: face buttons A B X Y, shoulders L R, system buttons M S P, then the
// direction pad (cell 9 plain, 10 to 13 up, down, left, right).
constexpr std::array<PadFace, 9> kPadFaces {{
    {"A", 0xFF3FA34D, true},
    {"B", 0xFFD8433B, true},
    {"X", 0xFF3C6FD8, true},
    {"Y", 0xFFE0B12A, true},
    {"L", 0xFF5A5F6B, false},
    {"R", 0xFF5A5F6B, false},
    {"M", 0xFF6B6F7A, true},
    {"S", 0xFF6B6F7A, true},
    {"P", 0xFF6B6F7A, true},
}};

class Canvas
{
public:
    Canvas(int width, int height) : m_Bitmap {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0)} {}

    platform::Bitmap& Bitmap() { return m_Bitmap; }

    // Source-over blend of a colour with a coverage of 0..1.
    void Blend(int x, int y, std::uint32_t argb, float coverage)
    {
        if (x < 0 || y < 0 || x >= m_Bitmap.width || y >= m_Bitmap.height || coverage <= 0.0f)
            return;
        std::uint32_t& d = m_Bitmap.pixels[static_cast<std::size_t>(y * m_Bitmap.width + x)];
        const float sa = static_cast<float>(argb >> 24) / 255.0f * std::min(coverage, 1.0f);
        const float da = static_cast<float>(d >> 24) / 255.0f;
        const float oa = sa + da * (1.0f - sa);
        if (oa <= 0.0f)
            return;
        std::uint32_t out = static_cast<std::uint32_t>(std::lround(oa * 255.0f)) << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
            const float sc = static_cast<float>((argb >> shift) & 0xFF);
            const float dc = static_cast<float>((d >> shift) & 0xFF);
            const float oc = (sc * sa + dc * da * (1.0f - sa)) / oa;
            out |= static_cast<std::uint32_t>(std::clamp<long>(std::lround(oc), 0, 255)) << shift;
        }
        d = out;
    }

    // A filled rounded rectangle, edges smoothed by 4x4 supersampling.
    void RoundRect(float x0, float y0, float x1, float y1, float radius, std::uint32_t argb)
    {
        for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f;
                        const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
                        if (px < x0 || px > x1 || py < y0 || py > y1)
                            continue;
                        const float cx = std::clamp(px, x0 + radius, x1 - radius);
                        const float cy = std::clamp(py, y0 + radius, y1 - radius);
                        if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
                            ++inside;
                    }
                Blend(x, y, argb, static_cast<float>(inside) / 16.0f);
            }
    }

    void Circle(float cx, float cy, float r, std::uint32_t argb) { RoundRect(cx - r, cy - r, cx + r, cy + r, r, argb); }

    // A filled triangle (smoothed like RoundRect).
    void Triangle(const std::array<float, 6>& p, std::uint32_t argb)
    {
        const float minX = std::min({p[0], p[2], p[4]}), maxX = std::max({p[0], p[2], p[4]});
        const float minY = std::min({p[1], p[3], p[5]}), maxY = std::max({p[1], p[3], p[5]});
        auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        for (int y = static_cast<int>(std::floor(minY)); y < static_cast<int>(std::ceil(maxY)); ++y)
            for (int x = static_cast<int>(std::floor(minX)); x < static_cast<int>(std::ceil(maxX)); ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f;
                        const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
                        const float e0 = edge(p[0], p[1], p[2], p[3], px, py);
                        const float e1 = edge(p[2], p[3], p[4], p[5], px, py);
                        const float e2 = edge(p[4], p[5], p[0], p[1], px, py);
                        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                            ++inside;
                    }
                Blend(x, y, argb, static_cast<float>(inside) / 16.0f);
            }
    }

    // UTF-8 text centred on (cx, cy) at a pixel size; the box is the ink's, so short labels
    // sit in the middle of their cap whatever their letters.
    void Text(FreeTypeFace& face, const std::string& text, int pixelSize, float cx, float cy, std::uint32_t argb)
    {
        face.SetPixelSize(pixelSize);
        std::vector<std::pair<RenderedGlyph, int>> glyphs;
        int pen = 0;
        int inkLeft = 1 << 20, inkRight = -(1 << 20), inkTop = -(1 << 20), inkBottom = 1 << 20;
        for (std::size_t i = 0; i < text.size();) {
            std::uint32_t cp = static_cast<unsigned char>(text[i]);
            int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
            if (extra > 0)
                cp &= 0x3Fu >> extra;
            for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
            i += static_cast<std::size_t>(extra) + 1;
            RenderedGlyph g;
            if (!face.Render(cp, g))
                continue;
            if (g.width > 0 && g.rows > 0) {
                inkLeft = std::min(inkLeft, pen + g.left);
                inkRight = std::max(inkRight, pen + g.left + g.width);
                inkTop = std::max(inkTop, g.top);
                inkBottom = std::min(inkBottom, g.top - g.rows);
            }
            glyphs.emplace_back(std::move(g), pen);
            pen += glyphs.back().first.advance;
        }
        if (inkRight < inkLeft)
            return;
        const int originX = static_cast<int>(std::lround(cx - static_cast<float>(inkLeft + inkRight) / 2.0f));
        const int baseline = static_cast<int>(std::lround(cy + static_cast<float>(inkTop + inkBottom) / 2.0f));
        for (const auto& [g, x] : glyphs)
            for (int y = 0; y < g.rows; ++y)
                for (int gx = 0; gx < g.width; ++gx)
                    Blend(originX + x + g.left + gx, baseline - g.top + y, argb,
                          static_cast<float>(g.coverage[static_cast<std::size_t>(y * g.width + gx)]) / 255.0f);
    }

private:
    platform::Bitmap m_Bitmap;
};

void CellOrigin(const Brimel::GlyphSheetLayout& layout, int cell, float& x, float& y)
{
    x = static_cast<float>((cell % layout.columns) * layout.cellWidth);
    y = static_cast<float>((cell / layout.columns) * layout.cellHeight);
}

bool WriteSheet(const Generator& g, const Brimel::GlyphSheetLayout& layout, Canvas& canvas)
{
    const std::filesystem::path path = std::filesystem::path(g.StagingFolder()) / layout.imagePath;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!platform::WritePngFile(canvas.Bitmap(), path.string())) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

Canvas MakeCanvas(const Brimel::GlyphSheetLayout& layout)
{
    const int rows = (layout.cellCount + layout.columns - 1) / layout.columns;
    return Canvas(layout.columns * layout.cellWidth, rows * layout.cellHeight);
}

bool DrawKeySheet(const Generator& g, FreeTypeFace& face)
{
    const Brimel::GlyphSheetLayout& layout = Brimel::kKeyGlyphSheet;
    Canvas canvas = MakeCanvas(layout);
    const float w = static_cast<float>(layout.cellWidth);
    const float h = static_cast<float>(layout.cellHeight);
    for (int cell = 0; cell < layout.cellCount; ++cell) {
        float x = 0, y = 0;
        CellOrigin(layout, cell, x, y);
        // Key cap: dark rim, a lighter top face, the name printed on the face.
        canvas.RoundRect(x + 1, y + 1, x + w - 1, y + h - 1, 5, 0xFF3A3D45);
        canvas.RoundRect(x + 2.5f, y + 2, x + w - 2.5f, y + h - 4.5f, 4, 0xFFF4F4F0);
        const std::string name = kKeyCapNames[static_cast<std::size_t>(cell)];
        const bool arrow = static_cast<unsigned char>(name[0]) >= 0x80;
        const int glyphs = arrow ? 1 : static_cast<int>(name.size());
        const int pixelSize = arrow ? 18 : glyphs == 1 ? 18 : glyphs == 2 ? 14 : 12;
        canvas.Text(face, name, pixelSize, x + w / 2, y + (h - 2.5f) / 2, 0xFF202228);
    }
    return WriteSheet(g, layout, canvas);
}

bool DrawPadSheet(const Generator& g, FreeTypeFace& face)
{
    const Brimel::GlyphSheetLayout& layout = Brimel::kPadGlyphSheet;
    Canvas canvas = MakeCanvas(layout);
    const float w = static_cast<float>(layout.cellWidth);
    const float h = static_cast<float>(layout.cellHeight);
    for (int cell = 0; cell < layout.cellCount; ++cell) {
        float x = 0, y = 0;
        CellOrigin(layout, cell, x, y);
        const float cx = x + w / 2, cy = y + h / 2;
        if (cell < static_cast<int>(kPadFaces.size())) {
            const PadFace& button = kPadFaces[static_cast<std::size_t>(cell)];
            if (button.round) {
                canvas.Circle(cx, cy, 13.5f, 0xFF202228);
                canvas.Circle(cx, cy, 12.0f, button.colour);
            } else {
                canvas.RoundRect(x + 1, y + 6, x + w - 1, y + h - 6, 6, 0xFF202228);
                canvas.RoundRect(x + 2.5f, y + 7.5f, x + w - 2.5f, y + h - 7.5f, 5, button.colour);
            }
            canvas.Text(face, button.label, 17, cx, cy, 0xFFFFFFFF);
            continue;
        }
        // Direction pad: a cross with the pressed arm lit and an arrow head on it (cell 9, which
        // no character shows, is the plain pad).
        canvas.RoundRect(cx - 5.5f, y + 1, cx + 5.5f, y + h - 1, 2.5f, 0xFF202228);
        canvas.RoundRect(x + 1, cy - 5.5f, x + w - 1, cy + 5.5f, 2.5f, 0xFF202228);
        canvas.RoundRect(cx - 4, y + 2.5f, cx + 4, y + h - 2.5f, 1.5f, 0xFF6B6F7A);
        canvas.RoundRect(x + 2.5f, cy - 4, x + w - 2.5f, cy + 4, 1.5f, 0xFF6B6F7A);
        constexpr std::uint32_t lit = 0xFFFFD34A;
        switch (cell) {
        case 10:
            canvas.RoundRect(cx - 4, y + 2.5f, cx + 4, cy, 1.5f, lit);
            canvas.Triangle({cx, y + 4, cx - 3, y + 9, cx + 3, y + 9}, 0xFF202228);
            break;
        case 11:
            canvas.RoundRect(cx - 4, cy, cx + 4, y + h - 2.5f, 1.5f, lit);
            canvas.Triangle({cx, y + h - 4, cx + 3, y + h - 9, cx - 3, y + h - 9}, 0xFF202228);
            break;
        case 12:
            canvas.RoundRect(x + 2.5f, cy - 4, cx, cy + 4, 1.5f, lit);
            canvas.Triangle({x + 4, cy, x + 9, cy + 3, x + 9, cy - 3}, 0xFF202228);
            break;
        case 13:
            canvas.RoundRect(cx, cy - 4, x + w - 2.5f, cy + 4, 1.5f, lit);
            canvas.Triangle({x + w - 4, cy, x + w - 9, cy - 3, x + w - 9, cy + 3}, 0xFF202228);
            break;
        default:
            break;
        }
    }
    return WriteSheet(g, layout, canvas);
}

} // namespace

bool WriteButtonGlyphSheets(Generator& g)
{
    const std::string fontFile = FindGothicFontFile(false);
    FreeTypeFace face;
    if (fontFile.empty() || !face.Open(fontFile)) {
        std::fprintf(stderr, "datagen: button glyph pictures need the Japanese gothic font\n");
        return false;
    }
    return DrawKeySheet(g, face) && DrawPadSheet(g, face);
}

} // namespace datagen
