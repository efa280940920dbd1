/*
 * Paints the title screen and the stage-select board into sprite sheets whose cells are sized for
 * where the scenes draw them. TitleSheets lists each slot with its cell sizes in order.
 * IsTitleSheet checks a slot against that list. WriteTitleSheet passes the slot's sizes to
 * WriteShelfSheet with a painter that calls PaintCell, which picks a painter by slot and by the
 * cell's index in the list. The painters share only the layout constants and colours, so the menu
 * plates and board grid line up with the cursors drawn elsewhere.
 */
#include "datagen/TitleArt.hpp"

#include "datagen/ArtCanvas.hpp"
#include "datagen/ArtShapes.hpp"
#include "datagen/ArtText.hpp"
#include "datagen/Generator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace datagen {

namespace {

// ---- Where the scenes draw -------------------------------------------------------------------------
// The title draws its picture at (0, 0) on the 640 x 480 screen and its cursor, 280 x 48, at
// x 180 on the rows y 260, 320 and 380.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Menu row k sits at y 260 + 60k, giving 260, 320 and 380; a 48-high cursor leaves a 12-pixel gap
// between rows.
constexpr int kMenuX = 180;
constexpr int kMenuTop = 260;
constexpr int kMenuRowStep = 60;
constexpr int kMenuWidth = 280;
constexpr int kMenuHeight = 48;

// The board: a cell's square is 40 x 40 at (180 + 40 (stage - 1), 105 + 40 row) in its half;
// each half is 540 high so that the two scroll past each other without a gap.
constexpr int kBoardWidth = 640;
// Each half is 60 pixels taller than the 480 screen.
constexpr int kBoardHeight = 540;
constexpr int kGridLeft = 180;
constexpr int kGridTop = 105;
// Worked example: stage 3 of a half's row 2 has its square at (180 + 80, 105 + 80) = (260, 185),
// relative to the half's cell.
constexpr int kPitch = 40;
// These three square sizes are used only as the cursor and mark cell sizes of slot 323 in
// TitleSheets.
constexpr int kCursorSize = 58;
constexpr int kOpenMarkSize = 30;
constexpr int kClearedMarkSize = 34;

constexpr std::uint32_t kInk = 0xFFF4F0E0u;
constexpr std::uint32_t kDimInk = 0xFFB8B4D8u;
constexpr std::uint32_t kGold = 0xFFF0C850u;
constexpr std::uint32_t kDeepInk = 0xFF0A0820u;

// Rolling hills along the bottom of a picture: `base` is the ridge's mean height from the top.
void Hills(ArtCanvas& c, const CellBox& b, int base, float amplitude, float phase, std::uint32_t colour)
{
    for (int i = 0; i < b.w; ++i) {
        // t runs from 0 up to just under 1 across the width, so each sine covers a fixed number of
        // waves whatever the width.
        const float t = static_cast<float>(i) / static_cast<float>(b.w);
        // The two waves keep the ridge within base ± 1.4 × amplitude; with base 410 and amplitude
        // 14 it stays between about 390 and 430.
        const float ridge = static_cast<float>(base) + amplitude * std::sin(6.2831853f * (1.3f * t + phase))
            + 0.4f * amplitude * std::sin(6.2831853f * (3.7f * t + 2.0f * phase));
        const int top = static_cast<int>(ridge);
        // Each column is filled from the ridge down to the cell's bottom edge, so the hills have
        // no gap beneath them.
        c.Fill(b.x + i, b.y + top, 1, b.h - top, colour);
    }
}

// ---- 331: the title picture --------------------------------------------------------------------

struct MenuLabel
{
    const char* japanese;
    const char* english;
};
// Order matters: entry k labels menu row k, top to bottom.
constexpr std::array<MenuLabel, 3> kMenuLabels {{
    {"はじめる", "START"},
    {"せってい", "SETTINGS"},
    {"おわる", "EXIT"},
}};

void PaintTitle(ArtCanvas& c, TextSetter& text, const CellBox& b)
{
    // Both gradients use 0xFF35205A at the y 300 seam, so the two bands join without a visible
    // step.
    VerticalGradient(c, {b.x, b.y, b.w, 300}, 0xFF070B26u, 0xFF35205Au);
    VerticalGradient(c, {b.x, b.y + 300, b.w, b.h - 300}, 0xFF35205Au, 0xFF4A2A58u);
    Stars(c, b, 220, 0x5EED5u, 300);

    // The moon the heroine gathers the pieces of, with its halo and a few darker seas.
    const float mx = static_cast<float>(b.x) + 566.0f;
    const float my = static_cast<float>(b.y) + 62.0f;
    Glow(c, mx, my, 100.0f, 0xFFFFE9A8u, 0.35f);
    SoftDisc(c, mx, my, 36.0f, 0xFFF8EBB8u);
    SoftDisc(c, mx - 11.0f, my - 8.0f, 9.0f, 0x40B89858u);
    SoftDisc(c, mx + 13.0f, my + 5.0f, 6.0f, 0x40B89858u);
    SoftDisc(c, mx - 2.0f, my + 17.0f, 5.0f, 0x38B89858u);

    // The far ridge is drawn first; the darker, lower ridge drawn after covers its foot and reads
    // as nearer.
    Hills(c, b, 410, 14.0f, 0.10f, 0xFF261638u);
    Hills(c, b, 440, 10.0f, 0.55f, 0xFF160C24u);

    // The name, and what the game is about.
    const std::string name = "VEXO VEXO NOOK";
    const int nameSize = 52;
    // The name is centred and then shifted 24 pixels left; the glow and the tagline follow that
    // shifted position.
    const int nameX = b.x + (b.w - text.Width(name, nameSize)) / 2 - 24;
    Glow(c, static_cast<float>(nameX + text.Width(name, nameSize) / 2), static_cast<float>(b.y + 128), 200.0f,
         0xFF8060F0u, 0.22f);
    // A dark copy offset by 3 pixels is drawn first so the gold name on top gets a drop shadow.
    RimmedText(text, c, nameX + 3, b.y + 99, name, nameSize, 0xFF1A0C30u, 0xFF1A0C30u, 2);
    RimmedText(text, c, nameX, b.y + 96, name, nameSize, kGold, 0xFF3A1C10u, 2);
    const std::string tagline = "つきのかけらを あつめよう";
    // The tagline is centred across the name's width, not the picture's.
    text.Centred(c, nameX, b.y + 166, text.Width(name, nameSize), tagline, 18, kDimInk, kDeepInk);

    // One plate per menu row, where the cursor rests.
    for (std::size_t row = 0; row < kMenuLabels.size(); ++row) {
        // Plates use the same row positions as the cursor, so the cursor always lands over a
        // plate.
        const CellBox plate {b.x + kMenuX, b.y + kMenuTop + kMenuRowStep * static_cast<int>(row), kMenuWidth,
                             kMenuHeight};
        RoundedBox(c, {plate.x + 6, plate.y + 5, plate.w - 12, plate.h - 10}, 12, 0x90100C28u);
        RoundedFrame(c, {plate.x + 6, plate.y + 5, plate.w - 12, plate.h - 10}, 12, 1, 0x80A890E0u);
        const std::string japanese = kMenuLabels[row].japanese;
        const std::string english = kMenuLabels[row].english;
        const int jw = text.Width(japanese, 22);
        const int ew = text.Width(english, 12);
        const int gap = 14;
        // Centres the Japanese label, the 14-pixel gap and the English label as one run. For
        // example, widths 88 and 40 make a 142-wide run starting (280 − 142) / 2 = 69 pixels into
        // the plate.
        const int x0 = plate.x + (plate.w - (jw + gap + ew)) / 2;
        text.Draw(c, x0, plate.y + 12, japanese, 22, kInk, kDeepInk);
        // The smaller English text starts 8 pixels lower, which brings its baseline roughly level
        // with the larger Japanese text.
        text.Draw(c, x0 + jw + gap, plate.y + 20, english, 12, kDimInk, kDeepInk);
    }
}

// ---- 332: the menu cursor ----------------------------------------------------------------------------

void PaintMenuCursor(ArtCanvas& c, const CellBox& b)
{
    const CellBox inner {b.x + 2, b.y + 1, b.w - 4, b.h - 2};
    RoundedBox(c, inner, 14, 0x38FFF0C0u);
    RoundedFrame(c, inner, 14, 2, kGold);
    RoundedFrame(c, {inner.x + 3, inner.y + 3, inner.w - 6, inner.h - 6}, 11, 1, 0x90FFF4D0u);
    // Pointers on both sides of the row.
    for (int k = 0; k < 7; ++k) {
        // Column k is 2(6 − k) + 1 pixels tall, so heights run from 13 down to 1. The left pointer
        // narrows toward the centre and the right one mirrors it from the far edge.
        c.Fill(b.x + 10 + k, b.y + b.h / 2 - (6 - k), 1, 2 * (6 - k) + 1, kGold);
        c.Fill(b.x + b.w - 11 - k, b.y + b.h / 2 - (6 - k), 1, 2 * (6 - k) + 1, kGold);
    }
}

// ---- 323: the stage-select board ----------------------------------------------------------------

void PaintBoardHalf(ArtCanvas& c, TextSetter& text, const CellBox& b, int firstWorld, int rows)
{
    // The lower half, worlds 10 and up, gets a darker sky, more stars, a different star seed and a
    // faint glow.
    const bool lower = firstWorld >= 10;
    VerticalGradient(c, b, lower ? 0xFF140C34u : 0xFF0E1A40u, lower ? 0xFF060414u : 0xFF221236u);
    Stars(c, b, lower ? 260 : 140, lower ? 0xB0A4Du : 0xB0A2Du, b.h);
    if (lower)
        Glow(c, static_cast<float>(b.x + 560), static_cast<float>(b.y + 470), 160.0f, 0xFF5050C0u, 0.18f);

    // Heading.
    text.Draw(c, b.x + 24, b.y + 16, "ステージセレクト", 22, kInk, kDeepInk);
    text.Draw(c, b.x + 24 + text.Width("ステージセレクト", 22) + 12, b.y + 25, "STAGE SELECT", 12, kDimInk, kDeepInk);
    c.Fill(b.x + 24, b.y + 50, b.w - 48, 1, 0x80F0C850u);

    // Stage numbers over the columns, world names beside the rows.
    for (int s = 1; s <= 9; ++s)
        text.Centred(c, b.x + kGridLeft + kPitch * (s - 1), b.y + kGridTop - 24, kPitch, std::to_string(s), 15,
                     kDimInk, kDeepInk);
    for (int r = 0; r < rows; ++r) {
        const int w = firstWorld + r;
        const int top = b.y + kGridTop + kPitch * r;
        // World labels end 14 pixels left of the grid's first column.
        text.RightAligned(c, b.x + kGridLeft - 14, top + 11, "WORLD " + std::to_string(w), 15, kInk, kDeepInk);
        for (int s = 1; s <= 9; ++s) {
            const CellBox cell {b.x + kGridLeft + kPitch * (s - 1), top, kPitch, kPitch};
            // Alternates the fill's alpha by (row + stage) parity to make a checkerboard.
            const std::uint32_t fill = ((r + s) % 2 == 0) ? 0x30A8B8FFu : 0x24A8B8FFu;
            RoundedBox(c, {cell.x + 2, cell.y + 2, cell.w - 4, cell.h - 4}, 5, fill);
            RoundedFrame(c, {cell.x + 2, cell.y + 2, cell.w - 4, cell.h - 4}, 5, 1, 0x50C8D0FFu);
        }
    }
}

void PaintBoardCursor(ArtCanvas& c, const CellBox& b)
{
    RoundedFrame(c, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 9, 3, kGold);
    RoundedFrame(c, {b.x + 4, b.y + 4, b.w - 8, b.h - 8}, 7, 1, 0xC0FFF8D8u);
    // Corner sparks.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4> {{{0, 0}, {b.w - 7, 0}, {0, b.h - 7}, {b.w - 7, b.h - 7}}}) {
        c.Fill(b.x + x + 3, b.y + y, 1, 7, 0xFFFFFFFFu);
        c.Fill(b.x + x, b.y + y + 3, 7, 1, 0xFFFFFFFFu);
    }
}

