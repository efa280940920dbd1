#include "datagen/MenuArt.hpp"

#include "datagen/ArtCanvas.hpp"
#include "datagen/ArtShapes.hpp"
#include "datagen/ArtText.hpp"
#include "datagen/Generator.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace datagen {

namespace {

constexpr std::uint32_t kInk = 0xFFF4F0E0u;
constexpr std::uint32_t kDimInk = 0xFFB8B0C8u;
constexpr std::uint32_t kShadow = 0xFF101018u;
constexpr std::uint32_t kGold = 0xFFF0C850u;
constexpr std::uint32_t kPanelFill = 0xE8141A34u;
constexpr std::uint32_t kPanelBorder = 0xFF8070C0u;

// A panel with cut corners and a border.
void Panel(ArtCanvas& c, const CellBox& b, std::uint32_t fill, std::uint32_t border, int thickness)
{
    const int cut = 6;
    for (int j = 0; j < b.h; ++j) {
        const int edge = std::max(0, std::max(cut - j, cut - (b.h - 1 - j)));
        c.Fill(b.x + edge, b.y + j, b.w - 2 * edge, 1, border);
        const bool inside = j >= thickness && j < b.h - thickness;
        if (inside) {
            const int inner = edge + thickness;
            c.Fill(b.x + inner, b.y + j, b.w - 2 * inner, 1, fill);
        }
    }
}

// ---- 265: the settings screen -----------------------------------------------------------------
// Drawn with panel A at (10, 10) and panel B at (50, 110): rows are 50 apart from y 39 (the
// highlight), the gauge bars start at x 234 on y 46 and 96, the screen-size choices sit at
// x 162, 257, 352 and 439 on y 188.
void PaintSettings(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    switch (cell) {
    case 0: // the panel behind everything (also behind the key configuration)
        Panel(c, b, kPanelFill, kPanelBorder, 3);
        text.Draw(c, b.x + 16, b.y + 6, "SETTINGS  設定", 18, kGold, kShadow);
        c.Fill(b.x + 12, b.y + 27, b.w - 24, 1, 0x80F0C850u);
        break;
    case 1: // row highlight, 30 high
        c.Fill(b.x, b.y, b.w, b.h, 0x40FFE080u);
        c.Outline(b.x, b.y, b.w, b.h, 2, kGold);
        break;
    case 2: { // row labels, each centred on its row's gauge line
        static constexpr std::array<const char*, 5> kRows {"MUSIC", "SOUND", "KEY CONFIG", "SCREEN", "BACK"};
        for (std::size_t k = 0; k < kRows.size(); ++k)
            text.Draw(c, b.x + 16, b.y + 50 * static_cast<int>(k), kRows[k], 18, kInk, kShadow);
        text.Draw(c, b.x + 150, b.y + 100, ">", 18, kDimInk);
        break;
    }
    case 3: // one 3-px piece of the gauge bar
        for (int j = 0; j < b.h; ++j)
            c.Fill(b.x, b.y + j, b.w, 1, j < 3 ? 0xFFFFF0A0u : (j < b.h - 3 ? 0xFFE0A030u : 0xFF905010u));
        break;
    case 4: // left end of the bar
    case 5: // right end
        c.Fill(b.x, b.y, b.w, b.h, 0xFF905010u);
        c.Fill(b.x + 1, b.y + 2, b.w - 2, b.h - 4, 0xFFFFD060u);
        break;
    case 6: // the knob, centred on the bar's end
        c.Fill(b.x, b.y, b.w, b.h, 0xFF303048u);
        c.Fill(b.x + 2, b.y + 2, b.w - 4, b.h - 4, 0xFFF8F8FFu);
        c.Fill(b.x + 4, b.y + 6, b.w - 8, b.h - 12, 0xFFB0C8F0u);
        break;
    case 10: // screen-size marker round one choice
        c.Fill(b.x, b.y, b.w, b.h, 0x30FFFFFFu);
        c.Outline(b.x, b.y, b.w, b.h, 2, 0xFF60E0FFu);
        break;
    case 11: // the 1280 x 960 choices (values 0 and 1, marker x 162 and 257 from this cell's 174)
    case 12: { // the 640 x 480 choices (values 2 and 3, marker x 352 and 439 from this cell's 366)
        const char* size = cell == 11 ? "1280x960" : "640x480";
        const std::array<int, 2> left = cell == 11 ? std::array<int, 2> {-12, 83} : std::array<int, 2> {-14, 73};
        for (int k = 0; k < 2; ++k) {
            text.Centred(c, b.x + left[static_cast<std::size_t>(k)], b.y, 90, size, 11, kInk, kShadow);
            text.Centred(c, b.x + left[static_cast<std::size_t>(k)], b.y + 12, 90, k == 0 ? "WINDOW" : "FULL", 11,
                         kDimInk, kShadow);
        }
        break;
    }
    default: // cells the screen does not draw
        break;
    }
}

// ---- 275: the key configuration ---------------------------------------------------------------
// Drawn at (5, 5): menu rows 50 apart from y 55 (highlight x 45), the assignment steps 35 apart
// from y 70 with the marker at x 324, the pad column at 364 and the key column at 500; the device
// hint in the left column under the menu rows, at (12, 205).
void PaintKeyConfig(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    switch (cell) {
    case 0: {
        Panel(c, b, 0xF0101830u, kPanelBorder, 3);
        c.Fill(b.x + 3, b.y + 3, b.w - 6, 32, 0xFF202A58u);
        text.Draw(c, b.x + 16, b.y + 8, "KEY CONFIG  キー設定", 18, kGold, kShadow);
        static constexpr std::array<const char*, 3> kMenu {"CONFIGURE", "DEFAULTS", "BACK"};
        for (std::size_t k = 0; k < kMenu.size(); ++k)
            text.Draw(c, b.x + 60, b.y + 65 + 50 * static_cast<int>(k), kMenu[k], 18, kInk, kShadow);
        text.Draw(c, b.x + 364, b.y + 44, "PAD", 14, kDimInk, kShadow);
        text.Draw(c, b.x + 500, b.y + 44, "KEY", 14, kDimInk, kShadow);
        static constexpr std::array<const char*, 10> kSteps {"UP", "DOWN", "LEFT", "RIGHT", "A", "B",
                                                             "X", "Y", "L1", "R1"};
        for (std::size_t k = 0; k < kSteps.size(); ++k) {
            const int y = b.y + 70 + 35 * static_cast<int>(k);
            if (k % 2 == 0)
                c.Fill(b.x + 262, y - 2, b.w - 262 - 8, 34, 0xF0282E4Au); // the panel lightened, as opaque as it
            text.RightAligned(c, b.x + 318, y + 7, kSteps[k], 16, kGold, kShadow);
        }
        break;
    }
    case 1: // menu-row highlight
        c.Fill(b.x, b.y, b.w, b.h, 0x40FFE080u);
        c.Outline(b.x, b.y, b.w, b.h, 2, kGold);
        break;
    case 4: // the blinking marker on the step being assigned
        for (int j = 0; j < b.h; ++j) {
            const int reach = (b.h / 2 - std::abs(j - b.h / 2)) * (b.w - 4) / std::max(1, b.h / 2);
            c.Fill(b.x + 2, b.y + j, reach, 1, 0xFFFF6080u);
        }
        break;
    case 5: // device hint while step 0 waits
        Panel(c, b, 0xE0201830u, 0xFFFF6080u, 2);
        text.Centred(c, b.x, b.y + 8, b.w, "PAD or KEYBOARD", 18, kInk, kShadow);
        text.Centred(c, b.x, b.y + 32, b.w, "パッドかキーボード", 16, kDimInk, kShadow);
        break;
    case 11: // the title's prompt to set up the keys on a first run
        Panel(c, b, kPanelFill, kGold, 3);
        text.Centred(c, b.x, b.y + 14, b.w, "SET UP YOUR BUTTONS", 22, kGold, kShadow);
        text.Centred(c, b.x, b.y + 46, b.w, "ボタンを設定してください", 18, kInk, kShadow);
        break;
    default:
        break;
    }
}

// ---- 302: the restore question ----------------------------------------------------------------
// Drawn at (125, 105); the choice marker at x 165 (yes) or 325 (no), y 270.
void PaintQuestion(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    const auto question = [&](const char* line1, const char* line2, const char* yes, const char* no) {
        Panel(c, b, 0xFF181830u, kGold, 3);
        text.Centred(c, b.x, b.y + 40, b.w, line1, 22, kInk, kShadow);
        text.Centred(c, b.x, b.y + 76, b.w, line2, 16, kDimInk, kShadow);
        text.Centred(c, b.x + 40, b.y + 172, 120, yes, 20, kInk, kShadow);
        text.Centred(c, b.x + 200, b.y + 172, 120, no, 20, kInk, kShadow);
    };
    switch (cell) {
    case 0:
        question("Restore the default keys?", "Your own bindings will be replaced.", "YES", "NO");
        break;
    case 1: // yes/no marker
        c.Fill(b.x, b.y, b.w, b.h, 0x40FFE080u);
        c.Outline(b.x, b.y, b.w, b.h, 3, kGold);
        break;
    case 8:
        question("キー設定を初期状態に戻しますか？", "変更したボタン設定は失われます。", "はい", "いいえ");
        break;
    default:
        break;
    }
}

struct MenuSheet
{
    int slot;
    std::vector<std::array<int, 2>> cells; // width, height of each cell, in cell order
    void (*paint)(ArtCanvas&, TextSetter&, const CellBox&, int);
};

// Cells the screens do not draw are kept small; the rest are sized as the screens place them.
const std::vector<MenuSheet>& MenuSheets()
{
    static const std::vector<MenuSheet> sheets {
        {265,
         {{620, 460}, {520, 30}, {190, 220}, {3, 12}, {7, 12}, {4, 12}, {10, 38}, {4, 4}, {4, 4}, {4, 4}, {90, 30},
          {180, 24}, {170, 24}},
         &PaintSettings},
        {275,
         {{630, 460}, {200, 40}, {4, 4}, {4, 4}, {36, 30}, {236, 60}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4},
          {420, 80}},
         &PaintKeyConfig},
        {302, {{400, 210}, {120, 36}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {4, 4}, {400, 210}}, &PaintQuestion},
    };
    return sheets;
}

const MenuSheet* FindMenuSheet(int slot)
{
    for (const MenuSheet& s : MenuSheets())
        if (s.slot == slot)
            return &s;
    return nullptr;
}

} // namespace

bool IsMenuSheet(int slot) { return FindMenuSheet(slot) != nullptr; }

bool WriteMenuSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def)
{
    const MenuSheet* sheet = FindMenuSheet(slot);
    if (!sheet)
        return false;
    return WriteShelfSheet(g, picture, sheet->cells, sheet->paint, def);
}

} // namespace datagen
