#include "datagen/ContactGimmickArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace datagen {
namespace {

constexpr std::uint32_t kInk = 0xFF20202Cu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265f;

// The four colours of the colour switches and blocks (0 red, 1 green, 2 blue, 3 yellow).
constexpr std::array<std::uint32_t, 4> kChannelColours {0xFFE04040u, 0xFF38B850u, 0xFF3C6CE8u, 0xFFE8C030u};

std::uint32_t Lighter(std::uint32_t argb)
{
    const auto up = [](std::uint32_t v) { return std::min<std::uint32_t>(255u, v + (255u - v) / 2u); };
    return (argb & 0xFF000000u) | (up((argb >> 16) & 0xFFu) << 16) | (up((argb >> 8) & 0xFFu) << 8) | up(argb & 0xFFu);
}

// A filled triangle (pixel centres inside, edges included).
void Triangle(ArtCanvas& c, float x0, float y0, float x1, float y1, float x2, float y2, std::uint32_t argb)
{
    const auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const int left = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int right = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    const int top = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int bottom = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float a = edge(x0, y0, x1, y1, px, py);
            const float b = edge(x1, y1, x2, y2, px, py);
            const float d = edge(x2, y2, x0, y0, px, py);
            if ((a >= 0.0f && b >= 0.0f && d >= 0.0f) || (a <= 0.0f && b <= 0.0f && d <= 0.0f))
                c.Set(x, y, argb);
        }
}

// A thick line from (x0, y0) to (x1, y1).
void Line(ArtCanvas& c, float x0, float y0, float x1, float y1, float thickness, std::uint32_t argb)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length * 2.0f));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2.0f, argb);
    }
}

// A block face with a dark rim, a darker lower edge and a light upper edge.
void Panel(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t face)
{
    c.Fill(x, y, w, h, kInk);
    c.Fill(x + 1, y + 1, w - 2, h - 2, Darker(face));
    c.Fill(x + 2, y + 2, w - 4, h - 5, face);
    c.Fill(x + 2, y + 2, w - 4, 2, Lighter(face));
    c.Fill(x + 2, y + 2, 2, h - 5, Lighter(face));
}

// A dashed outline: where a block will stand.
void DashedOutline(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t argb)
{
    for (int i = 0; i < w; ++i)
        if ((i / 4) % 2 == 0) {
            c.Fill(x + i, y, 1, 2, argb);
            c.Fill(x + i, y + h - 2, 1, 2, argb);
        }
    for (int j = 0; j < h; ++j)
        if ((j / 4) % 2 == 0) {
            c.Fill(x, y + j, 2, 1, argb);
            c.Fill(x + w - 2, y + j, 2, 1, argb);
        }
}

// src turned by quarterTurns clockwise (y down) and copied onto dst at (dx, dy); clear pixels of
// src leave dst as it is.
void BlitTurned(ArtCanvas& dst, const ArtCanvas& src, int dx, int dy, int quarterTurns)
{
    const int n = src.Width();
    const std::vector<std::uint32_t>& pixels = src.Bitmap().pixels;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(j * n + i)];
            if ((p >> 24) == 0)
                continue;
            int u = i;
            int v = j;
            for (int k = 0; k < quarterTurns % 4; ++k) {
                const int t = u;
                u = n - 1 - v;
                v = t;
            }
            dst.Set(dx + u, dy + v, p);
        }
}

// A row of spikes pointing up in an n x n square: a base plate and four points.
ArtCanvas UpSpikes(int n, std::uint32_t point, std::uint32_t base, std::uint32_t tip)
{
    ArtCanvas s(n, n);
    const float fn = static_cast<float>(n);
    const int plate = n / 4;
    s.Fill(0, n - plate, n, plate, kInk);
    s.Fill(1, n - plate + 1, n - 2, plate - 2, base);
    s.Fill(1, n - plate + 1, n - 2, 1, Lighter(base));
    const float width = fn / 4.0f;
    for (int k = 0; k < 4; ++k) {
        const float left = width * static_cast<float>(k);
        const float baseY = fn - static_cast<float>(plate);
        Triangle(s, left, baseY, left + width / 2.0f, 0.0f, left + width, baseY, kInk);
        Triangle(s, left + 1.0f, baseY - 0.5f, left + width / 2.0f, 2.0f, left + width - 1.0f, baseY - 0.5f, point);
        Triangle(s, left + width / 2.0f - 0.5f, baseY - 1.0f, left + width / 2.0f, 3.0f, left + width / 2.0f + 1.5f,
                 baseY - 1.0f, Lighter(point));
        s.Fill(static_cast<int>(left + width / 2.0f) - 1, 1, 2, 3, tip);
    }
    return s;
}