void PaintOpenMark(ArtCanvas& c, const CellBox& b)
{
    const float cx = static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f;
    const float cy = static_cast<float>(b.y) + static_cast<float>(b.h) / 2.0f;
    Glow(c, cx, cy, 14.0f, 0xFF9FD8F0u, 0.35f);
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Coverage peaks at 1.2 on the radius-10 circle and falls to 0 at radii 8.8 and 11.2.
            // The min clamps it to full opacity within 0.2 pixels of the circle.
            const float ring = 1.2f - std::fabs(d - 10.0f);
            if (ring > 0.0f)
                Blend(c, x, y, 0xFFBFE8FFu, std::min(1.0f, ring));
        }
    SoftDisc(c, cx, cy, 3.0f, 0xFFE8F8FFu);
}

// Filled edge to edge in a pale gold, so that at double scale the marks overlap into one even
// picture that the all-clear tints colour; a small crescent shows a single mark for what it is.
void PaintClearedMark(ArtCanvas& c, const CellBox& b)
{
    RoundedBox(c, b, 6, 0xFFF6E6A8u);
    RoundedFrame(c, b, 6, 1, 0xFFD8B868u);
    const float cx = static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f;
    const float cy = static_cast<float>(b.y) + static_cast<float>(b.h) / 2.0f;
    SoftDisc(c, cx, cy, 9.0f, 0xFFC8942Cu);
    // A pale disc offset up and to the right cuts into the dark disc, leaving a crescent on the
    // lower left.
    SoftDisc(c, cx + 4.0f, cy - 3.0f, 8.0f, 0xFFF6E6A8u);
}

