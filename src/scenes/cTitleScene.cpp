#include "scenes/cTitleScene.hpp"

#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cBgmManager.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/sound/CPlayerGroupe.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"
#include "scenes/Achievements.hpp"
#include "scenes/DebugStageSelect.hpp"
#include "scenes/RecordScreen.hpp"
#include "scenes/ReplayFiles.hpp"
#include "scenes/cDataSelectMenu.hpp"
#include "scenes/cExtraMenu.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "world/cStageCamera.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/MenuGlide.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kNeutral = 0xFF404040u;
constexpr BgmKind kTitleMusic = 20;

// Where the menu cursor rests: the rows of the three labels on the title picture.
constexpr float kCursorX = 180.0f;
constexpr float kCursorTop = 260.0f;
constexpr float kCursorRowStep = 60.0f;
constexpr std::int32_t kCursorAlphaStep = 25;
constexpr std::int32_t kMenuRows = 3;
constexpr std::int32_t kLastRow = kMenuRows - 1;

// The mouse rows, in 1920 x 1080 units: over x 1300..1739, each y band selects a cursor value.
// Values 3 and 4 are past the last row; the next frame's wrap turns them into 0.
struct MouseRowBand
{
    std::int32_t top;
    std::int32_t bottom;
    std::int32_t cursor;
};
constexpr float kMouseLeft = 1300.0f;
constexpr float kMouseRight = 1739.0f;
constexpr std::array<MouseRowBand, 5> kMouseRows {{
    {521, 569, 0},
    {621, 669, 1},
    {721, 769, 2},
    {821, 869, 3},
    {921, 969, 4},
}};

// The save-slot screen's values that the title writes.
constexpr std::int32_t kSlotScreenTopRowAtStart = 1;
constexpr float kSlotScreenCursorYAtStart = 510.0f;
constexpr float kSlotScreenTopRowCursorY = 272.0f;

constexpr std::int32_t kKeyConfigPromptFrames = 10;
constexpr int kKeyConfigSheet = 275;
constexpr int kKeyConfigPromptCell = 11;
constexpr std::uint32_t kCancelBinding = 1u << 5; // logical button 5

// ---- The image lists ---------------------------------------------------------------------------
struct DefinitionSheetRow
{
    int slot;
    bool bilinear;
    int blendMode;
};

struct FileSheetRow
{
    int slot;
    const char* path;
    bool bilinear;
    int blendMode;
};

// LoadTitleAssets' sheets, in queueing order.
constexpr DefinitionSheetRow kSystemSheet {306, false, 6};
constexpr std::array<FileSheetRow, 2> kTitleFileSheets {{
    {16, "img/dot/chara/chara_orsatier.png", false, 6},
    {21, "img/dot/object/object.png", false, 1},
}};
constexpr std::array<DefinitionSheetRow, 10> kTitleDefinitionSheets {{
    {257, true, 6},
    {258, true, 3},
    {64, true, 6},
    {65, true, 6},
    {60, true, 6},
    {61, true, 6},
    {62, true, 6},
    {57, true, 6},
    {58, true, 6},
    {334, false, 6},
}};

// QueueTitleSprites' sheets whose filtering follows the screen mode (filtered in the 640 x 480
// modes, where the picture is shown at its own size and sharp edges would shimmer less).
struct ModeSheetRow
{
    int slot;
    int blendMode;
};
constexpr std::array<ModeSheetRow, 7> kModeSheets {{
    {265, 6},
    {275, 6},
    {331, 6},
    {332, 6},
    {324, 1},
    {325, 1},
    {302, 6},
}};
constexpr DefinitionSheetRow kBoardSheet {323, true, 6};
// The title's sub-screens draw only from these: the save-slot screen's panels, rows and question
// box (264, 266, 267, 268) and the records screen (326).
constexpr std::array<DefinitionSheetRow, 5> kSubScreenSheets {{
    {264, false, 6},
    {266, false, 6},
    {267, false, 6},
    {268, false, 6},
    {326, false, 6},
}};

void QueueDefinition(Brimel::Resource::AsyncLoadResourceList& list, int slot, bool bilinear, int blendMode)
{
    CSpriteSheet* sheet = SpriteSheetAt(slot);
    const SpriteSheetDef* def = SpriteSheetDefForSlot(slot);
    if (!sheet || !def || !AsyncLoadSpriteSheetFromDef(list, *def, *sheet, bilinear, blendMode))
        platform::Log::Printf("title: sprite sheet %d has no definition to load it from", slot);
}

void PlayPlayer(eSePlayer player) { cSEManager::Player(player).Play(); }

