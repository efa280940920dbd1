// Generator step: the talk system's pictures under talk/: the window picture (three window
// frames and the choice plate at the rectangles the talk draw layer cuts), the auto-mode badge,
// the backlog view with its two arrows, the eight button plates behind the window's glyph
// labels and three 1280 x 720 backgrounds. Flat shapes and gradients, all deterministic.
#include "datagen/ArtCanvas.hpp"
#include "datagen/Generator.hpp"

#include "common/PngWriter.hpp"

#include <array>
#include <cstdio>
#include <string>

namespace datagen {

bool WriteTalkArt(Generator& g);

namespace {

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t, int range)
{
    std::uint32_t out = 0;
    for (const int shift : {24, 16, 8, 0}) {
        const int ca = static_cast<int>((a >> shift) & 0xFFu);
        const int cb = static_cast<int>((b >> shift) & 0xFFu);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / range) << shift;
    }
    return out;
}

void VerticalGradient(ArtCanvas& c, int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom)
{
    for (int j = 0; j < h; ++j)
        c.Fill(x, y + j, w, 1, Mix(top, bottom, j, h > 1 ? h - 1 : 1));
}

// A panel with rounded corners and a border.
void Panel(ArtCanvas& c, int x, int y, int w, int h, int radius, std::uint32_t fill, std::uint32_t border,
           int thickness)
{
    c.Fill(x + radius, y, w - 2 * radius, h, border);
    c.Fill(x, y + radius, w, h - 2 * radius, border);
    for (const int cx : {x + radius, x + w - radius})
        for (const int cy : {y + radius, y + h - radius})
            c.Disc(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(radius), border);
    const int r = radius > thickness ? radius - thickness : 0;
    const int ix = x + thickness;
    const int iy = y + thickness;
    const int iw = w - 2 * thickness;
    const int ih = h - 2 * thickness;
    c.Fill(ix + r, iy, iw - 2 * r, ih, fill);
    c.Fill(ix, iy + r, iw, ih - 2 * r, fill);
    for (const int cx : {ix + r, ix + iw - r})
        for (const int cy : {iy + r, iy + ih - r})
            c.Disc(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(r), fill);
}

// A triangle pointing up (or down), filling the box.
void Triangle(ArtCanvas& c, int x, int y, int w, int h, bool up, std::uint32_t argb)
{
    for (int j = 0; j < h; ++j) {
        const int row = up ? j : h - 1 - j;
        const int half = (w * (row + 1)) / (2 * h);
        c.Fill(x + w / 2 - half, y + j, 2 * half, 1, argb);
    }
}

// The window picture: the default frame with its name tab, the choice plate, the frame of the
// default layout and the frame of the ending layout.
ArtCanvas WindowPicture()
{
    ArtCanvas c(1552, 1705);
    const std::uint32_t cream = 0xF2FFF8E8u;
    const std::uint32_t brown = 0xFF6A4A32u;
    // (0, 0, 1552, 279): the panel with a name tab rising from it (the first name plate is
    // centred on x 334, its text from y 4 to 40).
    Panel(c, 0, 22, 1552, 257, 28, cream, brown, 6);
    c.Fill(30, 58, 1492, 3, 0x60C8A888u);
    Panel(c, 180, 0, 310, 70, 14, cream, brown, 5);
    c.Fill(185, 22, 300, 54, cream);
    c.Fill(180, 28, 310, 48, cream);
    // (0, 300, 1000, 84): a choice row's plate, dark so that its light text reads.
    Panel(c, 0, 300, 1000, 84, 20, 0xE8243452u, 0xFFE8D8B0u, 4);
    c.Disc(44.0f, 342.0f, 10.0f, 0xFFE8D8B0u);
    // (0, 800, 1280, 261): the frame of the default layout.
    Panel(c, 0, 800, 1280, 261, 26, cream, brown, 6);
    c.Fill(24, 836, 1232, 3, 0x60C8A888u);
    // (0, 1444, 1280, 261): the frame of the ending layout, darker and quieter.
    Panel(c, 0, 1444, 1280, 261, 26, 0xC0181C28u, 0xFF9AA6C8u, 4);
    return c;
}

// A button plate behind a glyph label: the glyph stands on its left, a mark of the action on
// its right; the highlighted variant glows.
ArtCanvas ButtonPlate(std::uint32_t colour, int mark, bool on)
{
    ArtCanvas c(84, 60);
    const std::uint32_t fill = on ? Mix(colour, 0xFFFFFFFFu, 1, 2) : colour;
    Panel(c, 2, 4, 80, 52, 12, fill, on ? 0xFFFFF4B0u : 0xFF3A3028u, on ? 4 : 3);
    const std::uint32_t ink = 0xFFFFFFFFu;
    switch (mark) {
    case 0: // advance: a triangle pointing right
        c.Arrow(62, 22, 14, 16, ink);
        break;
    case 1: // auto: a ring
        c.Ring(69.0f, 30.0f, 8.0f, 3.0f, ink);
        break;
    case 2: // hide: an eye
        c.Disc(69.0f, 30.0f, 8.0f, ink);
        c.Disc(69.0f, 30.0f, 3.5f, fill);
        break;
    case 3: // backlog: three lines
        for (int i = 0; i < 3; ++i)
            c.Fill(62, 22 + i * 7, 15, 3, ink);
        break;
    default: // skip: two triangles
        c.Arrow(60, 22, 9, 16, ink);
        c.Arrow(68, 22, 9, 16, ink);
        break;
    }
    return c;
}

