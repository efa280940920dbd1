/*
 * Runs the stage select board. Enter resets the wipe, camera and body, loads a preview room's
 * objects and works out how many worlds are open. Each frame, Update waits for the stage's images,
 * then moves the cursor over the world-by-stage grid. A decide starts a wipe, and after
 * kEntryFrames more frames control passes to the stage scene. SubMenu sends input to the pause
 * list, settings, key config or debug menu instead. The cursor itself lives in g_StageScene.World
 * and Stage, clamped by its OpenWorldLimit. Draw slides the board between its upper half (worlds
 * 1-9) and lower half, then draws each cell's mark by clear state and the cursor easing toward its
 * cell.
 */
#include "scenes/cStageSelectScene.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cTitleScene.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/CStageInfo.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"
#include "world/StageObjectPlacement.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <memory>

namespace {

// Full alpha with 0x40 in each colour channel, which is the 64-per-channel neutral tint the
// picture rows refer to; the board, marks and cursor all draw with it.
constexpr std::uint32_t kNeutral = 0xFF404040u;

// Board geometry: a cell's origin is 40 units a stage to the right and 40 a world down; the
// marks and the cursor sit at fixed offsets from it.
constexpr float kCellPitch = 40.0f;
// The double-scale mark sits 7 units up and to the left of the plain cleared mark (176,101 against
// 183,108), so the larger mark stays roughly over its cell.
constexpr float kClearedMarkX = 183.0f;
constexpr float kClearedMarkY = 108.0f;
constexpr float kDoubleMarkX = 176.0f;
constexpr float kDoubleMarkY = 101.0f;
constexpr float kOpenMarkX = 185.0f;
constexpr float kOpenMarkY = 110.0f;
constexpr float kCursorOriginX = 171.0f;
constexpr float kCursorOriginY = 97.0f;
constexpr float kLowerHalfShift = 540.0f; // worlds 10-19 lie one board half below
// Cell indices within the board sprite sheet: the two board halves, the cursor, and the open and
// cleared marks.
constexpr int kBoardUpperCell = 0;
constexpr int kCursorCell = 1;
constexpr int kOpenMarkCell = 2;
constexpr int kClearedMarkCell = 3;
constexpr int kBoardLowerCell = 4;
// The loading screen uses cell 0 of this sheet, stretched to 1920 by 1080 and drawn black.
constexpr int kLoadingSheet = 257;
constexpr std::uint16_t kLoadingPriority = DrawPriority::kScreenBack;

// The open-world limit counts worlds 1..17; eight cleared stages open the next world.
constexpr int kLastCountedWorld = 17;
constexpr int kStagesToOpen = 8;

// Pause rows: 0 returns to the board, 1 asks whether to go to the title, and any other row opens
// the settings.
constexpr std::int32_t kPauseRows = 3;
constexpr std::int32_t kDebugRows = 8;
// Each repeat of left or right on the debug money row changes the current slot's money by this
// much.
constexpr std::int32_t kMoneyStep = 100;

// ---- The all-clear pictures ----------------------------------------------------------------------
// When every stage of worlds 1-9 is cleared, their marks are drawn at double scale and tinted
// into a picture; likewise worlds 10-19 once worlds 10-18 are cleared. Each row: a world, a
// range of stages, and the tint (red, green, blue; 64 is neutral) of those cells. Later rows win.
struct TintRow
{
    std::int32_t world;
    std::int32_t firstStage;
    std::int32_t lastStage;
    // Each channel goes straight into MakeArgb with full alpha, so 64 in all three gives kNeutral.
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Worlds 1-9: neutral, except these.
constexpr std::array<TintRow, 14> kUpperPictureTints {{
    {1, 3, 7, 30, 30, 128},
    {2, 2, 8, 30, 30, 128},
    {3, 1, 9, 30, 30, 128},
    {4, 1, 9, 30, 30, 128},
    {5, 1, 9, 30, 30, 128},
    {6, 1, 9, 30, 30, 128},
    {7, 1, 9, 30, 30, 128},
    {8, 2, 8, 30, 30, 128},
    {3, 3, 3, 10, 10, 10},
    {3, 6, 6, 10, 10, 10},
    {4, 3, 3, 10, 10, 10},
    {4, 6, 6, 10, 10, 10},
    {5, 3, 3, 10, 10, 10},
    {5, 6, 6, 10, 10, 10},
}};

// Worlds 10-19: tinted (5, 5, 64), except these, which keep the neutral tint.
constexpr std::array<TintRow, 11> kLowerPictureNeutral {{
    {10, 5, 5, 64, 64, 64},
    {11, 4, 6, 64, 64, 64},
    {12, 4, 6, 64, 64, 64},
    {13, 1, 9, 64, 64, 64},
    {14, 2, 8, 64, 64, 64},
    {15, 3, 7, 64, 64, 64},
    {16, 3, 7, 64, 64, 64},
    {17, 3, 4, 64, 64, 64},
    {17, 6, 7, 64, 64, 64},
    {18, 2, 2, 64, 64, 64},
    {18, 8, 8, 64, 64, 64},
}};
// The colour of every lower-picture cell that no neutral row names.
constexpr std::uint32_t kLowerPictureGround = MakeArgb(255, 5, 5, 64);

// Both stage bounds are inclusive: the row {17, 3, 4} matches stages 3 and 4 of world 17 only.
bool InRow(const TintRow& row, int world, int stage)
{
    return row.world == world && stage >= row.firstStage && stage <= row.lastStage;
}

// Always opaque; only the three colour channels come from the row.
std::uint32_t TintColour(const TintRow& row) { return MakeArgb(255, row.red, row.green, row.blue); }

// The colour of a cell of the all-clear picture of its board half.
std::uint32_t PictureTint(int world, int stage)
{
    // Every row is checked without stopping, so a later overlapping row overrides an earlier one.
    // For example, world 3 stage 3 first matches {3,1,9} (blue) and then {3,3,3}, so it ends dark.
    if (world <= 9) {
        std::uint32_t colour = kNeutral;
        for (const TintRow& row : kUpperPictureTints)
            if (InRow(row, world, stage))
                colour = TintColour(row);
        return colour;
    }
    // The first matching row returns neutral; any cell outside all rows gets the ground colour.
    // For example, world 17 stage 5 falls between the 3-4 and 6-7 ranges, so it is tinted.
    for (const TintRow& row : kLowerPictureNeutral)
        if (InRow(row, world, stage))
            return kNeutral;
    return kLowerPictureGround;
}

// Reads only the first index of ClearCount; any nonzero count means cleared.
bool Cleared(int world, int stage) { return g_SaveData.ClearCount[0][static_cast<std::size_t>(world)][static_cast<std::size_t>(stage)] != 0; }

void PlayPlayer(eSePlayer player) { cSEManager::Player(player).Play(); }

// A held counter fires on its first frame, then from 12 on every fifth frame (15, 20, 25, ...).
bool CursorFires(int counter) { return counter == 1 || (counter >= 12 && counter % 5 == 0); }
// The debug menu's repeat: the first frame, then above 14 every eighth (16, 24, 32, ...).
bool DebugFires(int counter) { return counter == 1 || (counter > 14 && counter % 8 == 0); }

// Moves at most step toward target and never overshoots. For example, value 100, target 103 and
// step 8 give 103; equal values return the target unchanged.
float StepToward(float value, float target, float step)
{
    if (value < target)
        return std::min(target, value + step);
    return std::max(target, value - step);
}

// An out-of-range save slot falls back to slot 0, so the money index below stays inside the array.
int CurrentSlot()
{
    const int slot = g_SaveData.CurrentSlot;
    return slot >= 0 && slot < SaveData::kSlotCount ? slot : 0;
}

} // namespace

// ==== Entry ========================================================================================

void cStageSelectScene::Enter()
{
    FrameCounter = 0;
    Decided = false;
    ConfirmOpen = false;
    SubMenu = kBoard;
    // The wipe's counter, position and alpha are reset before FadeIn, so the fade does not resume
    // from whatever state the last scene left.
    cWipeManager& wipe = g_WipeManager;
    wipe.Counter = 0;
    wipe.WipeX = 0.0f;
    wipe.WipeY = 0.0f;
    wipe.Alpha = 255;
    wipe.FadeIn();

    LoadPreviewStage();
    cPlayerObj.Reset();
    g_StageScene.CheckpointReached = false;

    cStageScene& stage = g_StageScene;
    // World 0 and stage 0 together mean no cell was chosen yet; the cursor then starts at the
    // first cell.
    if (stage.World == 0 && stage.Stage == 0) {
        stage.World = 1;
        stage.Stage = 1;
    }

    cTitleScene::PlayTitleMusic();

    cStageCamera& camera = g_StageCamera;
    camera.ScrollX = 0.0f;
    camera.ScrollY = 0.0f;
    camera.SavedScrollX = 0.0f;
    camera.SavedScrollY = 0.0f;

    // Computed once on entry; MoveCursor clamps the world to this value every frame.
    stage.OpenWorldLimit = OpenWorldLimit();
    // Starting BoardY on the half that holds the current world keeps Draw from scrolling the board
    // on the first frame.
    BoardY = stage.World >= 10 ? kLowerBoardY : 0.0f;
}

std::int32_t cStageSelectScene::OpenWorldLimit()
{
    // Each world from 1 to 17 with at least kStagesToOpen cleared stages raises the limit to the
    // next world, and the last such world wins. Worlds do not need to qualify in order: if only
    // worlds 1 and 3 qualify, the limit is 4. The highest possible limit is 18.
    std::int32_t limit = 1;
    for (int w = 1; w <= kLastCountedWorld; ++w) {
        int cleared = 0;
        for (int s = 1; s <= kStagesPerWorld; ++s)
            if (g_SaveData.ClearCount[0][static_cast<std::size_t>(w)][static_cast<std::size_t>(s)] >= 1)
                ++cleared;
        if (cleared >= kStagesToOpen)
            limit = w + 1;
    }
    return limit;
}

// Both world bounds are inclusive, and each world checks stages 1 through kStagesPerWorld; the
// first uncleared stage ends the scan.
bool cStageSelectScene::AllCleared(int firstWorld, int lastWorld)
{
    for (int w = firstWorld; w <= lastWorld; ++w)
        for (int s = 1; s <= kStagesPerWorld; ++s)
            if (!Cleared(w, s))
                return false;
    return true;
}

void cStageSelectScene::LoadPreviewStage()
{
    CharacterManager& manager = g_CharacterManager;
    // Spare objects are dropped before loading, so if the load fails or has no map 0, the preview
    // simply has no new objects.
    manager.spareObjects.clear();

    auto info = std::make_unique<CStageInfo>();
    if (!info->Load(StageFilePath(0, RoomNumber)))
        return;
    const CMapModel* map = info->FindMap(0);
    if (!map)
        return;
    for (const CObjectChip& o : map->objects) {
        // Kinds 1-299 become objects at their cell's centre, e.g. column 3 gives 3*40+20 = 140.
        // Kind 300 moves the body there and stops it. All other kinds are skipped.
        if (o.kind >= 1 && o.kind <= 299) {
            manager.CreateObject(PlacedObjectRequest(o, static_cast<float>(o.column) * kCellPitch + 20.0f,
                                                     static_cast<float>(o.row) * kCellPitch + 20.0f));
        } else if (o.kind == 300) {
            cPlayerObj.SetPosition(o.column * 40 + 20, o.row * 40 + 20);
            cPlayerObj.vx = 0.0f;
            cPlayerObj.vy = 0.0f;
        }
    }
}

// ==== Frame ========================================================================================

void cStageSelectScene::Update()
{
    // FrameCounter also gates input: a decide only counts after the third frame, and stage entry
    // waits on it after a decide resets it.
    ++FrameCounter;
    g_SaveData.TickMoneyDisplay();

    cStageScene& stage = g_StageScene;
    // Both flags must be set before any input is read; until then the frame only draws.
    if (!stage.AssetsReady && stage.ImageLoadList.IsAllLoaded()) {
        stage.AssetsReady = true;
        AssetsReady = true;
    }
    // The stage's images may have been marked loaded before this scene ever ran (an attract demo
    // loads them): the board then works at once instead of waiting for a mark that never comes.
    if (stage.AssetsReady)
        AssetsReady = true;

    if (stage.AssetsReady && AssetsReady) {
        cInputFunc& input = g_InputFunc;
        // The board reads input only while no submenu is open and nothing is decided yet; a value
        // of 1 in a Hold counter means the first frame of a press.
        if (SubMenu == kBoard && !Decided) {
            MoveCursor();
            g_StageCamera.Follow();
            if (input.HoldDecide == 1 && FrameCounter > 2) {
                FrameCounter = 0;
                PlayPlayer(eSePlayer::TitleDecide);
                Decided = true;
                g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
                input.SpendDecideAndCancel();
            } else if (input.HoldPause == 1 || input.HoldCancel == 1) {
                PlayPlayer(eSePlayer::MenuCancel);
                g_GameScene = eGameScene::Title;
                g_TitleScene.ReturnToTitle();
                input.SpendDecideAndCancel();
            }
        }

        // A board decide resets FrameCounter to 0, so the stage starts kEntryFrames frames later,
        // after the LeftBlind wipe has had time to run. Active effects are switched off first.
        if (Decided && FrameCounter >= kEntryFrames) {
            for (const auto& effect : g_CharacterManager.effects)
                effect->active = 0;
            g_GameScene = eGameScene::Stage;
            // Each stage played from the board counts its attempts from one.
            stage.EntryCount = 0;
            stage.Enter();
        }

        // Submenus run after the board, in the same frame, on whatever SubMenu holds at that
        // point.
        switch (SubMenu) {
        case kPauseList:
            UpdatePauseList();
            break;
        case kSettings:
            g_SettingsMenu.Update();
            break;
        case kKeyConfig:
            g_KeyConfigMenu.Update();
            break;
        case kDebugMenu:
            UpdateDebugMenu();
            break;
        default:
            break;
        }
    }

    // Draw runs every frame, even before assets are ready, so the loading screen still shows.
    Draw();
}

void cStageSelectScene::MoveCursor()
{
    const cInputFunc& input = g_InputFunc;
    cStageScene& stage = g_StageScene;
    // Each axis moves at most one cell per frame, and both axes can move in the same frame.
    // Crossing between worlds 9 and 10 also plays the Loop sound as the board switches halves.
    // Moving past an edge does not wrap: the clamps below pull the cursor back onto the edge cell.
    if (CursorFires(input.HoldLeft)) {
        --stage.Stage;
        PlayPlayer(eSePlayer::TitleFocus);
    } else if (CursorFires(input.HoldRight)) {
        ++stage.Stage;
        PlayPlayer(eSePlayer::TitleFocus);
    }
    if (CursorFires(input.HoldUp)) {
        --stage.World;
        PlayPlayer(eSePlayer::TitleFocus);
        if (stage.World == 9)
            PlayPlayer(eSePlayer::Loop);
    } else if (CursorFires(input.HoldDown)) {
        ++stage.World;
        PlayPlayer(eSePlayer::TitleFocus);
        if (stage.World == 10)
            PlayPlayer(eSePlayer::Loop);
    }
    stage.World = std::min(std::max(stage.World, 1), stage.OpenWorldLimit);
    stage.Stage = std::clamp(stage.Stage, 1, kStagesPerWorld);
}

void cStageSelectScene::UpdatePauseList()
{
    cInputFunc& input = g_InputFunc;
    // The row wraps: up from row 0 gives row 2, and down from row 2 gives row 0.
    if (!ConfirmOpen) {
        if (input.HoldUp == 1) {
            --PauseRow;
            PlayPlayer(eSePlayer::TitleFocus);
        }
        if (input.HoldDown == 1) {
            ++PauseRow;
            PlayPlayer(eSePlayer::TitleFocus);
        }
        if (PauseRow < 0)
            PauseRow = kPauseRows - 1;
        else if (PauseRow >= kPauseRows)
            PauseRow = 0;
    } else if (input.HoldUp == 1 || input.HoldDown == 1) {
        // While the question is open, up or down only flips between choice 0 (yes) and choice 1.
        ConfirmChoice = ConfirmChoice == 0 ? 1 : 0;
    }

    // Every decide and cancel here hands over (to the question, the board, the title or the
    // settings), and the next one must not take the same press: the question's first choice
    // is yes, and cancel on the board returns to the title.
    if (input.HoldDecide == 1) {
        input.SpendDecideAndCancel();
        // On row 1, the first decide opens the question. The next decide either goes to the title
        // (reloading title assets and saving) on choice 0, or closes the question and returns to
        // the board.
        if (PauseRow == 1 && !ConfirmOpen) {
            ConfirmOpen = true;
        } else if (PauseRow == 1) {
            if (ConfirmChoice == 0) {
                g_GameScene = eGameScene::Title;
                for (const auto& effect : g_CharacterManager.effects)
                    effect->active = 0;
                LoadTitleAssets();
                g_TitleScene.ReturnToTitle();
                g_SaveData.Save();
            } else {
                ConfirmOpen = false;
                SubMenu = kBoard;
                FrameCounter = 0;
            }
        } else if (PauseRow == 0) {
            PlayPlayer(eSePlayer::MenuCancel);
            SubMenu = kBoard;
            FrameCounter = 0;
        } else {
            // Any other row opens the settings, which receive SubMenu and FrameCounter to work
            // with.
            g_KeyConfigMenu.ResetMenuAnimation();
            g_SettingsMenu.OpenFromStageSelect(SubMenu, FrameCounter);
            FrameCounter = 0;
        }
    } else if (input.HoldCancel == 1) {
        input.SpendDecideAndCancel();
        PlayPlayer(eSePlayer::MenuCancel);
        SubMenu = kBoard;
        FrameCounter = 0;
    }
}

void cStageSelectScene::UpdateDebugMenu()
{
    cInputFunc& input = g_InputFunc;
    // Rows wrap through 0 to 7 on single presses, while values repeat through DebugFires.
    if (input.HoldDown == 1)
        DebugRow = DebugRow >= kDebugRows - 1 ? 0 : DebugRow + 1;
    if (input.HoldUp == 1)
        DebugRow = DebugRow <= 0 ? kDebugRows - 1 : DebugRow - 1;

    const bool right = DebugFires(input.HoldRight);
    const bool left = DebugFires(input.HoldLeft);
    switch (DebugRow) {
    case 0:
        // Going below zero wraps row 0's value to 8 and row 1's value to 10.
        if (right)
            ++DebugValueA;
        else if (left)
            --DebugValueA;
        if (DebugValueA < 0)
            DebugValueA = 8;
        break;
    case 1:
        if (right)
            ++DebugValueB;
        else if (left)
            --DebugValueB;
        if (DebugValueB < 0)
            DebugValueB = 10;
        break;
    case 2: {
        SaveData& save = g_SaveData;
        // The current slot's money changes, and LiveMoney is set to match it right away.
        int& money = save.Money[static_cast<std::size_t>(CurrentSlot())];
        if (right)
            money += kMoneyStep;
        else if (left)
            money -= kMoneyStep;
        save.LiveMoney = money;
        break;
    }
    // The flag toggles only on the first frame of a press, so holding the button does not make it
    // flicker.
    case 7:
        if (input.HoldLeft == 1 || input.HoldRight == 1)
            g_GlobalSaveData.DebugFlag = g_GlobalSaveData.DebugFlag == 0 ? 1 : 0;
        break;
    default:
        break;
    }

    // A decide also sets Decided, so the board's entry check starts the stage once FrameCounter
    // reaches kEntryFrames.
    if (input.HoldDecide == 1) {
        SubMenu = kBoard;
        Decided = true;
        input.SpendDecideAndCancel();
    } else if (input.HoldCancel == 1) {
        SubMenu = kBoard;
        input.SpendDecideAndCancel();
    }
}

// ==== Drawing ======================================================================================

void cStageSelectScene::Draw()
{
    // The platform's background colour is only set when the stored setting differs, which keeps
    // the call out of most frames.
    if (g_EngineSettings.backgroundColor != 0xFF000000u) {
        g_EngineSettings.backgroundColor = 0xFF000000u;
        platform::System().SetBackgroundColor(0xFF000000u);
    }
    platform::Graphics().ClearScreen();
    ClearDrawQueue();

    // The scene's own image list gates the board: until it has loaded, only the black loading cell
    // and the wipe are drawn.
    if (!ImageLoadList.IsAllLoaded()) {
        DrawCell({.slot = kLoadingSheet, .cell = 0, .x = 0.0f, .y = 0.0f, .priority = kLoadingPriority,
                  .scaleX = 1920.0f, .scaleY = 1080.0f, .colour = 0xFF000000u, .centred = false});
        g_WipeManager.Draw();
        FlushDrawQueue();
        PresentFrame();
        return;
    }

    // BoardY moves by kBoardScrollStep per frame toward kLowerBoardY for worlds 10 and up, and
    // toward 0 otherwise, clamped at each end.
    if (g_StageScene.World >= 10)
        BoardY = std::max(kLowerBoardY, BoardY - kBoardScrollStep);
    else
        BoardY = std::min(0.0f, BoardY + kBoardScrollStep);

    // The lower half is drawn kLowerHalfShift below the upper half, and both move with BoardY.
    DrawCell({.slot = cStageSelectScene::kBoardSheet, .cell = kBoardLowerCell, .x = 0.0f, .y = BoardY + kLowerHalfShift,
              .priority = kBoardPriority, .colour = kNeutral, .centred = false});
    DrawCell({.slot = cStageSelectScene::kBoardSheet, .cell = kBoardUpperCell, .x = 0.0f, .y = BoardY,
              .priority = kBoardPriority, .colour = kNeutral, .centred = false});
    DrawCells();
    DrawCursor();
    // A save that failed on the way here (the clear's, or leaving a stage) says so on the board,
    // where the player is when it fails; an unlock's pop-up waits for the next stage.
    if (g_StageScene.Popup.index >= cStageScene::kSaveNoticePopup)
        g_StageScene.DrawPopup(cStageScene::kScreenRight);

    g_WipeManager.Draw();
    FlushDrawQueue();
    PresentFrame();
}

void cStageSelectScene::DrawCells()
{
    // The lower picture needs worlds 10 to 18 cleared; world 19 is not checked.
    const bool upperPicture = AllCleared(1, 9);
    const bool lowerPicture = AllCleared(10, 18);
    const std::int32_t limit = g_StageScene.OpenWorldLimit;
    for (int w = 1; w <= kWorldCount; ++w)
        for (int s = 1; s <= kStagesPerWorld; ++s) {
            // For example, world 12 stage 3 gives x = 80 and y = 80 + BoardY + 540 before the mark
            // offsets are added.
            const float x = kCellPitch * static_cast<float>(s - 1);
            const float y = w <= 9 ? kCellPitch * static_cast<float>(w - 1) + BoardY
                                   : kCellPitch * static_cast<float>(w - 10) + BoardY + kLowerHalfShift;
            // Picture mode draws every cell of its half, cleared or not, at double scale with its
            // tint. Otherwise a cleared cell gets the cleared mark, an uncleared cell in an open
            // world gets the open mark, and any other cell gets nothing.
            if ((w <= 9 && upperPicture) || (w >= 10 && lowerPicture))
                DrawCell({.slot = cStageSelectScene::kBoardSheet, .cell = kClearedMarkCell, .x = x + kDoubleMarkX,
                          .y = y + kDoubleMarkY, .priority = kCellPriority, .scaleX = 2.0f, .scaleY = 2.0f,
                          .colour = PictureTint(w, s), .centred = false});
            else if (Cleared(w, s))
                DrawCell({.slot = cStageSelectScene::kBoardSheet, .cell = kClearedMarkCell, .x = x + kClearedMarkX,
                          .y = y + kClearedMarkY, .priority = kCellPriority, .colour = kNeutral, .centred = false});
            else if (w <= limit)
                DrawCell({.slot = cStageSelectScene::kBoardSheet, .cell = kOpenMarkCell, .x = x + kOpenMarkX,
                          .y = y + kOpenMarkY, .priority = kCellPriority, .colour = kNeutral, .centred = false});
        }
}

void cStageSelectScene::DrawCursor()
{
    const cStageScene& stage = g_StageScene;
    // The cursor steps toward its target by up to kCursorStep per axis each frame, so it slides
    // instead of jumping.
    const float targetX = kCellPitch * static_cast<float>(stage.Stage - 1) + kCursorOriginX;
    const float targetY = stage.World <= 9 ? kCellPitch * static_cast<float>(stage.World - 1) + kCursorOriginY + BoardY
                                           : kCellPitch * static_cast<float>(stage.World - 10) + kCursorOriginY;
    CursorX = StepToward(CursorX, targetX, kCursorStep);
    CursorY = StepToward(CursorY, targetY, kCursorStep);
    DrawCell({.slot = cStageSelectScene::kBoardSheet, .cell = kCursorCell, .x = CursorX, .y = CursorY,
              .priority = kCellPriority, .colour = kNeutral, .centred = false});
}

// ==== Record =======================================================================================

