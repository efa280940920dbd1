// Button glyphs: which picture each circled character shows on fonts 1, 6 and 0 under the
// decide/cancel layout flags and the player's key bindings.
#include "brimel/EngineState.hpp"
#include "brimel/font/ButtonGlyphs.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"

#include <gtest/gtest.h>

namespace {

using namespace Brimel;

class ButtonGlyphsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetEngineState();
        CreateFontSlots();
        for (int slot : {0, 1, 6, 2})
            g_FontTable[static_cast<std::size_t>(slot)] = std::make_unique<CFontSprite2D>();
    }
    void TearDown() override { ResetEngineState(); }

    static int Cell(int slot, char32_t cp, int expectedSheet)
    {
        const FontEntry* e = GetFont(slot)->FindEntry(static_cast<std::uint32_t>(cp));
        if (!e || e->kind != FontEntryKind::Icon || e->iconSlot != expectedSheet)
            return -1;
        return e->iconCell;
    }
};

TEST_F(ButtonGlyphsTest, FaceButtonsFollowTheLayoutFlags)
{
    struct Case
    {
        int s1, s2;
        int a, b, x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 2, 3},
        {0, 1, 1, 0, 2, 3}, // decide and cancel swapped: circled A shows the B picture
        {1, 0, 0, 1, 3, 2}, // the other layout swaps X and Y instead
        {1, 1, 0, 1, 3, 2},
    };
    for (const Case& c : cases) {
        RegisterButtonGlyphs(c.s1, c.s2);
        for (int slot : {0, 1, 6}) {
            EXPECT_EQ(Cell(slot, U'\u24B6', kPadGlyphSlot), c.a) << c.s1 << c.s2 << " slot " << slot;
            EXPECT_EQ(Cell(slot, U'\u24B7', kPadGlyphSlot), c.b);
            EXPECT_EQ(Cell(slot, U'\u24CD', kPadGlyphSlot), c.x);
            EXPECT_EQ(Cell(slot, U'\u24CE', kPadGlyphSlot), c.y);
        }
    }
    // Slot 2 is not one of the three fonts.
    EXPECT_EQ(GetFont(2)->EntryCount(), 0u);
}

TEST_F(ButtonGlyphsTest, OtherLayoutValueLeavesFaceButtonsAsTheyWere)
{
    RegisterButtonGlyphs(0, 1);
    RegisterButtonGlyphs(2, 0);
    EXPECT_EQ(Cell(0, U'\u24B6', kPadGlyphSlot), 1);
    EXPECT_EQ(Cell(0, U'\u24B7', kPadGlyphSlot), 0);

    DeleteAllFonts();
    CreateFontSlots();
    g_FontTable[0] = std::make_unique<CFontSprite2D>();
    RegisterButtonGlyphs(5, 0);
    EXPECT_EQ(GetFont(0)->FindEntry(0x24B6), nullptr);
    EXPECT_EQ(Cell(0, U'\u24C1', kPadGlyphSlot), 4); // the fixed pictures are there anyway
}

TEST_F(ButtonGlyphsTest, FixedPadPictures)
{
    RegisterButtonGlyphs(0, 0);
    const std::pair<char32_t, int> rows[] = {
        {U'\u24C1', 4}, {U'\u24C7', 5}, {U'\u24C2', 6},  {U'\u24C8', 7},  {U'\u24C5', 8},
        {U'\u325A', 10}, {U'\u325B', 11}, {U'\u325C', 12}, {U'\u325D', 13},
    };
    for (const auto& [cp, cell] : rows)
        EXPECT_EQ(Cell(6, cp, kPadGlyphSlot), cell) << static_cast<std::uint32_t>(cp);
}

TEST_F(ButtonGlyphsTest, KeyPicturesFollowPlayerOneBindings)
{
    // Defaults: button 7 Escape, 6 C, 4 Z, directions on the cursor keys.
    RegisterButtonGlyphs(0, 0);
    EXPECT_EQ(Cell(0, U'\u2460', kKeyGlyphSlot), KeyCodeToIconCell(Input::KeyEscape));
    EXPECT_EQ(Cell(0, U'\u2461', kKeyGlyphSlot), 2);  // C
    EXPECT_EQ(Cell(0, U'\u2469', kKeyGlyphSlot), 58); // up
    EXPECT_EQ(Cell(0, U'\u246A', kKeyGlyphSlot), 59); // down
    EXPECT_EQ(Cell(0, U'\u246B', kKeyGlyphSlot), 60); // left
    EXPECT_EQ(Cell(0, U'\u246C', kKeyGlyphSlot), 61); // right
    EXPECT_EQ(Cell(0, U'\u2462', kKeyGlyphSlot), 0);  // button 8 unbound: code 0

    // Rebinding and registering again moves the picture.
    Input::KeyboardKeyMap[0][6] = 0x1C; // Enter
    Input::KeyboardKeyMap[0][9] = 0x1E; // A
    RegisterButtonGlyphs(0, 0);
    EXPECT_EQ(Cell(1, U'\u2461', kKeyGlyphSlot), 55);
    EXPECT_EQ(Cell(1, U'\u2463', kKeyGlyphSlot), 0);
}

TEST(KeyCodeToIconCell, Table)
{
    const std::pair<int, int> rows[] = {
        {2, 27}, {11, 26}, {14, 55}, {15, 48}, {16, 16}, {28, 55}, {29, 51}, {30, 0},  {44, 25},
        {48, 1}, {57, 53}, {59, 36}, {68, 45}, {70, 47}, {200, 58}, {203, 60}, {205, 61}, {208, 59},
        {211, 56}, {1, 49}, {0, 0}, {255, 0}, {-1, 0}, {1000, 0},
    };
    for (const auto& [code, cell] : rows)
        EXPECT_EQ(Brimel::KeyCodeToIconCell(code), cell) << code;
    // Every letter key lands on its own cell of the alphabet block 0..25.
    const int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(Brimel::KeyCodeToIconCell(letters[i]), i) << static_cast<char>('A' + i);
}

} // namespace
