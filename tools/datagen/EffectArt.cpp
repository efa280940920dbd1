#include "datagen/EffectArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace datagen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Effect sheets are mostly pale: the effects tint them through the colour they draw with, so a
// light picture shows the tint and a saturated one would swallow it.
std::uint32_t Pale(int index) { return DistinctColour(index, 0.35f, 1.0f); }
std::uint32_t Ink(int index) { return DistinctColour(index, 0.85f, 0.45f); }

std::uint32_t ScaleAlpha(std::uint32_t argb, float k)
{
    const float a = static_cast<float>(argb >> 24) * std::clamp(k, 0.0f, 1.0f);
    return WithAlpha(argb, static_cast<std::uint32_t>(a + 0.5f));
}

// Calls paint(dx, dy) for every pixel centre of the box, relative to the box's centre.
template <typename Paint>
void EachPixel(ArtCanvas& c, int x, int y, int w, int h, Paint paint)
{
    const float cx = static_cast<float>(w) / 2.0f;
    const float cy = static_cast<float>(h) / 2.0f;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const std::uint32_t argb = paint(static_cast<float>(i) + 0.5f - cx, static_cast<float>(j) + 0.5f - cy);
            if (argb >> 24)
                c.Set(x + i, y + j, argb);
        }
}

void SoftDisc(ArtCanvas& c, int x, int y, int w, int h, float r, std::uint32_t colour)
{
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        return d >= 1.0f ? 0u : ScaleAlpha(colour, 1.0f - d * d);
    });
}

// Four points: a horizontal and a vertical thin diamond over a small core.
void Star(ArtCanvas& c, int x, int y, int w, int h, float r, std::uint32_t colour)
{
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        const float ax = std::fabs(dx);
        const float ay = std::fabs(dy);
        const bool ray = ax / r + ay / (0.28f * r) <= 1.0f || ay / r + ax / (0.28f * r) <= 1.0f;
        const bool core = ax * ax + ay * ay <= 0.09f * r * r;
        return ray || core ? colour : 0u;
    });
}

// Eight rays around a disc; the rays' length shows the frame.
void Burst(ArtCanvas& c, int x, int y, int w, int h, float r, std::uint32_t colour)
{
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::atan2(dy, dx);
        const bool ray = d <= r && std::cos(8.0f * a) > 0.55f;
        return ray || d <= 0.4f * r ? colour : 0u;
    });
}

void Puff(ArtCanvas& c, int x, int y, int w, int h, float r, std::uint32_t colour)
{
    const float s = r * 0.55f;
    for (const auto& [ox, oy] : std::array<std::pair<float, float>, 3> {{{-0.45f, 0.2f}, {0.45f, 0.2f}, {0.0f, -0.3f}}})
        c.Disc(static_cast<float>(x) + static_cast<float>(w) / 2.0f + ox * r,
               static_cast<float>(y) + static_cast<float>(h) / 2.0f + oy * r, s, colour);
}

void Ring(ArtCanvas& c, int x, int y, int w, int h, float r, std::uint32_t colour)
{
    c.Ring(static_cast<float>(x) + static_cast<float>(w) / 2.0f, static_cast<float>(y) + static_cast<float>(h) / 2.0f,
           r, std::max(2.0f, r * 0.22f), colour);
}

// A flame: a round base with a point upward.
void Flame(ArtCanvas& c, int x, int y, int w, int h, float r, std::uint32_t colour)
{
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        const float base = dx * dx + (dy - 0.3f * r) * (dy - 0.3f * r) <= 0.45f * r * r;
        const float t = (dy + r) / (1.3f * r); // 0 at the tip, 1 at the base's centre
        const bool tip = t >= 0.0f && t <= 1.0f && std::fabs(dx) <= 0.67f * r * t;
        return base || tip ? colour : 0u;
    });
}

