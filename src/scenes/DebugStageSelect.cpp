/*
 * Runs the title's debug stage select. Each frame, UpdateDebugStageSelect moves a wrapping cursor
 * over eight rows and edits the value of the row under it. DrawDebugStageSelect shows the cursor
 * beside the world, stage and money values. PrepareDebugStageEntry then copies the chosen world
 * and stage into the stage scene. The cursor, world and stage live on g_StageScene's debug fields,
 * the money in the current slot of g_SaveData, and the flag in g_GlobalSaveData, so every edit
 * outlasts the screen.
 */
#include "scenes/DebugStageSelect.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/font/FontTable.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "world/DrawPriority.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Only rows 0, 1, 2 and 7 have an edit; the cursor still stops on rows 3 to 6, where nothing
// changes.
constexpr std::int32_t kRows = 8;
constexpr std::int32_t kWorldRow = 0;
constexpr std::int32_t kStageRow = 1;
constexpr std::int32_t kMoneyRow = 2;
constexpr std::int32_t kDebugFlagRow = 7;
// Pressing left at world 0 gives 8; there is no upper bound, so right keeps counting past it.
constexpr std::int32_t kWorldBelowZero = 8; // left below world 0 gives this
constexpr std::int32_t kMoneyStep = 100;

constexpr int kFont = 0;
constexpr std::uint16_t kPriority = DrawPriority::kMenu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr float kRowPitch = 40.0f;

// A press, or a repeat while held: every eighth frame once the hold has reached 15.
bool Steps(int counter) { return counter == 1 || (counter >= 15 && counter % 8 == 0); }

// A CurrentSlot outside 0..kSlotCount-1 falls back to slot 0, so indexing Money stays in range.
int SlotIndex()
{
    const int slot = g_SaveData.CurrentSlot;
    return slot >= 0 && slot < SaveData::kSlotCount ? slot : 0;
}

// Draws nothing when the font slot holds no font; y is truncated to a whole pixel.
void Text(std::u16string_view text, float x, float y, std::uint32_t colour)
{
    if (const Brimel::CFontSprite2D* font = Brimel::GetFont(kFont))
        font->DrawString(text, x, static_cast<int>(y), kPriority, colour);
}

// to_string yields only ASCII digits and '-', so widening each char gives the same text in UTF-16.
std::u16string Number(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

// Up and down act only on the first frame of a press (counter 1), not on repeats; pressing up from
// row 0 gives -1, which wraps to row 7.
void UpdateDebugStageSelect()
{
    cStageScene& scene = g_StageScene;
    const cInputFunc& input = g_InputFunc;
    std::int32_t& row = scene.DebugCursorRow;
    if (input.HoldDown == 1)
        ++row;
    else if (input.HoldUp == 1)
        --row;
    if (row < 0)
        row = kRows - 1;
    else if (row > kRows - 1)
        row = 0;

    const bool right = Steps(input.HoldRight);
    const bool left = Steps(input.HoldLeft);
    switch (row) {
    case kWorldRow:
        if (right)
            ++scene.DebugWorld;
        else if (left)
            --scene.DebugWorld;
        // The stage stops at 0, while the world wraps to kWorldBelowZero.
        if (scene.DebugWorld < 0)
            scene.DebugWorld = kWorldBelowZero;
        break;
    case kStageRow:
        if (right)
            ++scene.DebugStage;
        else if (left)
            --scene.DebugStage;
        if (scene.DebugStage < 0)
            scene.DebugStage = 0;
        break;
    case kMoneyRow: {
        int& money = g_SaveData.Money[static_cast<std::size_t>(SlotIndex())];
        if (right)
            money += kMoneyStep;
        else if (left)
            money -= kMoneyStep;
        // LiveMoney is copied from the slot on every frame this row is current, even without a
        // press.
        g_SaveData.LiveMoney = money;
        break;
    }
    case kDebugFlagRow:
        // Only on the press: a held key would flip the flag back and forth.
        if (input.HoldRight == 1 || input.HoldLeft == 1)
            g_GlobalSaveData.DebugFlag = 1 - g_GlobalSaveData.DebugFlag;
        break;
    default:
        break;
    }
}

void DrawDebugStageSelect()
{
    const cStageScene& scene = g_StageScene;
    // Rows are 40 units apart: on row 2 the cursor sits at 338 + 80 = 418, level with the money
    // label. Each value is drawn twice, white and then black two units right and down.
    const float cursorOffset = kRowPitch * static_cast<float>(scene.DebugCursorRow);
    Text(u"--", 410.0f, 338.0f + cursorOffset, kWhite);
    Text(u"--", 412.0f, 340.0f + cursorOffset, kBlack);
    Text(u"ワールド", 480.0f, 338.0f, kWhite);
    Text(Number(scene.DebugWorld), 570.0f, 338.0f, kWhite);
    Text(Number(scene.DebugWorld), 572.0f, 340.0f, kBlack);
    Text(u"ステージ", 480.0f, 378.0f, kWhite);
    Text(Number(scene.DebugStage), 570.0f, 378.0f, kWhite);
    Text(Number(scene.DebugStage), 572.0f, 380.0f, kBlack);
    Text(u"ジェム１", 480.0f, 418.0f, kWhite);
    Text(Number(g_SaveData.Money[static_cast<std::size_t>(SlotIndex())]), 630.0f, 418.0f, kWhite);
}

void PrepareDebugStageEntry()
{
    cStageScene& scene = g_StageScene;
    // For example, DebugWorld 0 fails this test, so the scene keeps its own World and Stage.
    const bool boardStage = scene.DebugWorld >= 1 && scene.DebugWorld <= cStageSelectScene::kWorldCount
        && scene.DebugStage >= 1 && scene.DebugStage <= cStageSelectScene::kStagesPerWorld;
    if (boardStage) {
        scene.World = scene.DebugWorld;
        scene.Stage = scene.DebugStage;
    }
    // These two are cleared whether or not the chosen pair was taken.
    cStageScene::AttractDemo = false;
    scene.CheckpointReached = false;
}
