// Generator step: rasterises the game's bitmap fonts (every slot of the font table that game
// code draws with) from the Japanese gothic face into .jqv files with TGA pages. The glyph set is
// fixed ranges plus every character found in the game's own sources and data, so new texts
// are covered when the data is generated again.
#include "datagen/FontGlyphSet.hpp"
#include "datagen/FreeTypeFace.hpp"
#include "datagen/Generator.hpp"

#include "brimel/font/FontFiles.hpp"
#include "common/JqvWriter.hpp"
#include "common/TgaWriter.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr int kPageSize = 1024;
// Transparent pixels between pictures, so that bilinear filtering never pulls in a neighbour.
constexpr int kGutter = 2;
// Glyph pixels are white with the coverage as alpha; transparent pixels stay white too, so
// filtered edges do not darken.
constexpr std::uint32_t kClear = 0x00FFFFFF;

struct Picture
{
    std::uint32_t codePoint = 0;
    int width = 0;
    int xOffset = 0;
    int advance = 0;
    bool hasInk = false;
    std::vector<std::uint8_t> alpha; // width x size
};

struct Page
{
    std::vector<std::uint32_t> pixels;
    int usedHeight = 0;
};

// Renders one character into a full-line-height picture: the font format carries no vertical
// offset, so every picture spans the whole line with the glyph standing on the baseline.
bool MakePicture(const FreeTypeFace& face, std::uint32_t codePoint, int size, int baseline, Picture& out)
{
    RenderedGlyph g;
    if (!face.Render(codePoint, g))
        return false;
    const int boxLeft = std::min(0, g.left);
    const int boxRight = std::max(g.advance, g.left + g.width);
    out = Picture {};
    out.codePoint = codePoint;
    out.width = boxRight - boxLeft;
    out.xOffset = boxLeft;
    out.advance = g.advance;
    if (out.width <= 0 || out.width > 127 || g.advance > 127)
        return false;
    out.alpha.assign(static_cast<std::size_t>(out.width * size), 0);
    for (int y = 0; y < g.rows; ++y) {
        const int py = baseline - g.top + y;
        if (py < 0 || py >= size)
            continue; // ink beyond the line box is cut off
        for (int x = 0; x < g.width; ++x) {
            const std::uint8_t a = g.coverage[static_cast<std::size_t>(y * g.width + x)];
            if (a == 0)
                continue;
            out.alpha[static_cast<std::size_t>(py * out.width + (g.left - boxLeft + x))] = a;
            out.hasInk = true;
        }
    }
    return true;
}

bool BuildFont(const Generator& g, const Brimel::FontFileRow& row, const std::vector<std::uint32_t>& characters)
{
    FreeTypeFace face;
    const std::string fontFile = FindGothicFontFile(row.latin);
    if (fontFile.empty()) {
        std::fprintf(stderr, "datagen: no Japanese gothic font installed (fonts-ipafont-gothic)\n");
        return false;
    }
    if (!face.Open(fontFile) || !face.SetPixelSize(row.size))
        return false;
    const int ascent = face.Ascent();
    const int descent = face.Descent();
    const int baseline = ascent + descent > 0 ? (row.size * ascent + (ascent + descent) / 2) / (ascent + descent) : row.size;

    toolkit::JqvFont font;
    font.size = static_cast<std::uint8_t>(row.size);
    font.reserved0 = kPageSize;
    font.reserved1 = kPageSize;

    std::vector<Page> pages;
    int penX = kPageSize; // forces a new page for the first picture
    int penY = 0;
    int skipped = 0;
    for (std::uint32_t cp : characters) {
        Picture pic;
        if (!MakePicture(face, cp, row.size, baseline, pic)) {
            ++skipped;
            continue;
        }
        toolkit::JqvGlyph glyph;
        glyph.codePoint = cp;
        glyph.xOffset = static_cast<std::int8_t>(pic.xOffset);
        glyph.advance = static_cast<std::int8_t>(pic.advance);
        glyph.third = static_cast<std::int8_t>(baseline);
        if (!pic.hasInk) {
            // Spaces: no picture, but a box so that their size can be asked for.
            glyph.page = toolkit::kJqvNoPage;
            glyph.right = static_cast<std::int16_t>(pic.width);
            glyph.bottom = static_cast<std::int16_t>(row.size);
            font.glyphs.push_back(glyph);
            continue;
        }
        if (penX + pic.width + kGutter > kPageSize) {
            penX = kGutter;
            penY += row.size + kGutter;
        }
        if (pages.empty() || penY + row.size + kGutter > kPageSize) {
            if (pages.size() >= 32) {
                std::fprintf(stderr, "datagen: %s needs more than 32 pages\n", row.path);
                return false;
            }
            pages.push_back(Page {std::vector<std::uint32_t>(kPageSize * kPageSize, kClear), 0});
            penX = kGutter;
            penY = kGutter;
        }
        Page& page = pages.back();
        for (int y = 0; y < row.size; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const std::uint8_t a = pic.alpha[static_cast<std::size_t>(y * pic.width + x)];
                page.pixels[static_cast<std::size_t>((penY + y) * kPageSize + penX + x)] =
                    (static_cast<std::uint32_t>(a) << 24) | 0x00FFFFFF;
            }
        page.usedHeight = penY + row.size + kGutter;
        glyph.page = static_cast<std::uint8_t>(pages.size() - 1);
        glyph.left = static_cast<std::int16_t>(penX);
        glyph.top = static_cast<std::int16_t>(penY);
        glyph.right = static_cast<std::int16_t>(penX + pic.width);
        glyph.bottom = static_cast<std::int16_t>(penY + row.size);
        font.glyphs.push_back(glyph);
        penX += pic.width + kGutter;
    }
    font.pageCount = static_cast<std::uint8_t>(pages.size());

    const std::string base = g.StagingFolder() + "/" + row.path;
    const std::string stem = base.substr(0, base.rfind('.'));
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Only the last page is cut to the rows it uses; pages keep their full width.
        const int height = p + 1 == pages.size() ? pages[p].usedHeight : kPageSize;
        pages[p].pixels.resize(static_cast<std::size_t>(height * kPageSize));
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d", static_cast<int>(p));
        if (!toolkit::WriteTgaFile(stem + suffix + Brimel::kFontPageExtension, kPageSize, height, pages[p].pixels))
            return false;
    }
    if (!toolkit::WriteJqvFile(base, font))
        return false;
    std::printf("datagen: %s: %zu glyphs on %zu pages (%d characters not in the face)\n", row.path,
                font.glyphs.size(), pages.size(), skipped);
    return true;
}

} // namespace

bool WriteFonts(Generator& g)
{
    const std::vector<std::uint32_t> characters = CollectFontCharacters(g.SourceFolder());
    for (const Brimel::FontFileRow& row : Brimel::kFontFiles)
        if (!BuildFont(g, row, characters))
            return false;
    return true;
}

} // namespace datagen
