// The talk draw layer on the generated data at its own 1920 x 1080 layout: the message window
// with two name plates and a marked-up message (ruby, icon, size and colour options, a wrapped
// line) over a background, and the open backlog, drawn through the real image and font layers,
// rasterised headless and written as talk_window.png and talk_backlog.png beside the test
// binary. Runs when the demo data has been generated.
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/font/ButtonGlyphs.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "brimel/text/Utf.hpp"
#include "platform/AsyncLoad.hpp"
#include "talk/DrawPhysicalLayer.hpp"
#include "talk/FontPhysicalLayer.hpp"
#include "talk/SentStringDrawObject.hpp"
#include "talk/zimzimADVDrawLayer.hpp"
#include "TalkTestSupport.hpp"

#include <filesystem>
#include <map>

namespace {

constexpr std::uint32_t kScreen = 0xFF1C2233u;

class TalkWindowPictureTest : public talktest::TalkFixture
{
protected:
    void SetUp() override
    {
        TalkFixture::SetUp();
        const std::filesystem::path bin = talktest::BinaryFolder();
        if (!std::filesystem::exists(bin / "data.bin"))
            GTEST_SKIP() << "no generated data.bin beside " << bin << " (build the demo_data target)";
        StartScreen(1920, 1080, kScreen);
        // The game's files through the engine's mounts, as the game finds them.
        System().SetCurrentFolder(bin.string());
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        ASSERT_TRUE(Brimel::LoadFontIntoSlot(1, "font_36.jqv", ".tga"));
        ASSERT_TRUE(LoadSystemSpriteDefs());
        for (const int slot : {Brimel::kKeyGlyphSlot, Brimel::kPadGlyphSlot}) {
            const SpriteSlotRow* row = FindSpriteSlotRow(slot);
            ASSERT_NE(row, nullptr);
            const SpriteSheetDef* def = FindSpriteSheetDef(row->file, row->record);
            ASSERT_NE(def, nullptr);
            AsyncLoadSpriteSheetFromDef(m_Glyphs, *def, SpriteSheetTable[static_cast<std::size_t>(slot)], true, 1);
        }
        for (int i = 0; i < 500 && !m_Glyphs.IsAllLoaded(); ++i)
            platform::WaitForLoadingThread();
        ASSERT_TRUE(m_Glyphs.IsAllLoaded());
        platform::SetUseASyncLoadFlag(false);
        Brimel::RegisterButtonGlyphs(0, 0);

        // The talk manager's font registration and settings, for Japanese text.
        fonts->RegisterFont(36, 0, 1);
        fonts->SetFont(36, 0);
        talk.loadImage = [this](const std::string& path) {
            CSpriteSheet*& image = m_Images[path];
            if (!image)
                image = images->LoadImage(Brimel::Utf8ToUtf16(path));
            return image;
        };
        layer->LoadImages();
    }

    void TearDown() override
    {
        context->Clear();
        ClearDrawQueue();
        for (auto& [path, image] : m_Images)
            images->FreeImage(image);
        m_Glyphs.FinishWithin(1000);
        TalkFixture::TearDown();
    }

    // Steps the draw list as the talk layer does each frame, then draws it and writes the frame.
    void Shoot(const std::string& name, int frames)
    {
        for (int i = 0; i < frames; ++i)
            context->StepObjects(false);
        Graphics().ClearScreen();
        ClearDrawQueue();
        context->DrawObjects();
        FlushDrawQueue();
        const std::filesystem::path shots = talktest::BinaryFolder() / "screenshots";
        std::filesystem::create_directories(shots);
        ASSERT_TRUE(Graphics().WriteScreenshot((shots / name).string()));
    }

    // Pixels that are not the light panel behind the text (ink, or anything else).
    int Ink(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += !IsLight(Graphics().Pixel(x, y));
        return n;
    }
    static bool IsLight(std::uint32_t p)
    {
        return ((p >> 16) & 0xFF) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && (p & 0xFF) > 0xC0;
    }