bool MusicPlays()
{
    if (g_BgmPlayer && g_BgmPlayer->GetState() == 1)
        return true;
    return std::any_of(cBgmManager::layers.begin(), cBgmManager::layers.end(),
                       [](const auto& layer) { return layer->GetState() == 1; });
}

// The stage the title starts directly (the attract demo, the debug select): the stage's common
// pictures and players are queued (once per run), then the stage is entered.
void EnterStageFromTitle()
{
    g_StageScene.LoadCommonAssets();
    g_GameScene = eGameScene::Stage;
    g_StageScene.Enter();
}

} // namespace

// ==== Record =======================================================================================

void cTitleScene::FinishLoadLists()
{
    ImageLoadList.FinishWithin(2000);
    SoundLoadList.FinishWithin(2000);
}

// ==== Frame ========================================================================================

void cTitleScene::Update()
{
    if (FrameCounter < kFrameCounterCap)
        ++FrameCounter;
    Draw();

    // Until the pictures are in, only the loading cover shows and no input is read.
    if (!AssetsReady) {
        if (!ImageLoadList.IsAllLoaded())
            return;
        AssetsReady = true;
        if (SoundPlayer::g_DefaultPlayerGroupe)
            SoundPlayer::g_DefaultPlayerGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);
    }

    cInputFunc& input = g_InputFunc;
    switch (State) {
    case TitleState::Menu:
        if (FrameCounter >= 2)
            MenuFrame();
        break;
    case TitleState::StartGame:
        if (FrameCounter >= kStartGameFrames)
            StartGameFrame();
        break;
    case TitleState::Settings:
        g_SettingsMenu.Update();
        break;
    case TitleState::KeyConfig:
        g_KeyConfigMenu.Update();
        break;
    case TitleState::Records:
        UpdateRecordScreen();
        break;
    case TitleState::Extras:
        g_ExtraMenu.Update();
        break;
    case TitleState::DataSelect:
        if (FrameCounter >= 2)
            g_DataSelectMenu.Update();
        break;
    case TitleState::WaitKey:
        if (input.HoldDecide == 1 || (Brimel::Input::g_PlayerMasks[0].pressed & kCancelBinding) != 0) {
            State = TitleState::Menu;
            FrameCounter = 0;
            input.SpendDecideAndCancel();
        }
        break;
    case TitleState::KeyConfigPrompt:
        if (FrameCounter >= kKeyConfigPromptFrames && input.HoldDecide == 1) {
            g_KeyConfigMenu.OpenFromTitle(State);
            g_IsFirstRun = false;
        }
        break;
    case TitleState::AttractDemo:
        if (FrameCounter >= kAttractEntryFrames)
            AttractDemoFrame();
        break;
    case TitleState::DebugStageSelect:
        DebugStageSelectFrame();
        break;
    default:
        break;
    }
}

void cTitleScene::MenuFrame()
{
    cInputFunc& input = g_InputFunc;
    if (IdleCounter < kIdleCounterCap)
        ++IdleCounter;

    // The demo starts on the frame the idle time runs out, and that frame's menu step ends with
    // it: a decide taken in the same frame would start the game with the demo's replay armed,
    // and the player's first stage would play it. A decide the menu acts on in that very frame
    // wins instead, and the demo waits.
    const bool inputRead = MenuLatch > kLatchThreshold;
    if (IdleCounter >= kAttractIdleFrames && !(inputRead && input.HoldDecide == 1)) {
        StartAttractDemo();
        return;
    }

    if (!inputRead) {
        // The first menu frame after a reset reads no button (the press that led here may still
        // be held); the mouse rows still follow the pointer.
        MenuLatch = kLatchOpen;
    } else {
        bool moved = false;
        if (input.HoldDown == 1) {
            MenuCursor = MenuCursor >= kLastRow ? 0 : MenuCursor + 1;
            moved = true;
        } else if (input.HoldUp == 1) {
            MenuCursor = MenuCursor <= 0 ? kLastRow : MenuCursor - 1;
            moved = true;
        }
        if (moved) {
            IdleCounter = 0;
            PlayPlayer(eSePlayer::TitleFocus);
            CursorAlpha = 0;
            input.DetectKeyboardUse();
        }
        if (MenuCursor > kLastRow)
            MenuCursor = 0;
        else if (MenuCursor < 0)
            MenuCursor = kLastRow;

        if (input.HoldDecide == 1) {
            if (MenuCursor == 0) {
                PlayPlayer(eSePlayer::TitleDecide);
                FrameCounter = 0;
                State = TitleState::StartGame;
                g_DataSelectMenu.rowValues[0] = kSlotScreenTopRowAtStart;
                g_DataSelectMenu.slotCursorY = kSlotScreenCursorYAtStart;
                g_WipeManager.WipeSet(WipePaternNum::LeftFeed);
                input.SpendDecideAndCancel();
            } else if (MenuCursor == 1 && FrameCounter > 2) {
                PlayPlayer(eSePlayer::TitleDecide);
                FrameCounter = 0;
                g_SettingsMenu.OpenFromTitle(State, FrameCounter);
                input.SpendDecideAndCancel();
            } else if (MenuCursor == 2 && FrameCounter > 2) {
                PlayPlayer(eSePlayer::TitleDecide);
                g_QuitRequested = true;
            }
        }
    }

    // The mouse only moves the cursor; a click acts through the decide counter.
    if (g_GlobalSaveData.MouseEnabled == 1 && input.MouseX >= kMouseLeft && input.MouseX <= kMouseRight)
        for (const MouseRowBand& band : kMouseRows)
            if (input.MouseY >= static_cast<float>(band.top) && input.MouseY <= static_cast<float>(band.bottom))
                MenuCursor = band.cursor;
}

