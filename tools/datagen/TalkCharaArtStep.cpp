// Generator step: the talk charas' pictures, named as their picture tables ask (tools/data/talk/
// chara/), and the pictures the demo talk draws (talk/pic/). Mira's body templates and face
// sheets (faces in 1-pixel magenta borders, so a wrong cut shows), the owl Toto's sheet of whole
// faces, Mira's night cloak in both kinds, a moon piece and a sparkle. Each face carries its
// number in a corner. Flat shapes, deterministic.
#include "datagen/ArtCanvas.hpp"
#include "datagen/Generator.hpp"

#include "common/PngWriter.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace datagen {

bool WriteTalkCharaArt(Generator& g);

namespace {

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kBorder = 0xFFFF00FFu; // face-sheet cell borders
constexpr std::uint32_t kSkin = 0xFFFFE0C8u;
constexpr std::uint32_t kInk = 0xFF2A1E1Au;
constexpr std::uint32_t kBlush = 0xFFF4A0A0u;
constexpr std::uint32_t kHair = 0xFF6A3C2Au;
constexpr std::uint32_t kDress = 0xFF4F86C6u;
constexpr std::uint32_t kApron = 0xFFF6F0E0u;
constexpr std::uint32_t kCloak = 0xFF2C3A6Au;
constexpr std::uint32_t kLantern = 0xFFFFD060u;
// Whole-picture cells keep 240 empty pixels under the picture (the tables' height).
constexpr int kOwlCellHeight = 620;
constexpr int kCloakCellHeight = 880;

void Ellipse(ArtCanvas& c, float cx, float cy, float rx, float ry, std::uint32_t argb)
{
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                c.Set(x, y, argb);
        }
}

// A filled trapezoid from a top width to a bottom width, centred on cx.
void Trapezoid(ArtCanvas& c, int cx, int top, int height, int topWidth, int bottomWidth, std::uint32_t argb)
{
    for (int j = 0; j < height; ++j) {
        const int w = topWidth + (bottomWidth - topWidth) * j / (height > 1 ? height - 1 : 1);
        c.Fill(cx - w / 2, top + j, w, 1, argb);
    }
}

// An arc of a circle (lower half when smile, upper half otherwise), thick lines.
void Arc(ArtCanvas& c, float cx, float cy, float r, bool lower, std::uint32_t argb)
{
    for (int a = 0; a <= 180; a += 3) {
        const float t = static_cast<float>(a) * 3.14159265f / 180.0f;
        const float x = cx + r * std::cos(t);
        const float y = cy + (lower ? 1.0f : -1.0f) * r * std::sin(t);
        c.Disc(x, y, 2.2f, argb);
    }
}

// A girl's face in a 120 x 100 cell: skin, eyes and mouth by expression (0 calm, 1 happy,
// 2 resolute, 3 surprised, then the same four with the lantern's warm light).
void GirlFace(ArtCanvas& c, int x, int y, int expression, int number)
{
    const bool lit = expression >= 4;
    c.Fill(x, y, 120, 100, lit ? 0xFFFFE4B8u : kSkin);
    const float ex1 = static_cast<float>(x) + 38.0f;
    const float ex2 = static_cast<float>(x) + 82.0f;
    const float ey = static_cast<float>(y) + 42.0f;
    const float mx = static_cast<float>(x) + 60.0f;
    const float my = static_cast<float>(y) + 72.0f;
    switch (expression % 4) {
    case 0:
        c.Disc(ex1, ey, 6.0f, kInk);
        c.Disc(ex2, ey, 6.0f, kInk);
        c.Fill(x + 50, y + 72, 20, 3, kInk);
        break;
    case 1:
        Arc(c, ex1, ey + 4.0f, 8.0f, false, kInk);
        Arc(c, ex2, ey + 4.0f, 8.0f, false, kInk);
        Ellipse(c, mx, my, 14.0f, 9.0f, 0xFFC0404Au);
        c.Fill(x + 46, y + 63, 28, 6, lit ? 0xFFFFE4B8u : kSkin);
        break;
    case 2:
        c.Fill(x + 26, y + 28, 24, 4, kInk);
        c.Fill(x + 70, y + 28, 24, 4, kInk);
        c.Disc(ex1, ey, 6.0f, kInk);
        c.Disc(ex2, ey, 6.0f, kInk);
        c.Fill(x + 44, y + 74, 32, 4, kInk);
        break;
    default:
        c.Disc(ex1, ey, 10.0f, 0xFFFFFFFFu);
        c.Disc(ex2, ey, 10.0f, 0xFFFFFFFFu);
        c.Disc(ex1, ey, 5.0f, kInk);
        c.Disc(ex2, ey, 5.0f, kInk);
        Ellipse(c, mx, my, 7.0f, 9.0f, 0xFFC0404Au);
        break;
    }
    c.Disc(static_cast<float>(x) + 22.0f, static_cast<float>(y) + 60.0f, 7.0f, kBlush);
    c.Disc(static_cast<float>(x) + 98.0f, static_cast<float>(y) + 60.0f, 7.0f, kBlush);
    c.Text(x + 104, y + 86, std::to_string(number), 2, 0xFF9A7A6Au);
}