// ---- Slot 21 ------------------------------------------------------------------------------------

// The spring (param p) in bounce frame k: 0 at rest (its plate flush with the top), 1 pressed
// down by the launch, 2 springing back.
void PaintSpring(ArtCanvas& c, int x, int y, int p, int k)
{
    constexpr std::array<std::uint32_t, 3> kColours {0xFFE04848u, 0xFF40B860u, 0xFF4878E0u};
    const std::uint32_t colour = kColours[static_cast<std::size_t>(p)];
    const int plateTop = k == 1 ? 10 : (k == 2 ? 4 : 0);
    c.Fill(x, y, 32, 32, 0);
    // The base.
    c.Fill(x + 1, y + 25, 30, 7, kInk);
    c.Fill(x + 2, y + 26, 28, 5, 0xFF5A6070u);
    c.Fill(x + 2, y + 26, 28, 1, 0xFF8A90A0u);
    // The coil: zig-zags from the plate to the base.
    const float top = static_cast<float>(y + plateTop + 6);
    const float bottom = static_cast<float>(y + 25);
    constexpr int kTurns = 4;
    for (int i = 0; i < kTurns * 2; ++i) {
        const float y0 = top + (bottom - top) * static_cast<float>(i) / (kTurns * 2);
        const float y1 = top + (bottom - top) * static_cast<float>(i + 1) / (kTurns * 2);
        const float x0 = static_cast<float>(x) + (i % 2 == 0 ? 7.0f : 25.0f);
        const float x1 = static_cast<float>(x) + (i % 2 == 0 ? 25.0f : 7.0f);
        Line(c, x0, y0, x1, y1, 3.2f, kInk);
        Line(c, x0, y0, x1, y1, 1.8f, k == 1 ? Lighter(colour) : colour);
    }
    // The plate bodies land on.
    c.Fill(x + 1, y + plateTop, 30, 6, kInk);
    c.Fill(x + 2, y + plateTop + 1, 28, 4, colour);
    c.Fill(x + 2, y + plateTop + 1, 28, 1, Lighter(colour));
    if (k == 1) // the burst of the launch
        for (int i = 0; i < 3; ++i)
            c.Fill(x + 6 + i * 9, y + plateTop - 3 < y ? y : y + plateTop - 3, 3, 2, 0xFFFFF0A0u);
}

// Spikes pointing by quarter turns from up: the normal ones drawn 4 px up and left of their box,
// so their picture starts 4 px into the cell; the deadly ones fill it.
void PaintNormalSpikes(ArtCanvas& c, int x, int y, int quarterTurns)
{
    c.Fill(x, y, 32, 32, 0);
    const ArtCanvas up = UpSpikes(28, 0xFFC4CAD8u, 0xFF5C6474u, kWhite);
    BlitTurned(c, up, x + 4, y + 4, quarterTurns);
}

void PaintDeadlySpikes(ArtCanvas& c, int x, int y, int quarterTurns)
{
    c.Fill(x, y, 32, 32, 0);
    const ArtCanvas up = UpSpikes(32, 0xFFD82030u, 0xFF301018u, 0xFFFFE060u);
    BlitTurned(c, up, x, y, quarterTurns);
}

