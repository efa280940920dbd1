// The save-slot screen in the started game, run by the title: the top row in the title and in the
// stage, the decide of the top row that no longer changes the slot in play, the choice of a slot
// that starts the game and writes nothing, the copy and erase transitions with what they write,
// the slot texts, the slide, the icons and the layout, and its pictures at 1920 x 1080.
#include "TitleTestFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "scenes/cDataSelectMenu.hpp"
#include "scenes/cWipeManager.hpp"
#include "talk/ADVManager.hpp"
#include "talk/zimzimADV.hpp"
#include "talk/zimzimADVDrawLayer.hpp"

#include <filesystem>
#include <optional>

namespace {

using Menu = cDataSelectMenu;
using Button = int cInputFunc::*;

constexpr Button kDown = &cInputFunc::HoldDown;
constexpr Button kUp = &cInputFunc::HoldUp;
constexpr Button kLeft = &cInputFunc::HoldLeft;
constexpr Button kRight = &cInputFunc::HoldRight;
constexpr Button kDecide = &cInputFunc::HoldDecide;
constexpr Button kCancel = &cInputFunc::HoldCancel;

class DataSelectTest : public scenetest::TitleTest
{
protected:
    // The title with the screen opened on its top row (start's top row 1), past its second frame.
    void OpenSlotScreen()
    {
        StartToTitle();
        g_GameScene = eGameScene::Title;
        g_DataSelectMenu.rowValues[0] = 1;
        g_DataSelectMenu.slotCursorY = 510.0f;
        g_DataSelectMenu.Open();
        g_TitleScene.State = TitleState::DataSelect;
        g_TitleScene.FrameCounter = 0;
        ReleaseAll();
        TitleFrames(2);
    }

    // Slot 0 used (over an hour), slot 1 empty, slot 2 used (two minutes).
    static void FillSlots()
    {
        SaveData& save = g_SaveData;
        save.SlotPlaySeconds = {3700, 0, 120};
        save.Floor = {0, 0, 0};
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < 3; ++i)
                save.SlotRecord[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)] = 0;
        save.SlotRecord[0][0] = 2024;
        save.SlotRecord[0][1] = 3;
        save.SlotRecord[0][2] = 7;
        save.SlotRecord[2][0] = 2025;
        save.SlotRecord[2][1] = 11;
        save.SlotRecord[2][2] = 23;
        save.Floor[2] = 3;
        save.PlaceKind[2] = 1;
        save.ProgressFlags[2][1] = 1;
    }

    static std::string SaveFile() { return g_SaveFolder + "save.dat"; }
    static std::string GlobalSaveFile() { return g_SaveFolder + "globalsave.dat"; }
    static void RemoveSaves()
    {
        std::filesystem::remove(SaveFile());
        std::filesystem::remove(GlobalSaveFile());
    }

    // The one command drawn from `sheet` with `cell`, if there is exactly one.
    static std::optional<DrawCommand> OnlyCell(int sheet, int cell)
    {
        std::optional<DrawCommand> found;
        int count = 0;
        for (const DrawCommand& c : CommandsOf(sheet))
            if (c.cell == cell) {
                found = c;
                ++count;
            }
        return count == 1 ? found : std::nullopt;
    }
};