// A face sheet: cells of 120 x 100 inside 1-pixel borders, `perRow` to a row.
ArtCanvas FaceSheet(int count, int perRow, int firstExpression, int firstNumber)
{
    const int rows = (count + perRow - 1) / perRow;
    ArtCanvas c(perRow * 121 + 1, rows * 101 + 1, kBorder);
    for (int k = 0; k < count; ++k)
        GirlFace(c, (k % perRow) * 121 + 1, (k / perRow) * 101 + 1, firstExpression + k, firstNumber + k);
    return c;
}

// A body template of 360 x 640: hair, head, dress or cloak, arms; the face cell is drawn at
// (120, 70) over it. lantern: the right hand holds a lit lantern up.
ArtCanvas GirlTemplate(bool cloak, bool lantern)
{
    ArtCanvas c(360, 640, kClear);
    Ellipse(c, 180.0f, 140.0f, 110.0f, 120.0f, kHair);            // hair behind
    c.Fill(80, 150, 200, 180, kHair);                               // long hair
    Trapezoid(c, 180, 250, 390, 120, 300, cloak ? kCloak : kDress); // body
    if (!cloak)
        Trapezoid(c, 180, 330, 280, 90, 170, kApron);
    else
        for (int i = 0; i < 6; ++i)
            c.Disc(180.0f, 290.0f + 50.0f * static_cast<float>(i), 6.0f, 0xFFE8D8A0u); // buttons
    Ellipse(c, 180.0f, 130.0f, 85.0f, 90.0f, kSkin);                // head
    Ellipse(c, 180.0f, 55.0f, 95.0f, 35.0f, kHair);                 // fringe
    if (cloak)
        Trapezoid(c, 180, 20, 60, 60, 220, kCloak); // hood
    // Arms.
    c.Fill(70, 280, 36, 200, cloak ? kCloak : kDress);
    c.Disc(88.0f, 490.0f, 20.0f, kSkin);
    if (lantern) {
        c.Fill(254, 200, 36, 120, cloak ? kCloak : kDress);
        c.Disc(272.0f, 190.0f, 20.0f, kSkin);
        c.Disc(300.0f, 120.0f, 46.0f, 0x60FFE080u); // glow
        Trapezoid(c, 300, 90, 70, 40, 56, kLantern);
        c.Fill(284, 80, 32, 10, kInk);
        c.Fill(298, 40, 4, 40, kInk);
    } else {
        c.Fill(254, 280, 36, 200, cloak ? kCloak : kDress);
        c.Disc(272.0f, 490.0f, 20.0f, kSkin);
    }
    // Boots.
    c.Fill(110, 610, 60, 30, 0xFF4A2C20u);
    c.Fill(190, 610, 60, 30, 0xFF4A2C20u);
    return c;
}

// A whole picture of the cloak in the old format: template and face in one cell.
void CloakCell(ArtCanvas& sheet, int x, int y, int expression, int number)
{
    const ArtCanvas body = GirlTemplate(true, true);
    for (int j = 0; j < 640; ++j)
        for (int i = 0; i < 360; ++i) {
            const std::uint32_t p = body.Bitmap().pixels[static_cast<std::size_t>(j) * 360 + i];
            if (p >> 24)
                sheet.Set(x + i, y + j, p);
        }
    GirlFace(sheet, x + 120, y + 70, expression, number);
}