// A round saw blade centred at (cx, cy): teeth round a steel disc, a hub, and for the locked saw
// a padlock on the hub.
void PaintSaw(ArtCanvas& c, float cx, float cy, std::uint32_t steel, bool locked)
{
    constexpr int kTeeth = 14;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kTeeth;
        const float b = a + 2.0f * kPi / kTeeth * 0.55f;
        Triangle(c, cx + 24.0f * std::cos(a), cy + 24.0f * std::sin(a), cx + 31.0f * std::cos(a),
                 cy + 31.0f * std::sin(a), cx + 24.0f * std::cos(b), cy + 24.0f * std::sin(b), kInk);
        Triangle(c, cx + 23.0f * std::cos(a), cy + 23.0f * std::sin(a), cx + 29.5f * std::cos(a),
                 cy + 29.5f * std::sin(a), cx + 23.0f * std::cos(b), cy + 23.0f * std::sin(b), Lighter(steel));
    }
    c.Disc(cx, cy, 25.0f, kInk);
    c.Disc(cx, cy, 24.0f, steel);
    c.Ring(cx, cy, 20.0f, 1.5f, Darker(steel));
    for (int i = 0; i < 4; ++i) { // the vents that show the turn
        const float a = kPi / 2.0f * static_cast<float>(i) + 0.4f;
        c.Disc(cx + 14.0f * std::cos(a), cy + 14.0f * std::sin(a), 3.2f, Darker(steel));
    }
    c.Disc(cx, cy, 9.0f, kInk);
    c.Disc(cx, cy, 8.0f, locked ? 0xFF2E4A7Cu : 0xFF4A4F5Cu);
    if (locked) {
        c.Ring(cx, cy - 2.0f, 3.5f, 1.5f, 0xFFE0B040u);
        c.Fill(static_cast<int>(cx) - 4, static_cast<int>(cy) - 1, 8, 6, 0xFFE0B040u);
        c.Fill(static_cast<int>(cx) - 1, static_cast<int>(cy) + 1, 2, 3, kInk);
    } else {
        c.Disc(cx, cy, 3.0f, 0xFFB0B4C0u);
    }
}

// A timed switch's face: a button on a plate with a clock's hands; and its overlay, a white glow
// the game blinks with the time left.
void PaintTimedSwitch(ArtCanvas& c, int x, int y, std::uint32_t colour)
{
    c.Fill(x, y, 32, 32, 0);
    c.Fill(x + 1, y + 22, 30, 10, kInk);
    c.Fill(x + 2, y + 23, 28, 8, 0xFF5A6070u);
    c.Disc(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 13.0f, kInk);
    c.Disc(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 12.0f, colour);
    c.Disc(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 8.5f, kWhite);
    Line(c, static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, static_cast<float>(x) + 16.0f,
         static_cast<float>(y) + 9.0f, 2.0f, kInk);
    Line(c, static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, static_cast<float>(x) + 20.0f,
         static_cast<float>(y) + 15.0f, 2.0f, kInk);
}

void PaintTimedOverlay(ArtCanvas& c, int x, int y)
{
    c.Fill(x, y, 32, 32, 0);
    c.Disc(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 14.0f, WithAlpha(kWhite, 90));
    c.Ring(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 14.0f, 3.0f, kWhite);
    c.Ring(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 9.0f, 1.5f, kWhite);
}

// The appear and hidden blocks: crystal blocks, with the gauge's 2 x 2 source inside at
// (gx, gy), kept in the block's brightest colour.
void PaintTimedBlock(ArtCanvas& c, int x, int y, std::uint32_t colour, int gx, int gy)
{
    Panel(c, x, y, 32, 32, colour);
    c.Diamond(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 9.0f, Lighter(colour));
    c.Diamond(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 5.0f, kWhite);
    c.Fill(gx, gy, 2, 2, Lighter(colour));
}

// The hold switch: a yellow button on a plate, standing up or pressed flat and lit.
void PaintHoldSwitch(ArtCanvas& c, int x, int y, bool down)
{
    c.Fill(x, y, 32, 32, 0);
    c.Fill(x, y + 22, 32, 10, kInk);
    c.Fill(x + 1, y + 23, 30, 8, 0xFF5A6070u);
    c.Fill(x + 1, y + 23, 30, 1, 0xFF8A90A0u);
    const std::uint32_t button = down ? 0xFFFFE870u : 0xFFE0A820u;
    const int top = down ? 17 : 6;
    c.Fill(x + 5, y + top, 22, 23 - top, kInk);
    c.Fill(x + 6, y + top + 1, 20, 22 - top, button);
    c.Fill(x + 6, y + top + 1, 20, 2, Lighter(button));
    if (down) // lit: a glow round the pressed button
        for (int i = 0; i < 3; ++i)
            c.Fill(x + 7 + i * 8, y + 12, 2, 3, 0xFFFFF6C0u);
}

