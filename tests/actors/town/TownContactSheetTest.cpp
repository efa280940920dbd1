// Writes screenshots/town_contact_sheet.png: the town as the game draws it from the generated
// data, eight whole frames in two columns. Balloons in Japanese and in English; the two button
// rows with the keyboard's and the pad's picture; every townsfolk group's figure, the talk
// figure and the cats and dogs in their four facings; the statues, the signs and the chronicle
// keeper with his panel open; the three tutorial boards at key frames of their demonstrations.
#include "TownTestFixture.hpp"

#include "actors/town/ADVTalkObj.hpp"
#include "actors/town/HistoryDrawObject.hpp"
#include "actors/town/ShortMessageObjectBase.hpp"
#include "actors/town/TownMessageTable.hpp"
#include "actors/town/TutorialBoard.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "common/PngWriter.hpp"
#include "platform/headless/HeadlessGraphics.hpp"

#include <functional>

namespace {

using towntest::TownTest;

constexpr int kColumns = 2;
constexpr int kRows = 4;

class TownContactSheetTest : public TownTest
{
protected:
    // The stage held in the pause (no overlay), so only the drawing moves anything; the stage's
    // own objects gone, the bodies out of sight.
    void HoldStill()
    {
        for (const auto& o : g_CharacterManager.objects)
            o->removed = 1;
        g_CharacterManager.objects.clear();
        cDecoiObj.active = 0;
        cPlayerObj.SetPosition(-300, -300);
        g_StageScene.State = StageSceneState::Pause;
        g_StageScene.PauseOverlayMode = 0;
    }

    // The presented frame after one frame drawn with the rasteriser on (the objects placed by
    // the test switched on, as the world pass would once they are in view).
    std::vector<std::uint32_t> Picture()
    {
        for (const auto& o : g_CharacterManager.objects)
            o->active = 1;
        g_DrawQueue.clear();
        Graphics().SetRasterise(true);
        Frame();
        Graphics().SetRasterise(false);
        return Graphics().FrontPixels();
    }

    // The picture placed as the next tile; the count of view pixels that differ from the empty
    // room's.
    int AddFrame()
    {
        const std::vector<std::uint32_t> pixels = Picture();
        int differing = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(Graphics().Width()) + x;
                differing += pixels[at] != m_Empty[at] ? 1 : 0;
            }
        const int column = m_Tiles % kColumns;
        const int row = m_Tiles / kColumns;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                m_Sheet.pixels[static_cast<std::size_t>(row * 480 + y) * m_Sheet.width + column * 640 + x] =
                    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Graphics().Width()) + x];
        ++m_Tiles;
        return differing;
    }

    // A figure with its balloon fully open and its whole message shown.
    static ShortMessageObjectBase& Speaking(int id, float x, float y)
    {
        ShortMessageObjectBase& f = Make<ShortMessageObjectBase>(215, x, y, id);
        f.talkPanelOpen = 1;
        f.talkPanelAlpha = 255;
        f.frameCounter = 50;
        f.Draw(); // chooses the message
        f.shownText = f.messageText;
        f.revealIndex = f.revealLimit + 1;
        return f;
    }

    // The boards' demonstrations advanced to `t` draws, as the stage draw advances them.
    static void Advance(TutorialBoard& b, int draws)
    {
        for (int i = 0; i < draws; ++i) {
            ++b.subCounter;
            b.Draw();
        }
        g_DrawQueue.clear();
    }

    platform::Bitmap m_Sheet;
    int m_Tiles = 0;
    std::vector<std::uint32_t> m_Empty;
};

