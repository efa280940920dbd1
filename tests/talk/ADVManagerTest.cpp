// The talk manager from the game's start-up to its shutdown, its font and image layers drawing
// through the engine (queued commands checked), the option tags and the message settings it
// gives a talk layer, and what it forwards to (and stops forwarding to) its talk layer.
#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/text/Utf.hpp"
#include "common/PngWriter.hpp"
#include "talk/ADVManager.hpp"
#include "talk/ApplyTextOption.hpp"
#include "talk/DrawPhysicalLayer.hpp"
#include "TalkTestSupport.hpp"

#include <cmath>
#include <numbers>

namespace {

using talktest::FakeTalkLayer;

// Adds nothing to talktest::TalkFixture; the tests get their own suite name and share that
// fixture's set-up.
class ADVManagerTest : public talktest::TalkFixture
{
};

TEST_F(ADVManagerTest, GameStartCreatesTheManagerOnceAndShutdownKeepsIt)
{
    EXPECT_EQ(g_ADVManager, nullptr);
    ADVManager* seen = nullptr;
    bool sameLater = false;
    std::size_t decideKeys = 0;
    // The hook runs inside ApplicationMain's loop. The captures are by reference and are read
    // after it returns, and setting g_QuitRequested ends the loop after the first title update.
    g_GameHooks.updateTitle = [&] {
        seen = g_ADVManager.get();
        // Applying the bindings again, as the key-configuration screens do, finds the same one.
        ApplyKeyBindingsToTalk();
        sameLater = ADVManager::GetInstance() == seen;
        // One key is expected on Decide even after the bindings were applied a second time, so
        // applying them again does not add a second key.
        decideKeys = seen->InputLayer()->Keys(static_cast<int>(eADVButton::Decide)).size();
        g_QuitRequested = true;
    };
    EXPECT_EQ(ApplicationMain(), 0);
    ASSERT_NE(seen, nullptr) << "made by the key-binding step of the game start";
    EXPECT_TRUE(sameLater);
    EXPECT_EQ(decideKeys, 1u);
    EXPECT_EQ(g_ADVManager.get(), seen) << "shutdown deletes the talk layer, not the manager";
    // After shutdown the font layer is still there while the talk layer is gone; only the program
    // reset below releases the manager.
    EXPECT_NE(g_ADVManager->FontLayer(), nullptr);
    EXPECT_EQ(g_ADVManager->Layer(), nullptr);

    ResetApplicationState();
    EXPECT_EQ(g_ADVManager, nullptr) << "the program reset removes it";
}

TEST_F(ADVManagerTest, GetInstanceRunsInitOnce)
{
    ADVManager* manager = ADVManager::GetInstance();
    // A colour that Init would not set: if it is unchanged after the second GetInstance, the layer
    // object was kept.
    manager->FontLayer()->SetColor(0x12345678);
    EXPECT_EQ(ADVManager::GetInstance(), manager);
    EXPECT_EQ(manager->FontLayer()->GetColor(), 0x12345678u) << "a second Init would have built a new layer";
    // Init also sets the input records: fast-forward repeats after 5 frames and Up after 30.
    EXPECT_EQ(manager->InputLayer()->Record(static_cast<int>(eADVButton::FastForward)).repeatDelay, 5);
    EXPECT_EQ(manager->InputLayer()->Record(static_cast<int>(eADVButton::Up)).repeatDelay, 30);
}

TEST_F(ADVManagerTest, TextLanguagePicksTheFontAndTheSpacings)
{
    struct Row
    {
        int language;
        int speed;
        int engineFont;
        int letterSpacing;
        int lineGap;
        int characterWait;
    };
    constexpr Row rows[] = {
        {1, 0, 1, -5, 0, 3},
        {2, 1, 6, -3, -7, 1},
        {3, 7, 1, 0, 0, 4}, // other values leave the record defaults
    };
    for (const Row& row : rows) {
        // Destroying first makes GetInstance run Init again, this time reading the language and
        // speed written just below.
        ADVManager::Destroy();
        g_GlobalSaveData.TextLanguage = row.language;
        g_GlobalSaveData.MessageSpeed = row.speed;
        ADVManager* manager = ADVManager::GetInstance();
        EXPECT_EQ(manager->FontLayer()->CurrentEngineFont(), row.engineFont) << row.language;
        EXPECT_EQ(manager->FontLayer()->GetSize(), 36);
        stMessageSetting s;
        // FillMessageSetting writes into the caller's struct. Only the spacing, gap and character
        // wait change between rows; every other field is the same for each language.
        ADVManager::FillMessageSetting(s);
        EXPECT_EQ(s.LetterSpacing, row.letterSpacing) << row.language;
        EXPECT_EQ(s.LineGap, row.lineGap) << row.language;
        EXPECT_EQ(s.CharacterWait, row.characterWait) << row.speed;
        EXPECT_EQ(s.FontSize, 36);
        EXPECT_EQ(s.RubySize, 15);
        EXPECT_EQ(s.PunctuationWait, 12);
        EXPECT_EQ(s.AfterMessageWait, 120);
        EXPECT_EQ(s.VoiceMargin, 15);
        EXPECT_EQ(s.TextColour, 0xFF000000u);
        ASSERT_TRUE(s.OptionHandler);
        ASSERT_TRUE(s.IconLookupFunction);
        CADVRect source;
        std::uint32_t colour = 0;
        // The lookup returns no image but still writes a 30 x 30 source size and opaque white, so
        // the out-parameters are filled even when the result is null.
        EXPECT_EQ(s.IconLookupFunction("star", source, colour), nullptr);
        EXPECT_EQ(source.Sx, 30.0f);
        EXPECT_EQ(source.Sy, 30.0f);
        EXPECT_EQ(colour, 0xFFFFFFFFu);
    }
}

TEST_F(ADVManagerTest, FontKeysIgnoreTheCondensedBit)
{
    FontPhysicalLayer& font = *ADVManager::GetInstance()->FontLayer();
    // SetFont succeeds only for a registered key, and the 0x8000 bit is left out of the key. So 36
    // with 0x8000 finds the 36 entry, while size 15 is unknown and leaves size and flags as they
    // were.
    EXPECT_TRUE(font.SetFont(36, 0x8000));
    EXPECT_EQ(font.GetFlags(), 0x8000);
    EXPECT_FALSE(font.SetFont(15, 0));
    EXPECT_EQ(font.GetSize(), 36);
    EXPECT_EQ(font.GetFlags(), 0x8000);
    // Registering size 36, flags 0 again with engine font 9 does not replace the entry, so SetFont
    // still selects engine font 1.
    font.RegisterFont(36, 0, 9);
    EXPECT_TRUE(font.SetFont(36, 0));
    EXPECT_EQ(font.CurrentEngineFont(), 1) << "an existing entry stays";
}

TEST_F(ADVManagerTest, MeasureCharBySizeGlyphAndCondensedFlag)
{
    // The screen and talk font 1 are set up first; the advances below come from that font's glyph
    // widths.
    StartScreen();
    LoadTalkFont(1);
    FontPhysicalLayer& font = *ADVManager::GetInstance()->FontLayer();
    struct Row
    {
        const char* text;
        std::uint16_t flags;
        int advance;
    };
    const Row rows[] = {
        {"A", 0, 18},               // max(36 / 2, glyph width 14)
        {"W", 0, 30},               // the glyph is wider than half the size
        {" ", 0, 18},               // half the size
        {"\xE4\xB8\x80", 0, 36},    // a kanji: the size
        {"\xE3\x81\x82", 0, 36},    // not in the font: the size all the same
        {"A", 0x8000, 14},          // condensed: the glyph's own width
        {"\xE4\xB8\x80", 0x8000, 34},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(font.SetFont(36, row.flags));
        int advance = 0;
        int height = 0;
        // Without the condensed bit the advance is at least half the size: 'A' gives max(18, 14) =
        // 18 and 'W' gives max(18, 30) = 30. With 0x8000 only the glyph's width counts: 14 for
        // 'A'.
        EXPECT_TRUE(font.MeasureChar(row.text, advance, height));
        EXPECT_EQ(advance, row.advance) << row.text << " flags " << row.flags;
        EXPECT_EQ(height, 36);
    }
    int advance = 0;
    int height = 0;
    // An undecodable lead byte reports false but still writes the full size 36 into advance. The
    // empty string also fails.
    EXPECT_FALSE(font.MeasureChar("\xFF", advance, height));
    EXPECT_EQ(advance, 36);
    EXPECT_FALSE(font.MeasureChar("", advance, height));
}

TEST_F(ADVManagerTest, DrawCharQueuesTheGlyphCentredInItsCell)
{
    StartScreen();
    LoadTalkFont(1);
    FontPhysicalLayer& font = *ADVManager::GetInstance()->FontLayer();
    // The layer colour is combined per channel with the colour given to DrawChar.
    font.SetColor(0x80808080);
    struct Row
    {
        const char* text;
        std::uint16_t flags;
        float x;
        float dstX;
        float width;
    };
    const Row rows[] = {
        {"A", 0, 100.6f, 102.0f, 14},          // cell 18: (18 - 14) / 2, then floor
        {"W", 0, 100.6f, 100.0f, 30},          // cell 30
        {"\xE4\xB8\x80", 0, 100.6f, 101.0f, 34}, // cell 36: (36 - 34) / 2
        {"\xE3\x80\x82", 0, 100.6f, 103.0f, 12}, // the full stop keeps its own offset 3
        {"A", 0x8000, 100.6f, 100.6f, 14},      // condensed: at the pen, not floored
    };
    for (const Row& row : rows) {
        ClearDrawQueue();
        font.SetFont(36, row.flags);
        // Pen at (100.6, 50.7) with depth 1. Uncondensed glyphs are floored to whole pixels: for
        // 'A', 100.6 plus the 2 pixels of spare room lands on 102.
        ASSERT_TRUE(font.DrawChar(row.text, row.x, 50.7f, 1, 0x80FF8040));
        ASSERT_EQ(g_DrawQueue.size(), 1u) << row.text;
        const DrawCommand& c = g_DrawQueue.back();
        // Priority is 10 x depth + 32967 kept in 16 bits, so depth 1 gives 32977.
        EXPECT_EQ(c.priority, 32977) << "depth 1";
        // Worked per channel with current 0x80808080 and given 0x80FF8040: alpha 129 x 0x80 / 256
        // = 64 (0x40), red 129 x 0xFF / 256 = 128 (0x80), green 64 (0x40), blue 129 x 0x40 / 256 =
        // 32 (0x20).
        EXPECT_EQ(c.colour, 0x40804020u) << "(current + 1) x given / 256 per channel";
        EXPECT_EQ(c.dstX, row.dstX) << row.text;
        EXPECT_EQ(c.dstY, row.flags ? 50.7f : 50.0f);
        EXPECT_EQ(c.dstWidth, row.width);
        EXPECT_EQ(c.dstHeight, 36.0f);
    }
    ClearDrawQueue();
    font.SetFont(36, 0);
    // A space returns true yet queues nothing, while a character with no glyph size or an
    // undecodable byte returns false.
    EXPECT_TRUE(font.DrawChar(" ", 0, 0, 0, 0xFFFFFFFF));
    EXPECT_TRUE(g_DrawQueue.empty()) << "a space draws nothing";
    EXPECT_FALSE(font.DrawChar("\xE3\x81\x82", 0, 0, 0, 0xFFFFFFFF)) << "no glyph size";
    EXPECT_FALSE(font.DrawChar("\xC3", 0, 0, 0, 0xFFFFFFFF)) << "not decodable";
    // A key registered on an engine font without glyphs can be selected, but drawing on it fails.
    font.RegisterFont(20, 0, 6);
    font.SetFont(20, 0);
    EXPECT_FALSE(font.DrawChar("A", 0, 0, 0, 0xFFFFFFFF)) << "engine font 6 is empty";
}

TEST_F(ADVManagerTest, ImageLayerLoadsDrawsAndFrees)
{
    StartScreen();
    // An 8 x 4 picture of one colour is written as a PNG, so LoadImage reads a real file.
    platform::Bitmap picture {8, 4, std::vector<std::uint32_t>(32, 0xFF3366CCu)};
    ASSERT_TRUE(toolkit::WritePngFile(Folder() / "pic.png", picture));
    DrawPhysicalLayer& images = *ADVManager::GetInstance()->ImageLayer();
    EXPECT_EQ(images.LoadImage(u"missing.png"), nullptr);
    EXPECT_EQ(Graphics().ImageCount(), 0) << "a failed load keeps nothing";
    CSpriteSheet* loaded = images.LoadImage(Brimel::Utf8ToUtf16(Folder() / "pic.png"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->bilinear);
    CSpriteSheet* screen = images.CreateScreenImage(64, 32);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Graphics().ImageCount(), 2);

    ClearDrawQueue();
    // The arguments are destination, depth, source, colour and flip. Depth 0 gives priority 32967,
    // depth -12 gives 32967 - 120 and depth 12 gives 32967 + 120, by the 10-per-depth rule.
    images.DrawImage(loaded, CADVRect(10, 20, 16, 8), 0, CADVRect(1, 1, 4, 2), 0x10203040, true);
    images.DrawImageAt(loaded, 5, 6, -12, CADVRect(0, 0, 8, 4), 0x10203040, false);
    // Pi and -pi become the angles 32767 and -32767. The rotated call at depth 12 keeps its colour
    // 0x80FFFFFF, unlike the plain DrawImage.
    images.DrawImageRotated(loaded, CADVRect(0, 0, 8, 4), 12, CADVRect(0, 0, 8, 4), 0x80FFFFFF, std::numbers::pi,
                            false);
    images.DrawImageRotatedAt(loaded, 1, 2, 3, CADVRect(0, 0, 8, 4), 0xFFFFFFFF, -std::numbers::pi, false);
    images.DrawImage(nullptr, CADVRect(0, 0, 8, 4), 0, CADVRect(0, 0, 8, 4), 0xFFFFFFFF, false);
    ASSERT_EQ(g_DrawQueue.size(), 4u) << "a null image draws nothing";
    EXPECT_EQ(g_DrawQueue[0].priority, 32967);
    EXPECT_EQ(g_DrawQueue[0].colour, 0xFFFFFFFFu) << "the colour argument is not used";
    EXPECT_EQ(g_DrawQueue[0].flip, 1);
    EXPECT_EQ(g_DrawQueue[0].dstWidth, 16.0f);
    EXPECT_EQ(g_DrawQueue[0].srcX, 1.0f);
    EXPECT_EQ(g_DrawQueue[1].priority, static_cast<std::uint16_t>(32967 - 120));
    EXPECT_EQ(g_DrawQueue[1].dstX, 5.0f);
    EXPECT_EQ(g_DrawQueue[1].dstWidth, 8.0f);
    EXPECT_EQ(g_DrawQueue[2].priority, 32967 + 120);
    EXPECT_EQ(g_DrawQueue[2].colour, 0x80FFFFFFu);
    EXPECT_EQ(g_DrawQueue[2].angle, 32767);
    EXPECT_EQ(g_DrawQueue[3].angle, -32767);
    ClearDrawQueue();

    images.FreeImage(loaded);
    images.FreeImage(screen);
    // FreeImage takes null without effect; the two real images bring the count back to 0.
    images.FreeImage(nullptr);
    EXPECT_EQ(Graphics().ImageCount(), 0);
}

TEST_F(ADVManagerTest, RadiansBecomeSixteenBitAngles)
{
    constexpr double kPi = std::numbers::pi;
    // The scale is 32767 per pi, taken modulo 2 pi and cut toward zero: pi / 2 gives 16383 and -pi
    // / 2 gives -16383, 2 pi wraps to 0 and 5 pi to 32767. NaN and values too large to reduce give
    // 0.
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(kPi), 32767);
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(2 * kPi), 0);
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(kPi / 2), 16383);
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(5 * kPi), 32767);
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(-kPi / 2), -16383);
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(std::nan("")), 0);
    EXPECT_EQ(DrawPhysicalLayer::RadiansToAngle16(1e300), 0);
    // Depth to priority wraps in 16 bits without overflowing on the way.
    EXPECT_EQ(IDrawPhysicalLayer::DepthToPriority(1), 32977);
    EXPECT_EQ(IDrawPhysicalLayer::DepthToPriority(-10), 32867);
    // The expected value is computed in 64 bits because 10 x INT_MAX overflows int; 32967 and
    // -32569 are the same modulo 65536.
    EXPECT_EQ(IDrawPhysicalLayer::DepthToPriority(std::numeric_limits<int>::max()),
              static_cast<std::uint16_t>(static_cast<std::int64_t>(std::numeric_limits<int>::max()) * 10 - 32569));
}

