#include "datagen/StageHudArt.hpp"

#include "datagen/ArtCanvas.hpp"
#include "datagen/Generator.hpp"

#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "common/PngWriter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace datagen {

namespace {

constexpr int kMaxPictureWidth = 2048;

// ---- A 5 x 7 capital font for the labels ---------------------------------------------------------
struct Glyph
{
    char c;
    std::array<std::uint8_t, 7> rows; // bit 4 is the left column
};

constexpr std::array<Glyph, 44> kGlyphs {{
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}}, {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
}};

int LabelWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

// Capitals in the 5 x 7 font, with a one-pixel shadow when one is given.
void Label(ArtCanvas& c, int x, int y, const std::string& text, int scale, std::uint32_t ink,
           std::uint32_t shadow = 0)
{
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const int off = pass == 0 ? std::max(1, scale / 2) : 0;
        const std::uint32_t colour = pass == 0 ? shadow : ink;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const auto glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(), [&](const Glyph& g) { return g.c == text[k]; });
            if (glyph == kGlyphs.end())
                continue;
            const int gx = x + static_cast<int>(k) * 6 * scale + off;
            for (int r = 0; r < 7; ++r)
                for (int b = 0; b < 5; ++b)
                    if (glyph->rows[static_cast<std::size_t>(r)] & (0x10 >> b))
                        c.Fill(gx + b * scale, y + r * scale + off, scale, scale, colour);
        }
    }
}