// Pointing right, so the turns of the kinds that draw at their direction show.
void Streak(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t colour)
{
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        const float hw = static_cast<float>(w) / 2.0f;
        const float hh = static_cast<float>(h) / 2.0f;
        const float k = (dx + hw) / (2.0f * hw); // 0 tail .. 1 head
        const bool body = std::fabs(dy) <= hh * 0.45f * k;
        return body ? ScaleAlpha(colour, 0.35f + 0.65f * k) : 0u;
    });
}

void Shard(ArtCanvas& c, int x, int y, int w, int h, float r, int cell, std::uint32_t colour)
{
    // A tilted triangle, turned a little further on each cell.
    const float turn = static_cast<float>(cell) * 0.9f;
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        const float u = dx * std::cos(turn) + dy * std::sin(turn);
        const float v = -dx * std::sin(turn) + dy * std::cos(turn);
        const float t = (v + r) / (1.8f * r);
        return t >= 0.0f && t <= 1.0f && std::fabs(u) <= 0.6f * r * t ? colour : 0u;
    });
}

enum class Shape
{
    Star,
    Burst,
    Puff,
    Ring,
    Flame,
    Soft,
    Streak,
    Shard,
};

// The particle sheets pick a shape per cell: the animated sparkle frames, then single cells.
Shape ParticleShape(int cell)
{
    if (cell <= 12)
        return Shape::Star;
    switch (cell) {
    case 13: return Shape::Soft;
    case 15: return Shape::Shard;
    case 17: return Shape::Ring;
    case 18: return Shape::Puff;
    default: return Shape::Streak; // 14, 16, 19, 20, 21: drawn along their direction
    }
}

bool EffectShape(int slot, int cell, Shape& shape)
{
    switch (slot) {
    case 61: case 62: shape = ParticleShape(cell); return true;
    case 63: case 74: shape = Shape::Star; return true;
    case 51: case 52: case 68: case 80: case 81: case 82: case 84: case 86: case 87: shape = Shape::Burst; return true;
    case 57: case 69: case 70: case 72: case 73: case 55: shape = Shape::Puff; return true;
    case 56: case 58: shape = Shape::Ring; return true;
    case 53: case 88: case 89: case 90: shape = Shape::Flame; return true;
    case 50: case 60: case 64: case 65: shape = Shape::Soft; return true;
    case 47: case 54: shape = Shape::Shard; return true;
    case 77: shape = cell == 0 ? Shape::Soft : Shape::Streak; return true;
    default: return false;
    }
}

// Flip-book sheets grow their shape frame by frame, so an animation reads as one.
bool IsFlipBook(int slot)
{
    switch (slot) {
    case 51: case 52: case 53: case 63: case 68: case 70: case 72: case 73:
    case 80: case 81: case 82: case 84: case 86: case 87: case 88: case 89:
        return true;
    default:
        return false;
    }
}

void Label(ArtCanvas& c, int x, int y, int w, int h, int cell, std::uint32_t ink)
{
    if (w >= 16 && h >= 16)
        c.Text(x + 1, y + 1, std::to_string(cell), 1, ink);
}

// Sheet 95: a dense glow, a ring, and two soft blobs that tinted black are drifting clouds.
void PaintGlow(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    const float r = static_cast<float>(std::min(w, h)) / 2.0f;
    if (cell == 0) {
        SoftDisc(c, x, y, w, h, r, 0xFFFFFFFFu);
        return;
    }
    if (cell == 1) {
        EachPixel(c, x, y, w, h, [&](float dx, float dy) {
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            return d >= 1.0f ? 0u : ScaleAlpha(0xFFFFFFFFu, 1.0f - std::fabs(d - 0.7f) * 4.0f);
        });
        return;
    }
    // Lumpy clouds: three overlapping soft discs, laid out differently per cell.
    const float flip = cell == 2 ? 1.0f : -1.0f;
    for (const auto& disc :
         std::array<std::array<float, 3>, 3> {{{-0.3f * flip, 0.1f, 0.6f}, {0.3f * flip, 0.15f, 0.55f}, {0.0f, -0.2f, 0.7f}}}) {
        const float ox = disc[0];
        const float oy = disc[1];
        const float k = disc[2];
        EachPixel(c, x, y, w, h, [&](float dx, float dy) {
            const float ddx = (dx - ox * r) / (k * r);
            const float ddy = (dy - oy * r) / (k * r);
            const float d = ddx * ddx + ddy * ddy;
            return d >= 1.0f ? 0u : ScaleAlpha(0xFFFFFFFFu, (1.0f - d) * 0.9f);
        });
    }
}

