// The generated fonts end to end: the data generator's font files, pages and button pictures
// loaded into font slots and sprite slots, a line of Japanese, a line of English and a line of
// button glyphs queued, flushed through the draw queue onto the headless back buffer and saved
// as font_demo.png beside the test binary. Runs when the demo data has been generated.
#include "brimel/font/ButtonGlyphs.hpp"
#include "brimel/font/FontFiles.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetLoaders.hpp"
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/ImageDecoder.hpp"
#include "platform/Platform.hpp"
#include "platform/Streams.hpp"
#include "support/HeadlessFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::filesystem::path BinaryFolder()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// The definition of a button-picture sheet: the data set's own when it carries the sprite-sheet
// definition files, else the shared grid layout the pictures were painted on.
SpriteSheetDef ButtonSheetDefinition(const std::filesystem::path& data, const Brimel::GlyphSheetLayout& layout)
{
    SpriteSheetDef def;
    const SpriteSlotRow* row = FindSpriteSlotRow(layout.slot);
    for (const SpriteDefFileInfo& info : kSpriteDefFiles) {
        if (!row || info.file != row->file)
            continue;
        std::vector<std::uint8_t> bytes;
        if (!platform::ReadWholeStream((data / info.path).string(), bytes))
            break;
        std::vector<SpriteSheetDef> defs(static_cast<std::size_t>(info.count));
        if (ParseSpriteDefFile(bytes.data(), bytes.size(), defs.data(), info.count, info.path)) {
            def = defs[static_cast<std::size_t>(row->record)];
            for (std::string& image : def.imageFiles)
                image = (data / image).string();
            return def;
        }
        break;
    }
    def.imageFiles.push_back((data / layout.imagePath).string());
    for (int i = 0; i < layout.cellCount; ++i) {
        SpriteCell c;
        c.sourceX = static_cast<std::uint16_t>((i % layout.columns) * layout.cellWidth);
        c.sourceY = static_cast<std::uint16_t>((i / layout.columns) * layout.cellHeight);
        c.width = c.fullWidth = static_cast<std::uint16_t>(layout.cellWidth);
        c.height = c.fullHeight = static_cast<std::uint16_t>(layout.cellHeight);
        def.cells.push_back(c);
    }
    return def;
}

// Pixels in a box that differ from the background.
int InkIn(const platform::headless::HeadlessGraphics& g, int x0, int y0, int x1, int y1, std::uint32_t background)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += g.Pixel(x, y) != background;
    return n;
}

class FontRenderingTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        SetSpriteSheetCount(450);
        Brimel::CreateFontSlots();
    }
    void TearDown() override
    {
        Brimel::DeleteAllFonts();
        m_List.FinishWithin(1000);
        ReleaseSpriteSheetTable();
        platform::SetUseASyncLoadFlag(false);
        HeadlessFixture::TearDown();
    }

    Brimel::Resource::AsyncLoadResourceList m_List;
};

TEST_F(FontRenderingTest, GeneratedFontsDrawJapaneseEnglishAndButtons)
{
    const std::filesystem::path data = BinaryFolder() / "data-src";
    if (!std::filesystem::exists(data / "font_30.jqv"))
        GTEST_SKIP() << "no generated demo data in " << data << " (build the demo_data target)";

    constexpr std::uint32_t kBackground = 0xFF2A3550;
    platform::WindowSettings window;
    window.backgroundColor = kBackground;
    ASSERT_TRUE(System().Start(window));

    for (const Brimel::FontFileRow& row : Brimel::kFontFiles)
        ASSERT_TRUE(Brimel::LoadFontIntoSlot(row.slot, (data / row.path).string(), Brimel::kFontPageExtension))
            << row.path;

    const SpriteSheetDef keyDef = ButtonSheetDefinition(data, Brimel::kKeyGlyphSheet);
    const SpriteSheetDef padDef = ButtonSheetDefinition(data, Brimel::kPadGlyphSheet);
    AsyncLoadSpriteSheetFromDef(m_List, keyDef, SpriteSheetTable[Brimel::kKeyGlyphSlot], true, 1);
    AsyncLoadSpriteSheetFromDef(m_List, padDef, SpriteSheetTable[Brimel::kPadGlyphSlot], true, 1);
    for (int i = 0; i < 500 && !m_List.IsAllLoaded(); ++i)
        platform::WaitForLoadingThread();
    ASSERT_TRUE(m_List.IsAllLoaded());
    Brimel::RegisterButtonGlyphs(0, 0);

    Brimel::CFontSprite2D& font0 = *Brimel::GetFont(0);
    Brimel::CFontSprite2D& font1 = *Brimel::GetFont(1);
    Brimel::CFontSprite2D& font6 = *Brimel::GetFont(6);

    Graphics().ClearScreen();
    ClearDrawQueue();
    font1.DrawString(u"ようこそ、ヴェクソの　もりへ！", 16.0f, 40, 100, 0xFFFFFFFF);
    font6.DrawStringProportional(u"Collect every moon piece!", 16.0f, 120, 100, 0xFFFFE080);
    font0.DrawString(u"\u24B6 Jump  \u24B7 Back  \u2469\u246A\u246B\u246C Move  \u2460 Pause", 16.0f, 200, 100,
                     0xFFFFFFFF);
    font0.DrawGlyphInRect(u"\u24CE", {560.0f, 280.0f, 64.0f, 64.0f}, 100, 0xFFFFFFFF);
    const std::size_t queued = g_DrawQueue.size();
    FlushDrawQueue();

    const std::string png = (BinaryFolder().parent_path() / "font_demo.png").string();
    platform::Bitmap shot {Graphics().Width(), Graphics().Height(), Graphics().Pixels()};
    ASSERT_TRUE(platform::WritePngFile(shot, png));
    std::printf("font demo written to %s (%zu draw commands)\n", png.c_str(), queued);

    // Every line left ink where it was drawn, and nothing was drawn between the lines.
    EXPECT_GT(InkIn(Graphics(), 16, 40, 560, 76, kBackground), 1000);
    EXPECT_GT(InkIn(Graphics(), 16, 120, 560, 156, kBackground), 1000);
    EXPECT_GT(InkIn(Graphics(), 16, 190, 620, 230, kBackground), 1000);
    EXPECT_EQ(InkIn(Graphics(), 0, 240, 540, 270, kBackground), 0);
    // The pad picture of circled A is green; a white font glyph never is.
    bool green = false;
    for (int y = 190; y < 232 && !green; ++y)
        for (int x = 16; x < 50 && !green; ++x) {
            const std::uint32_t p = Graphics().Pixel(x, y);
            green = ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 40;
        }
    EXPECT_TRUE(green);
}

} // namespace
