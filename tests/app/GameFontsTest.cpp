// The game's fonts through the real start-up and shutdown: the font files found through the
// mounted data folder fill slots 0, 1 and 6 with the button glyphs registered, fonts 0 to 4 go
// with the game and the rest with the engine.
#include "app/AppFixture.hpp"
#include "app/AppGlobals.hpp"
#include "app/GameFonts.hpp"
#include "app/GlobalSaveData.hpp"
#include "brimel/font/ButtonGlyphs.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/font/FontTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

class GameFontsTest : public AppFixture
{
protected:
    // Writes the small test font under data/ in the fixture folder with its size replaced, so each
    // slot can be told apart by the size it reports.
    void WriteFont(const std::string& name, int size)
    {
        toolkit::JqvFont font = fonttest::SmallFont();
        font.size = static_cast<std::uint8_t>(size);
        fonttest::WriteSmallFont(Folder(), "data/" + name, font);
    }

    // Returns the icon cell that the font in a slot maps a code point to. Returns -1 when the slot
    // is empty, when the code point has no entry, or when its entry is not an icon.
    static int IconCell(int slot, char32_t cp)
    {
        const Brimel::CFontSprite2D* font = Brimel::GetFont(slot);
        const Brimel::FontEntry* e = font ? font->FindEntry(static_cast<std::uint32_t>(cp)) : nullptr;
        return e && e->kind == Brimel::FontEntryKind::Icon ? e->iconCell : -1;
    }
};

TEST_F(GameFontsTest, StartUpFillsTheFontSlotsAndShutdownEmptiesThem)
{
    WriteFont("font_30", 30);
    WriteFont("font_36", 36);
    WriteFont("font_36_en", 36);
    std::vector<int> sizes;
    int circledA = -1;
    bool fontsAtTalkShutdown = false;
    // The title hook runs inside ApplicationMain with the fonts loaded. It records the slots, then
    // requests quit so ApplicationMain returns.
    g_GameHooks.updateTitle = [&] {
        EXPECT_EQ(Brimel::g_FontTable.size(), 10u);
        for (int slot = 0; slot < 10; ++slot)
            sizes.push_back(Brimel::GetFont(slot) ? Brimel::GetFont(slot)->FontSize() : 0);
        circledA = IconCell(6, U'\u24B6');
        g_QuitRequested = true;
    };
    // Runs at talk shutdown to show that slots 0 and 6 are still filled at that point.
    g_GameHooks.shutdownTalk = [&] { fontsAtTalkShutdown = Brimel::GetFont(0) && Brimel::GetFont(6); };

    EXPECT_EQ(ApplicationMain(), 0);
    // Only slots 0, 1 and 6 get fonts; every other slot reports 0.
    EXPECT_EQ(sizes, (std::vector<int> {30, 36, 0, 0, 0, 0, 36, 0, 0, 0}));
    EXPECT_EQ(circledA, 0);
    EXPECT_TRUE(fontsAtTalkShutdown) << "fonts outlive the talk system";
    EXPECT_TRUE(Brimel::g_FontTable.empty());
}

TEST_F(GameFontsTest, MissingFontLeavesItsSlotEmpty)
{
    WriteFont("font_30", 30);
    bool checked = false;
    g_GameHooks.updateTitle = [&] {
        // Only font_30 exists, so slots 1 and 6 stay empty while slot 0 still carries the key
        // glyphs.
        EXPECT_NE(Brimel::GetFont(0), nullptr);
        EXPECT_EQ(Brimel::GetFont(1), nullptr);
        EXPECT_EQ(Brimel::GetFont(6), nullptr);
        EXPECT_EQ(IconCell(0, U'\u2469'), Brimel::KeyCodeToIconCell(0xC8)); // up: cursor up
        checked = true;
        g_QuitRequested = true;
    };
    EXPECT_EQ(ApplicationMain(), 0);
    EXPECT_TRUE(checked);
}

TEST_F(GameFontsTest, ButtonGlyphsFollowTheGlobalSaveLayout)
{
    ConfigureApplication();
    ASSERT_TRUE(InitEngine());
    WriteFont("font_30", 30);
    LoadGameFonts();
    // Setting the first flag gives U+24B6 and U+24B7 cells 1 and 0, the reverse of the 0 that
    // start-up gives U+24B6. Setting only the second flag gives U+24CD and U+24CE cells 3 and 2.
    g_GlobalSaveData.SwapDecideCancel = {0, 1};
    RegisterButtonGlyphs();
    EXPECT_EQ(IconCell(0, U'\u24B6'), 1);
    EXPECT_EQ(IconCell(0, U'\u24B7'), 0);
    g_GlobalSaveData.SwapDecideCancel = {1, 0};
    RegisterButtonGlyphs();
    EXPECT_EQ(IconCell(0, U'\u24CD'), 3);
    EXPECT_EQ(IconCell(0, U'\u24CE'), 2);
}

} // namespace
