// Drawing and measuring through real font files (written by the generator's writers) on the
// headless backend: what each call queues on the draw queue and where the pen ends.
#include "brimel/font/CFontSprite2D.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/font/FontTestSupport.hpp"
#include "support/HeadlessFixture.hpp"

#include <gtest/gtest.h>

namespace {

using Brimel::CFontSprite2D;
using namespace fonttest;

constexpr int kIconSlot = 325;

class FontDrawTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        SetSpriteSheetCount(450);
        // A definition sheet of two button pictures, 24x20 and 40x36; the handles only have to
        // exist for the draw calls to queue.
        m_IconDef.cells.resize(2);
        m_IconDef.cells[0].fullWidth = 24;
        m_IconDef.cells[0].fullHeight = 20;
        m_IconDef.cells[1].fullWidth = 40;
        m_IconDef.cells[1].fullHeight = 36;
        CSpriteSheet& sheet = SpriteSheetTable[kIconSlot];
        sheet.definition = &m_IconDef;
        sheet.drawHandles = {1, 2};
    }
    void TearDown() override
    {
        m_Font.reset();
        HeadlessFixture::TearDown();
    }

    CFontSprite2D& LoadFont(bool withI = true)
    {
        m_Font = std::make_unique<CFontSprite2D>();
        const std::string path = WriteSmallFont(Folder(), "font_30", SmallFont(withI));
        EXPECT_TRUE(m_Font->Load(path, ".tga"));
        return *m_Font;
    }

    SpriteSheetDef m_IconDef;
    std::unique_ptr<CFontSprite2D> m_Font;
};

TEST_F(FontDrawTest, LoadsHeaderGlyphsAndPages)
{
    CFontSprite2D& font = LoadFont();
    EXPECT_EQ(font.FontSize(), 30);
    EXPECT_EQ(font.PageCount(), 1);
    EXPECT_EQ(font.GlyphCount(), 6);
    EXPECT_FALSE(font.Page(0).IsEmpty());
    EXPECT_TRUE(font.Page(1).IsEmpty());

    int xOffset = 0, advance = 0, third = 0, w = 0, h = 0;
    ASSERT_TRUE(font.GetGlyph(u"B", xOffset, advance, third));
    EXPECT_EQ(xOffset, 1);
    EXPECT_EQ(advance, 13);
    EXPECT_EQ(third, 24);
    ASSERT_TRUE(font.GetGlyphSize(u"B", w, h));
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 30);
    EXPECT_FALSE(font.GetGlyph(u"Z", xOffset, advance, third));
    EXPECT_FALSE(font.GetGlyphSize(u"", w, h));
}

TEST_F(FontDrawTest, HalfWidthAdvanceWithSpacing)
{
    CFontSprite2D& font = LoadFont();
    font.SetSpacing(2);
    int x = 0, y = 0;
    font.MeasureString(x, y, u"AB", 10, 5);
    EXPECT_EQ(x, 10 + 16 + 16); // (30 + 2) x 0.5 per character
    EXPECT_EQ(y, 5);

    font.DrawString(u"AB", 10.0f, 5, 100, 0xFF112233);
    ASSERT_EQ(g_DrawQueue.size(), 2u);
    EXPECT_EQ(g_DrawQueue[0].kind, DrawCommand::KindRect);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstX, 10.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstY, 5.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].srcWidth, 15.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstHeight, 30.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[1].dstX, 10.0f + 16.0f + 1.0f); // B has x offset 1
    EXPECT_FLOAT_EQ(g_DrawQueue[1].srcX, 15.0f);
    EXPECT_EQ(g_DrawQueue[1].priority, 100);
    EXPECT_EQ(g_DrawQueue[1].colour, 0xFF112233u);

    // Without the half-width rule the same letters advance a whole (size + spacing).
    font.ClearHalfWidth();
    font.MeasureString(x, y, u"AB", 10, 5);
    EXPECT_EQ(x, 10 + 64);
}