TEST_F(DataSelectTest, TopRowAlternatesInTheTitleAndWrapsOverThreeRowsInTheStage)
{
    OpenSlotScreen();
    const int focus = Plays("SE/menufocus.wav");
    struct Step
    {
        Button button;
        int row;
        float velocity;
    };
    // The title offers rows 1 and 2: down from 2 gives 1, up from 1 gives 2, each with a velocity
    // toward the new row (twice as fast on the wrap).
    for (const Step& step : {Step {kDown, 2, 15.0f}, Step {kDown, 1, -30.0f}, Step {kUp, 2, 30.0f}, Step {kUp, 1, -15.0f}}) {
        Press(step.button);
        EXPECT_EQ(g_DataSelectMenu.rowValues[0], step.row);
        EXPECT_EQ(g_DataSelectMenu.topRowVelocity, step.velocity);
    }
    EXPECT_EQ(Plays("SE/menufocus.wav"), focus + 4);
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kTopRow);

    // In the stage's overlay the rows are 0 to 2, and cancel hands the pause back.
    g_GameScene = eGameScene::Stage;
    g_DataSelectMenu.rowValues[0] = 2;
    for (const Step& step : {Step {kDown, 0, -30.0f}, Step {kUp, 2, 30.0f}, Step {kUp, 1, -15.0f}}) {
        ReleaseAll();
        g_InputFunc.*step.button = 1;
        g_DataSelectMenu.Update();
        EXPECT_EQ(g_DataSelectMenu.rowValues[0], step.row);
        EXPECT_EQ(g_DataSelectMenu.topRowVelocity, step.velocity);
    }
    ReleaseAll();
    g_InputFunc.HoldCancel = 1;
    g_DataSelectMenu.Update();
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 3);
    g_GameScene = eGameScene::Title;
}

TEST_F(DataSelectTest, TopRowDecideThenBackLeavesTheSlotInPlay)
{
    OpenSlotScreen();
    g_SaveData.SelectSlot(2);
    const int decides = Plays("SE/titledecide.wav");
    // Row 1 opens the slot choice, row 2 the erase list; backing out of either keeps slot 2.
    Press(kDecide);
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kSlotChoice);
    EXPECT_EQ(g_SaveData.CurrentSlot, 2);
    Press(kCancel);
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kTopRow);
    Press(kDown);
    Press(kDecide);
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kEraseChoice);
    Press(kCancel);
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kTopRow);
    EXPECT_EQ(g_SaveData.CurrentSlot, 2);
    EXPECT_EQ(Plays("SE/titledecide.wav"), decides + 2);
    // Cancel on the top row closes the screen.
    Press(kCancel);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(g_SaveData.CurrentSlot, 2);
}

TEST_F(DataSelectTest, ChoosingASlotStartsTheGameInItAndWritesNothing)
{
    OpenSlotScreen();
    RemoveSaves();
    g_DataSelectMenu.mode = Menu::kToSlotChoice; // passes on to the slot choice at once
    g_DataSelectMenu.rowValues[Menu::kSlotChoice] = 0;
    Press(kDown);
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kSlotChoice);
    EXPECT_EQ(g_GlobalSaveData.SlotCursor, 1);
    Press(kUp);
    Press(kUp);
    EXPECT_EQ(g_DataSelectMenu.rowValues[Menu::kSlotChoice], 2) << "up from slot 0 wraps to 2";
    Press(kUp);

    auto* talk = static_cast<zimzimADV*>(ADVManager::GetInstance()->Layer());
    ASSERT_NE(talk, nullptr);
    talk->GameDrawLayer().SetWindowMode(1);
    g_TitleScene.FrameCounter = 30;
    Press(kDecide);
    EXPECT_EQ(g_SaveData.CurrentSlot, 1);
    EXPECT_EQ(g_GlobalSaveData.SystemTable[0][0], 1);
    EXPECT_EQ(g_TitleScene.State, TitleState::StartGame);
    EXPECT_EQ(g_TitleScene.FrameCounter, 0);
    EXPECT_EQ(g_WipeManager.Pattern, 18);
    EXPECT_EQ(g_WipeManager.Counter, 0);
    EXPECT_EQ(talk->GameDrawLayer().WindowMode(), 0) << "the talk's draw layer was reset";
    EXPECT_EQ(g_DataSelectMenu.mode, Menu::kSlotChoice);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_FALSE(std::filesystem::exists(GlobalSaveFile()));

    // The start enters the stage select after 60 frames, in the chosen slot.
    TitleFrames(60);
    EXPECT_EQ(g_GameScene, eGameScene::StageSelect);
    EXPECT_EQ(g_SaveData.CurrentSlot, 1);
}

