#include "datagen/BlockArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace datagen {

namespace {

using Painter = std::function<std::uint32_t(int px, int py)>; // 0: leave transparent

// Every pixel of the box from a function of its place inside the box.
void PaintBox(ArtCanvas& c, int x, int y, int w, int h, const Painter& paint)
{
    c.Fill(x, y, w, h, 0u);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (const std::uint32_t argb = paint(px, py))
                c.Set(x + px, y + py, argb);
}

std::uint32_t Argb(int a, int r, int g, int b)
{
    return (static_cast<std::uint32_t>(std::clamp(a, 0, 255)) << 24) | (static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16)
        | (static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8) | static_cast<std::uint32_t>(std::clamp(b, 0, 255));
}

float Dist(float ax, float ay, float bx, float by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }

// A stone or brick block of a base colour, bevelled, with optional cracks.
void Block(ArtCanvas& c, int x, int y, int w, int h, int r, int g, int b, int cracks)
{
    PaintBox(c, x, y, w, h, [=](int px, int py) {
        const bool edgeLight = px < 2 || py < 2;
        const bool edgeDark = px >= w - 2 || py >= h - 2;
        int shade = edgeLight ? 40 : edgeDark ? -50 : ((px / 8 + py / 8) % 2 == 0 ? 0 : -10);
        // Cracks: zig-zag lines from the top edge down.
        for (int k = 0; k < cracks; ++k) {
            const int cx = w * (k + 1) / (cracks + 1) + ((py / 3) % 2 == 0 ? 1 : -1) * (py / 6);
            if (std::abs(px - cx) <= 0)
                shade = -90;
        }
        return Argb(255, r + shade, g + shade, b + shade);
    });
}

// An arrow in a square box pointing by number-pad direction (2 down, 4 left, 6 right, 8 up).
void ArrowSign(ArtCanvas& c, int x, int y, int w, int h, int pad)
{
    PaintBox(c, x, y, w, h, [=](int px, int py) {
        // Coordinates turned so that the arrow is drawn pointing right.
        float u = static_cast<float>(px) - w / 2.0f + 0.5f;
        float v = static_cast<float>(py) - h / 2.0f + 0.5f;
        switch (pad) {
        case 2: std::swap(u, v); break;
        case 4: u = -u; break;
        case 8: std::swap(u, v); u = -u; break;
        default: break;
        }
        const float half = w / 2.0f - 2.0f;
        const bool board = std::fabs(u) <= half + 1.0f && std::fabs(v) <= half + 1.0f;
        const bool shaft = u >= -half + 3.0f && u <= 2.0f && std::fabs(v) <= half / 4.0f;
        const bool head = u > 2.0f && u <= half - 2.0f && std::fabs(v) <= (half - 2.0f - u);
        if (shaft || head)
            return Argb(255, 255, 250, 230);
        if (board)
            return (std::fabs(u) > half - 1.0f || std::fabs(v) > half - 1.0f) ? Argb(255, 90, 55, 30) : Argb(255, 170, 110, 60);
        return 0u;
    });
}

// A small figure on the staff-roll sheet: a round head and a body of its own colour, with its
// number on the chest so that a screenshot names it.
void Figure(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    const std::uint32_t colour = DistinctColour(cell * 3 + 5);
    PaintBox(c, x, y, w, h, [=](int px, int py) {
        const float fx = static_cast<float>(px);
        const float fy = static_cast<float>(py);
        if (Dist(fx, fy, w / 2.0f, h * 0.25f) <= w * 0.15f)
            return Argb(255, 250, 220, 190);
        if (std::fabs(fx - w / 2.0f) <= w * 0.2f && fy > h * 0.38f && fy < h * 0.85f)
            return colour;
        return 0u;
    });
    c.Text(x + w / 2 - ArtCanvas::TextWidth(std::to_string(cell), 1) / 2, y + h / 2, std::to_string(cell), 1, 0xFF000000u);
}

// A soft round glow (the shots' orbs and sparks), brightest at the centre.
void Glow(ArtCanvas& c, int x, int y, int w, int h, int r, int g, int b, float size)
{
    PaintBox(c, x, y, w, h, [=](int px, int py) {
        const float d = Dist(px + 0.5f, py + 0.5f, w / 2.0f, h / 2.0f) / (std::min(w, h) / 2.0f * size);
        if (d >= 1.0f)
            return 0u;
        const float k = 1.0f - d;
        return Argb(static_cast<int>(255 * k), r + static_cast<int>(80 * k), g + static_cast<int>(80 * k),
                    b + static_cast<int>(80 * k));
    });
}

// A ring of a colour, its thickness a fraction of the cell.
void RingCell(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t argb, float thickness)
{
    c.Fill(x, y, w, h, 0u);
    c.Ring(x + w / 2.0f, y + h / 2.0f, std::min(w, h) / 2.0f - 2.0f, std::min(w, h) * thickness, argb);
}

// A four-pointed star.
void StarCell(ArtCanvas& c, int x, int y, int w, int h, int r, int g, int b)
{
    PaintBox(c, x, y, w, h, [=](int px, int py) {
        const float u = std::fabs(px + 0.5f - w / 2.0f) / (w / 2.0f);
        const float v = std::fabs(py + 0.5f - h / 2.0f) / (h / 2.0f);
        if (u * v * 12.0f + u + v > 1.0f)
            return 0u;
        return Argb(255, r, g, b);
    });
}

// A bullet pointing right (angle 0), drawn turned by the flight angle.
void BulletCell(ArtCanvas& c, int x, int y, int w, int h)
{
    PaintBox(c, x, y, w, h, [=](int px, int py) {
        const float u = (px + 0.5f) / w;
        const float v = std::fabs(py + 0.5f - h / 2.0f) / (h / 2.0f);
        if (v > 0.35f * (1.0f - std::max(0.0f, u - 0.6f) * 2.5f) || u < 0.1f)
            return 0u;
        return u > 0.7f ? Argb(255, 255, 240, 160) : Argb(255, 230, 160, 60);
    });
}

} // namespace