    std::shared_ptr<DrawPhysicalLayer> images = std::make_shared<DrawPhysicalLayer>();
    std::shared_ptr<FontPhysicalLayer> fonts = std::make_shared<FontPhysicalLayer>();
    std::shared_ptr<DrawFunctionLayer> context = std::make_shared<DrawFunctionLayer>(images, fonts);
    talktest::FakeTalkServices talk {*context};
    std::shared_ptr<zimzimADVDrawLayer> layer = std::make_shared<zimzimADVDrawLayer>(context, &talk);

private:
    Brimel::Resource::AsyncLoadResourceList m_Glyphs;
    std::map<std::string, CSpriteSheet*> m_Images;
};

TEST_F(TalkWindowPictureTest, MessageWindowWithTwoNamePlates)
{
    talk.names = {{0, "<tume>ミア</tume>"}, {1, "<tume>Orsa</tume>"}};
    layer->DrawBG(0);
    layer->ShowWindow();
    layer->ShowChara(0, true);
    layer->ShowChara(1, true);
    layer->SetAutoIndicator(true);
    layer->SetMessage(0,
                      "ほら、<rubi:つき>ツキ</rubi>のかけらが<red>みっつ</red>！<icon:star/> Collect every "
                      "<color:0xFF2060C0>moon piece</color> before the <size:20>tiny</size> door closes; "
                      "this long line wraps at the window's edge.",
                      0, 0);
    Shoot("talk_window.png", 400);

    // The window's light panel under the message.
    EXPECT_TRUE(IsLight(Graphics().Pixel(1000, 1000)));
    EXPECT_FALSE(IsLight(Graphics().Pixel(1000, 1050))) << "below the window";
    // Background top-left, screen colour right of it.
    EXPECT_NE(Graphics().Pixel(20, 20), kScreen);
    EXPECT_EQ(Graphics().Pixel(1900, 20), kScreen);
    // Two lines of message text inside the wrap rectangle, nothing right of it.
    EXPECT_GT(Ink(463, 830, 1551, 866), 2000);
    EXPECT_GT(Ink(463, 881, 1551, 917), 500) << "the wrapped line, from the line start";
    EXPECT_EQ(Ink(1560, 935, 1660, 1000), 0) << "nothing right of the wrap rectangle";
    EXPECT_EQ(Ink(463, 932, 1551, 1000), 0) << "two lines only";
    // The first plate's name stands in the tab, centred on x 501.
    EXPECT_GT(Ink(440, 762, 560, 798), 200);
    EXPECT_EQ(Ink(362, 764, 430, 798), 0);
    const auto message = layer->CurrentMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->RevealCounter(), 0) << "fully shown after 400 frames";
}

TEST_F(TalkWindowPictureTest, OpenBacklog)
{
    const char* texts[] = {"いちばん あたらしい メッセージ。", "Second: <red>red words</red> in the backlog.",
                           "みっつめ の メッセージ です。", "The fourth entry, long enough to wrap inside its "
                                                          "row of the backlog view when it reaches the edge.",
                           "いつつめ。"};
    const char* names[] = {"<tume>ミア</tume>", "<tume>Orsa</tume>", "", "<tume>ミア</tume>", "<tume>Orsa</tume>"};
    for (int i = 0; i < 5; ++i)
        talk.backlog.push_back({names[i], "", texts[i], 0, 0, -1});
    layer->ShowWindow();
    layer->OpenBacklog();
    layer->ScrollBacklog(false);
    layer->UpdateBacklogRows();
    Shoot("talk_backlog.png", 1);

    // The panel from x 295, both arrows (entries below and above the three shown).
    EXPECT_TRUE(IsLight(Graphics().Pixel(900, 300)));
    EXPECT_FALSE(IsLight(Graphics().Pixel(250, 300)));
    EXPECT_GT(Ink(1000, 35, 1049, 104), 300) << "up arrow";
    EXPECT_GT(Ink(1000, 1000, 1049, 1069), 300) << "down arrow";
    // Rows 1, 2, 3 of the backlog: texts placed at y 756, 447 and 138, their pens one ruby
    // size lower; the third wraps onto a second line.
    EXPECT_GT(Ink(480, 771, 1650, 807), 1000);
    EXPECT_GT(Ink(480, 462, 1650, 498), 1000);
    EXPECT_GT(Ink(480, 153, 1650, 189), 1000);
    EXPECT_GT(Ink(480, 204, 1650, 240), 1000);
    EXPECT_EQ(Ink(480, 245, 1600, 370), 0) << "between the rows";
}

} // namespace
