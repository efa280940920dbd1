// The title's debug stage select in the started game: the row wrap, the repeat of right and left,
// the world's and stage's floors, the money with the live money following it, the debug flag on
// the press only, the decide that enters the chosen board stage (else the stage scene's own),
// the texts it draws and its picture.
#include "TitleTestFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "scenes/DebugStageSelect.hpp"

#include <algorithm>

namespace {

using Button = int cInputFunc::*;
constexpr Button kDown = &cInputFunc::HoldDown;
constexpr Button kUp = &cInputFunc::HoldUp;
constexpr Button kLeft = &cInputFunc::HoldLeft;
constexpr Button kRight = &cInputFunc::HoldRight;

class DebugSelectTest : public scenetest::TitleTest
{
protected:
    void OpenDebugSelect()
    {
        StartToTitle();
        g_TitleScene.State = TitleState::DebugStageSelect;
        ReleaseAll();
    }

    // Holds a button for counters 1..last; returns the counters on which `value` changed.
    static std::vector<int> Hold(Button button, int last, const int& value)
    {
        std::vector<int> changes;
        for (int counter = 1; counter <= last; ++counter) {
            const int before = value;
            ReleaseAll();
            g_InputFunc.*button = counter;
            TitleFrame();
            if (value != before)
                changes.push_back(counter);
        }
        ReleaseAll();
        return changes;
    }

    static int GlyphsAt(float y, std::uint32_t colour)
    {
        return static_cast<int>(std::count_if(g_DrawQueue.begin(), g_DrawQueue.end(), [&](const DrawCommand& c) {
            return c.kind == DrawCommand::KindRect && c.priority == 33267 && c.dstY == y && c.colour == colour;
        }));
    }
};

TEST_F(DebugSelectTest, RowsValuesMoneyAndFlag)
{
    OpenDebugSelect();
    cStageScene& scene = g_StageScene;
    // Rows wrap both ways.
    Press(kUp);
    EXPECT_EQ(scene.DebugCursorRow, 7);
    Press(kDown);
    EXPECT_EQ(scene.DebugCursorRow, 0);

    // World: held right steps on the press and at 16, 24, 32; no upper limit; below 0 gives 8.
    EXPECT_EQ(Hold(kRight, 33, scene.DebugWorld), (std::vector<int> {1, 16, 24, 32}));
    EXPECT_EQ(scene.DebugWorld, 4);
    scene.DebugWorld = 0;
    Press(kLeft);
    EXPECT_EQ(scene.DebugWorld, 8);
    scene.DebugWorld = 40;
    Press(kRight);
    EXPECT_EQ(scene.DebugWorld, 41);

    // Stage: below 0 stays 0.
    Press(kDown);
    Press(kLeft);
    EXPECT_EQ(scene.DebugStage, 0);
    Press(kRight);
    EXPECT_EQ(scene.DebugStage, 1);

    // Money of the slot in play, 100 a step and below 0; the live money follows it.
    Press(kDown);
    const int slot = g_SaveData.CurrentSlot;
    g_SaveData.Money[static_cast<std::size_t>(slot)] = 100;
    g_SaveData.LiveMoney = 999;
    EXPECT_EQ(Hold(kLeft, 16, g_SaveData.Money[static_cast<std::size_t>(slot)]), (std::vector<int> {1, 16}));
    EXPECT_EQ(g_SaveData.Money[static_cast<std::size_t>(slot)], -100);
    EXPECT_EQ(g_SaveData.LiveMoney, -100);

    // Rows 3 to 6 change nothing; row 7 toggles the flag on the press only.
    for (int row = 3; row <= 6; ++row) {
        Press(kDown);
        Press(kRight);
    }
    EXPECT_EQ(scene.DebugCursorRow, 6);
    Press(kDown);
    EXPECT_EQ(g_GlobalSaveData.DebugFlag, 0);
    EXPECT_EQ(Hold(kRight, 40, g_GlobalSaveData.DebugFlag), (std::vector<int> {1}));
    EXPECT_EQ(g_GlobalSaveData.DebugFlag, 1);
    Press(kLeft);
    EXPECT_EQ(g_GlobalSaveData.DebugFlag, 0);
    EXPECT_EQ(scene.DebugWorld, 41);
    EXPECT_EQ(scene.DebugStage, 1);
    EXPECT_EQ(g_SaveData.Money[static_cast<std::size_t>(slot)], -100);
}

TEST_F(DebugSelectTest, DecideEntersTheChosenBoardStage)
{
    OpenDebugSelect();
    cStageScene& scene = g_StageScene;
    scene.World = 3;
    scene.Stage = 8;
    scene.CheckpointReached = true;
    scene.DebugWorld = 2;
    scene.DebugStage = 1;
    Press(&cInputFunc::HoldDecide);
    EXPECT_EQ(g_GameScene, eGameScene::Stage);
    EXPECT_EQ(scene.World, 2);
    EXPECT_EQ(scene.Stage, 1);
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_FALSE(scene.CheckpointReached);
    EXPECT_EQ(scene.State, StageSceneState::Play);

    // A world or stage off the board: the stage scene's own stage is entered.
    struct Case
    {
        int world;
        int stage;
    };
    for (const Case& c : {Case {0, 1}, Case {20, 1}, Case {2, 0}, Case {2, 10}}) {
        g_GameScene = eGameScene::Title;
        g_TitleScene.State = TitleState::DebugStageSelect;
        scene.World = 3;
        scene.Stage = 2;
        scene.DebugWorld = c.world;
        scene.DebugStage = c.stage;
        Press(&cInputFunc::HoldDecide);
        EXPECT_EQ(g_GameScene, eGameScene::Stage);
        EXPECT_EQ(scene.World, 3) << c.world << "-" << c.stage;
        EXPECT_EQ(scene.Stage, 2) << c.world << "-" << c.stage;
    }
}

TEST_F(DebugSelectTest, TextsAndPicture)
{
    OpenDebugSelect();
    cStageScene& scene = g_StageScene;
    scene.DebugCursorRow = 3;
    scene.DebugWorld = 12;
    scene.DebugStage = 4;
    g_SaveData.Money[static_cast<std::size_t>(g_SaveData.CurrentSlot)] = -300;
    TitleFrame();
    // The cursor, white and then black two units lower and to the right, on row 3.
    EXPECT_EQ(GlyphsAt(458.0f, 0xFFFFFFFFu), 2);
    EXPECT_EQ(GlyphsAt(460.0f, 0xFF000000u), 2);
    // The world's label and value, the value again in black; the stage alike; the money.
    EXPECT_EQ(GlyphsAt(338.0f, 0xFFFFFFFFu), 4 + 2);
    EXPECT_EQ(GlyphsAt(340.0f, 0xFF000000u), 2);
    EXPECT_EQ(GlyphsAt(378.0f, 0xFFFFFFFFu), 4 + 1);
    EXPECT_EQ(GlyphsAt(380.0f, 0xFF000000u), 1);
    EXPECT_EQ(GlyphsAt(418.0f, 0xFFFFFFFFu), 4 + 4);
    // The screen as it is (640 x 480: the money runs off its right edge), and at the overlays'
    // layout, where all of it shows.
    const platform::Bitmap picture = PictureFrame("debug_stage_select.png");
    EXPECT_EQ(picture.width, 640);
    LayoutPicture("debug_stage_select_layout.png");
}

} // namespace