void cTitleScene::StartAttractDemo()
{
    const AttractStageRow& row = kAttractStages[static_cast<std::size_t>(std::clamp(AttractDemoIndex, 0, 3))];
    g_StageScene.World = row.world;
    g_StageScene.Stage = row.stage;
    AttractDemoIndex = AttractDemoIndex >= 3 ? 0 : AttractDemoIndex + 1;

    LoadDemoReplay();

    cStageScene::AttractDemo = true;
    IdleCounter = 0;
    FrameCounter = 0;
    State = TitleState::AttractDemo;
    g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
    g_StageScene.CheckpointReached = false;
}

void cTitleScene::AttractDemoFrame()
{
    // The stage arms the replay when it sees the demo flag, and ends the demo itself.
    EnterStageFromTitle();
}

void cTitleScene::StartGameFrame()
{
    if (!g_StageScene.AssetsReady) {
        g_StageSelectScene.AssetsReady = true;
        g_StageScene.LoadCommonAssets();
    }
    g_StageScene.World = 1;
    g_StageScene.Stage = 1;
    g_GameScene = eGameScene::StageSelect;
    g_StageSelectScene.Enter();
    SaveData& save = g_SaveData;
    save.Load();
    const int slot = save.CurrentSlot >= 0 && save.CurrentSlot < SaveData::kSlotCount ? save.CurrentSlot : 0;
    save.StageTimer[static_cast<std::size_t>(slot)] = 0;
}

void cTitleScene::DebugStageSelectFrame()
{
    UpdateDebugStageSelect();
    if (g_InputFunc.HoldCancel == 1) {
        State = TitleState::Menu;
        g_InputFunc.SpendDecideAndCancel();
    } else if (g_InputFunc.HoldDecide == 1) {
        PrepareDebugStageEntry();
        EnterStageFromTitle();
        g_InputFunc.SpendDecideAndCancel();
    }
}

// ==== Drawing ======================================================================================

void cTitleScene::Draw()
{
    if (g_EngineSettings.backgroundColor != 0xFF000000u) {
        g_EngineSettings.backgroundColor = 0xFF000000u;
        platform::System().SetBackgroundColor(0xFF000000u);
    }
    platform::Graphics().ClearScreen();
    ClearDrawQueue();

    if (!AssetsReady) {
        DrawCell({.slot = kLoadingSheet, .cell = 0, .x = 0.0f, .y = 0.0f, .priority = cTitleScene::kPriority,
                  .scaleX = 1280.0f, .scaleY = 800.0f, .colour = kNeutral, .centred = false});
    } else {
        if (State != TitleState::Settings && State != TitleState::KeyConfig)
            DrawCell({.slot = kLogoSheet, .cell = 0, .x = 0.0f, .y = 0.0f, .priority = cTitleScene::kPriority,
                      .colour = kNeutral, .centred = false});
        if (State == TitleState::Menu)
            DrawMenuCursor();

        switch (State) {
        case TitleState::Settings:
            g_SettingsMenu.Draw();
            break;
        case TitleState::KeyConfig:
            g_KeyConfigMenu.Draw();
            break;
        case TitleState::Records:
            DrawRecordScreen();
            break;
        case TitleState::DataSelect:
            g_DataSelectMenu.Draw();
            break;
        case TitleState::KeyConfigPrompt:
            DrawCell({.slot = kKeyConfigSheet, .cell = kKeyConfigPromptCell, .x = 700.0f, .y = 400.0f,
                      .priority = cTitleScene::kPriority, .colour = kNeutral, .centred = false});
            break;
        case TitleState::DebugStageSelect:
            DrawDebugStageSelect();
            break;
        default:
            break;
        }
        for (const auto& effect : g_CharacterManager.effects)
            if (effect->active)
                effect->UpdateAndDraw();
    }

    g_WipeManager.Draw();
    FlushDrawQueue();
    PresentFrame();
}