ArtCanvas Background(int index)
{
    ArtCanvas c(1280, 720);
    switch (index) {
    case 0: // day: sky, far and near hills
        VerticalGradient(c, 0, 0, 1280, 720, 0xFF7EC8F0u, 0xFFDDF2FFu);
        c.Disc(1040.0f, 140.0f, 60.0f, 0xFFFFF6C8u);
        for (int i = 0; i < 6; ++i)
            c.Disc(120.0f + 240.0f * static_cast<float>(i), 760.0f, 260.0f, 0xFF86C07Au);
        for (int i = 0; i < 5; ++i)
            c.Disc(220.0f + 280.0f * static_cast<float>(i), 860.0f, 300.0f, 0xFF5E9E52u);
        break;
    case 1: // a room: wall, window, floor
        VerticalGradient(c, 0, 0, 1280, 520, 0xFFE8D6BCu, 0xFFD2B894u);
        VerticalGradient(c, 0, 520, 1280, 200, 0xFF8A5E3Cu, 0xFF5C3C24u);
        Panel(c, 820, 90, 300, 260, 10, 0xFF9FD4F2u, 0xFF6A4A32u, 12);
        c.Fill(964, 100, 12, 240, 0xFF6A4A32u);
        c.Fill(830, 214, 280, 12, 0xFF6A4A32u);
        Panel(c, 120, 300, 360, 220, 16, 0xFF7A5236u, 0xFF4A3020u, 6);
        break;
    default: { // night: dark sky, stars and a moon
        VerticalGradient(c, 0, 0, 1280, 720, 0xFF0A1030u, 0xFF2A3468u);
        std::uint32_t seed = 12345u;
        for (int i = 0; i < 220; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = static_cast<int>((seed >> 8) % 1280u);
            seed = seed * 1103515245u + 12345u;
            const int y = static_cast<int>((seed >> 8) % 560u);
            c.Fill(x, y, 1 + static_cast<int>(seed % 3u == 0), 1 + static_cast<int>(seed % 3u == 0), 0xFFFFF8E0u);
        }
        c.Disc(300.0f, 160.0f, 70.0f, 0xFFFFF4C8u);
        c.Disc(328.0f, 144.0f, 64.0f, 0xFF141C44u);
        c.Fill(0, 620, 1280, 100, 0xFF101828u);
        break;
    }
    }
    return c;
}

// The talk system loads these at game start, at once: with a palette (the same pixels) they
// decode in less than half the time.
bool Write(const Generator& g, const std::string& relative, const ArtCanvas& canvas)
{
    if (toolkit::WritePalettePngFile(g.StagingFolder() + "/" + relative, canvas.Bitmap()))
        return true;
    std::fprintf(stderr, "datagen: cannot write %s\n", relative.c_str());
    return false;
}

} // namespace

bool WriteTalkArt(Generator& g)
{
    bool ok = Write(g, "talk/talksystem.png", WindowPicture());

    ArtCanvas autoBadge(84, 60);
    Panel(autoBadge, 2, 4, 80, 52, 12, 0xFF3C8C5Au, 0xFFFFF4B0u, 4);
    autoBadge.Ring(42.0f, 30.0f, 14.0f, 4.0f, 0xFFFFFFFFu);
    autoBadge.Arrow(50, 12, 10, 10, 0xFFFFFFFFu);
    ok = Write(g, "talk/auto.png", autoBadge) && ok;

    ArtCanvas backlog(1365, 1080);
    Panel(backlog, 0, 0, 1365, 1080, 32, 0xEAF6F0E2u, 0xFF6A4A32u, 6);
    for (const int y : {381, 690})
        backlog.Fill(120, y, 1125, 3, 0x80B09070u);
    ok = Write(g, "talk/backlog.png", backlog) && ok;
    for (const bool up : {true, false}) {
        ArtCanvas arrow(49, 69);
        Triangle(arrow, 2, 10, 45, 48, up, 0xFF6A4A32u);
        Triangle(arrow, 10, 20, 29, 30, up, 0xFFFFD070u);
        ok = Write(g, up ? "talk/backlog_up.png" : "talk/backlog_down.png", arrow) && ok;
    }

    struct ButtonRow
    {
        const char* path;
        std::uint32_t colour;
        int mark;
        bool on;
    };
    constexpr std::array<ButtonRow, 8> kButtons {{
        {"talk/09_A.png", 0xFF3F7FBFu, 0, false},
        {"talk/07_X.png", 0xFF3C8C5Au, 1, false},
        {"talk/08_X_on.png", 0xFF3C8C5Au, 1, true},
        {"talk/05_B.png", 0xFFB0584Au, 2, false},
        {"talk/06_B_on.png", 0xFFB0584Au, 2, true},
        {"talk/03_L.png", 0xFF7A5AA8u, 3, false},
        {"talk/04_L_on.png", 0xFF7A5AA8u, 3, true},
        {"talk/02_R.png", 0xFFB08A30u, 4, false},
    }};
    for (const ButtonRow& row : kButtons)
        ok = Write(g, row.path, ButtonPlate(row.colour, row.mark, row.on)) && ok;

    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "talk/bg_%02d.png", i);
        ok = Write(g, name, Background(i)) && ok;
    }
    return ok;
}

} // namespace datagen