bool PaintBlockCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    switch (slot) {
    case 236:
        if (cell > 3)
            return false;
        ArrowSign(c, x, y, w, h, std::array<int, 4> {2, 4, 6, 8}[static_cast<std::size_t>(cell)]);
        return true;
    case 237:
        if (cell != 0)
            return false;
        Block(c, x, y, w, h, 150, 110, 80, 2); // cracked brown stone: shots break it
        return true;
    case 238:
        if (cell < 6 || cell > 9)
            return false;
        // Intact sand brick, then touched (one crack), then breaking apart in two steps.
        Block(c, x, y, w, h, 210, 180, 110, cell - 6 + (cell >= 8 ? 1 : 0));
        if (cell >= 8) {
            const int gap = cell == 8 ? 3 : 7;
            c.Fill(x + w / 2 - gap / 2, y, gap, h, 0u);
            c.Fill(x, y + h / 2 - gap / 2, w, gap, 0u);
        }
        return true;
    case 243:
        if (cell != 0)
            return false;
        // A glassy block with a bright frame: drawn faint while open, full once closed.
        PaintBox(c, x, y, w, h, [=](int px, int py) {
            const bool frame = px < 3 || py < 3 || px >= w - 3 || py >= h - 3;
            const bool shine = px - py > 4 && px - py < 9;
            return frame ? Argb(255, 120, 230, 255) : shine ? Argb(255, 220, 250, 255) : Argb(255, 60, 140, 200);
        });
        return true;
    case 334:
        if (cell > 11)
            return false;
        if (cell == 0) {
            // The stand the figures stand on.
            c.Fill(x, y, w, h, 0u);
            c.Fill(x + 4, y + h - 14, w - 8, 10, 0xFF6A5040u);
            c.Fill(x + 8, y + h - 18, w - 16, 4, 0xFF8A7060u);
        } else {
            Figure(c, x, y, w, h, cell);
        }
        return true;
    // The shot styles' cells.
    case 23:
        if (cell < 4 || cell > 6)
            return false;
        Glow(c, x, y, w, h, 200, 170 - 30 * (cell - 4), 60, 0.5f + 0.2f * (cell - 4));
        return true;
    case 27:
        if (cell != 0)
            return false;
        BulletCell(c, x, y, w, h);
        return true;
    case 48:
        if (cell != 1 && cell != 2 && cell != 4)
            return false;
        RingCell(c, x, y, w, h, cell == 1 ? 0xFF80C0FFu : cell == 2 ? 0xFFFF9060u : 0xFFB0FF90u, cell == 2 ? 0.2f : 0.1f);
        return true;
    case 49:
        if (cell != 0)
            return false;
        Glow(c, x, y, w, h, 120, 120, 200, 1.0f);
        return true;
    case 78:
        if (cell != 0)
            return false;
        StarCell(c, x, y, w, h, 255, 240, 150);
        return true;
    default:
        return false;
    }
}