// ---- Layout ------------------------------------------------------------------------------------------

struct TitleSheet
{
    int slot;
    // Each entry is {width, height}; an entry's index is the cell number PaintCell receives.
    std::vector<std::array<int, 2>> cells;
};

const std::vector<TitleSheet>& TitleSheets()
{
    // Built once on first call and shared by both public functions.
    static const std::vector<TitleSheet> sheets {
        {331, {{kScreenWidth, kScreenHeight}}},
        {332, {{kMenuWidth, kMenuHeight}}},
        {323,
         {{kBoardWidth, kBoardHeight},
          {kCursorSize, kCursorSize},
          {kOpenMarkSize, kOpenMarkSize},
          {kClearedMarkSize, kClearedMarkSize},
          {kBoardWidth, kBoardHeight}}},
    };
    return sheets;
}

void PaintCell(ArtCanvas& c, TextSetter& text, int slot, const CellBox& b, int cell)
{
    switch (slot) {
    case 331:
        PaintTitle(c, text, b);
        break;
    case 332:
        PaintMenuCursor(c, b);
        break;
    // Reached for slot 323. Cell 0 is the upper half with worlds 1–9; cell 4 falls to the default
    // and is the lower half with worlds 10–19.
    default:
        switch (cell) {
        case 0:
            PaintBoardHalf(c, text, b, 1, 9);
            break;
        case 1:
            PaintBoardCursor(c, b);
            break;
        case 2:
            PaintOpenMark(c, b);
            break;
        case 3:
            PaintClearedMark(c, b);
            break;
        default:
            PaintBoardHalf(c, text, b, 10, 10);
            break;
        }
        break;
    }
}

} // namespace

bool IsTitleSheet(int slot)
{
    const auto& sheets = TitleSheets();
    return std::any_of(sheets.begin(), sheets.end(), [slot](const TitleSheet& s) { return s.slot == slot; });
}

bool WriteTitleSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def)
{
    const auto& sheets = TitleSheets();
    const auto sheet = std::find_if(sheets.begin(), sheets.end(), [slot](const TitleSheet& s) { return s.slot == slot; });
    // Unknown slots return false without writing anything or touching def.
    if (sheet == sheets.end())
        return false;
    // The lambda captures only the slot; WriteShelfSheet supplies the canvas, text setter, box and
    // cell index.
    return WriteShelfSheet(g, picture, sheet->cells, [slot](ArtCanvas& c, TextSetter& text, const CellBox& b, int cell) {
        PaintCell(c, text, slot, b, cell);
    }, def);
}

} // namespace datagen
