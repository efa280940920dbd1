// The generated talk fonts and a generated picture drawn through the talk system's own layers
// under fade, move, turn and loop effects at several frames, rasterised headless and written as
// talk_effect_strip.png beside the test binary. Runs when the demo data has been generated.
#include "brimel/font/FontTable.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/text/Utf.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/DrawPhysicalLayer.hpp"
#include "talk/FontPhysicalLayer.hpp"
#include "talk/StringDrawObject.hpp"
#include "TalkTestSupport.hpp"

#include <filesystem>
#include <functional>
#include <numbers>

namespace {

constexpr std::uint32_t kBackground = 0xFF283040u;
constexpr int kColumnWidth = 170;
constexpr int kRowHeight = 130;
constexpr int kLeft = 90;
constexpr int kTop = 40;
constexpr int kFrames[] = {0, 8, 16, 24, 32, 48};
// A frame of the heroine's sheet: a figure whose eye shows which way it faces.
const CADVRect kFigure(640, 240, 80, 48);
constexpr std::uint16_t kJapaneseSize = 36;
constexpr std::uint16_t kEnglishSize = 37; // a second key for the English font in the same map

struct Row
{
    const char* label;
    std::function<void(DrawEffect&)> build;
};

class TalkEffectStripTest : public talktest::TalkFixture
{
protected:
    int Ink(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Graphics().Pixel(x, y) != kBackground;
        return n;
    }
};

TEST_F(TalkEffectStripTest, PictureAndGlyphsUnderEveryEffect)
{
    const std::filesystem::path data = talktest::BinaryFolder() / "data-src";
    if (!std::filesystem::exists(data / "font_36.jqv"))
        GTEST_SKIP() << "no generated demo data in " << data << " (build the demo_data target)";
    StartScreen(kLeft + kColumnWidth * 6 + 60, kTop + kRowHeight * 4, kBackground);
    ASSERT_TRUE(Brimel::LoadFontIntoSlot(1, (data / "font_36.jqv").string(), ".tga"));
    ASSERT_TRUE(Brimel::LoadFontIntoSlot(6, (data / "font_36_en.jqv").string(), ".tga"));

    auto images = std::make_shared<DrawPhysicalLayer>();
    auto fonts = std::make_shared<FontPhysicalLayer>();
    fonts->RegisterFont(kJapaneseSize, 0, 1);
    fonts->RegisterFont(kEnglishSize, 0, 6);
    DrawFunctionLayer context(images, fonts);
    CSpriteSheet* figure =
        images->LoadImage(Brimel::Utf8ToUtf16((data / "img/dot/chara/chara_orsatier.png").string()));
    ASSERT_NE(figure, nullptr);

    const Row rows[] = {
        {"fade", [](DrawEffect& e) { e.alpha(0, 32, -255, 0); }},
        {"move", [](DrawEffect& e) { e.move(0, 32, 64, 24, 0); }},
        {"turn", [](DrawEffect& e) { e.rotate(0, 32, std::numbers::pi, 0); }},
        {"loop",
         [](DrawEffect& e) {
             DrawEffect blink;
             blink.alpha(0, 10, -210, 0);
             blink.move(0, 10, 0, -18, 0);
             ASSERT_TRUE(e.loop(0, 4, blink));
         }},
    };

    int r = 0;
    for (const Row& row : rows) {
        int c = 0;
        for (const int frame : kFrames) {
            const float x = static_cast<float>(kLeft + c * kColumnWidth + 8);
            const float y = static_cast<float>(kTop + r * kRowHeight + 8);
            auto picture = CreateImageDrawObject(CADVPoint(x, y), figure, kFigure, 0xFFFFFFFF);
            auto text = MakeADVShared<StringDrawObject>(CADVPoint(x, y + 56));
            text->AddChild(CreateTextR_TRIGGERObject(kJapaneseSize, 0, 0xFFFFFFFF));
            text->AddChild(CreateTextDrawObject({x, y + 56}, "\xE3\x81\x82")); // あ
            text->AddChild(CreateTextDrawObject({x + 34, y + 56}, "\xE3\x82\xA2")); // ア
            text->AddChild(CreateTextR_TRIGGERObject(kEnglishSize, 0, 0xFFFFE080));
            text->AddChild(CreateTextDrawObject({x + 76, y + 56}, "A"));
            text->AddChild(CreateTextDrawObject({x + 100, y + 56}, "b"));
            DrawEffect effect;
            row.build(effect);
            picture->SetDrawEffect(effect);
            text->SetDrawEffect(effect);
            for (int i = 0; i <= frame; ++i) {
                picture->Step(false);
                text->Step(false);
            }
            context.Put(0, picture);
            context.Put(1, text);
            ++c;
        }
        ++r;
    }

    Graphics().ClearScreen();
    ClearDrawQueue();
    context.DrawObjects();
    // Row and column labels, outside the effects.
    Brimel::CFontSprite2D& english = *Brimel::GetFont(6);
    r = 0;
    for (const Row& row : rows)
        english.DrawStringProportional(Brimel::Utf8ToUtf16(row.label), 8.0f, kTop + r++ * kRowHeight + 40, 0,
                                       0xFFFFFFFF);
    int c = 0;
    for (const int frame : kFrames)
        english.DrawStringProportional(u"t=" + Brimel::Utf8ToUtf16(std::to_string(frame)),
                                       static_cast<float>(kLeft + c++ * kColumnWidth + 8), 2, 0, 0xFFFFFFFF);
    FlushDrawQueue();

    const std::filesystem::path shots = talktest::BinaryFolder() / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(Graphics().WriteScreenshot((shots / "talk_effect_strip.png").string()));

    const auto cell = [](int column, int row, int dx, int dy, int w, int h) {
        const int x = kLeft + column * kColumnWidth + 8 + dx;
        const int y = kTop + row * kRowHeight + 8 + dy;
        return std::array<int, 4> {x, y, x + w, y + h};
    };
    const auto ink = [this](std::array<int, 4> b) { return Ink(b[0], b[1], b[2], b[3]); };
    // Fade: the picture and the glyphs are there at frame 0 and gone from frame 32.
    EXPECT_GT(ink(cell(0, 0, 0, 0, 80, 48)), 300);
    EXPECT_GT(ink(cell(0, 0, 0, 56, 130, 36)), 200);
    EXPECT_EQ(ink(cell(4, 0, 0, 0, 160, 100)), 0);
    // Move: from frame 32 on, everything stands 64 right and 24 down.
    EXPECT_EQ(ink(cell(4, 1, 0, 0, 60, 22)), 0);
    EXPECT_GT(ink(cell(4, 1, 64, 24, 80, 48)), 300);
    // Turn: half a turn about the picture's centre keeps it in its box, upside down.
    EXPECT_GT(ink(cell(5, 2, 0, 0, 80, 48)), 300);
    // Loop: cycles of 11 frames; frame 32 ends the third, 18 up (above its box) and faded; the
    // loop ends on frame 40, so frame 48 holds that end state.
    EXPECT_EQ(ink(cell(0, 3, 0, -8, 80, 8)), 0);
    EXPECT_GT(ink(cell(4, 3, 0, -8, 80, 8)), 50);
    EXPECT_EQ(ink(cell(4, 3, 0, -18, 160, 110)), ink(cell(5, 3, 0, -18, 160, 110)));

    context.Clear();
    ClearDrawQueue();
    images->FreeImage(figure);
}

} // namespace
