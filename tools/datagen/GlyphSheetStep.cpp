// Generator step: draws the two button-glyph pictures that fonts show in place of circled
// characters: key caps with the key's name (one cell per key-picture cell) and pad buttons with
// their letters. Cell grids come from the shared layout, which the sprite-sheet definitions use
// too; this step only paints.
#include "datagen/FreeTypeFace.hpp"
#include "datagen/Generator.hpp"

#include "brimel/font/FontFiles.hpp"
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "platform/ImageDecoder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

    explicit Canvas(platform::Bitmap bitmap) : m_Bitmap(std::move(bitmap)) {}

    platform::Bitmap& Bitmap() { return m_Bitmap; }

    // Replaces the rectangle (toX, toY, w, h) with the pixels of `from` at (fromX, fromY).
    void Copy(const Canvas& from, int fromX, int fromY, int w, int h, int toX, int toY)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = fromX + x, sy = fromY + y, dx = toX + x, dy = toY + y;
                if (dx < 0 || dy < 0 || dx >= m_Bitmap.width || dy >= m_Bitmap.height)
                    continue;
                const bool inside = sx >= 0 && sy >= 0 && sx < from.m_Bitmap.width && sy < from.m_Bitmap.height;
                m_Bitmap.pixels[static_cast<std::size_t>(dy * m_Bitmap.width + dx)] = inside ? from.m_Bitmap.At(sx, sy) : 0;
            }
    }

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

// Paints key-picture cell `cell` into the box (x, y, w, h): a key cap, dark rim and light face,
// with the key's name printed on it. Cells past the named keys stay empty.
void PaintKeyCell(Canvas& canvas, FreeTypeFace& face, int cell, float x, float y, float w, float h)
{
    if (cell < 0 || cell >= static_cast<int>(kKeyCapNames.size()))
        return;
    canvas.RoundRect(x + 1, y + 1, x + w - 1, y + h - 1, 5, 0xFF3A3D45);
    canvas.RoundRect(x + 2.5f, y + 2, x + w - 2.5f, y + h - 4.5f, 4, 0xFFF4F4F0);
    const std::string name = kKeyCapNames[static_cast<std::size_t>(cell)];
    const bool arrow = static_cast<unsigned char>(name[0]) >= 0x80;
    const int glyphs = arrow ? 1 : static_cast<int>(name.size());
    const float unit = std::min(w, h) / 30.0f;
    const int pixelSize = static_cast<int>(std::lround((arrow || glyphs == 1 ? 18 : glyphs == 2 ? 14 : 12) * unit));
    canvas.Text(face, name, pixelSize, x + w / 2, y + (h - 2.5f) / 2, 0xFF202228);
}

// Paints pad-picture cell `cell` into the box: face buttons, shoulders and system buttons with
// their letters, then the direction pad (cell 9 plain, 10 to 13 with one arm lit). Other cells
// stay empty.
void PaintPadCell(Canvas& canvas, FreeTypeFace& face, int cell, float x, float y, float w, float h)
{
    const float cx = x + w / 2, cy = y + h / 2;
    const float r = std::min(w, h) / 2;
    if (cell >= 0 && cell < static_cast<int>(kPadFaces.size())) {
        const PadFace& button = kPadFaces[static_cast<std::size_t>(cell)];
        if (button.round) {
            canvas.Circle(cx, cy, r - 1.5f, 0xFF202228);
            canvas.Circle(cx, cy, r - 3.0f, button.colour);
        } else {
            canvas.RoundRect(x + 1, cy - r * 0.6f, x + w - 1, cy + r * 0.6f, 6, 0xFF202228);
            canvas.RoundRect(x + 2.5f, cy - r * 0.6f + 1.5f, x + w - 2.5f, cy + r * 0.6f - 1.5f, 5, button.colour);
        }
        canvas.Text(face, button.label, static_cast<int>(std::lround(r * 1.13f)), cx, cy, 0xFFFFFFFF);
        return;
    }
    if (cell < 9 || cell > 13)
        return;
    const float arm = r * 0.37f; // half the arm's thickness
    canvas.RoundRect(cx - arm - 1.5f, y + 1, cx + arm + 1.5f, y + h - 1, 2.5f, 0xFF202228);
    canvas.RoundRect(x + 1, cy - arm - 1.5f, x + w - 1, cy + arm + 1.5f, 2.5f, 0xFF202228);
    canvas.RoundRect(cx - arm, y + 2.5f, cx + arm, y + h - 2.5f, 1.5f, 0xFF6B6F7A);
    canvas.RoundRect(x + 2.5f, cy - arm, x + w - 2.5f, cy + arm, 1.5f, 0xFF6B6F7A);
    constexpr std::uint32_t lit = 0xFFFFD34A;
    constexpr std::uint32_t ink = 0xFF202228;
    const float tip = 4.0f, base = 9.0f, half = 3.0f;
    switch (cell) {
    case 10:
        canvas.RoundRect(cx - arm, y + 2.5f, cx + arm, cy, 1.5f, lit);
        canvas.Triangle({cx, y + tip, cx - half, y + base, cx + half, y + base}, ink);
        break;
    case 11:
        canvas.RoundRect(cx - arm, cy, cx + arm, y + h - 2.5f, 1.5f, lit);
        canvas.Triangle({cx, y + h - tip, cx + half, y + h - base, cx - half, y + h - base}, ink);
        break;
    case 12:
        canvas.RoundRect(x + 2.5f, cy - arm, cx, cy + arm, 1.5f, lit);
        canvas.Triangle({x + tip, cy, x + base, cy + half, x + base, cy - half}, ink);
        break;
    case 13:
        canvas.RoundRect(cx, cy - arm, x + w - 2.5f, cy + arm, 1.5f, lit);
        canvas.Triangle({x + w - tip, cy, x + w - base, cy - half, x + w - base, cy + half}, ink);
        break;
    default:
        break;
    }
}

