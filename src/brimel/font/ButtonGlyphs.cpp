#include "brimel/font/ButtonGlyphs.hpp"

#include "brimel/font/FontTable.hpp"
#include "brimel/input/InputDevices.hpp"

#include <array>
#include <cstdint>

namespace Brimel {

namespace {

struct KeyIconRow
{
    int keyCode;
    int cell;
};

// Key code -> cell of the key-picture sheet. Letters run A (cell 0) to Z (cell 25) in alphabet
// order, so the key A, which has no row, falls to cell 0 and still shows an A. Escape (the
// default key of button 7, shown as U+2460) has its own cap; without its row it would show the
// A cap as well.
constexpr auto kKeyIcons = std::to_array<KeyIconRow>({
    {2, 27}, {3, 28}, {4, 29}, {5, 30}, {6, 31}, {7, 32}, {8, 33}, {9, 34}, {10, 35}, {11, 26},
    {14, 55}, {15, 48}, {16, 16}, {17, 22}, {18, 4}, {19, 17}, {20, 19}, {21, 24}, {22, 20}, {23, 8},
    {24, 14}, {25, 15}, {28, 55}, {29, 51}, {31, 18}, {32, 3}, {33, 5}, {34, 6}, {35, 7}, {36, 9},
    {37, 10}, {38, 11}, {42, 50}, {44, 25}, {45, 23}, {46, 2}, {47, 21}, {48, 1}, {49, 13}, {50, 12},
    {56, 52}, {57, 53}, {59, 36}, {60, 37}, {61, 38}, {62, 39}, {63, 40}, {64, 41}, {65, 42}, {66, 43},
    {67, 44}, {68, 45}, {69, 46}, {70, 47}, {200, 58}, {203, 60}, {205, 61}, {208, 59}, {211, 56},
    {1, 49},
});
static_assert(kKeyIcons.size() == 60);

struct GlyphCell
{
    char32_t codePoint;
    int cell;
};

// Pad pictures that never depend on the layout: shoulders, system buttons, direction pad.
constexpr std::array<GlyphCell, 9> kFixedPadGlyphs {{
    {U'\u24C1', 4}, // circled L
    {U'\u24C7', 5}, // circled R
    {U'\u24C2', 6}, // circled M
    {U'\u24C8', 7}, // circled S
    {U'\u24C5', 8}, // circled P
    {U'\u325A', 10},
    {U'\u325B', 11},
    {U'\u325C', 12},
    {U'\u325D', 13},
}};

struct KeyGlyph
{
    char32_t codePoint;
    int button; // logical button of player 0 whose key the character shows
};

constexpr std::array<KeyGlyph, 13> kKeyGlyphs {{
    {U'\u2460', 7}, {U'\u2461', 6}, {U'\u2462', 8}, {U'\u2463', 9}, {U'\u2464', 11}, {U'\u2465', 10},
    {U'\u2466', 12}, {U'\u2467', 13}, {U'\u2468', 14}, {U'\u2469', 0}, {U'\u246A', 1}, {U'\u246B', 2},
    {U'\u246C', 3},
}};

constexpr char32_t kCircledA = U'\u24B6';
constexpr char32_t kCircledB = U'\u24B7';
constexpr char32_t kCircledX = U'\u24CD';
constexpr char32_t kCircledY = U'\u24CE';

void RegisterOn(CFontSprite2D& font, int swap1, int swap2)
{
    auto pad = [&font](char32_t cp, int cell) { font.RegisterIcon(kPadGlyphSlot, cell, static_cast<std::int32_t>(cp)); };
    if (swap1 == 0) {
        pad(kCircledA, swap2 == 1 ? 1 : 0);
        pad(kCircledB, swap2 == 1 ? 0 : 1);
        pad(kCircledX, 2);
        pad(kCircledY, 3);
    } else if (swap1 == 1) {
        pad(kCircledA, 0);
        pad(kCircledB, 1);
        pad(kCircledX, 3);
        pad(kCircledY, 2);
    }
    for (const GlyphCell& g : kFixedPadGlyphs)
        pad(g.codePoint, g.cell);
    for (const KeyGlyph& k : kKeyGlyphs)
        font.RegisterIcon(kKeyGlyphSlot, KeyCodeToIconCell(Input::GetKeyboardKey(0, k.button)),
                          static_cast<std::int32_t>(k.codePoint));
}

} // namespace

int KeyCodeToIconCell(int keyCode)
{
    for (const KeyIconRow& row : kKeyIcons)
        if (row.keyCode == keyCode)
            return row.cell;
    return 0;
}

void RegisterButtonGlyphs(int swapDecideCancel1, int swapDecideCancel2)
{
    for (int slot : {1, 6, 0})
        if (CFontSprite2D* font = GetFont(slot))
            RegisterOn(*font, swapDecideCancel1, swapDecideCancel2);
}

} // namespace Brimel