void PaintBlockObjects(ArtCanvas& c)
{
    // The lift: riveted steel plates, a left cap, a middle and a right cap.
    for (int piece = 0; piece < 3; ++piece)
        PaintBox(c, piece * 32, 192, 32, 32, [piece](int px, int py) {
            if (py < 4 || py > 27)
                return 0u;
            const bool capEdge = (piece == 0 && px < 3) || (piece == 2 && px > 28);
            const bool rivet = (py == 9 || py == 22) && (px % 10 == 5);
            if (capEdge || rivet || py == 4 || py == 27)
                return Argb(255, 60, 70, 90);
            return Argb(255, 150, 160, 180 + (py < 8 ? 30 : 0));
        });
    // The push block: a wooden crate.
    PaintBox(c, 320, 256, 32, 32, [](int px, int py) {
        const bool frame = px < 3 || py < 3 || px > 28 || py > 28 || std::abs(px - py) <= 1;
        return frame ? Argb(255, 110, 70, 30) : Argb(255, 190, 140, 80);
    });
    // The hidden block: only a faint dotted outline; revealed: a solid block with a star.
    PaintBox(c, 256, 288, 32, 32, [](int px, int py) {
        const bool edge = px == 0 || py == 0 || px == 31 || py == 31;
        return edge && (px + py) % 4 == 0 ? Argb(120, 255, 255, 255) : 0u;
    });
    Block(c, 288, 288, 32, 32, 200, 150, 60, 0);
    c.Diamond(304.0f, 304.0f, 7.0f, 0xFFFFF0A0u);
    // The key: a golden bow and bit.
    PaintBox(c, 64, 0, 32, 32, [](int px, int py) {
        const float d = Dist(px + 0.5f, py + 0.5f, 10.0f, 16.0f);
        const bool bow = d <= 7.0f && d >= 3.5f;
        const bool shaft = px >= 16 && px <= 28 && py >= 14 && py <= 17;
        const bool bit = (px == 23 || px == 24 || px == 27 || px == 28) && py >= 18 && py <= 22;
        return bow || shaft || bit ? Argb(255, 240, 200, 60) : 0u;
    });
    // The door: dark planks with a keyhole.
    PaintBox(c, 0, 64, 32, 32, [](int px, int py) {
        const bool keyhole = (Dist(px, py, 16.0f, 14.0f) <= 3.0f) || (std::abs(px - 16) <= 1 && py >= 14 && py <= 21);
        if (keyhole)
            return Argb(255, 20, 15, 10);
        const bool frame = px < 2 || py < 2 || px > 29 || py > 29;
        return frame ? Argb(255, 200, 170, 60) : Argb(255, 120 - (px % 8 == 0 ? 30 : 0), 75, 40);
    });
    // The lantern: the warm glow, then a stone lantern: roof, then a body with a paper window.
    PaintBox(c, 320, 96, 32, 32, [](int px, int py) {
        const float d = Dist(px + 0.5f, py + 0.5f, 16.0f, 16.0f) / 16.0f;
        return d < 1.0f ? Argb(static_cast<int>(150 * (1.0f - d)), 255, 200, 90) : 0u;
    });
    PaintBox(c, 320, 128, 32, 96, [](int px, int py) {
        if (py < 32) { // the roof
            const int half = 4 + py / 3;
            return std::abs(px - 16) <= half && py > 14 ? Argb(255, 120, 120, 125) : 0u;
        }
        if (py < 72) { // the fire box
            const bool window = px >= 9 && px <= 22 && py >= 40 && py <= 64;
            if (window)
                return Argb(255, 250, 230, 170);
            return px >= 4 && px <= 27 ? Argb(255, 150, 150, 155) : 0u;
        }
        return px >= 11 && px <= 20 ? Argb(255, 130, 130, 135) : px >= 6 && px <= 25 && py > 88 ? Argb(255, 110, 110, 115) : 0u;
    });
}

} // namespace datagen