TEST_F(ADVManagerTest, OptionTagTable)
{
    struct Row
    {
        const char* name;
        const char* attribute;
        std::optional<std::uint16_t> flags;
        std::optional<std::uint32_t> colour;
        std::optional<std::uint32_t> size;
    };
    // "size" skips leading spaces, takes a sign and stops at the first non-digit, so "  -7px"
    // gives -7 stored as uint32. It clamps at 2147483647, and an empty value gives 0. "color"
    // reads "0x" as hex and a leading 0 as octal ("010" is 8), and clamps at 0xFFFFFFFF. Names are
    // case-sensitive.
    const Row rows[] = {
        {"tume", "", 0x8000, {}, {}},
        {"size", "20", {}, {}, 20u},
        {"size", "  -7px", {}, {}, static_cast<std::uint32_t>(-7)},
        {"size", "99999999999", {}, {}, 2147483647u},
        {"size", "", {}, {}, 0u},
        {"red", "", {}, 0xFFFF0000u, {}},
        {"white", "", {}, 0xFF000000u, {}}, // the same colour as the text default
        {"color", "0xFFFF0000", {}, 0xFFFF0000u, {}},
        {"color", "255", {}, 255u, {}},
        {"color", "010", {}, 8u, {}},
        {"color", "0x1FFFFFFFF", {}, 0xFFFFFFFFu, {}},
        {"Red", "", {}, {}, {}},
        {"", "", {}, {}, {}},
        {"rubi", "x", {}, {}, {}},
    };
    for (const Row& row : rows) {
        std::optional<std::uint16_t> flags;
        std::optional<std::uint32_t> colour;
        std::optional<std::uint32_t> size;
        // The current flags 0x1234, colour 0xFF00FF00 and size 30 are passed in. Each tag sets at
        // most one optional, and "tume" sets 0x8000 outright rather than adding it to 0x1234.
        ApplyTextOption(row.name, row.attribute, 0x1234, 0xFF00FF00, 30, flags, colour, size);
        EXPECT_EQ(flags, row.flags) << row.name << " " << row.attribute;
        EXPECT_EQ(colour, row.colour) << row.name << " " << row.attribute;
        EXPECT_EQ(size, row.size) << row.name << " " << row.attribute;
    }
}