TEST_F(FontDrawTest, ControlCharacters)
{
    CFontSprite2D& font = LoadFont();
    font.SetSpacing(2);
    struct Case
    {
        const char16_t* text;
        int x, y;
    };
    // a = size + spacing = 32: tab 4a, backspace -a, space a/2, line break back to the start.
    const Case cases[] = {
        {u"\tA", 128 + 16, 0},
        {u"A\bB", 16 - 32 + 16, 0},
        {u"A B", 16 + 16 + 16, 0},
        {u"AB\nA", 16, 32},
        {u"AB\rA", 16, 32},
        {u"A\u3000B", 16 + 32 + 16, 0}, // a glyph without a picture measures a whole advance
        {u"AZA", 32, 0},                // a character without an entry measures nothing
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        font.MeasureString(x, y, c.text, 0, 0);
        EXPECT_EQ(x, c.x) << std::u16string(c.text).size();
        EXPECT_EQ(y, c.y);
    }

    // Drawing: the tab and backspace move the pen the same way; a line break adds the size
    // only (no spacing); a glyph without a picture advances the size and draws nothing.
    font.DrawString(u"\tA\bB\nA\u3000B", 0.0f, 0, 0, 0xFFFFFFFF);
    ASSERT_EQ(g_DrawQueue.size(), 4u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstX, 128.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[1].dstX, 128.0f + 16.0f - 32.0f + 1.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[2].dstX, 0.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[2].dstY, 30.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[3].dstX, 16.0f + 30.0f + 1.0f);
}

TEST_F(FontDrawTest, SurrogatePairIsOneCharacterOfTwoUnits)
{
    CFontSprite2D& font = LoadFont();
    const std::u16string pair = u"\U00020BB7";
    ASSERT_EQ(pair.size(), 2u);

    EXPECT_EQ(font.DrawGlyphInRect(pair, {5, 6, 56, 60}, 7, 0xFFFFFFFF), 2);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].srcX, 36.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].srcWidth, 28.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstWidth, 56.0f); // stretched into the rectangle
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstHeight, 60.0f);

    int x = 0, y = 0;
    font.MeasureString(x, y, pair + u"A", 0, 0);
    EXPECT_EQ(x, 30 + 15);

    EXPECT_EQ(font.DrawGlyphInRect(u"A", {0, 0, 15, 30}, 7, 0xFFFFFFFF), 1);
    EXPECT_EQ(font.DrawGlyphInRect(u"", {0, 0, 15, 30}, 7, 0xFFFFFFFF), 0);
    EXPECT_EQ(font.DrawGlyphInRect(u"Z", {0, 0, 15, 30}, 7, 0xFFFFFFFF), 0);
}

TEST_F(FontDrawTest, LoneSurrogatesAreSingleCharacters)
{
    CFontSprite2D& font = LoadFont();
    // A high surrogate at the very end, and one followed by a letter: each is a character of
    // its own without an entry, and reading never runs past the text.
    const std::u16string endsHigh = std::u16string(u"A") + char16_t(0xD842);
    const std::u16string highThenA = std::u16string(1, char16_t(0xD842)) + u"A";
    int x = 0, y = 0;
    font.MeasureString(x, y, endsHigh, 0, 0);
    EXPECT_EQ(x, 15);
    font.MeasureString(x, y, highThenA, 0, 0);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(font.DrawGlyphInRect(std::u16string_view(endsHigh).substr(1), {0, 0, 10, 10}, 0, 0xFFFFFFFF), 0);
    font.DrawString(endsHigh, 0.0f, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(g_DrawQueue.size(), 1u);
}

TEST_F(FontDrawTest, GlyphOnMissingPageAdvancesWithoutDrawing)
{
    CFontSprite2D& font = LoadFont();
    font.DrawString(u"\u4E00A", 0.0f, 0, 0, 0xFFFFFFFF);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstX, 30.0f);
    g_DrawQueue.clear();
    font.DrawStringProportional(u"\u4E00A", 0.0f, 0, 0, 0xFFFFFFFF);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstX, 30.0f + 1.0f + 1.0f);
    EXPECT_EQ(font.DrawGlyphInRect(u"\u4E00", {0, 0, 30, 30}, 0, 0xFFFFFFFF), 1);
    EXPECT_EQ(g_DrawQueue.size(), 1u);
}