TEST_F(TownContactSheetTest, BalloonsFiguresStatuesSignsKeeperAndBoards)
{
    ASSERT_TRUE(OpenQuietStage(3, 1));
    m_Sheet.width = kColumns * 640;
    m_Sheet.height = kRows * 480;
    m_Sheet.pixels.assign(static_cast<std::size_t>(m_Sheet.width) * static_cast<std::size_t>(m_Sheet.height),
                          0xFF202020u);

    HoldStill();
    m_Empty = Picture();

    // 1, 2: a girl's words in Japanese, then a stallholder's in English.
    HoldStill();
    g_GlobalSaveData.TextLanguage = 1;
    Speaking(1, 60.0f, 418.0f);
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;
    HoldStill();
    g_GlobalSaveData.TextLanguage = 0;
    TalkCounter(2) = 3;
    Speaking(12, 300.0f, 418.0f);
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;
    // 3, 4: the axe fighter's button row with the keyboard, the mage's with the pad.
    HoldStill();
    g_GlobalSaveData.TextLanguage = 1;
    g_InputFunc.KeyboardInUse = 1;
    TalkCounter(5) = 4;
    Speaking(40, 120.0f, 418.0f);
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;
    HoldStill();
    g_GlobalSaveData.TextLanguage = 0;
    g_InputFunc.KeyboardInUse = 0;
    TalkCounter(6) = 5;
    Speaking(50, 120.0f, 418.0f);
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;

    // 5: every group's figure (the hermit shown), the talk figure, the cats and dogs.
    HoldStill();
    ProgressFlagOn();
    int i = 0;
    for (const int id : {0, 15, 20, 30, 40, 50, 61, 100, 110, 120, 130}) {
        ShortMessageObjectBase& f = Make<ShortMessageObjectBase>(215, 48.0f + 76.0f * (i % 6), 110.0f + 140.0f * (i / 6), id);
        f.subCounter = 15 * (i % 3); // frames 0, 1 and 2 of the idle
        ++i;
    }
    Make<ADVTalkObj>(203, 48.0f + 76.0f * 5, 250.0f, 5);
    i = 0;
    for (const int id : {80, 90})
        for (const std::int32_t facing : {0x4000, 0x8000, 0, 0xC000}) {
            ShortMessageObjectBase& f = Make<ShortMessageObjectBase>(215, 32.0f + 58.0f * i, 400.0f, id);
            f.angle = facing;
            ++i;
        }
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;

    // 6: the statues, the signs (the second turned round) and the chronicle keeper's panel.
    HoldStill();
    Make<ShortMessageObjectBase>(215, 60.0f, 100.0f, 170);
    Make<ShortMessageObjectBase>(215, 190.0f, 100.0f, 172);
    Make<ShortMessageObjectBase>(215, 230.0f, 150.0f, 174);
    Make<ShortMessageObjectBase>(215, 380.0f, 80.0f, 500);
    Make<ShortMessageObjectBase>(215, 440.0f, 80.0f, 501).extra4 = 1.0f;
    HistoryDrawObject& keeper = Make<HistoryDrawObject>(14, 240.0f, 330.0f, 0);
    keeper.talkPanelOpen = 1;
    keeper.talkPanelAlpha = 200;
    keeper.frameCounter = 50;
    keeper.talkAnimCounter = 120; // on its third picture
    keeper.talkAnimCell = 2;
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;

    // 7: the jump demonstration running, in the air and holding the piece, the chase midway.
    HoldStill();
    TutorialBoard& run = Make<TutorialBoard>(217, 240.0f, 80.0f, 0);
    TutorialBoard& leap = Make<TutorialBoard>(217, 240.0f, 230.0f, 0);
    TutorialBoard& chase = Make<TutorialBoard>(217, 240.0f, 380.0f, 1);
    for (TutorialBoard* b : {&run, &leap, &chase})
        b->red = b->green = b->blue = 64;
    Advance(run, 60);
    Advance(leap, 186);
    Advance(chase, 60 + 175);
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;
    // 8: the grab's burst, the landing, the plain board.
    HoldStill();
    TutorialBoard& grab = Make<TutorialBoard>(217, 240.0f, 80.0f, 0);
    TutorialBoard& land = Make<TutorialBoard>(217, 240.0f, 230.0f, 0);
    TutorialBoard& plain = Make<TutorialBoard>(217, 240.0f, 380.0f, 2);
    for (TutorialBoard* b : {&grab, &land, &plain})
        b->red = b->green = b->blue = 64;
    Advance(grab, 190);
    Advance(land, 188 + 60);
    Advance(plain, 10);
    EXPECT_GT(AddFrame(), 3000) << m_Tiles;
    ASSERT_EQ(m_Tiles, kColumns * kRows);

    EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile("town_contact_sheet.png"), m_Sheet));
}

} // namespace