TEST_F(ADVManagerTest, ForwardsToItsTalkLayerAndNothingAfterShutdown)
{
    StartScreen();
    ADVManager* manager = ADVManager::GetInstance();
    // Without a talk layer every operation does nothing.
    manager->Start("talk/script/x.lua");
    manager->Update();
    manager->Draw();
    manager->Stop();
    manager->ApplyMessageSpeed();
    manager->Shutdown();
    EXPECT_FALSE(manager->IsFinished());

    FakeTalkLayer::Log log;
    auto fake = std::make_unique<FakeTalkLayer>(log);
    FakeTalkLayer& layer = *fake;
    // An image made through the image layer is put into the fake's cache, so shutdown can be seen
    // returning it.
    layer.images.push_back(manager->ImageLayer()->CreateScreenImage(16, 16));
    manager->SetLayer(std::move(fake));
    // A fresh layer that has not started counts as finished; Start clears that until Stop resets
    // the layer.
    EXPECT_TRUE(manager->IsFinished());
    manager->Start("talk/script/opening.lua");
    EXPECT_EQ(layer.scriptPath, "talk/script/opening.lua");
    EXPECT_TRUE(layer.startFlag);
    EXPECT_FALSE(manager->IsFinished());
    manager->Update();
    manager->Update();
    manager->Draw();
    EXPECT_EQ(log.updates, 2);
    EXPECT_EQ(log.draws, 1);
    manager->Stop();
    EXPECT_EQ(log.resets, 1);
    EXPECT_TRUE(manager->IsFinished());

    struct SpeedRow
    {
        int speed;
        int characterWait;
        int punctuationWait;
    };
    // Speed 0 gives waits 2 and 12, speeds 1 and 2 give 1 and 20; ApplyMessageSpeed writes them
    // into the layer's settings.
    for (const SpeedRow row : {SpeedRow {0, 2, 12}, SpeedRow {1, 1, 20}, SpeedRow {2, 1, 20}}) {
        g_GlobalSaveData.MessageSpeed = row.speed;
        manager->ApplyMessageSpeed();
        EXPECT_EQ(layer.settings.CharacterWait, row.characterWait) << row.speed;
        EXPECT_EQ(layer.settings.PunctuationWait, row.punctuationWait) << row.speed;
    }

    EXPECT_EQ(Graphics().ImageCount(), 1);
    // Shutdown clears the character table, releases the image cache once, destroys the layer and
    // leaves Layer() null.
    ShutdownTalk();
    EXPECT_EQ(log.charaTableClears, 1);
    EXPECT_EQ(log.imageCacheReleases, 1);
    EXPECT_EQ(Graphics().ImageCount(), 0) << "cached images go back through the image layer";
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(manager->Layer(), nullptr);
    // With the layer gone these calls do nothing: the update count stays at 2.
    manager->Update();
    manager->Draw();
    manager->Start("talk/script/again.lua");
    EXPECT_FALSE(manager->IsFinished());
    EXPECT_EQ(log.updates, 2);
    EXPECT_NE(manager->InputLayer(), nullptr) << "the physical layers stay";
}

TEST_F(ADVManagerTest, DestroyResetsTheTalkLayer)
{
    FakeTalkLayer::Log log;
    ADVManager::GetInstance()->SetLayer(std::make_unique<FakeTalkLayer>(log));
    // The manager is destroyed; it resets its layer once before deleting it and leaves
    // g_ADVManager null.
    ResetTalkSystem();
    EXPECT_EQ(log.resets, 1) << "the destructor resets the layer before deleting it";
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(g_ADVManager, nullptr);
}

} // namespace