// Sheet 66: tints that cover the 480 x 480 view at scale 4 (and more at 6). Vignettes darken
// the edges (the danger tint), flat cells wash the whole view (flashes and fades).
void PaintTint(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    static constexpr std::array<std::uint32_t, 8> kColours {0xFFFF3030u, 0xFFFF9020u, 0xFFB040FFu, 0xFFFFFFFFu,
                                                          0xFF000000u, 0xFFFFE080u, 0xFF4080FFu, 0xFF40E060u};
    const std::uint32_t colour = kColours[static_cast<std::size_t>(cell) % kColours.size()];
    const bool vignette = cell == 0 || cell == 1 || cell == 2 || cell == 7;
    const float r = static_cast<float>(std::min(w, h)) / 2.0f;
    EachPixel(c, x, y, w, h, [&](float dx, float dy) {
        if (!vignette)
            return colour;
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / (r * 1.41f));
        return ScaleAlpha(colour, 0.15f + 0.85f * d * d);
    });
    c.Text(x + 3, y + 3, std::to_string(cell), 2, cell == 3 || cell == 5 ? 0xFF606060u : 0xFFE0E0E0u);
}

// Sheet 257: a dark pixel, a cloud band whose wavy top tiles every 320 px, a sparkle.
// The sheet draws with four-times brightness, where colour 0x404040 is neutral: the covers and
// darkenings that stretch cell 0 over the screen in that colour must come out dark, and a
// red-tinted fade (0x50, 0x20, 0x20) a dark red, so the pixel is dark grey, not white.
void PaintBlankCloudSparkle(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    if (cell == 0) {
        c.Fill(x, y, w, h, 0xFF404040u);
        return;
    }
    if (cell == 1) {
        for (int i = 0; i < w; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(w) * 2.0f * kPi;
            const float edge = 28.0f + 10.0f * std::sin(2.0f * u) + 6.0f * std::sin(5.0f * u + 1.0f)
                + 3.0f * std::sin(11.0f * u + 2.0f);
            for (int j = 0; j < h; ++j) {
                const float k = (static_cast<float>(j) - edge) / 4.0f; // a soft 4-px rim
                if (k > -1.0f)
                    c.Set(x + i, y + j, ScaleAlpha(0xFFFFFFFFu, k + 1.0f));
            }
        }
        return;
    }
    const float r = static_cast<float>(std::min(w, h)) / 2.0f;
    SoftDisc(c, x, y, w, h, r * 0.6f, 0xC0FFFFFFu);
    Star(c, x, y, w, h, r - 1.0f, 0xFFFFFFFFu);
}

// Sheets 260 to 263: damage-number digits in four colours, the decimal mark (10) and the
// suffixes that follow a number (11 "!", 12 "+", 13 a star).
void PaintDigit(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    static constexpr std::array<std::uint32_t, 4> kColours {0xFFFFFFFFu, 0xFFFFB050u, 0xFFFF6080u, 0xFFFFF040u};
    const std::uint32_t colour = kColours[static_cast<std::size_t>(slot - 260)];
    const std::uint32_t shadow = 0xFF202020u;
    const int s = std::max(1, std::min(w / 4, h / 6));
    const int gx = x + (w - 3 * s) / 2;
    const int gy = y + (h - 5 * s) / 2;
    auto both = [&](auto paint) {
        paint(gx + 1, gy + 1, shadow);
        paint(gx, gy, colour);
    };
    if (cell < 10) {
        both([&](int px, int py, std::uint32_t ink) { c.Text(px, py, std::to_string(cell), s, ink); });
        return;
    }
    switch (cell) {
    case 10:
        both([&](int px, int py, std::uint32_t ink) { c.Fill(px + s, py + 4 * s, s, s, ink); });
        break;
    case 11:
        both([&](int px, int py, std::uint32_t ink) {
            c.Fill(px + s, py, s, 3 * s, ink);
            c.Fill(px + s, py + 4 * s, s, s, ink);
        });
        break;
    case 12:
        both([&](int px, int py, std::uint32_t ink) {
            c.Fill(px, py + 2 * s, 3 * s, s, ink);
            c.Fill(px + s, py + s, s, 3 * s, ink);
        });
        break;
    default:
        Star(c, x + 1, y + 1, w, h, static_cast<float>(std::min(w, h)) / 2.0f - 1.0f, shadow);
        Star(c, x, y, w, h, static_cast<float>(std::min(w, h)) / 2.0f - 1.0f, colour);
        break;
    }
}