void cTitleScene::DrawMenuCursor()
{
    CursorY = GlideToward(CursorY, kCursorTop + kCursorRowStep * static_cast<float>(MenuCursor));
    CursorAlpha = std::min(255, CursorAlpha + kCursorAlphaStep);
    DrawCell({.slot = kCursorSheet, .cell = 0, .x = kCursorX, .y = CursorY, .priority = cTitleScene::kPriority,
              .colour = MakeArgb(CursorAlpha, 0x40, 0x40, 0x40), .centred = false});
}

// ==== Return to the title ==========================================================================

void cTitleScene::ReturnToTitle()
{
    MenuCursor = 0;
    FrameCounter = 0;
    // The cursor stands on start's row from the first frame back: started lower, it would glide
    // up over exit and settings while the title fades in, showing a choice that is not the one
    // decide would take.
    CursorY = kCursorTop;
    IdleCounter = 0;
    State = TitleState::Menu;
    MenuLatch = 0;

    PlayTitleMusic();

    g_StageCamera.ScrollX = 0.0f;
    g_StageCamera.ScrollY = 0.0f;
    cWipeManager& wipe = g_WipeManager;
    wipe.Counter = 0;
    wipe.WipeX = 0.0f;
    wipe.WipeY = 0.0f;
    wipe.Alpha = 255;
    wipe.Pattern = WipePaternNum::None;

    cDataSelectMenu& slots = g_DataSelectMenu;
    slots.topRowCursorY = kSlotScreenTopRowCursorY;
    if (g_GameScene == eGameScene::Title)
        slots.rowValues[static_cast<std::size_t>(std::clamp(slots.mode, 0, cDataSelectMenu::kModeCount - 1))] =
            g_GlobalSaveData.SlotCursor;

    g_SaveData.Load();
    RefreshAchievementTitles();
}

void cTitleScene::PlayTitleMusic()
{
    if (cBgmManager::CurrentKind == kTitleMusic && MusicPlays())
        return;
    // The manager leaves a kind that is already current alone; the title restarts its music
    // whenever it does not play (after the stage clear stopped it, or a silent device), so the
    // current kind is let go first.
    cBgmManager::CurrentKind = 0;
    cBgmManager::Play(kTitleMusic);
}

// ==== Assets =======================================================================================

void LoadTitleAssets()
{
    cTitleScene& title = g_TitleScene;
    title.AssetsReady = false;
    QueueTitleSprites();

    QueueDefinition(title.ImageLoadList, kSystemSheet.slot, kSystemSheet.bilinear, kSystemSheet.blendMode);
    for (const FileSheetRow& row : kTitleFileSheets)
        if (CSpriteSheet* sheet = SpriteSheetAt(row.slot))
            AsyncLoadSpriteSheet(title.ImageLoadList, row.path, *sheet, row.bilinear, row.blendMode);
    for (const DefinitionSheetRow& row : kTitleDefinitionSheets)
        QueueDefinition(title.ImageLoadList, row.slot, row.bilinear, row.blendMode);
    for (const DefinitionSheetRow& row : kSubScreenSheets)
        QueueDefinition(title.ImageLoadList, row.slot, row.bilinear, row.blendMode);

    if (!title.SoundsCreated) {
        cSEManager::QueueTitleSet(title.SoundLoadList);
        title.SoundsCreated = true;
    }
}

void QueueTitleSprites()
{
    // A mode outside 0..3 (a damaged global save) is shown as the small window, as the window
    // itself is; without this no title picture would be queued at all.
    const int mode = g_GlobalSaveData.ScreenSizeMode;
    const bool smallWindow = !(mode == 0 || mode == 1);
    for (const ModeSheetRow& row : kModeSheets)
        QueueDefinition(g_TitleScene.ImageLoadList, row.slot, smallWindow, row.blendMode);
    QueueDefinition(g_TitleScene.ImageLoadList, kBoardSheet.slot, kBoardSheet.bilinear, kBoardSheet.blendMode);
}