void CentredLabel(ArtCanvas& c, int x, int y, int w, const std::string& text, int scale, std::uint32_t ink,
                  std::uint32_t shadow = 0)
{
    Label(c, x + (w - LabelWidth(text, scale)) / 2, y, text, scale, ink, shadow);
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t)
{
    const auto channel = [&](int shift) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<std::uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// ---- The cells -----------------------------------------------------------------------------------
struct CellBox
{
    int x, y, w, h;
};

using Painter = std::function<void(ArtCanvas&, const CellBox&, int cell)>;

constexpr std::uint32_t kInk = 0xFFF4F0E0u;
constexpr std::uint32_t kShadow = 0xFF101018u;
constexpr std::uint32_t kGold = 0xFFF0C850u;

// 274: the view's frame, the look mark, the right panel, six backgrounds, the replay mark.
void PaintStageHud(ArtCanvas& c, const CellBox& b, int cell)
{
    switch (cell) {
    case 0: // frame round the 480 x 480 view; clear inside
        c.Outline(b.x, b.y, b.w, b.h, 5, 0xFF6A5A8Au);
        c.Outline(b.x + 1, b.y + 1, b.w - 2, b.h - 2, 2, 0xFFC8B8F0u);
        for (const int cx : {0, b.w - 16})
            for (const int cy : {0, b.h - 16})
                c.Diamond(static_cast<float>(b.x + cx + 8), static_cast<float>(b.y + cy + 8), 7.0f, kGold);
        break;
    case 1: // look-around mark, centred on the view
        c.Fill(b.x, b.y, b.w, b.h, 0xC0182848u);
        c.Outline(b.x, b.y, b.w, b.h, 1, 0xFF80C0FFu);
        CentredLabel(c, b.x, b.y + 3, b.w, "< LOOK >", 1, kInk);
        break;
    case 2: { // the right panel: labels round the digit places and the minimap
        for (int y = 0; y < b.h; ++y)
            c.Fill(b.x, b.y + y, b.w, 1, Mix(0xFF1C2450u, 0xFF0C1028u, static_cast<float>(y) / static_cast<float>(b.h)));
        c.Fill(b.x, b.y, 3, b.h, 0xFF6A5A8Au);
        Label(c, b.x + 10, b.y + 16, "WORLD", 2, kGold, kShadow);
        c.Fill(b.x + 74, b.y + 38, 82, 34, 0xFF080A18u);
        Label(c, b.x + 116, b.y + 48, "-", 2, kInk);
        Label(c, b.x + 10, b.y + 108, "MOON", 2, kGold, kShadow);
        c.Fill(b.x + 36, b.y + 132, 86, 34, 0xFF080A18u);
        Label(c, b.x + 70, b.y + 140, "/", 2, kInk);
        Label(c, b.x + 10, b.y + 272, "MAP", 2, kGold, kShadow);
        // The minimap's window, given on the screen, where the stage draws this panel at x 480.
        const ScreenBox& window = kMinimapWindow;
        const int left = b.x + window.x - 480;
        c.Fill(left, b.y + window.y, window.width, window.height, 0xFF060810u);
        c.Outline(left, b.y + window.y, window.width, window.height, 1, 0xFF4A4A7Au);
        break;
    }
    case 9: // replay mark, centred on the view
        c.Fill(b.x, b.y, b.w, b.h, 0x90101020u);
        c.Outline(b.x, b.y, b.w, b.h, 3, 0xFFFF5050u);
        for (int i = 0; i <= 60; ++i) // a play triangle pointing right
            c.Fill(b.x + 80, b.y + 22 + i, std::min(i, 60 - i) * 3 / 2, 1, 0xFFFF5050u);
        CentredLabel(c, b.x, b.y + 110, b.w, "REPLAY", 4, kInk, kShadow);
        break;
    default: { // backgrounds 3..8: a night sky of the world group's colour, with faint stars
        static constexpr std::array<std::array<std::uint32_t, 2>, 6> kSkies {{
            {0xFF203060u, 0xFF0A1020u},
            {0xFF304820u, 0xFF0C1408u},
            {0xFF502838u, 0xFF140A10u},
            {0xFF183848u, 0xFF061018u},
            {0xFF403018u, 0xFF120C06u},
            {0xFF302050u, 0xFF0C0818u},
        }};
        const auto& sky = kSkies[static_cast<std::size_t>(cell - 3)];
        for (int y = 0; y < b.h; ++y)
            c.Fill(b.x, b.y + y, b.w, 1, Mix(sky[0], sky[1], static_cast<float>(y) / static_cast<float>(b.h)));
        for (int k = 0; k < 90; ++k) {
            const int sx = (k * 97 + cell * 31) % b.w;
            const int sy = (k * 53 + cell * 17) % (b.h - 120);
            c.Fill(b.x + sx, b.y + sy, 2, 2, 0x60FFFFFFu);
        }
        for (int x = 0; x < b.w; ++x) { // a hill line along the bottom
            const int top = b.h - 70 + static_cast<int>(18.0 * std::sin((x + cell * 40) / 37.0));
            c.Fill(b.x + x, b.y + top, 1, b.h - top, Mix(sky[1], 0xFF000000u, 0.4f));
        }
        // Nothing is written on a backdrop: wherever the map leaves the view open, it shows.
        break;
    }
    }
}

// 327: the HUD digits, bright on a dark edge.
void PaintHudDigit(ArtCanvas& c, const CellBox& b, int cell)
{
    Label(c, b.x, b.y + 1, std::string(1, static_cast<char>('0' + cell)), 3, 0xFFFFE080u, 0xFF302000u);
}

// 270: minimap marks; cells 0..5 and 7 are 3 x 3 dots, 6 frames the 45-px view.
void PaintMinimapMark(ArtCanvas& c, const CellBox& b, int cell)
{
    static constexpr std::array<std::uint32_t, 8> kDots {0xFFD0D0D0u, 0xFFFFE040u, 0xFFB07840u, 0xFFFF70C0u,
                                                         0xFFFF3030u, 0xFF40D0FFu, 0xFFFFFFFFu, 0xFF909090u};
    if (cell == 6) {
        c.Outline(b.x, b.y, b.w, b.h, 1, kDots[6]);
        return;
    }
    c.Fill(b.x, b.y, b.w, b.h, kDots[static_cast<std::size_t>(cell)]);
}

// 317: the result title with its two rows' labels, and the band's edge piece.
void PaintResult(ArtCanvas& c, const CellBox& b, int cell)
{
    if (cell == 1) {
        c.Fill(b.x, b.y, b.w, b.h, kGold);
        c.Fill(b.x, b.y + b.h - 2, b.w, 2, 0xFFA07820u);
        return;
    }
    CentredLabel(c, b.x, b.y + 4, b.w, "STAGE CLEAR!", 4, kGold, kShadow);
    Label(c, b.x + 200 - LabelWidth("TRY", 2), b.y + 86 + 5, "TRY", 2, kInk, kShadow);
    Label(c, b.x + 200 - LabelWidth("TIME", 2), b.y + 122 + 5, "TIME", 2, kInk, kShadow);
}

// 303: the pause list with its five rows, and the row-high cursor.
void PaintPause(ArtCanvas& c, const CellBox& b, int cell)
{
    if (cell == 1) {
        c.Fill(b.x, b.y, b.w, b.h, 0x50FFE080u);
        c.Outline(b.x, b.y, b.w, b.h, 2, kGold);
        Label(c, b.x + 6, b.y + (b.h - 14) / 2, ">", 2, kGold);
        return;
    }
    c.Fill(b.x, b.y, b.w, b.h, 0xE0101830u);
    c.Outline(b.x, b.y, b.w, b.h, 3, 0xFF8070C0u);
    CentredLabel(c, b.x, b.y + 6, b.w, "PAUSE", 2, kGold, kShadow);
    static constexpr std::array<const char*, 5> kRows {"RETRY", "STAGE SELECT", "TITLE", "SETTINGS", "BACK"};
    for (std::size_t k = 0; k < kRows.size(); ++k)
        Label(c, b.x + 44, b.y + 31 + 55 * static_cast<int>(k) + 17, kRows[k], 2, kInk, kShadow);
}

// 271: the pop-up panel with its emblem on the left, and the words of each notice, which the
// stage places right of the emblem: "SAVED", the unlock of an achievement, "NOT SAVED".
void PaintPopup(ArtCanvas& c, const CellBox& b, int cell)
{
    switch (cell) {
    case 0:
        c.Fill(b.x, b.y, b.w, b.h, 0xE0181828u);
        c.Outline(b.x, b.y, b.w, b.h, 3, 0xFF8070C0u);
        c.Diamond(static_cast<float>(b.x + 46), static_cast<float>(b.y + 56), 20.0f, kGold);
        c.Diamond(static_cast<float>(b.x + 46), static_cast<float>(b.y + 56), 9.0f, 0xFFFFF0C0u);
        break;
    case 1:
        CentredLabel(c, b.x, b.y + 5, b.w, "SAVED", 2, kInk, kShadow);
        break;
    case 2:
        CentredLabel(c, b.x, b.y + 2, b.w, "ACHIEVEMENT", 2, kGold, kShadow);
        CentredLabel(c, b.x, b.y + 24, b.w, "UNLOCKED", 2, kInk, kShadow);
        break;
    default:
        CentredLabel(c, b.x, b.y + 5, b.w, "NOT SAVED", 2, 0xFFFF8070u, kShadow);
        break;
    }
}

struct HudSheet
{
    int slot;
    std::vector<std::array<int, 2>> cells; // width, height of each cell, in cell order
    void (*paint)(ArtCanvas&, const CellBox&, int);
};

// Each cell is sized as the stage scene places it: 274's frame and backgrounds cover the view,
// its look and replay marks are centred on it, its panel fills the right 160 x 480; 270's dots are
// 3 px (one 32-px map cell at the minimap's 3/32), its view marker 45 px (480 x 3/32); 317's bars
// are 30 px, so that the last of a row's twelve, 40 px apart from x 10, ends at the view's right
// edge; 303's cursor is one 55-px row high; 271's words end 10 px inside its panel, the stage
// drawing them 90 or 130 px right of the panel's corner.
const std::vector<HudSheet>& HudSheets()
{
    static const std::vector<HudSheet> sheets {
        {274,
         {{480, 480}, {150, 12}, {160, 480}, {480, 480}, {480, 480}, {480, 480}, {480, 480}, {480, 480}, {480, 480},
          {210, 172}},
         &PaintStageHud},
        {327, std::vector<std::array<int, 2>>(10, {16, 24}), &PaintHudDigit},
        {270, {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {45, 45}, {3, 3}}, &PaintMinimapMark},
        {317, {{420, 150}, {30, 6}}, &PaintResult},
        {303, {{240, 330}, {208, 48}}, &PaintPause},
        {271, {{270, 88}, {170, 24}, {130, 44}, {170, 24}}, &PaintPopup},
    };
    return sheets;
}

const HudSheet* FindHudSheet(int slot)
{
    for (const HudSheet& s : HudSheets())
        if (s.slot == slot)
            return &s;
    return nullptr;
}

} // namespace

bool IsStageHudSheet(int slot) { return FindHudSheet(slot) != nullptr; }

bool WriteStageHudSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def)
{
    const HudSheet* sheet = FindHudSheet(slot);
    if (!sheet)
        return false;
    // Shelves left to right: a cell that does not fit the row starts the next one.
    std::vector<CellBox> boxes;
    int x = 0;
    int y = 0;
    int shelf = 0;
    int width = 0;
    for (const auto& size : sheet->cells) {
        if (x > 0 && x + size[0] > kMaxPictureWidth) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        boxes.push_back({x, y, size[0], size[1]});
        x += size[0];
        width = std::max(width, x);
        shelf = std::max(shelf, size[1]);
    }
    ArtCanvas canvas(width, y + shelf);
    def.cells.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CellBox& b = boxes[i];
        sheet->paint(canvas, b, static_cast<int>(i));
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