// A hold block: solid (a panel with its polarity's arrow: up for the block that stands while the
// switches are up, down for the one that stands while one is held) or open (a dashed outline).
void PaintHoldBlock(ArtCanvas& c, int x, int y, std::uint32_t colour, bool solid, bool arrowDown)
{
    c.Fill(x, y, 32, 32, 0);
    if (!solid) {
        c.Fill(x + 2, y + 2, 28, 28, WithAlpha(colour, 60));
        DashedOutline(c, x, y, 32, 32, colour);
        return;
    }
    Panel(c, x, y, 32, 32, colour);
    const float cx = static_cast<float>(x) + 16.0f;
    if (arrowDown) {
        c.Fill(x + 13, y + 7, 6, 10, kWhite);
        Triangle(c, cx - 8.0f, static_cast<float>(y) + 16.0f, cx + 8.0f, static_cast<float>(y) + 16.0f, cx,
                 static_cast<float>(y) + 25.0f, kWhite);
    } else {
        c.Fill(x + 13, y + 15, 6, 10, kWhite);
        Triangle(c, cx - 8.0f, static_cast<float>(y) + 16.0f, cx + 8.0f, static_cast<float>(y) + 16.0f, cx,
                 static_cast<float>(y) + 6.0f, kWhite);
    }
}

// Belt frame k of 4: treads top and bottom with chevrons running right by 2 px a frame, and three
// rollers whose spokes turn; mirror-symmetric top to bottom, so the left-running belt (the same
// frames turned half round) looks the same.
void PaintBeltFrame(ArtCanvas& c, int x, int y, int k)
{
    c.Fill(x, y, 32, 32, kInk);
    c.Fill(x, y + 1, 32, 30, 0xFF3A3F4Cu);
    const std::uint32_t tread = 0xFF6A7080u;
    const std::uint32_t mark = 0xFFF0C040u;
    for (const int band : {1, 24}) {
        c.Fill(x, y + band, 32, 7, tread);
        for (int i = -8; i < 40; i += 8) {
            const int cx = x + i + 2 * k;
            for (int r = 0; r < 7; ++r) {
                const int dx = r <= 3 ? r : 6 - r; // a chevron ">" three wide
                const int px = cx + dx;
                if (px >= x && px + 2 <= x + 32)
                    c.Fill(px, y + band + r, 2, 1, mark);
            }
        }
    }
    for (int r = 0; r < 3; ++r) {
        const float cx = static_cast<float>(x) + 5.5f + 10.5f * static_cast<float>(r);
        const float cy = static_cast<float>(y) + 16.0f;
        c.Disc(cx, cy, 4.6f, 0xFF8A90A0u);
        c.Ring(cx, cy, 4.6f, 1.0f, kInk);
        const float a = kPi / 8.0f * static_cast<float>(k);
        Line(c, cx - 3.0f * std::cos(a), cy - 3.0f * std::sin(a), cx + 3.0f * std::cos(a), cy + 3.0f * std::sin(a),
             1.2f, kInk);
    }
}

void PaintIceFloor(ArtCanvas& c, int x, int y)
{
    c.Fill(x, y, 32, 32, 0xFFB8E4F8u);
    c.Fill(x, y, 32, 3, 0xFFF0FAFFu);
    c.Outline(x, y, 32, 32, 1, 0xFF7CB8DCu);
    Line(c, static_cast<float>(x) + 5.0f, static_cast<float>(y) + 12.0f, static_cast<float>(x) + 14.0f,
         static_cast<float>(y) + 6.0f, 1.5f, kWhite);
    Line(c, static_cast<float>(x) + 16.0f, static_cast<float>(y) + 24.0f, static_cast<float>(x) + 27.0f,
         static_cast<float>(y) + 15.0f, 1.5f, kWhite);
    c.Fill(x + 22, y + 7, 2, 2, kWhite);
}

// ---- Slots 240, 241, 242 and 254 --------------------------------------------------------------

