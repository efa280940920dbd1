#include "datagen/ViewGimmickArt.hpp"

#include "datagen/BodyArt.hpp"

#include <cmath>
#include <cstdint>

namespace datagen {
namespace {

constexpr std::uint32_t kInk = 0xFF20202Cu;

// A thick arrow pointing right, centred at (cx, cy), `len` long.
void RightArrow(ArtCanvas& c, float cx, float cy, float len, float thickness, std::uint32_t argb)
{
    const int x0 = static_cast<int>(cx - len / 2.0f);
    const int x1 = static_cast<int>(cx + len / 2.0f);
    const int head = static_cast<int>(len / 2.5f);
    c.Fill(x0, static_cast<int>(cy - thickness / 2.0f), x1 - head - x0 + 1, static_cast<int>(thickness), argb);
    for (int i = 0; i <= head; ++i) {
        const int half = head - i;
        c.Fill(x1 - head + i, static_cast<int>(cy) - half, 1, 2 * half + 1, argb);
    }
}

// A panel with a bevelled edge.
void Panel(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t face)
{
    c.Fill(x, y, w, h, kInk);
    c.Fill(x + 1, y + 1, w - 2, h - 2, Darker(face));
    c.Fill(x + 2, y + 2, w - 4, h - 4, face);
    c.Fill(x + 2, y + 2, w - 4, 1, 0xFFFFFFFFu);
    c.Fill(x + 2, y + 2, 1, h - 4, 0xFFFFFFFFu);
}

// Two curved arrows chasing each other round the centre (clockwise as painted).
void TurnArrows(ArtCanvas& c, float cx, float cy, float r, std::uint32_t argb)
{
    for (int half = 0; half < 2; ++half) {
        const float start = 3.14159f * static_cast<float>(half) + 0.35f;
        for (int i = 0; i <= 40; ++i) {
            const float a = start + 2.3f * static_cast<float>(i) / 40.0f;
            c.Disc(cx + r * std::cos(a), cy + r * std::sin(a), 1.6f, argb);
        }
        // The head at the arc's end, pointing along the turn.
        const float a = start + 2.3f;
        const float hx = cx + r * std::cos(a);
        const float hy = cy + r * std::sin(a);
        const float tx = -std::sin(a);
        const float ty = std::cos(a);
        for (int k = 0; k < 5; ++k) {
            const float s = static_cast<float>(k);
            c.Disc(hx + tx * (4.0f - s) + std::cos(a) * s * 0.8f, hy + ty * (4.0f - s) + std::sin(a) * s * 0.8f,
                   1.3f, argb);
            c.Disc(hx + tx * (4.0f - s) - std::cos(a) * s * 0.8f, hy + ty * (4.0f - s) - std::sin(a) * s * 0.8f,
                   1.3f, argb);
        }
    }
}

} // namespace

bool PaintViewGimmickCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const float cy = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
    if (slot == 48 && cell == 0) {
        PaintHomingRing(c, x, y, w, h);
        return true;
    }
    if (slot == 246 && cell == 0) {
        // The scroll-lock block: a steel block with a padlock.
        Panel(c, x, y, 32, 32, 0xFF8A94A8u);
        c.Ring(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 13.0f, 6.0f, 2.5f, 0xFF3A3F4Cu);
        c.Fill(x + 8, y + 14, 16, 11, 0xFF3A3F4Cu);
        c.Fill(x + 9, y + 15, 14, 9, 0xFFE0B040u);
        c.Fill(x + 15, y + 17, 2, 5, kInk);
        return true;
    }
    if (slot != 247 || cell > 2)
        return false;
    switch (cell) {
    case 0: // the scroll switch: a round pad with an arrow
        c.Disc(cx, cy, 15.0f, kInk);
        c.Disc(cx, cy, 14.0f, 0xFF3C8CD8u);
        c.Disc(cx, cy, 11.0f, 0xFF9AD0FFu);
        RightArrow(c, cx, cy, 20.0f, 6.0f, 0xFF1E4E8Cu);
        break;
    case 1: // the rotation switch: a pale disc with two chasing arrows (tinted by the game)
        c.Disc(cx, cy, 15.0f, kInk);
        c.Disc(cx, cy, 14.0f, 0xFFE8E8E8u);
        c.Disc(cx, cy, 10.0f, 0xFFFFFFFFu);
        TurnArrows(c, cx, cy, 9.5f, 0xFF404040u);
        break;
    default: // the scroll-switch block: a solid block with the same arrow
        Panel(c, x, y, w, h, 0xFF3C8CD8u);
        RightArrow(c, cx, cy, 22.0f, 6.0f, 0xFFDDEEFFu);
        break;
    }
    return true;
}

void PaintLoopZoneSquare(ArtCanvas& c)
{
    // A dark square with a bright swirl and an arrow out to the right: where bodies pass.
    constexpr int x = 224;
    constexpr int y = 288;
    c.Fill(x, y, 32, 32, 0xFF1C1840u);
    c.Outline(x, y, 32, 32, 2, 0xFF8C7CFFu);
    c.Ring(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 16.0f, 11.0f, 2.0f, 0xFF6A5CD8u);
    c.Ring(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 16.0f, 6.0f, 2.0f, 0xFFB8AEFFu);
    RightArrow(c, static_cast<float>(x) + 17.0f, static_cast<float>(y) + 16.0f, 18.0f, 4.0f, 0xFFFFFFFFu);
}

} // namespace datagen
