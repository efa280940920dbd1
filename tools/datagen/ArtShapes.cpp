/*
 * Blends soft, anti-aliased shapes onto an ArtCanvas by handing each pixel to Blend with a
 * coverage from 0 to 1, and packs sheets of differently sized cells. WriteShelfSheet places cells
 * left to right with one pixel between them, and starts a new shelf when a row would pass 2048
 * pixels. It paints each cell on a canvas of its own through the caller's CellPainter, copies it
 * into the sheet, records its box in the sprite definition and writes the sheet as PNG into the
 * generator's staging folder.
 */
#include "datagen/ArtShapes.hpp"

#include "datagen/Generator.hpp"

#include "common/PngWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace datagen {

namespace {

constexpr int kMaxPictureWidth = 2048;

} // namespace

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    std::uint32_t out = 0;
    for (const int shift : {24, 16, 8, 0}) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        // Rounds to the nearest byte: mixing 0 and 255 at t = 0.5 gives 127.5, which lround makes
        // 128.
        out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void VerticalGradient(ArtCanvas& c, const CellBox& b, std::uint32_t top, std::uint32_t bottom)
{
    // Dividing by h - 1 makes the first row exactly top and the last exactly bottom; max(1, ...)
    // keeps a one-row box from dividing by zero.
    for (int j = 0; j < b.h; ++j)
        c.Fill(b.x, b.y + j, b.w, 1, Mix(top, bottom, static_cast<float>(j) / static_cast<float>(std::max(1, b.h - 1))));
}

void Stars(ArtCanvas& c, const CellBox& b, int count, std::uint32_t seed, int maxY)
{
    // Seeded on each call, so the same seed gives the same stars on every run.
    Lcg r {seed};
    for (int i = 0; i < count; ++i) {
        const int x = b.x + r.Below(b.w);
        // max(1, maxY) keeps Below from taking a modulo by zero when maxY is 0 or negative.
        const int y = b.y + r.Below(std::max(1, maxY));
        // Brightness from 0.35 to 0.99 picks a point between a dim blue and a warm white.
        const float bright = 0.35f + static_cast<float>(r.Below(65)) / 100.0f;
        const std::uint32_t star = Mix(0xFF8090C0u, 0xFFFFF8E0u, bright);
        Blend(c, x, y, star, 1.0f);
        if (r.Below(9) == 0) { // a few twinkle with a cross
            for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4> {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}})
                Blend(c, x + dx, y + dy, star, 0.55f);
        }
    }
}

// A soft round glow: coverage falls from `alpha` at the centre to 0 at `radius`.
void Glow(ArtCanvas& c, float cx, float cy, float radius, std::uint32_t colour, float alpha)
{
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
            // d is the distance as a fraction of the radius; the squared falloff gives alpha / 4
            // at half the radius.
            const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / radius;
            if (d < 1.0f)
                Blend(c, x, y, colour, alpha * (1.0f - d) * (1.0f - d));
        }
}

// An anti-aliased filled disc blended over the canvas.
void SoftDisc(ArtCanvas& c, float cx, float cy, float radius, std::uint32_t colour)
{
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // A one-pixel ramp: a centre half a pixel inside the edge gets full coverage, one at
            // exactly the radius gets 0.5.
            const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0.0f)
                Blend(c, x, y, colour, cover);
        }
}

// A box with rounded corners of radius r, blended (translucent colours stay translucent).
void RoundedBox(ArtCanvas& c, const CellBox& b, int r, std::uint32_t colour)
{
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i) {
            // dx and dy are how far the pixel lies into a corner square of side r, both zero along
            // the straight edges and the middle. With r = 4, the corner pixel (0, 0) has d of
            // about 5.66, so its coverage is 0 and it stays clear.
            const int dx = std::max({r - i, i - (b.w - 1 - r), 0});
            const int dy = std::max({r - j, j - (b.h - 1 - r), 0});
            const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            const float cover = std::clamp(static_cast<float>(r) - d + 0.5f, 0.0f, 1.0f);
            if (dx == 0 && dy == 0)
                Blend(c, b.x + i, b.y + j, colour, 1.0f);
            else if (cover > 0.0f)
                Blend(c, b.x + i, b.y + j, colour, cover);
        }
}