TEST_F(FontDrawTest, IconsStandOnTheGlyphI)
{
    CFontSprite2D& font = LoadFont();
    font.SetSpacing(2);
    font.RegisterIcon(kIconSlot, 0, 0x24B6);
    font.DrawString(u"A\u24B6B", 100.0f, 50, 9, 0x80123456);
    ASSERT_EQ(g_DrawQueue.size(), 3u);
    const DrawCommand& icon = g_DrawQueue[1];
    EXPECT_EQ(icon.kind, DrawCommand::KindCell);
    EXPECT_EQ(icon.sheet, &SpriteSheetTable[kIconSlot]);
    EXPECT_EQ(icon.cell, 0);
    // Centred in a whole advance of 30 after A's 16; standing on 'i' (height 30): y + 60 - 20 - 30.
    EXPECT_FLOAT_EQ(icon.x, 116.0f + (30.0f - 24.0f) * 0.5f);
    EXPECT_FLOAT_EQ(icon.y, 60.0f);
    EXPECT_FALSE(icon.centred);
    EXPECT_EQ(icon.colour, 0x80FFFFFFu); // white, keeping the caller's alpha
    EXPECT_FLOAT_EQ(g_DrawQueue[2].dstX, 116.0f + 2.0f + 30.0f + 1.0f);

    int x = 0, y = 0;
    font.MeasureString(x, y, u"A\u24B6B", 100, 50);
    EXPECT_EQ(x, 100 + 16 + 32 + 16);
    int w = 0, h = 0;
    ASSERT_TRUE(font.GetGlyphSize(u"\u24B6", w, h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 20);

    // Proportional: drawn at the pen, not centred, advancing its width plus one.
    g_DrawQueue.clear();
    font.DrawStringProportional(u"\u24B6A", 0.0f, 0, 9, 0xFFFFFFFF);
    ASSERT_EQ(g_DrawQueue.size(), 2u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].x, 0.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[1].dstX, 25.0f + 1.0f);
    font.MeasureStringProportional(x, y, u"\u24B6A", 0, 0);
    EXPECT_EQ(x, 24 + 15);

    // In a rectangle: scaled to it, its top at rect y + 2 size - hi - rect height.
    g_DrawQueue.clear();
    EXPECT_EQ(font.DrawGlyphInRect(u"\u24B6", {10, 20, 48, 40}, 9, 0xFF000000), 1);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].x, 10.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].y, 20.0f + 60.0f - 30.0f - 40.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].scaleX, 2.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].scaleY, 2.0f);
    EXPECT_EQ(g_DrawQueue[0].colour, 0xFFFFFFFFu);
}

TEST_F(FontDrawTest, IconsWithoutGlyphIHaveNoBaseHeight)
{
    CFontSprite2D& font = LoadFont(false);
    font.RegisterIcon(kIconSlot, 1, 0x24B6);
    font.DrawString(u"\u24B6", 0.0f, 0, 0, 0xFFFFFFFF);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].y, 60.0f - 36.0f);
}

TEST_F(FontDrawTest, RegisterIconReplacesGlyphAndIgnoresMinusOne)
{
    CFontSprite2D& font = LoadFont();
    const std::size_t before = font.EntryCount();
    font.RegisterIcon(kIconSlot, 1, -1);
    EXPECT_EQ(font.EntryCount(), before);
    font.RegisterIcon(kIconSlot, 1, 'A');
    const Brimel::FontEntry* e = font.FindEntry('A');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, Brimel::FontEntryKind::Icon);
    EXPECT_EQ(e->iconCell, 1);
    int xOffset = -1, advance = 0, third = -1;
    ASSERT_TRUE(font.GetGlyph(u"A", xOffset, advance, third));
    EXPECT_EQ(xOffset, 0);
    EXPECT_EQ(advance, 40);
    EXPECT_EQ(third, 0);
}

TEST_F(FontDrawTest, ProportionalDrawingAndMeasuring)
{
    CFontSprite2D& font = LoadFont();
    font.SetSpacing(5); // ignored by the proportional forms
    font.DrawStringProportional(u"AB A\nB", 10.0f, 0, 0, 0xFFFFFFFF);
    ASSERT_EQ(g_DrawQueue.size(), 4u);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].dstX, 11.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[1].dstX, 10.0f + 15.0f + 1.0f); // A advances 14 + 1
    EXPECT_FLOAT_EQ(g_DrawQueue[2].dstX, 10.0f + 15.0f + 14.0f + 15.0f + 1.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[3].dstX, 11.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[3].dstY, 30.0f);
    int x = 0, y = 0;
    font.MeasureStringProportional(x, y, u"AB A", 10, 0);
    EXPECT_EQ(x, 10 + 15 + 14 + 15 + 15);
    font.MeasureStringProportional(x, y, u"A\u3000\nB", 10, 0);
    EXPECT_EQ(x, 10 + 14);
    EXPECT_EQ(y, 30);
}

} // namespace