TEST_F(DataSelectTest, LoadingTheGlobalSavePointsTheSlotChoiceAtItsSlotCursor)
{
    OpenSlotScreen();
    g_DataSelectMenu.rowValues[Menu::kSlotChoice] = 0;
    g_GlobalSaveData.SlotCursor = 2;
    ASSERT_TRUE(g_GlobalSaveData.Save());
    g_GlobalSaveData.SlotCursor = 0;
    ASSERT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_DataSelectMenu.rowValues[Menu::kSlotChoice], 2);
    // Only the slot choice's row: the top row keeps its value.
    EXPECT_EQ(g_DataSelectMenu.rowValues[Menu::kTopRow], 1);
}

TEST_F(DataSelectTest, TheStageDrawsTheScreenInItsOverlayModesWithoutTheTitlesPanel)
{
    OpenSlotScreen();
    g_TitleScene.State = TitleState::DebugStageSelect;
    g_StageScene.DebugWorld = 1;
    g_StageScene.DebugStage = 1;
    Press(kDecide);
    ASSERT_EQ(g_GameScene, eGameScene::Stage);
    g_StageScene.ImageLoadList.FinishWithin(5000);
    g_StageScene.AssetsReady = true; // as the frame that starts play marks it
    g_StageScene.State = StageSceneState::Pause;
    g_DataSelectMenu.mode = Menu::kTopRow;
    g_DataSelectMenu.rowValues[Menu::kTopRow] = 0; // the stage offers row 0 too
    for (const int overlay : {7, 17, 18, 19, 20, 3, 0}) {
        g_StageScene.PauseOverlayMode = overlay;
        g_StageScene.Draw();
        const bool drawn = overlay == 7 || overlay >= 17;
        int frames = 0;
        for (const DrawCommand& c : CommandsOf(267))
            frames += c.cell >= 12 && c.cell <= 14 ? 1 : 0;
        EXPECT_EQ(frames, drawn ? 3 : 0) << overlay;
        const std::vector<DrawCommand> labels = CommandsOf(266);
        EXPECT_EQ(labels.size(), drawn ? 1u : 0u) << overlay;
        if (drawn && !labels.empty()) {
            EXPECT_EQ(labels[0].cell, 4) << "row 0's label";
        }
        EXPECT_TRUE(CommandsOf(264).empty()) << "the top panel is the title's own";
    }
}