using CellPainter = void (*)(Canvas&, FreeTypeFace&, int, float, float, float, float);

// The cells a sheet's picture must hold: from the sprite-sheet definition the data set carries
// for the slot when it has been written (so the picture matches whatever cells it defines),
// else a grid of the shared layout.
SpriteSheetDef SheetCells(const Generator& g, const Brimel::GlyphSheetLayout& layout)
{
    namespace fs = std::filesystem;
    const SpriteSlotRow* row = FindSpriteSlotRow(layout.slot);
    for (const SpriteDefFileInfo& info : kSpriteDefFiles) {
        if (!row || info.file != row->file)
            continue;
        const fs::path file = fs::path(g.StagingFolder()) / info.path;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            break;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<SpriteSheetDef> defs(static_cast<std::size_t>(info.count));
        try {
            if (ParseSpriteDefFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), defs.data(),
                                   info.count, file.string())
                && row->record >= 0 && row->record < info.count) {
                SpriteSheetDef def = defs[static_cast<std::size_t>(row->record)];
                if (!def.imageFiles.empty() && !def.cells.empty())
                    return def;
            }
        } catch (...) {
            std::fprintf(stderr, "datagen: %s does not parse; button pictures use their own grid\n",
                         file.string().c_str());
        }
        break;
    }
    SpriteSheetDef def;
    def.imageFiles.push_back(layout.imagePath);
    for (int i = 0; i < layout.cellCount; ++i) {
        SpriteCell c;
        c.sourceX = static_cast<std::uint16_t>((i % layout.columns) * layout.cellWidth);
        c.sourceY = static_cast<std::uint16_t>((i / layout.columns) * layout.cellHeight);
        c.width = c.fullWidth = static_cast<std::uint16_t>(layout.cellWidth);
        c.height = c.fullHeight = static_cast<std::uint16_t>(layout.cellHeight);
        def.cells.push_back(c);
    }
    return def;
}

// Paints every cell at its place in each image file of the sheet. An image that already exists
// (painted by another step) keeps its size and its pixels outside the cells.
bool PaintSheet(const Generator& g, FreeTypeFace& face, const Brimel::GlyphSheetLayout& layout, CellPainter paint)
{
    namespace fs = std::filesystem;
    const SpriteSheetDef def = SheetCells(g, layout);
    for (std::size_t image = 0; image < def.imageFiles.size(); ++image) {
        int width = 0, height = 0;
        for (const SpriteCell& c : def.cells)
            if (c.imageIndex == image) {
                width = std::max(width, c.sourceX + c.width);
                height = std::max(height, c.sourceY + c.height);
            }
        if (width == 0 || height == 0)
            continue;
        const fs::path path = fs::path(g.StagingFolder()) / def.imageFiles[image];
        Canvas canvas(width, height);
        {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            platform::Bitmap old;
            if (!bytes.empty()
                && platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), old)
                && old.width >= width && old.height >= height)
                canvas = Canvas(std::move(old));
        }
        for (std::size_t i = 0; i < def.cells.size(); ++i) {
            const SpriteCell& c = def.cells[i];
            if (c.imageIndex != image || c.fullWidth == 0 || c.fullHeight == 0)
                continue;
            // The full cell is painted on its own, then its trimmed part copied to its place.
            Canvas cell(c.fullWidth, c.fullHeight);
            paint(cell, face, static_cast<int>(i), 0, 0, c.fullWidth, c.fullHeight);
            canvas.Copy(cell, c.trimX, c.trimY, c.width, c.height, c.sourceX, c.sourceY);
        }
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (!platform::WritePngFile(canvas.Bitmap(), path.string())) {
            std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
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
    return PaintSheet(g, face, Brimel::kKeyGlyphSheet, &PaintKeyCell)
        && PaintSheet(g, face, Brimel::kPadGlyphSheet, &PaintPadCell);
}

} // namespace datagen
