// Which font file fills which slot of the font table, and the pictures that button glyphs show.
// Shared by the game and the data generator so both name the same files; holds no state.
#pragma once

#include <array>

namespace Brimel {

struct FontFileRow
{
    int slot;         // index into g_FontTable
    const char* path; // font file; its pages are "<path without extension>_NN.tga"
    int size;         // pixel size: line height and base advance
    bool latin;       // set: shapes of a proportional Latin face (the English talk font)
};

// Slot 0 is the general font of menus and balloons; slots 1 and 6 are the talk fonts of the
// Japanese and English texts (the talk manager picks one by text language), slot 1 also titles.
inline constexpr std::array<FontFileRow, 3> kFontFiles {{
    {0, "font_30.jqv", 30, false},
    {1, "font_36.jqv", 36, false},
    {6, "font_36_en.jqv", 36, true},
}};

inline constexpr const char* kFontPageExtension = ".tga";

// Button pictures that fonts show in place of circled letters and numbers: sprite slot, image
// file and a grid of equal cells, cell i at column i % columns, row i / columns. The data set's
// sprite-sheet definition for the slot, when it has one, decides the cells; this grid is what
// the pictures use without one.
struct GlyphSheetLayout
{
    int slot;
    const char* imagePath;
    int cellWidth;
    int cellHeight;
    int columns;
    int cellCount;
};

inline constexpr GlyphSheetLayout kKeyGlyphSheet {324, "img/system/icon_key.png", 32, 32, 8, 62};
inline constexpr GlyphSheetLayout kPadGlyphSheet {325, "img/system/icon_pad.png", 32, 32, 7, 14};

} // namespace Brimel