TEST_F(DataSelectTest, CopyAndEraseTransitions)
{
    OpenSlotScreen();
    struct Case
    {
        const char* what;
        int mode;
        std::array<int, 8> rows; // rows 3..7 used
        Button button;
        int mode2;
        int answer; // the question's row value afterwards, or -1
        bool writes;
        std::array<int, 3> seconds; // the slots' play time afterwards
    };
    const std::array<int, 3> kept {3700, 0, 120};
    const std::array<Case, 18> cases {{
        {"empty copy source: only the sound", 3, {0, 0, 0, 1, 0, 0, 0, 0}, kDecide, 3, -1, false, kept},
        {"used copy source", 3, {0, 0, 0, 0, 0, 0, 0, 0}, kDecide, 4, -1, false, kept},
        {"destination is the source: only the sound", 4, {0, 0, 0, 0, 0, 0, 0, 0}, kDecide, 4, -1, false, kept},
        {"empty destination: copied without a question", 4, {0, 0, 0, 0, 1, 0, 0, 0}, kDecide, 3, -1, true,
         {3700, 3700, 120}},
        {"used destination: the question, no chosen", 4, {0, 0, 0, 0, 2, 0, 0, 0}, kDecide, 5, 1, false, kept},
        {"no keeps the destination", 5, {0, 0, 0, 0, 2, 1, 0, 0}, kDecide, 4, 1, false, kept},
        {"yes copies", 5, {0, 0, 0, 0, 2, 0, 0, 0}, kDecide, 3, 0, true, {3700, 0, 3700}},
        {"left flips the answer", 5, {0, 0, 0, 0, 2, 1, 0, 0}, kLeft, 5, 0, false, kept},
        {"cancel from the question", 5, {0, 0, 0, 0, 2, 1, 0, 0}, kCancel, 4, 1, false, kept},
        {"cancel from the destination", 4, {0, 0, 0, 0, 2, 0, 0, 0}, kCancel, 3, -1, false, kept},
        {"cancel from the source", 3, {0, 0, 0, 0, 0, 0, 0, 0}, kCancel, 0, -1, false, kept},
        {"erasing an empty slot: only the sound", 6, {0, 0, 0, 0, 0, 0, 1, 0}, kDecide, 6, -1, false, kept},
        {"erasing a used slot: the question, no chosen", 6, {0, 0, 0, 0, 0, 0, 2, 0}, kDecide, 7, 1, false, kept},
        {"no keeps the slot", 7, {0, 0, 0, 0, 0, 0, 2, 1}, kDecide, 6, 1, false, kept},
        {"yes erases it", 7, {0, 0, 0, 0, 0, 0, 2, 0}, kDecide, 6, 0, true, {3700, 0, 0}},
        {"right flips the answer", 7, {0, 0, 0, 0, 0, 0, 2, 1}, kRight, 7, 0, false, kept},
        {"cancel from the erase question", 7, {0, 0, 0, 0, 0, 0, 2, 1}, kCancel, 6, 1, false, kept},
        {"cancel from the erase list", 6, {0, 0, 0, 0, 0, 0, 2, 0}, kCancel, 0, -1, false, kept},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillSlots();
        RemoveSaves();
        g_DataSelectMenu.mode = c.mode;
        for (std::size_t r = 3; r < 8; ++r)
            g_DataSelectMenu.rowValues[r] = c.rows[r];
        const int decides = Plays("SE/titledecide.wav");
        Press(c.button);
        EXPECT_EQ(g_DataSelectMenu.mode, c.mode2);
        if (c.answer >= 0) {
            EXPECT_EQ(g_DataSelectMenu.rowValues[static_cast<std::size_t>(c.mode == 5 || c.mode2 == 5 ? 5 : 7)], c.answer);
        }
        EXPECT_EQ(std::filesystem::exists(SaveFile()), c.writes);
        EXPECT_EQ(std::filesystem::exists(GlobalSaveFile()), c.writes);
        EXPECT_EQ(g_SaveData.SlotPlaySeconds, c.seconds);
        EXPECT_EQ(Plays("SE/titledecide.wav"), decides + (c.button == kDecide ? 1 : 0));
    }
    // A copy is written as it stands in memory: the file holds the copied slot.
    FillSlots();
    RemoveSaves();
    g_DataSelectMenu.mode = Menu::kCopyDestination;
    g_DataSelectMenu.rowValues[3] = 0;
    g_DataSelectMenu.rowValues[4] = 1;
    Press(kDecide);
    SaveData written;
    std::string error;
    const std::string bytes = Folder().Read("save/save.dat");
    ASSERT_EQ(written.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
              eSaveLoadResult::Loaded)
        << error;
    EXPECT_EQ(written.SlotPlaySeconds[1], 3700);
    EXPECT_EQ(written.SlotRecord[1][0], 2024) << "slot 0's date, copied before the save stamped slot 0 anew";
}

TEST(DataSelectTextTest, SlotTexts)
{
    using Texts = std::vector<std::pair<std::u16string, float>>;
    const auto texts = [](int slot) {
        Texts out;
        for (const Menu::SlotText& t : Menu::SlotInfoTexts(slot))
            out.emplace_back(t.text, t.x);
        return out;
    };
    g_SaveData = SaveData {};
    g_GlobalSaveData = GlobalSaveData {};
    SaveData& save = g_SaveData;
    // 100 hours or more: three hour digits; the date on the same line.
    save.SlotPlaySeconds = {360065, 0, 0};
    save.SlotRecord[0][0] = 2024;
    save.SlotRecord[0][1] = 3;
    save.SlotRecord[0][2] = 7;
    save.Floor = {0, 0, 3};
    save.PlaceKind = {0, 0, 1};
    g_GlobalSaveData.TextLanguage = 1;
    const Texts slot0 = texts(0);
    ASSERT_EQ(slot0.size(), 12u);
    EXPECT_EQ(slot0[0], (std::pair<std::u16string, float> {u"100", 206.0f}));
    EXPECT_EQ(slot0[2], (std::pair<std::u16string, float> {u"01", 254.0f}));
    EXPECT_EQ(slot0[4], (std::pair<std::u16string, float> {u"05", 301.0f}));
    EXPECT_EQ(slot0[5], (std::pair<std::u16string, float> {u"2024", 350.0f}));
    EXPECT_EQ(slot0[7], (std::pair<std::u16string, float> {u"03", 425.0f}));
    EXPECT_EQ(slot0[9], (std::pair<std::u16string, float> {u"07", 470.0f}));
    EXPECT_EQ(slot0[10], (std::pair<std::u16string, float> {u"dodの町", 301.0f}));
    EXPECT_EQ(slot0[11], (std::pair<std::u16string, float> {u"ダンジョンに入って道具屋のおじさんを助けよう！", 310.0f}));
    EXPECT_EQ(Menu::SlotInfoTexts(0)[11].y, 374);
    // An empty slot without a floor: "New Data" only, on its own place line.
    EXPECT_EQ(texts(1), (Texts {{u"New Data", 301.0f}}));
    EXPECT_EQ(Menu::SlotInfoTexts(1)[0].y, 166 + 329);
    // A floor shows even in an empty slot, with no time, date or goal.
    EXPECT_EQ(texts(2), (Texts {{u"3F", 620.0f}}));
    EXPECT_EQ(Menu::SlotInfoTexts(2)[0].y, 332 + 329);

    // The floor's place by place kind and language.
    struct FloorCase
    {
        int kind;
        float japanese;
        float english;
    };
    for (const FloorCase& c : {FloorCase {0, 520, 520}, FloorCase {1, 620, 620}, FloorCase {2, 520, 520},
                               FloorCase {4, 520, 520}, FloorCase {5, 520, 620}, FloorCase {6, 520, 520},
                               FloorCase {7, 0, 0}, FloorCase {-1, 0, 0}}) {
        save.PlaceKind[2] = c.kind;
        g_GlobalSaveData.TextLanguage = 1;
        EXPECT_EQ(texts(2)[0].second, c.japanese) << c.kind;
        g_GlobalSaveData.TextLanguage = 2;
        EXPECT_EQ(texts(2)[0].second, c.english) << c.kind;
    }

    // The three goal lines by progress, in both languages; the town in English.
    struct GoalCase
    {
        int flag1;
        int flag2;
        std::u16string japanese;
        std::u16string english;
    };
    for (const GoalCase& c : {GoalCase {0, 1, u"ダンジョンに入って道具屋のおじさんを助けよう！", u"Rescue the item shopkeeper!"},
                              GoalCase {1, 0, u"ダンジョンの精霊を見つけ出そう！", u"Find the spirit in the dungeon!"},
                              GoalCase {1, 1, u"飽くなき冒険！ダンジョンの最奥を目指そう！", u"An untiring adventure! "}}) {
        save.ProgressFlags[0][1] = c.flag1;
        save.ProgressFlags[0][2] = c.flag2;
        g_GlobalSaveData.TextLanguage = 1;
        EXPECT_EQ(texts(0).back().first, c.japanese);
        g_GlobalSaveData.TextLanguage = 2;
        EXPECT_EQ(texts(0).back().first, c.english);
        EXPECT_EQ(texts(0)[10].first, u"Town of Vevad");
    }
    // Under 100 hours two digits; one second is enough to show everything.
    save.SlotPlaySeconds[0] = 1;
    EXPECT_EQ(texts(0)[0].first, u"00");
    EXPECT_EQ(texts(0).size(), 12u);
    g_SaveData = SaveData {};
    g_GlobalSaveData = GlobalSaveData {};
}

TEST(DataSelectSlideTest, SlideRules)
{
    // Toward the target without passing it; far past it moves back; a velocity of 0 moves nothing.
    EXPECT_EQ(Menu::Slide(0.0f, 10.0f, 25.0f), 10.0f);
    EXPECT_EQ(Menu::Slide(20.0f, 10.0f, 25.0f), 25.0f);
    EXPECT_EQ(Menu::Slide(100.0f, 10.0f, 25.0f), 90.0f);
    EXPECT_EQ(Menu::Slide(100.0f, -10.0f, 25.0f), 90.0f);
    EXPECT_EQ(Menu::Slide(30.0f, -10.0f, 25.0f), 25.0f);
    EXPECT_EQ(Menu::Slide(-100.0f, -10.0f, 25.0f), -100.0f);
    EXPECT_EQ(Menu::Slide(-100.0f, 0.0f, 25.0f), -100.0f);
    EXPECT_EQ(Menu::Slide(100.0f, 0.0f, 25.0f), 100.0f);

    // The icons hop twice every 90 frames, from frame 90 on: A to the left, B up and to the left,
    // each falling back to rest within 17 frames.
    Menu menu;
    for (int i = 0; i < 89; ++i)
        menu.DrawSlotIconA(0.0f, 0.0f);
    EXPECT_FALSE(menu.iconA.hops[0].active);
    EXPECT_EQ(menu.iconA.alpha, 255);
    menu.DrawSlotIconA(0.0f, 0.0f);
    EXPECT_TRUE(menu.iconA.hops[0].active);
    EXPECT_FLOAT_EQ(menu.iconA.hops[0].x, -3.0f);
    EXPECT_NEAR(menu.iconA.hops[0].y, 0.0f, 1e-6f);
    for (int i = 0; i < 6; ++i)
        menu.DrawSlotIconA(0.0f, 0.0f);
    EXPECT_TRUE(menu.iconA.hops[1].active) << "the second hop, six frames later";
    for (int i = 0; i < 11; ++i)
        menu.DrawSlotIconA(0.0f, 0.0f);
    EXPECT_FALSE(menu.iconA.hops[0].active);
    EXPECT_EQ(menu.iconA.hops[0].x, 0.0f);
    for (int i = 0; i < 90; ++i)
        menu.DrawSlotIconB(0.0f, 0.0f);
    EXPECT_NEAR(menu.iconB.hops[0].x, -3.0f * 0.32467562f, 1e-6f);
    EXPECT_NEAR(menu.iconB.hops[0].y, -3.0f * 0.9458255f, 1e-6f);
    ClearDrawQueue();
}

TEST_F(DataSelectTest, LayoutAfterTheSlideAndItsPictures)
{
    OpenSlotScreen();
    // The opening frame slides both panels in from beyond the screen's sides.
    EXPECT_EQ(g_DataSelectMenu.topPanelX, -690.0f + 40.0f + 40.0f);
    EXPECT_EQ(g_DataSelectMenu.slotPanelX, 1930.0f - 40.0f - 40.0f);
    TitleFrames(40);
    EXPECT_EQ(g_DataSelectMenu.topPanelX, 310.0f);
    EXPECT_EQ(g_DataSelectMenu.slotPanelX, 690.0f);
    EXPECT_EQ(g_DataSelectMenu.topPanelAlpha, 255);
    EXPECT_EQ(g_DataSelectMenu.slotPanelAlpha, 255);
    EXPECT_EQ(g_DataSelectMenu.topRowCursorY, 272.0f);

    const auto at = [](int sheet, int cell, float x, float y) {
        const std::optional<DrawCommand> c = OnlyCell(sheet, cell);
        ASSERT_TRUE(c.has_value()) << "sheet " << sheet << " cell " << cell;
        EXPECT_EQ(c->x, x) << "sheet " << sheet << " cell " << cell;
        EXPECT_EQ(c->y, y) << "sheet " << sheet << " cell " << cell;
    };
    at(264, 3, 310.0f, 155.0f);
    at(266, 5, 359.0f, 272.0f);
    at(267, 12, 782.0f, 380.0f);
    at(267, 13, 782.0f, 545.0f);
    at(267, 14, 782.0f, 710.0f);
    EXPECT_TRUE(CommandsOf(268).empty());

    // The slot choice, slot 1: its heading, highlight and the icon gliding to it.
    FillSlots();
    g_GlobalSaveData.TextLanguage = 1;
    Press(kDecide);
    g_DataSelectMenu.rowValues[Menu::kSlotChoice] = 1;
    TitleFrames(30);
    at(267, 7, 822.0f, 207.0f);
    at(267, 1, 698.0f, 436.0f);
    EXPECT_EQ(g_DataSelectMenu.slotCursorY, 436.0f);
    const auto icons = CommandsOf(267);
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(),
                            [](const DrawCommand& c) { return c.cell == 2 && c.x == 682.0f && c.y == 476.0f; }))
        << "the slot icon beside slot 1";
    // Slot 0's time and date line, "01:01:40" and "2024/03/07": 18 glyphs from x 896 on y 284.
    int glyphs = 0;
    for (const DrawCommand& c : g_DrawQueue)
        if (c.kind == DrawCommand::KindRect && c.priority == 0x81EE && c.dstY == 284.0f && c.dstX >= 896.0f)
            ++glyphs;
    EXPECT_EQ(glyphs, 18);
    const platform::Bitmap choose = LayoutPicture("slot_screen_choose.png");
    // Dark text on the light slot card of slot 1, right of its highlight's edge.
    const std::uint32_t card = choose.pixels[static_cast<std::size_t>(560) * 1920 + 1600];
    EXPECT_GT((card >> 16) & 0xFF, 0xC0u);

    // The copy question over a used destination: the wash, the box, the answers, the marker on no.
    g_DataSelectMenu.mode = Menu::kCopyDestination;
    g_DataSelectMenu.rowValues[3] = 0;
    g_DataSelectMenu.rowValues[4] = 2;
    Press(kDecide);
    ASSERT_EQ(g_DataSelectMenu.mode, Menu::kOverwriteQuestion);
    TitleFrame();
    at(267, 11, 752.0f, 197.0f);
    at(267, 10, 822.0f, 207.0f);
    at(268, 0, 1022.0f, 325.0f);
    at(268, 3, 1132.0f, 405.0f);
    at(268, 7, 1162.0f, 569.0f);
    at(268, 8, 1462.0f, 567.0f);
    at(268, 1, 1412.0f, 557.0f);
    at(268, 10, 1462.0f, 567.0f);
    EXPECT_FALSE(OnlyCell(268, 9).has_value());
    const std::optional<DrawCommand> marker = [] {
        for (const DrawCommand& c : CommandsOf(267))
            if (c.cell == 1 && c.x == 711.0f)
                return std::optional<DrawCommand>(c);
        return std::optional<DrawCommand>();
    }();
    ASSERT_TRUE(marker.has_value()) << "the destination marker";
    EXPECT_EQ(marker->y, 2.0f * 166.0f + 270.0f);
    EXPECT_EQ(marker->colour, 0x78404040u);
    LayoutPicture("slot_screen_copy_question.png");

    // The erase question with yes chosen, the top row's icon gone down to the erase row.
    g_DataSelectMenu.mode = Menu::kTopRow;
    Press(kDown);
    TitleFrames(20);
    EXPECT_EQ(g_DataSelectMenu.topRowCursorY, 352.0f);
    g_DataSelectMenu.mode = Menu::kEraseQuestion;
    g_DataSelectMenu.rowValues[6] = 0;
    g_DataSelectMenu.rowValues[7] = 0;
    TitleFrame();
    at(267, 15, 698.0f, 270.0f);
    at(268, 4, 1132.0f, 405.0f);
    at(268, 1, 1102.0f, 557.0f);
    at(268, 9, 1162.0f, 569.0f);
    at(267, 8, 822.0f, 207.0f);
    const platform::Bitmap erase = LayoutPicture("slot_screen_erase_question.png");
    // The question box is dark where the chosen answer's marker is not.
    const std::uint32_t box = erase.pixels[static_cast<std::size_t>(350) * 1920 + 1100];
    EXPECT_LT((box >> 16) & 0xFF, 0x40u);
}

} // namespace