// 5 x 5 block letters for the wipe panels.
void Letter(ArtCanvas& c, int x, int y, char letter, int scale, std::uint32_t ink)
{
    static constexpr std::array<std::uint8_t, 5> kA {0x0E, 0x11, 0x1F, 0x11, 0x11};
    static constexpr std::array<std::uint8_t, 5> kB {0x1E, 0x11, 0x1E, 0x11, 0x1E};
    static constexpr std::array<std::uint8_t, 5> kC {0x0F, 0x10, 0x10, 0x10, 0x0F};
    const auto& rows = letter == 'A' ? kA : letter == 'B' ? kB : kC;
    for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 5; ++b)
            if (rows[static_cast<std::size_t>(r)] & (0x10 >> b))
                c.Fill(x + b * scale, y + r * scale, scale, scale, ink);
}

void Stripes(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t base, std::uint32_t stripe, int period)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            c.Set(x + i, y + j, ((i + j) / (period / 2)) % 2 ? stripe : base);
}

} // namespace

bool PaintEffectCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell, int cells)
{
    if (slot >= 260 && slot <= 263) {
        PaintDigit(c, x, y, w, h, slot, cell);
        return true;
    }
    if (slot == 66) {
        PaintTint(c, x, y, w, h, cell);
        return true;
    }
    if (slot == 95) {
        PaintGlow(c, x, y, w, h, cell);
        return true;
    }
    if (slot == 257) {
        PaintBlankCloudSparkle(c, x, y, w, h, cell);
        return true;
    }
    Shape shape = Shape::Soft;
    if (!EffectShape(slot, cell, shape))
        return false;
    const std::uint32_t colour = Pale(slot * 7 + 3);
    const float full = static_cast<float>(std::min(w, h)) / 2.0f - 1.0f;
    const float progress = static_cast<float>(cell + 1) / static_cast<float>(std::max(1, cells));
    const bool grows = IsFlipBook(slot) || ((slot == 61 || slot == 62) && cell <= 12);
    const float r = grows ? full * (0.4f + 0.6f * progress) : full;
    switch (shape) {
    case Shape::Star: Star(c, x, y, w, h, r, colour); break;
    case Shape::Burst: Burst(c, x, y, w, h, r, colour); break;
    case Shape::Puff: Puff(c, x, y, w, h, r, colour); break;
    case Shape::Ring: Ring(c, x, y, w, h, r, colour); break;
    case Shape::Flame: Flame(c, x, y, w, h, r, colour); break;
    case Shape::Soft: SoftDisc(c, x, y, w, h, full, colour); break;
    case Shape::Streak: Streak(c, x, y, w, h, colour); break;
    case Shape::Shard: Shard(c, x, y, w, h, full, cell, colour); break;
    }
    Label(c, x, y, w, h, cell, Ink(slot * 7 + 3));
    return true;
}

