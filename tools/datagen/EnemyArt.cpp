/*
 * Paints the enemy pictures onto an ArtCanvas: the definition-sheet cells of the rabbits, the
 * apprentice, the bomb, the house, the turret and the laser, plus the enemy-bullet picture.
 * PaintEnemyCell picks a painter by definition slot. When it accepts a cell it first clears the
 * box to transparent, then draws with Ellipse and the canvas's Fill, Disc and Text calls. Most
 * painters place their parts at fixed offsets from the box's top-left corner; the turret and the
 * beam scale to the box instead. PaintEnemyBulletPicture calls BulletRect once per rectangle at
 * hand-placed coordinates, each in colours cut to a quarter.
 */
#include "datagen/EnemyArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace datagen {
namespace {

// Opaque outline colour shared by every painter; outlines are drawn first as a larger shape and
// then covered by the fill, leaving a one-pixel rim.
constexpr std::uint32_t kInk = 0xFF1C1820u;
constexpr float kPi = 3.14159265f;

// Definition slots of these pictures (the rabbits' and the apprentice's rows are shared by their
// draw slots 107-109 and 152).
constexpr int kRabbitSheet = 232;
constexpr int kApprenticeSheet = 251;
constexpr int kBombSheet = 235;
constexpr int kTurretSheet = 244;
constexpr int kHouseSheet = 245;
constexpr int kLaserSheet = 246;

// Argb 0 is fully transparent, so whatever the sheet held in the box before is wiped rather than
// shown through.
void Clear(ArtCanvas& c, int x, int y, int w, int h) { c.Fill(x, y, w, h, 0); }

// Scans the bounding box, with the casts truncating toward zero, and sets each pixel whose centre
// lies inside the normalised ellipse; rx and ry must be non-zero, as they are divisors.
void Ellipse(ArtCanvas& c, float cx, float cy, float rx, float ry, std::uint32_t argb)
{
    for (int yy = static_cast<int>(cy - ry); yy <= static_cast<int>(cy + ry); ++yy)
        for (int xx = static_cast<int>(cx - rx); xx <= static_cast<int>(cx + rx); ++xx) {
            // Pixel centres are tested. For example, with cx 12 and rx 2.5 the loop runs xx 9 to
            // 14, and both ends give dx of exactly -1 or 1 and are included, so the ellipse is six
            // columns wide.
            const float dx = (static_cast<float>(xx) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(yy) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                c.Set(xx, yy, argb);
        }
}

// A rabbit facing right: front (eyes showing, moving down) or back view, two walk frames.
void Rabbit(ArtCanvas& c, int x, int y, int cell, std::uint32_t fur, bool apprentice)
{
    // Cells 0 and 1 are the front view, 2 and 3 the back; step alternates 0, 1 for the two walk
    // frames.
    const bool back = cell >= 2;
    const int step = cell % 2;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Ears.
    Ellipse(c, fx + 12.0f, fy + 7.0f, 2.5f, 6.0f, kInk);
    Ellipse(c, fx + 18.0f, fy + 6.0f, 2.5f, 6.0f, kInk);
    Ellipse(c, fx + 12.0f, fy + 7.0f, 1.5f, 5.0f, fur);
    Ellipse(c, fx + 18.0f, fy + 6.0f, 1.5f, 5.0f, fur);
    // Body and head.
    Ellipse(c, fx + 15.0f, fy + 21.0f, 8.0f, 7.0f, kInk);
    // The apprentice's body takes a red robe while its head and ears keep the fur colour.
    Ellipse(c, fx + 15.0f, fy + 21.0f, 7.0f, 6.0f, apprentice ? 0xFFC03030u : fur);
    Ellipse(c, fx + 16.0f, fy + 14.0f, 6.5f, 5.5f, kInk);
    Ellipse(c, fx + 16.0f, fy + 14.0f, 5.5f, 4.5f, fur);
    if (!back) {
        c.Fill(x + 18, y + 12, 2, 3, kInk); // eye, toward the heading
        c.Fill(x + 21, y + 15, 1, 1, 0xFFE06080u);
    } else {
        Ellipse(c, fx + 9.0f, fy + 22.0f, 2.5f, 2.5f, 0xFFFFFFFFu); // tail
    }
    // Feet, alternating.
    c.Fill(x + 9 + step * 3, y + 27, 5, 3, kInk);
    c.Fill(x + 17 - step * 3, y + 27, 5, 3, kInk);
    if (apprentice) {
        // A pointed hat and a staff.
        for (int i = 0; i < 8; ++i)
            c.Fill(x + 11 + i / 2, y + 1 + i, 10 - i, 1, 0xFF6030A0u);
        c.Fill(x + 9, y + 9, 14, 2, 0xFF6030A0u);
        c.Fill(x + 25, y + 12, 2, 17, 0xFF805020u);
        c.Disc(fx + 26.0f, fy + 11.0f, 2.5f, 0xFFFFD040u);
    }
}

void Bomb(ArtCanvas& c, int x, int y, int cell)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Late cells glow redder: the blast is near.
    const int heat = cell >= 4 ? (cell - 3) * 30 : 0;
    const std::uint32_t body = 0xFF000000u | (static_cast<std::uint32_t>(std::min(255, 40 + heat)) << 16) | 0x2830u;
    c.Disc(fx + 16.0f, fy + 18.0f, 11.0f, kInk);
    c.Disc(fx + 16.0f, fy + 18.0f, 10.0f, body);
    c.Disc(fx + 12.0f, fy + 14.0f, 2.5f, 0xFF9090A0u);
    c.Fill(x + 19, y + 5, 3, 4, 0xFF806040u);
    // The fuse spark moves round with the cell.
    const float a = static_cast<float>(cell) * kPi / 2.0f;
    c.Disc(fx + 21.0f + 2.5f * std::cos(a), fy + 4.0f + 2.5f * std::sin(a), 2.5f, 0xFFFFC020u);
    c.Disc(fx + 21.0f + 2.5f * std::cos(a), fy + 4.0f + 2.5f * std::sin(a), 1.2f, 0xFFFFFFFFu);
    c.Text(x + 13, y + 16, std::to_string(cell), 1, 0xFFFFFFFFu);
}

// The house: cells 0-4 the first look (red roof), 5-9 the second (blue roof); the first cell of
// each closed, the next four with the door opening wider.
void House(ArtCanvas& c, int x, int y, int cell)
{
    const bool second = cell >= 5;
    const int open = cell % 5;
    const std::uint32_t roof = second ? 0xFF3050C0u : 0xFFC04030u;
    const std::uint32_t wall = second ? 0xFFD8D0B0u : 0xFFE8C890u;
    // Each row widens by two: row 0 starts at x+14 and is 4 wide, row 9 starts at x+5 and is 22
    // wide, matching the wall's outline below it.
    for (int i = 0; i < 10; ++i)
        c.Fill(x + 15 - i - 1, y + 2 + i, 2 * i + 4, 1, roof);
    c.Fill(x + 5, y + 12, 22, 18, kInk);
    c.Fill(x + 6, y + 13, 20, 16, wall);
    // The door: dark while shut, then a widening gap.
    c.Fill(x + 12, y + 18, 8, 11, 0xFF704020u);
    // The gap is centred at x+16: open 1 gives x+15, 2 wide, and open 4 gives x+12, 8 wide, which
    // covers the whole door.
    if (open > 0)
        c.Fill(x + 16 - open, y + 18, 2 * open, 11, 0xFF101010u);
    c.Fill(x + 7, y + 15, 3, 3, 0xFF80C0FFu);
    c.Fill(x + 22, y + 15, 3, 3, 0xFF80C0FFu);
}

void Turret(ArtCanvas& c, int x, int y, int w, int h)
{
    const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const float cy = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
    // The barrel points right: the turret turns it to its heading.
    c.Fill(static_cast<int>(cx), static_cast<int>(cy) - 4, w / 2 - 1, 8, kInk);
    c.Fill(static_cast<int>(cx), static_cast<int>(cy) - 3, w / 2 - 2, 6, 0xFF8090A0u);
    c.Disc(cx, cy, 13.0f, kInk);
    c.Disc(cx, cy, 12.0f, 0xFF506070u);
    c.Disc(cx, cy, 6.0f, 0xFFE04030u);
}

void Emitter(ArtCanvas& c, int x, int y)
{
    // A nozzle opening to the right, where the beam leaves it.
    c.Fill(x + 4, y + 6, 18, 20, kInk);
    c.Fill(x + 5, y + 7, 16, 18, 0xFF405070u);
    c.Fill(x + 21, y + 3, 9, 26, kInk);
    c.Fill(x + 22, y + 4, 7, 24, 0xFF70E0FFu);
    c.Disc(static_cast<float>(x) + 12.0f, static_cast<float>(y) + 16.0f, 4.0f, 0xFFB0F0FFu);
}

void Beam(ArtCanvas& c, int x, int y, int w, int h)
{
    // Brightest along the middle line, fading to the edges; the same all along its length.
    for (int row = 0; row < h; ++row) {
        // t is the row centre's distance from the middle line, from 0 to 1. For h 20, row 0 gives
        // t 0.95 and alpha 24; row 10 gives t 0.05, alpha 254 and the white core, which is used
        // wherever t < 0.3.
        const float t = std::fabs((static_cast<float>(row) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f);
        const auto a = static_cast<std::uint32_t>(255.0f * (1.0f - t * t));
        const std::uint32_t rgb = t < 0.3f ? 0xFFFFFFu : 0x60E0FFu;
        c.Fill(x, y + row, w, 1, (a << 24) | rgb);
    }
}

// A colour at a quarter of its brightness (the picture is drawn four times as bright).
std::uint32_t Quarter(std::uint32_t argb)
{
    // Each colour channel is divided by four and alpha is kept, so white becomes 0xFF3F3F3F.
    const std::uint32_t r = ((argb >> 16) & 0xFF) / 4;
    const std::uint32_t g = ((argb >> 8) & 0xFF) / 4;
    const std::uint32_t b = (argb & 0xFF) / 4;
    return (argb & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

enum class Shape
{
    Star,
    Dart,
    Wheel,
    Shuriken,
    Wave,
    Orb,
    Square,
    Flame,
    Lance,
};

// One bullet drawing filling the rectangle; `n` picks the colour and is written on it. Shapes
// that fly point right, as the bullets turn them to their movement angle.
void BulletRect(ArtCanvas& c, int x, int y, int w, int h, Shape shape, int n, int frame = 0)
{
    // Every part's colour goes through Quarter; dark is already near black and is left as is.
    const std::uint32_t colour = Quarter(DistinctColour(n * 5 + 3, 0.75f, 1.0f));
    const std::uint32_t rim = Quarter(0xFFFFFFFFu);
    const std::uint32_t dark = 0xFF060608u;
    const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const float cy = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
    // The radius leaves a one-pixel margin inside the shorter side.
    const float r = static_cast<float>(std::min(w, h)) / 2.0f - 1.0f;
    switch (shape) {
    case Shape::Star:
        c.Diamond(cx, cy, r, rim);
        c.Disc(cx, cy, r * 0.6f, colour);
        c.Diamond(cx, cy, r * 0.5f, rim);
        break;
    case Shape::Dart:
        c.Arrow(x + 1, y + 1, w - 2, h - 2, colour);
        c.Fill(x + 2, static_cast<int>(cy) - 1, w / 2, 2, rim);
        break;
    case Shape::Wheel:
        c.Ring(cx, cy, r, 4.0f, colour);
        c.Fill(static_cast<int>(cx) - 1, y + 2, 3, h - 4, colour);
        c.Fill(x + 2, static_cast<int>(cy) - 1, w - 4, 3, colour);
        c.Disc(cx, cy, 4.0f, rim);
        break;
    case Shape::Shuriken:
        c.Diamond(cx, cy, r, colour);
        c.Fill(static_cast<int>(cx) - 2, y + 1, 4, h - 2, rim);
        c.Fill(x + 1, static_cast<int>(cy) - 2, w - 2, 4, rim);
        c.Disc(cx, cy, 3.0f, dark);
        break;
    case Shape::Wave:
        Ellipse(c, cx, cy, r * 0.8f, static_cast<float>(h) / 2.0f - 1.0f, colour);
        Ellipse(c, cx + 3.0f, cy, r * 0.4f, static_cast<float>(h) / 2.0f - 6.0f, rim);
        break;
    case Shape::Orb:
        c.Disc(cx, cy, r, colour);
        c.Ring(cx, cy, r, 2.0f, rim);
        c.Disc(cx - r * 0.3f, cy - r * 0.3f, r * 0.25f, rim);
        break;
    case Shape::Square:
        c.Fill(x + 3, y + 3, w - 6, h - 6, colour);
        c.Outline(x + 3, y + 3, w - 6, h - 6, 2, rim);
        c.Diamond(cx, cy, r * 0.45f, dark);
        break;
    case Shape::Flame: {
        // A fireball heading right with its tail licking back; each frame's tail differs.
        const float len = static_cast<float>(w) * 0.45f;
        // Twelve discs from the head back to the tail. Their centres move from cx + 0.6 len to cx
        // - 0.8 len and their radius shrinks to 30%. The wobble grows toward the tail, and frame
        // shifts its phase by 2.1, so the three frames differ. The front half is orange and the
        // back half red.
        for (int i = 0; i < 12; ++i) {
            const float t = static_cast<float>(i) / 11.0f;
            const float wob = std::sin(t * 6.0f + static_cast<float>(frame) * 2.1f) * 4.0f;
            c.Disc(cx + len * 0.6f - t * len * 1.4f, cy + wob * t, (1.0f - t * 0.7f) * r * 0.9f,
                   Quarter(t < 0.5f ? 0xFFFFA020u : 0xFFE04010u));
        }
        c.Disc(cx + len * 0.55f, cy, r * 0.45f, Quarter(0xFFFFF0A0u));
        break;
    }
    case Shape::Lance:
        c.Arrow(x + 1, y + 2, w - 2, h - 4, colour);
        // The rim bar stops 20 pixels short of the right end, e.g. 86 wide for a 110-wide lance,
        // leaving the head solid.
        c.Fill(x + 4, static_cast<int>(cy) - 2, w - 24, 4, rim);
        break;
    }
    // The number is written last, so it sits on top of every shape at the top-left corner.
    c.Text(x + 3, y + 3, std::to_string(n), 1, rim);
}

} // namespace

// Bomb and house accept any cell. The other sheets accept only the cells they draw, and a false
// return leaves the box untouched because Clear runs only after a cell is accepted.
bool PaintEnemyCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    switch (slot) {
    case kRabbitSheet:
    case kApprenticeSheet:
        // Only the four cells Rabbit knows, two views times two steps, are painted.
        if (cell > 3)
            return false;
        Clear(c, x, y, w, h);
        Rabbit(c, x, y, cell, slot == kRabbitSheet ? 0xFFF0F0F0u : 0xFFF0E0C8u, slot == kApprenticeSheet);
        return true;
    case kBombSheet:
        Clear(c, x, y, w, h);
        Bomb(c, x, y, cell);
        return true;
    case kHouseSheet:
        Clear(c, x, y, w, h);
        House(c, x, y, cell);
        return true;
    case kTurretSheet:
        if (cell != 0)
            return false;
        Clear(c, x, y, w, h);
        Turret(c, x, y, w, h);
        return true;
    case kLaserSheet:
        // Cell 1 is the nozzle and cell 2 the beam; cell 0 and any later cell are left to other
        // painters.
        if (cell == 1) {
            Clear(c, x, y, w, h);
            Emitter(c, x, y);
            return true;
        }
        if (cell == 2) {
            Clear(c, x, y, w, h);
            Beam(c, x, y, w, h);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PaintEnemyBulletPicture(ArtCanvas& c)
{
    // Three flame frames side by side at x 457, 535 and 613, all numbered 41.
    for (int frame = 0; frame < 3; ++frame)
        BulletRect(c, frame * 78 + 457, 216, 78, 52, Shape::Flame, 41, frame);
    // Each row's x formula puts its first n at the left. For example 49n - 196 gives x 0 for n 4
    // and x 147 for n 7.
    for (int n = 4; n <= 7; ++n)
        BulletRect(c, 49 * n - 196, 0, 49, 49, Shape::Star, n);
    for (int n = 8; n <= 11; ++n)
        BulletRect(c, 50 * n - 400, 49, 50, 28, Shape::Dart, n);
    for (int n = 12; n <= 15; ++n)
        BulletRect(c, 50 * n - 528, 78, 50, 50, Shape::Wheel, n);
    for (int n = 16; n <= 19; ++n)
        BulletRect(c, 52 * n - 760, 129, 52, 52, Shape::Shuriken, n);
    for (int n = 20; n <= 23; ++n)
        BulletRect(c, 57 * n - 859, 76, 57, 60, Shape::Wave, n);
    for (int n = 24; n <= 27; ++n)
        BulletRect(c, 74 * n - 1576, 1, 74, 74, Shape::Orb, n);
    for (int n = 28; n <= 31; ++n)
        BulletRect(c, 114 * n - 3192, 182, 114, 114, Shape::Orb, n);
    // The step is 114 but each square is 58 wide, so n 32 to 35 land at x 497, 611, 725 and 839
    // with gaps between them.
    for (int n = 32; n <= 35; ++n)
        BulletRect(c, 114 * n - 3151, 1, 58, 58, Shape::Square, n);
    // The lances are stacked vertically in one column: y is 54n - 2044, giving 278, 332 and 386
    // for n 43 to 45, each 36 tall.
    for (int n = 43; n <= 45; ++n)
        BulletRect(c, 459, 54 * n - 2044, 110, 36, Shape::Lance, n);
}

} // namespace datagen