// The arrow panel: a panel with a chevron arrow pointing right (the game turns it).
void PaintArrowPanel(ArtCanvas& c, int x, int y, std::uint32_t colour)
{
    c.Fill(x, y, 32, 32, 0);
    c.Fill(x + 1, y + 1, 30, 30, kInk);
    c.Fill(x + 2, y + 2, 28, 28, WithAlpha(colour, 150));
    c.Outline(x + 2, y + 2, 28, 28, 1, colour);
    for (int j = 0; j < 2; ++j) {
        const float ox = static_cast<float>(x) + 7.0f + 9.0f * static_cast<float>(j);
        Triangle(c, ox, static_cast<float>(y) + 6.0f, ox + 10.0f, static_cast<float>(y) + 16.0f, ox,
                 static_cast<float>(y) + 26.0f, kInk);
        Triangle(c, ox + 1.0f, static_cast<float>(y) + 9.0f, ox + 8.0f, static_cast<float>(y) + 16.0f, ox + 1.0f,
                 static_cast<float>(y) + 23.0f, kWhite);
    }
}

// A colour switch: a button in its colour on a plate, raised and dim in state 0, pressed and
// lit in state 1.
void PaintColourSwitch(ArtCanvas& c, int x, int y, std::uint32_t colour, bool on)
{
    c.Fill(x, y, 32, 32, 0);
    Panel(c, x, y + 18, 32, 14, 0xFF6A7080u);
    const int top = on ? 12 : 4;
    c.Fill(x + 5, y + top, 22, 19 - top, kInk);
    const std::uint32_t face = on ? Lighter(colour) : Darker(colour);
    c.Fill(x + 6, y + top + 1, 20, 17 - top, face);
    c.Fill(x + 6, y + top + 1, 20, 2, on ? kWhite : colour);
    c.Disc(static_cast<float>(x) + 16.0f, static_cast<float>(y + 25), 3.0f, on ? kWhite : kInk);
}

// A colour block: solid in state 1, an outline of where it will stand in state 0.
void PaintColourBlock(ArtCanvas& c, int x, int y, std::uint32_t colour, bool on)
{
    c.Fill(x, y, 32, 32, 0);
    if (!on) {
        c.Fill(x + 2, y + 2, 28, 28, WithAlpha(colour, 90));
        DashedOutline(c, x, y, 32, 32, colour);
        c.Diamond(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 16.0f, 5.0f, colour);
        return;
    }
    Panel(c, x, y, 32, 32, colour);
    c.Diamond(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 7.0f, Lighter(colour));
    c.Diamond(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 15.0f, 3.0f, kWhite);
}

// A spike ball filling the w x w cell: points all round a dark ball with a shine.
void PaintSpikeBall(ArtCanvas& c, int x, int y, int w, std::uint32_t colour)
{
    c.Fill(x, y, w, w, 0);
    const float r = static_cast<float>(w) / 2.0f;
    const float cx = static_cast<float>(x) + r;
    const float cy = static_cast<float>(y) + r;
    constexpr int kPoints = 10;
    for (int i = 0; i < kPoints; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kPoints;
        const float side = 2.0f * kPi / kPoints * 0.35f;
        Triangle(c, cx + r * 0.55f * std::cos(a - side), cy + r * 0.55f * std::sin(a - side),
                 cx + (r - 0.5f) * std::cos(a), cy + (r - 0.5f) * std::sin(a), cx + r * 0.55f * std::cos(a + side),
                 cy + r * 0.55f * std::sin(a + side), kInk);
        Triangle(c, cx + r * 0.55f * std::cos(a - side * 0.6f), cy + r * 0.55f * std::sin(a - side * 0.6f),
                 cx + (r - 2.0f) * std::cos(a), cy + (r - 2.0f) * std::sin(a), cx + r * 0.55f * std::cos(a + side * 0.6f),
                 cy + r * 0.55f * std::sin(a + side * 0.6f), 0xFFD8DCE4u);
    }
    c.Disc(cx, cy, r * 0.62f, kInk);
    c.Disc(cx, cy, r * 0.56f, colour);
    c.Disc(cx - r * 0.18f, cy - r * 0.2f, r * 0.16f, Lighter(Lighter(colour)));
}

} // namespace