void PaintWipePicture(ArtCanvas& c)
{
    // Panel A (0, 0, 400, 300). Its left 60 px are the plain black that the fades, the columns
    // and the tile squares cut from the corner; strip A (its left 100 px) shades from that
    // black into the panel's navy, so stretched it reads as a dark leading edge.
    c.Fill(0, 0, 60, 300, 0xFF000000u);
    for (int i = 60; i < 100; ++i) {
        const std::uint32_t k = static_cast<std::uint32_t>((i - 60) * 0x30 / 40);
        c.Fill(i, 0, 1, 300, 0xFF000000u | (k / 3) << 16 | (k / 2) << 8 | k);
    }
    Stripes(c, 100, 0, 300, 300, 0xFF1A2A5Au, 0xFF23397Au, 40);
    Letter(c, 190, 90, 'A', 24, 0xFFB8C8F0u);
    // Unused quarters, quietly grey; the white quarter holds the white that (401, 301) cuts.
    c.Fill(400, 0, 400, 300, 0xFF202020u);
    c.Fill(0, 300, 400, 300, 0xFF404040u);
    c.Fill(400, 300, 400, 300, 0xFFFFFFFFu);
    // Panel B (0, 600): a pale sky for the white-out. Panel C (400, 600): dusk for the slide.
    Stripes(c, 0, 600, 400, 300, 0xFFCFE4F5u, 0xFFE6F2FBu, 50);
    Letter(c, 140, 690, 'B', 24, 0xFF6A90B8u);
    Stripes(c, 400, 600, 400, 300, 0xFF4A1F5Au, 0xFF6A2F7Au, 50);
    Letter(c, 540, 690, 'C', 24, 0xFFF0C8F8u);
}

void PaintHeroineEffectStrips(ArtCanvas& c)
{
    // 40 x 80 frames at y 80 from x 720: an after-image that narrows and widens as it turns.
    for (int k = 0; (720 + 40 * (k + 1)) <= c.Width(); ++k) {
        const int x = 720 + 40 * k;
        const float half = 6.0f + 12.0f * std::fabs(std::cos(static_cast<float>(k) * 0.45f));
        EachPixel(c, x, 80, 40, 80, [&](float dx, float dy) {
            const float e = (dx * dx) / (half * half) + (dy * dy) / (36.0f * 36.0f);
            return e <= 1.0f ? ScaleAlpha(0xFFB8F4FFu, 1.2f - e) : 0u;
        });
        c.Text(x + 2, 80 + 72, std::to_string(k % 10), 1, 0xFF205060u);
    }
    // 80 x 80 frames at y 2400 from x 720: a portal ring that opens.
    for (int k = 0; (720 + 80 * (k + 1)) <= c.Width(); ++k) {
        const int x = 720 + 80 * k;
        const float r = 12.0f + 2.8f * static_cast<float>(k);
        c.Ring(static_cast<float>(x) + 40.0f, 2440.0f, std::min(r, 38.0f), 5.0f, 0xFFE0C8FFu);
        c.Disc(static_cast<float>(x) + 40.0f, 2440.0f, std::min(r, 38.0f) * 0.4f, 0x80FFFFFFu);
        c.Text(x + 3, 2400 + 3, std::to_string(k % 10), 1, 0xFF503070u);
    }
    // (480, 2840, 160, 120): a soft oval flash.
    EachPixel(c, 480, 2840, 160, 120, [&](float dx, float dy) {
        const float e = (dx * dx) / (78.0f * 78.0f) + (dy * dy) / (58.0f * 58.0f);
        return e >= 1.0f ? 0u : ScaleAlpha(0xFFFFF8E0u, 1.0f - e);
    });
}

void PaintEnemyEffectStrip(ArtCanvas& c)
{
    // 40 x 82 frames from x 1410: a pillar of light that thins out frame by frame.
    for (int k = 0; 1410 + 40 * (k + 1) <= c.Width(); ++k) {
        const int x = 1410 + 40 * k;
        const float half = std::max(3.0f, 18.0f - 3.0f * static_cast<float>(k));
        EachPixel(c, x, 0, 40, 82, [&](float dx, float dy) {
            const float k2 = 1.0f - std::fabs(dx) / half;
            return k2 <= 0.0f ? 0u : ScaleAlpha(0xFFFFF0B0u, k2 * (0.6f + 0.4f * (dy + 41.0f) / 82.0f));
        });
        c.Text(x + 2, 2, std::to_string(k), 1, 0xFF605020u);
    }
}

} // namespace datagen