// A rounded outline `thickness` pixels wide.
void RoundedFrame(ArtCanvas& c, const CellBox& b, int r, int thickness, std::uint32_t colour)
{
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i) {
            const int dx = std::max({r - i, i - (b.w - 1 - r), 0});
            const int dy = std::max({r - j, j - (b.h - 1 - r), 0});
            float inside; // distance inward from the rounded edge
            // Inside a corner, the inward distance is r minus the distance from the corner's
            // centre; elsewhere it is the distance to the nearest straight edge, so an edge pixel
            // gets 0 and is drawn at half coverage.
            if (dx > 0 && dy > 0)
                inside = static_cast<float>(r) - std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            else
                inside = static_cast<float>(std::min({i, j, b.w - 1 - i, b.h - 1 - j}));
            if (inside >= -0.5f && inside < static_cast<float>(thickness))
                Blend(c, b.x + i, b.y + j, colour, std::clamp(inside + 0.5f, 0.0f, 1.0f));
        }
}

// Text with a dark rim all round: legible on any part of the picture.
void RimmedText(TextSetter& text, ArtCanvas& c, int x, int y, const std::string& utf8, int size, std::uint32_t ink,
                std::uint32_t rim, int width)
{
    // The rim is the text drawn at every offset of a (2 x width + 1) square around the spot, with
    // the ink drawn last and on top; width 1 draws the rim eight times.
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx)
            if (dx != 0 || dy != 0)
                text.Draw(c, x + dx, y + dy, utf8, size, rim);
    text.Draw(c, x, y, utf8, size, ink);
}

bool WriteShelfSheet(const Generator& g, const std::string& picture, const std::vector<std::array<int, 2>>& cells,
                     const CellPainter& paint, SpriteSheetDef& def)
{
    TextSetter text;
    // One text setter serves every painter of the sheet; if it cannot open, nothing is laid out or
    // written.
    if (!text.Open())
        return false;
    std::vector<CellBox> boxes;
    int x = 0;
    int y = 0;
    int shelf = 0;
    int width = 0;
    for (const auto& size : cells) {
        // x > 0 places the first cell of a shelf even when it is wider than the limit, so no shelf
        // is ever empty.
        if (x > 0 && x + size[0] > kMaxPictureWidth) {
            // The next shelf starts one pixel below the tallest cell of this one.
            y += shelf + 1;
            x = 0;
            shelf = 0;
        }
        boxes.push_back({x, y, size[0], size[1]});
        x += size[0] + 1;
        // width is the furthest x reached, including the gap after a shelf's last cell: cells 10
        // and 20 wide give x = 11, then 32, so the canvas is 32 wide.
        width = std::max(width, x);
        shelf = std::max(shelf, size[1]);
    }
    // The height is the last shelf's top plus its tallest cell, with no gap below.
    ArtCanvas canvas(width, y + shelf);
    def.cells.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CellBox& b = boxes[i];
        // Each cell is painted on its own canvas, so that a glow or a rim can never reach into
        // a neighbour.
        ArtCanvas cellCanvas(b.w, b.h);
        // The painter sees its box at the origin of its own canvas; i is the cell's position in
        // `cells`.
        paint(cellCanvas, text, {0, 0, b.w, b.h}, static_cast<int>(i));
        // Every pixel is copied, transparent ones too, so the cell replaces whatever lay under its
        // box.
        for (int row = 0; row < b.h; ++row)
            for (int column = 0; column < b.w; ++column)
                canvas.Set(b.x + column, b.y + row,
                           cellCanvas.Bitmap().pixels[static_cast<std::size_t>(row) * b.w + column]);
        SpriteCell cell;
        cell.sourceX = static_cast<std::uint16_t>(b.x);
        cell.sourceY = static_cast<std::uint16_t>(b.y);
        cell.width = cell.fullWidth = static_cast<std::uint16_t>(b.w);
        cell.height = cell.fullHeight = static_cast<std::uint16_t>(b.h);
        def.cells.push_back(cell);
    }
    if (toolkit::WritePngFile(g.StagingFolder() + "/" + picture, canvas.Bitmap()))
        return true;
    std::fprintf(stderr, "datagen: cannot write %s\n", picture.c_str());
    return false;
}

} // namespace datagen