bool PaintContactGimmickCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    switch (slot) {
    case 240: {
        constexpr std::array<std::uint32_t, 4> kTints {0xFFF0C030u, 0xFF40C8E8u, 0xFFE868C0u, 0xFF78D060u};
        PaintArrowPanel(c, x, y, kTints[static_cast<std::size_t>(cell % 4)]);
        return true;
    }
    case 241:
    case 242: {
        const std::uint32_t colour = kChannelColours[static_cast<std::size_t>((cell / 2) % 4)];
        if (slot == 241)
            PaintColourSwitch(c, x, y, colour, cell % 2 == 1);
        else
            PaintColourBlock(c, x, y, colour, cell % 2 == 1);
        return true;
    }
    case 254: {
        constexpr std::array<std::uint32_t, 3> kBalls {0xFF4A5266u, 0xFF6A3A8Cu, 0xFF8C2A2Au};
        PaintSpikeBall(c, x, y, std::min(w, h), cell >= 6 ? 0xFF2E6A3Au : kBalls[static_cast<std::size_t>(cell % 3)]);
        return true;
    }
    default: return false;
    }
}

void PaintContactGimmickRects(ArtCanvas& c)
{
    // Springs: for each look p the rest frame at ((1 + 3p) x 32, 64) and two bounce frames after it.
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 3; ++k)
            PaintSpring(c, (k + 1 + 3 * p) * 32, 64, p, k);
    // Normal spikes: up, left, down, right at x 640, 680, 720, 760 on the top row.
    PaintNormalSpikes(c, 640, 0, 0);
    PaintNormalSpikes(c, 680, 0, 3);
    PaintNormalSpikes(c, 720, 0, 2);
    PaintNormalSpikes(c, 760, 0, 1);
    // Deadly spikes: up, left, down, right from x 512 on the second row.
    PaintDeadlySpikes(c, 512, 32, 0);
    PaintDeadlySpikes(c, 544, 32, 3);
    PaintDeadlySpikes(c, 576, 32, 2);
    PaintDeadlySpikes(c, 608, 32, 1);
    // The saws: 64 x 64 each; the locked saw's square starts one pixel up and left of the next
    // one's, so the blades keep clear of the column they share.
    c.Fill(384, 96, 64, 64, 0);
    c.Fill(447, 95, 64, 64, 0);
    PaintSaw(c, 416.0f, 128.0f, 0xFFA8AEBCu, false);
    PaintSaw(c, 479.0f, 127.0f, 0xFF8CA8D8u, true);
    // Appear and hidden blocks (with the timed switches' gauge sources inside), the switches and
    // their overlays.
    PaintTimedBlock(c, 128, 160, 0xFF30B8C8u, 143, 172);
    PaintTimedBlock(c, 160, 160, 0xFFE07830u, 176, 172);
    PaintTimedSwitch(c, 128, 192, 0xFF30B8C8u);
    PaintTimedOverlay(c, 160, 192);
    PaintTimedSwitch(c, 192, 192, 0xFFE07830u);
    PaintTimedOverlay(c, 224, 192);
    // The hold switch up and down; the hold blocks: open looks on the row at 288, solid below.
    PaintHoldSwitch(c, 160, 288, false);
    PaintHoldSwitch(c, 192, 288, true);
    PaintHoldBlock(c, 96, 288, 0xFF40B060u, false, false);
    PaintHoldBlock(c, 96, 320, 0xFF40B060u, true, false);
    PaintHoldBlock(c, 128, 288, 0xFFB048C0u, false, true);
    PaintHoldBlock(c, 128, 320, 0xFFB048C0u, true, true);
    // The belt's four frames and the ice floor.
    for (int k = 0; k < 4; ++k)
        PaintBeltFrame(c, (k + 7) * 32, 352, k);
    PaintIceFloor(c, 512, 704);
}

bool PaintContactGimmickChip(ArtCanvas& c, int id, int x, int y)
{
    if (id != kIceChip)
        return false;
    // Solid ice: a pale block with a bright top edge and streaks, unlike the drawn ice floor.
    c.Fill(x, y, 32, 32, 0xFF9CD4F0u);
    c.Fill(x, y, 32, 4, 0xFFF4FCFFu);
    c.Fill(x, y + 28, 32, 4, 0xFF6AA8D0u);
    c.Outline(x, y, 32, 32, 1, 0xFF5A98C4u);
    Line(c, static_cast<float>(x) + 4.0f, static_cast<float>(y) + 20.0f, static_cast<float>(x) + 14.0f,
         static_cast<float>(y) + 9.0f, 1.6f, kWhite);
    Line(c, static_cast<float>(x) + 17.0f, static_cast<float>(y) + 25.0f, static_cast<float>(x) + 28.0f,
         static_cast<float>(y) + 12.0f, 1.6f, kWhite);
    return true;
}

} // namespace datagen