// The owl's faces: whole 300 x 620 cells, the owl in the top 380 pixels (0 awake, 1 sleepy, 2 pleased, 3 startled, 4 wink).
void OwlCell(ArtCanvas& c, int x, int y, int expression)
{
    const float cx = static_cast<float>(x) + 150.0f;
    const float fy = static_cast<float>(y);
    Ellipse(c, cx, fy + 230.0f, 120.0f, 140.0f, 0xFF8A6440u);        // body
    Ellipse(c, cx, fy + 270.0f, 80.0f, 95.0f, 0xFFE6D2AAu);          // belly
    for (int i = 0; i < 3; ++i)                                        // belly marks
        Arc(c, cx - 30.0f + 30.0f * static_cast<float>(i), fy + 250.0f, 10.0f, true, 0xFFB08C60u);
    Trapezoid(c, static_cast<int>(cx) - 80, y + 60, 50, 10, 40, 0xFF6A4A2Cu); // ear tufts
    Trapezoid(c, static_cast<int>(cx) + 80, y + 60, 50, 10, 40, 0xFF6A4A2Cu);
    Ellipse(c, cx, fy + 150.0f, 110.0f, 80.0f, 0xFF8A6440u);          // head
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 48.0f;
        const float ey = fy + 150.0f;
        c.Disc(ex, ey, 38.0f, 0xFFF8F0D8u);
        switch (expression) {
        case 0:
            c.Disc(ex, ey, 16.0f, kInk);
            c.Disc(ex + 5.0f, ey - 6.0f, 4.0f, 0xFFFFFFFFu);
            break;
        case 1:
            c.Fill(static_cast<int>(ex) - 26, static_cast<int>(ey) - 4, 52, 8, kInk);
            break;
        case 2:
            Arc(c, ex, ey + 8.0f, 18.0f, false, kInk);
            break;
        case 3:
            c.Disc(ex, ey, 26.0f, 0xFFFFB020u);
            c.Disc(ex, ey, 10.0f, kInk);
            break;
        default:
            if (side < 0)
                c.Disc(ex, ey, 16.0f, kInk);
            else
                Arc(c, ex, ey + 8.0f, 18.0f, false, kInk);
            break;
        }
    }
    c.Diamond(cx, fy + 200.0f, 16.0f, 0xFFF0A020u); // beak
    c.Fill(x + 100, y + 360, 30, 16, 0xFFF0A020u);   // feet
    c.Fill(x + 170, y + 360, 30, 16, 0xFFF0A020u);
    c.Text(x + 270, y + 350, std::to_string(expression), 3, 0xFF5A4030u);
}

ArtCanvas MoonPiece()
{
    ArtCanvas c(160, 160, kClear);
    c.Disc(80.0f, 80.0f, 76.0f, 0x40FFF0A0u);
    c.Disc(80.0f, 80.0f, 60.0f, 0xFFFFE680u);
    c.Disc(104.0f, 64.0f, 52.0f, kClear);
    c.Disc(58.0f, 96.0f, 6.0f, 0xFFFFF8D0u);
    return c;
}

ArtCanvas Sparkle()
{
    ArtCanvas c(48, 48, kClear);
    c.Diamond(24.0f, 24.0f, 22.0f, 0xC0FFF4B0u);
    c.Diamond(24.0f, 24.0f, 10.0f, 0xFFFFFFFFu);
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

bool WriteTalkCharaArt(Generator& g)
{
    bool ok = true;
    // Mira (setting.xml): faces 0-3 standing, 4-6 with the lantern.
    ok = Write(g, "talk/chara/mira/mira_stand_template.png", GirlTemplate(false, false)) && ok;
    ok = Write(g, "talk/chara/mira/mira_stand_face.png", FaceSheet(4, 2, 0, 0)) && ok;
    ok = Write(g, "talk/chara/mira/mira_lantern_template.png", GirlTemplate(false, true)) && ok;
    ok = Write(g, "talk/chara/mira/mira_lantern_face.png", FaceSheet(3, 2, 4, 4)) && ok;

    // Toto (old_setting.xml): five faces, three cells to a row.
    ArtCanvas owl(900, 2 * kOwlCellHeight, kClear);
    for (int k = 0; k < 5; ++k)
        OwlCell(owl, (k % 3) * 300, (k / 3) * kOwlCellHeight, k);
    ok = Write(g, "talk/chara/toto/toto.png", owl) && ok;

    // Mira's night cloak (both tables): faces 0-3 from the template, 4 and 5 whole pictures.
    ok = Write(g, "talk/chara/mira_cloak/cloak_template.png", GirlTemplate(true, false)) && ok;
    ok = Write(g, "talk/chara/mira_cloak/cloak_face.png", FaceSheet(4, 2, 0, 0)) && ok;
    ArtCanvas cloakSheet(720, kCloakCellHeight, kClear);
    CloakCell(cloakSheet, 0, 0, 4, 4);
    CloakCell(cloakSheet, 360, 0, 5, 5);
    ok = Write(g, "talk/chara/mira_cloak/cloak_lantern.png", cloakSheet) && ok;
    // The old table's "cloak" entry is never read (setting.xml has that name); its sheet still
    // exists so that the folder is complete either way.
    ok = Write(g, "talk/chara/mira_cloak/cloak.png", cloakSheet) && ok;

    ok = Write(g, "talk/pic/moonpiece.png", MoonPiece()) && ok;
    ok = Write(g, "talk/pic/sparkle.png", Sparkle()) && ok;
    return ok;
}

} // namespace datagen
