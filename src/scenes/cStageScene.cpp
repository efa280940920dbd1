#include "scenes/cStageScene.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/ReplayData.hpp"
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
#include "scenes/ReplayFiles.hpp"
#include "scenes/cDataSelectMenu.hpp"
#include "scenes/cEndingScene.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/MenuGlide.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// ---- Sheets and draw priorities (larger priorities are drawn further back) -------------------
constexpr int kPlainSheet = 257;   // cell 0: a plain cell stretched into bands and backdrops
constexpr int kStageHudSheet = 274; // frame, look mark, panel, backgrounds, replay mark
constexpr int kHudDigitSheet = 327;
constexpr int kResultDigitSheet = 260;
constexpr int kMinimapSheet = 270;
constexpr int kResultSheet = 317;
constexpr int kPauseSheet = 303;
constexpr int kPopupSheet = 271;
// Cells of the pop-up sheet besides the panel (0): the words of each notice.
constexpr int kPopupSavedCell = 1;
constexpr int kPopupAchievementCell = 2;
constexpr int kPopupNotSavedCell = 3;
constexpr int kMapChipSheet = 8;

constexpr std::uint16_t kBackdropPriority = 0xA70F;
constexpr std::uint16_t kTileFadePriority = 0x9DAF;
constexpr std::uint16_t kPanelPriority = 0x8257;
constexpr std::uint16_t kMinimapAreaPriority = 0x8227;
constexpr std::uint16_t kMinimapMarkPriority = 0x8225;
constexpr std::uint16_t kMinimapDotPriority = 0x8224;
constexpr std::uint16_t kHudDigitPriority = 0x81DA;
constexpr float kHudDigitStep = 15.0f;
constexpr std::uint16_t kPopupPriority = 0x81E9;
constexpr std::uint16_t kPausePriority = 0x81F2;
constexpr std::uint16_t kHudFramePriority = 0x81F3;
constexpr std::uint16_t kResultDigitPriority = 0x81F3;
constexpr std::uint16_t kResultPriority = 0x81F4;
constexpr std::uint16_t kResultBandPriority = 0x81F5;

constexpr std::uint32_t kNeutral = 0xFF404040u; // alpha 255, brightness 64 per channel

// How far outside the minimap's window a chip may stand and its dot (a few pixels wide) still show.
constexpr float kDotMargin = 16.0f;

// ---- Kinds the scene looks for -----------------------------------------------------------------
constexpr std::int32_t kAppearBlock = 129;
constexpr std::int32_t kHiddenBlock = 130;
constexpr std::int32_t kSecretMoon = 212;
constexpr std::int32_t kTutorialBoard = 217;
constexpr std::int32_t kScenarioEvent = 227;

// ---- Timings --------------------------------------------------------------------------------
constexpr std::int32_t kInputLockAtEntry = 10;
constexpr std::int32_t kMissFrames = 40;          // the stage starts again after this many
constexpr std::int32_t kLeaveFrames = 25;         // the blind wipe has covered the screen by then
constexpr std::int32_t kRestartWipeFrames = 35;
constexpr std::int32_t kClearDecideFrames = 6;    // the result ignores decide until after this
constexpr std::int32_t kClearWipeFrames = 20;
constexpr std::int32_t kFinalClearFrames = 120;
constexpr std::int32_t kStateFramesWrap = 9'999'990;
constexpr std::int32_t kStartWaitLimit = 9'999'999;
constexpr std::int32_t kDemoIdleFrames = 180;
constexpr std::int32_t kDemoLastFrame = 2800;
constexpr std::int32_t kLookStep = 4;
// Device buttons that end the attract demo: decide, cancel, look, pause.
constexpr std::uint32_t kDemoEndButtons = (1u << 4) | (1u << 5) | (1u << 8) | (1u << 9);

// What the result's digits can show: five digits of entries, 9999.99 seconds.
constexpr std::int32_t kMaxShownEntries = 99'999;
constexpr std::int32_t kMaxShownHundredths = 999'999;

// ---- Tables ---------------------------------------------------------------------------------
// The HUD background cell of sheet 274 by World mod 3.
struct HudBackgroundRow
{
    std::int32_t remainder;
    std::int32_t cellUpToWorld9;
    std::int32_t cellAboveWorld9;
};
constexpr std::array<HudBackgroundRow, 3> kHudBackgrounds {{
    {0, 4, 7},
    {1, 3, 6},
    {2, 5, 8},
}};

// Images the stage queues itself, by file.
struct CommonImageRow
{
    int slot;
    const char* path;
    int blendMode;
};
constexpr std::array<CommonImageRow, 3> kCommonImages {{
    {94, "img/system/wipe.png", 1},
    {22, "img/dot/enemybullet.png", 6},
    {18, "img/dot/commonenemy.png", 6},
}};

// The 67 sheets the stage queues from their definitions (53, the shots' flames, among them).
constexpr std::array<int, 67> kCommonDefinitionSlots {
    23,  27,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  63,  66,  68,  69,  70,
    71,  72,  73,  74,  75,  76,  77,  78,  80,  81,  82,  84,  86,  87,  88,  89,  90,
    95,  232, 233, 235, 236, 237, 238, 240, 241, 242, 243, 244, 245, 246, 247, 248, 251,
    252, 254, 256, 260, 261, 262, 263, 270, 274, 299, 303, 311, 316, 317, 327,
};

// Sheets the stage draws that the title loads (the heroine, the objects, the plain cell, the
// effects, the settings and key-configuration panels with the restore question), the town
// figure and the pop-up: queued here too when still empty, so that a stage never depends on what
// another scene happened to load before it.
constexpr std::array<CommonImageRow, 16> kSharedImages {{
    {16, "img/dot/chara/chara_orsatier.png", 6},
    {21, "img/dot/object/object.png", 1},
    {29, "img/dot/chara/town.png", 6},
    // The town figures' sheets.
    {30, "img/dot/chara/town_30.png", 6},
    {32, "img/dot/chara/town_32.png", 6},
    {33, "img/dot/chara/town_33.png", 6},
    {34, "img/dot/chara/town_34.png", 6},
    {35, "img/dot/chara/town_35.png", 6},
    {36, "img/dot/chara/town_36.png", 6},
    {38, "img/dot/chara/town_38.png", 6},
    {39, "img/dot/chara/town_39.png", 6},
    {41, "img/dot/chara/town_41.png", 6},
    {42, "img/dot/chara/town_42.png", 6},
    {43, "img/dot/chara/town_43.png", 6},
    {44, "img/dot/chara/town_44.png", 6},
    {45, "img/dot/chara/town_45.png", 6},
}};

struct SharedDefinitionRow
{
    int slot;
    bool bilinear;
};
constexpr std::array<SharedDefinitionRow, 19> kSharedDefinitions {{
    {271, false},
    {257, true},
    {334, false},
    {57, true},
    {58, true},
    {59, true},
    {60, true},
    {61, true},
    {62, true},
    {64, true},
    {65, true},
    {83, true},
    {85, true},
    {91, true},
    {92, true},
    {265, false},
    {275, false},
    {302, false},
    {272, false}, // the town figures' balloons and panels
}};
constexpr int kDefinitionBlendMode = 6;

// The rabbits' and the apprentice's draw slots, each sharing a record of the dot definitions.
constexpr std::array<int, 4> kEnemyRowSlots {107, 108, 109, 152};

// ---- Helpers --------------------------------------------------------------------------------
int CurrentSlot()
{
    const int slot = g_SaveData.CurrentSlot;
    return slot >= 0 && slot < SaveData::kSlotCount ? slot : 0;
}

// The units digit of a counter: the digit sheet holds the cells 0 to 9 only.
int UnitsDigit(std::int32_t value) { return static_cast<int>(std::abs(static_cast<std::int64_t>(value)) % 10); }

std::uint32_t AlphaNeutral(std::int32_t alpha) { return MakeArgb(alpha, 0x40, 0x40, 0x40); }

void PlayPlayer(eSePlayer player) { cSEManager::Player(player).Play(); }

// An appear or hide switch's timer: when it runs out, every block of its kind acts, each with a
// flash.
void TickBlockTimer(std::int32_t& timer, std::int32_t blockKind)
{
    if (timer <= 0 || --timer != 0)
        return;
    g_CharacterManager.EndTimedBlocks(blockKind);
}

} // namespace

// ==== Frame ======================================================================================

void cStageScene::Update()
{
    const cStageCamera& camera = g_StageCamera;
    ViewLeft = camera.ScrollX;
    ViewRight = camera.ScrollX + 480.0f;
    ViewTop = camera.ScrollY;
    ViewBottom = camera.ScrollY + 480.0f;
    ViewCenterX = camera.ScrollX + 240.0f;

    // While the first images load only the loading screen runs. A stage re-entered with its
    // chip sheet queued again keeps running: its one draw at the end shows the backdrop until
    // the list is in, so a frame is never drawn or presented twice.
    const bool loaded = ImageLoadList.IsAllLoaded();
    if (!loaded && !AssetsReady) {
        // A replay runs from the stage's first frame in play: the frames it would lose while the
        // first stage of a run waits for its pictures (a wait the background loader decides)
        // are held back, so the same replay plays the same way however long the wait.
        if (ReplayData::Playback)
            ReplayData::FrameIndex = 0;
        Draw();
        return;
    }
    if (loaded && !AssetsReady) {
        AssetsReady = true;
        if (SoundPlayer::g_DefaultPlayerGroupe)
            SoundPlayer::g_DefaultPlayerGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);
    }

    cSEManager::LowerCoolDowns();
    ++g_SaveData.StageTimer[static_cast<std::size_t>(CurrentSlot())];

    StateFrames = StateFrames < kStateFramesWrap ? StateFrames + 1 : 0;
    if (InputLockFrames > 0)
        --InputLockFrames;

    if (State == StageSceneState::Play) {
        g_StageCamera.VelocityX = 0.0f;
        g_StageCamera.VelocityY = 0.0f;
        if (ComboTimer > 0)
            --ComboTimer;
        else
            ComboCount = 0;
        if (AttractDemo
            && ((Brimel::Input::g_PlayerMasks[0].pressed & kDemoEndButtons) != 0
                || cPlayerObj.idleFrames >= kDemoIdleFrames || ReplayData::FrameIndex >= kDemoLastFrame))
            EndAttractDemo();
    }

    if (State != LastState)
        StateFrames = -1;
    LastState = State;
    g_SaveData.TickMoneyDisplay();

    // The demo ends above on a press, an idle heroine or its length, and inside the state's work
    // on its clear or a stage it cannot enter again.
    const bool demoInWork = AttractDemo;
    switch (State) {
    case StageSceneState::Play:
        PlayFrame();
        break;
    case StageSceneState::Pause:
        PauseFrame();
        break;
    case StageSceneState::LookAround:
        LookAroundFrame();
        break;
    case StageSceneState::Rotate:
        Rotate();
        break;
    case StageSceneState::Miss:
        MissFrame();
        break;
    case StageSceneState::Goal:
        GoalFrame();
        break;
    case StageSceneState::AreaScroll:
        AreaScroll();
        g_CharacterManager.Update();
        break;
    case StageSceneState::LeaveToStageSelect:
        LeaveToStageSelectFrame();
        break;
    case StageSceneState::Restart:
        RestartFrame();
        break;
    case StageSceneState::QuitToTitle:
        QuitToTitleFrame();
        break;
    case StageSceneState::SettingsOverlay:
        g_SettingsMenu.Update();
        break;
    case StageSceneState::KeyConfigOverlay:
        g_KeyConfigMenu.Update();
        break;
    case StageSceneState::ScenarioEvent:
        ScenarioEventFrame();
        break;
    case StageSceneState::Ending:
    case StageSceneState::EndingFade:
        UpdateEnding();
        break;
    case StageSceneState::StartWait:
        if (static_cast<std::uint32_t>(StateFrames) >= static_cast<std::uint32_t>(StartWaitFrames)
            && StartWaitFrames < kStartWaitLimit)
            State = StageSceneState::Play;
        break;
    default: // FadeWait and values without work: only the cleanup and the drawing run
        break;
    }
    // Whichever way the demo ends, the title takes over in the frame it ends. Drawn once more,
    // the stage would show its backdrop with neither map nor objects (the quit draws no world)
    // and the heroine still posing, twice her size, with the moon piece she has just taken.
    if (demoInWork && !AttractDemo && State == StageSceneState::QuitToTitle)
        QuitToTitleFrame();

    g_CharacterManager.RemoveDeadObjects();
    Draw();

    if (State == StageSceneState::FadeWait) {
        ++WipeFrames;
        if (WipeFrames == 1)
            g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
    }
}

void cStageScene::PlayFrame()
{
    cInputFunc& input = g_InputFunc;
    CharacterManager& manager = g_CharacterManager;

    if (input.HoldLook == 1) {
        g_StageCamera.SavedScrollX = g_StageCamera.ScrollX;
        g_StageCamera.SavedScrollY = g_StageCamera.ScrollY;
        StateFrames = 0;
        State = StageSceneState::LookAround;
    }
    // The frame that follows a change of state (entry, pause, look-around, rotation) only
    // settles: nothing moves.
    if (StateFrames == -1 || EndingDone)
        return;
    if (HitStopTimer > 0)
        --HitStopTimer;
    // Tested after the look button, so pressing both ends the frame in the pause list.
    if (input.HoldPause == 1) {
        StateFrames = 0;
        State = StageSceneState::Pause;
        ResetPauseMenu();
        PlayPlayer(eSePlayer::PauseOpen);
        PauseOverlayMode = 2;
    }
    ++PlayFrames;

    if (InputLockFrames <= 0 && cPlayerObj.homing == 0)
        ApplyInputToBodies();
    manager.Update();
    // A hit-stop freezes movement, collisions and damage; activation and the camera still run.
    if (HitStopTimer <= 0) {
        UpdateBodyPhysics();
        manager.PreMoveObjects();
        manager.ActCoins();
        manager.UpdatePlayerShots();
        ForEachBodyInPlay([](cPlayer& body) { body.BeginFrame(); });
        ForEachBodyInPlay([](cPlayer& body) { body.ClampToScreen(); });
        manager.UpdateObjects();
        manager.UpdateEnemyBullets();
        manager.PlayerShotsHitBlocks();
        ForEachBodyInPlay([](cPlayer& body) { body.CheckDamageSources(); });
        manager.UpdateCoins();
    }

    g_StageCamera.Scroll();
    if (HitStopTimer <= 0)
        ForEachBodyInPlay([](cPlayer& body) { body.UpdateTrail(); });
    manager.PostUpdateObjects();
    manager.PostUpdateCoins();
    TickBlockTimer(AppearTimer, kAppearBlock);
    TickBlockTimer(HideTimer, kHiddenBlock);

    // The goal test ends every full frame and overrides whatever the frame did to the state:
    // collected moons stay listed (flagged removed), so the count is the stage's whole set.
    MoonCount = manager.CountObjectsOfKind(kSecretMoon);
    if (MoonCount <= MoonsCollected) {
        // The attract demo writes none of the player's records: reaching the goal ends it.
        if (AttractDemo)
            EndAttractDemo();
        else
            State = StageSceneState::Goal;
    }
}

void cStageScene::LookAroundFrame()
{
    cInputFunc& input = g_InputFunc;
    cStageCamera& camera = g_StageCamera;
    ++PauseFrames;
    if (input.HoldDown >= 1)
        camera.ScrollY += kLookStep;
    if (input.HoldUp >= 1)
        camera.ScrollY -= kLookStep;
    if (input.HoldLeft >= 1)
        camera.ScrollX -= kLookStep;
    if (input.HoldRight >= 1)
        camera.ScrollX += kLookStep;
    // The lower bound first: on a map smaller than the view the upper one wins.
    const cStageWorld& world = g_StageWorld;
    camera.ScrollX = std::min(std::max(camera.ScrollX, world.loopLeft - 16.0f), world.loopRight - 496.0f);
    camera.ScrollY = std::min(std::max(camera.ScrollY, world.loopTop - 16.0f), world.loopBottom - 496.0f);
    if ((input.HoldCancel == 1 || input.HoldPause == 1 || input.HoldLook == 1) && PauseFrames >= 2) {
        camera.ScrollX = camera.SavedScrollX;
        camera.ScrollY = camera.SavedScrollY;
        StateFrames = 0;
        State = StageSceneState::Play;
        PlayPlayer(eSePlayer::MenuCancel);
    }
}

void cStageScene::PauseFrame()
{
    ++PauseFrames;
    if (PauseOverlayMode < 0)
        PauseOverlayMode = 2;
    else if (PauseOverlayMode > 2)
        PauseOverlayMode = 0;
    if (PauseOverlayMode == 1)
        g_SettingsMenu.Update();
    else if (PauseOverlayMode == 2)
        UpdatePauseMenu();
}

void cStageScene::MissFrame()
{
    ++SequenceFrames;
    // The stage starts again; the body's lives are not refilled.
    if (SequenceFrames > kMissFrames)
        Enter();
}

void cStageScene::GoalFrame()
{
    CharacterManager& manager = g_CharacterManager;
    manager.Update();
    cPlayerObj.UpdatePhysics();
    cPlayerObj.ClampToScreen();
    manager.UpdateCoins();
    cPlayerObj.UpdateTrail();
    manager.PostUpdateObjects();
    StageClear();
}

void cStageScene::StageClear()
{
    ++SequenceFrames;
    if (cPlayerObj.animationId == 16 || cPlayerObj.animationId == 17)
        cPlayerObj.SetAnimation(22);

    SaveData& save = g_SaveData;
    const auto slot = static_cast<std::size_t>(CurrentSlot());
    switch (SequencePhase) {
    case 0:
        g_CharacterManager.StopEffects();
        SequencePhase = 2;
        if (g_BgmPlayer)
            g_BgmPlayer->Stop();
        cBgmManager::StopAll();
        PlayPlayer(eSePlayer::StageClear);
        // The clear table is kept in slot 0's rows whatever slot is in play; the stage select
        // reads it there too.
        save.AddClear(0, World, Stage);
        save.ClearMoney[slot] = static_cast<std::uint32_t>(std::max(0, save.LiveMoney));
        break;
    case 2:
        if (SequenceFrames > kClearDecideFrames && (g_InputFunc.HoldDecide == 1 || g_InputFunc.HoldCancel == 1)) {
            g_InputFunc.SpendDecideAndCancel();
            UnlockAchievement(2);
            SequenceFrames = 0;
            SequencePhase = 3;
            StateFrames = 0;
            g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
        }
        break;
    case 3:
        if (SequenceFrames > kClearWipeFrames) {
            ++Stage;
            // The world's last stage leads on to the next world's first; done before the save
            // so save.dat names the stage the player goes on to.
            if (Stage >= 10) {
                ++World;
                Stage = 1;
            }
            PauseFrames = 0;
            StateFrames = 0;
            State = StageSceneState::LeaveToStageSelect;
            save.Save();
        }
        break;
    case 5:
        if (SequenceFrames >= kFinalClearFrames) {
            save.Floor[slot] = 0;
            const bool saved = save.Save();
            g_EndingScene = cEndingScene {.EndingCounter = 0, .EndingPhase = 0, .EndingScroll = 1100.0f};
            cBgmManager::Play(5);
            g_WipeManager.WipeSet(WipePaternNum::NoneWhite);
            g_GameScene = eGameScene::Ending;
            Restart();
            // A save that failed has raised its own notice, which "saved" must not cover.
            if (saved)
                RaisePopup(kSaveNoticePopup);
        }
        break;
    default:
        break;
    }
}

void cStageScene::LeaveToStageSelectFrame()
{
    if (StateFrames <= kLeaveFrames)
        return;
    PauseFrames = 0;
    AttractDemo = false;
    g_SaveData.Save();
    SaveReplay();
    ReplayData::Recording = 0;
    ReplayData::Playback = 0;
    ReplayData::FrameIndex = 0;
    g_StageWorld.Clear();
    cPlayerObj.Reset();
    g_StageWorld.Clear();
    cPlayerObj.Reset();
    HitStopTimer = 0;
    g_WipeManager.FadeIn();
    WipeFrames = 0;
    State = StageSceneState::Play;
    g_StageSelectScene.Enter();
    g_GameScene = eGameScene::StageSelect;
    if (Stage >= 10) {
        ++World;
        Stage = 1;
    }
}

void cStageScene::QuitToTitleFrame()
{
    PauseFrames = 0;
    Popup.shown = false;
    g_StageWorld.Clear();
    g_StageCamera.LockFrames = 0;
    cPlayerObj.ResetLife();
    g_GameScene = eGameScene::Title;
    RunHook(g_GameHooks.returnToTitle);
}

void cStageScene::RestartFrame()
{
    ++WipeFrames;
    if (WipeFrames == 1)
        g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
    if (WipeFrames >= kRestartWipeFrames) {
        Restart();
        cPlayerObj.ResetLife();
    }
}

void cStageScene::ScenarioEventFrame()
{
    g_CharacterManager.Update();
    g_CharacterManager.UpdateObjectsOfKind(kScenarioEvent);
}

void cStageScene::EndAttractDemo()
{
    ReplayData::FrameIndex = 0;
    ReplayData::Playback = 0;
    AttractDemo = false;
    State = StageSceneState::QuitToTitle;
    g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
}

void cStageScene::Restart()
{
    cPlayerObj.Reset();
    cPlayerObj.ResetLife();
    SaveData& save = g_SaveData;
    const auto slot = static_cast<std::size_t>(CurrentSlot());
    save.Floor[slot] = 0;
    save.StageTimer[slot] = 0;
    save.Value56[slot] = 0;
    World = 0;
    Stage = 0;
}

void cStageScene::UpdateEnding()
{
    std::int32_t& t = EndingTimer;
    if (t <= 200)
        ++t;
    if (t >= 180 && t < 500 && g_InputFunc.HoldDecide == 1)
        t = 601;
    else if (t >= 600 && t <= 800)
        ++t;
    if (t >= 800 && t <= 1000 && g_InputFunc.HoldDecide == 1) {
        t = 1000;
        g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
    }
    if (t >= 1000) {
        t += t < 1200 ? 2 : 1;
        if (t >= 1200)
            EndingDone = true;
    }
}

// ==== Entry and assets ===========================================================================

void cStageScene::Enter()
{
    ReplayMarkAlpha = 0;
    PlayFrames = 0;
    ComboTimer = 0;
    AppearTimer = 0;
    HideTimer = 0;
    SequenceFrames = 0;
    SequencePhase = 0;
    ResultStep = 0;
    MoonCount = 1;
    MoonsCollected = 0;
    StartWaitFrames = 0;

    if (!cBgmManager::layers.empty())
        cBgmManager::SwitchLayer(0.005f, 0.0f, 0);
    cBgmManager::RequestedLayer = 0;
    cBgmManager::SoundTestValue = 0;

    ForEachBody([](cPlayer& body) { body.Reset(); });
    cDecoiObj.active = 0;
    cBinarySlimeObj.active = 0;

    ResetPauseMenu();
    cSettingsMenu& settings = g_SettingsMenu;
    settings.row = 0;
    settings.page = 0;
    settings.panelASpeed = 30.0f;
    settings.panelAX = 10.0f;
    settings.panelBX = 80.0f;
    settings.panelBY = 110.0f;
    settings.screenSizeValue = g_GlobalSaveData.ScreenSizeMode;

    ++EntryCount;
    ++g_GlobalSaveData.StageEntryCount;

    g_CharacterManager.ResetPlayerBullets();
    g_StageWorld.Clear();
    const bool loaded = g_StageWorld.Load();

    cBgmManager::Play(World % 2 != 0 ? 1 : 2);

    g_StageCamera.LockFrames = 0;
    HitStopTimer = 0;
    WipeFrames = 0;
    g_WipeManager.FadeIn();
    StateFrames = 0;

    State = StageSceneState::Play;
    cPlayerObj.animationId = 0;
    cPlayerObj.facing = 0x4000;
    InputLockFrames = kInputLockAtEntry;
    g_SaveData.Chars57[static_cast<std::size_t>(CurrentSlot())] = 0;

    if (AttractDemo) {
        ReplayData::Playback = 1;
        ReplayData::FrameIndex = 0;
    }

    // A stage that could not be read has no moons to count and must never count as cleared:
    // the demo goes back to the title, a player back to the stage select, behind the wipe.
    if (!loaded) {
        platform::Log::Printf("stage %d-%d could not be entered; leaving it uncleared", World, Stage);
        if (AttractDemo) {
            EndAttractDemo();
        } else {
            State = StageSceneState::LeaveToStageSelect;
            g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
        }
    }
}

void cStageScene::LoadCommonAssets()
{
    // Queued once per run: every later stage entry and attract demo finds them loaded, and a
    // sheet some other scene already holds is left as it is.
    if (AssetsQueued)
        return;
    AssetsReady = false;

    const auto queueImage = [this](const CommonImageRow& row) {
        CSpriteSheet* sheet = SpriteSheetAt(row.slot);
        if (!sheet || !sheet->IsEmpty())
            return;
        AsyncLoadSpriteSheet(ImageLoadList, row.path, *sheet, false, row.blendMode);
    };
    const auto queueDefinition = [this](int slot, bool bilinear) {
        CSpriteSheet* sheet = SpriteSheetAt(slot);
        if (!sheet || !sheet->IsEmpty())
            return;
        const SpriteSheetDef* def = SpriteSheetDefForSlot(slot);
        if (!def || !AsyncLoadSpriteSheetFromDef(ImageLoadList, *def, *sheet, bilinear, kDefinitionBlendMode))
            platform::Log::Printf("sprite sheet %d: no definition to load it from", slot);
    };

    for (const CommonImageRow& row : kCommonImages)
        queueImage(row);
    for (const int slot : kCommonDefinitionSlots)
        queueDefinition(slot, false);
    for (const CommonImageRow& row : kSharedImages)
        queueImage(row);
    for (const SharedDefinitionRow& row : kSharedDefinitions)
        queueDefinition(row.slot, row.bilinear);
    for (const int slot : kEnemyRowSlots)
        queueDefinition(slot, false);

    cSEManager::QueueStageCommonSet(SoundLoadList);
    // The pause, settings and cancel sounds are players of the title's set; a slot that already
    // holds its player is skipped, so after the title this adds nothing.
    cSEManager::QueueTitleSet(SoundLoadList);
    AssetsQueued = true;
}

// ==== Pause menu =================================================================================

void cStageScene::ResetPauseMenu()
{
    PauseOverlayMode = 0;
    PauseFrames = 0;
    PauseCursor = 0;
    PauseCursorY = 0.0f;
}

void cStageScene::UpdatePauseMenu()
{
    constexpr std::int32_t kRows = 5;
    cInputFunc& input = g_InputFunc;
    if (input.HoldDown == 1) {
        PauseCursor = PauseCursor >= kRows - 1 ? 0 : PauseCursor + 1;
        PlayPlayer(eSePlayer::ListFocus);
    }
    if (input.HoldUp == 1) {
        PauseCursor = PauseCursor <= 0 ? kRows - 1 : PauseCursor - 1;
        PlayPlayer(eSePlayer::ListFocus);
    }
    // Each row hands over (to the stage, the wipe, the settings or play): the press is spent
    // first, so that it acts once.
    if (input.HoldDecide == 1) {
        input.SpendDecideAndCancel();
        switch (PauseCursor) {
        case 0: // retry at once
            Enter();
            break;
        case 1: // stage select, behind the wipe
            State = StageSceneState::LeaveToStageSelect;
            StateFrames = 0;
            g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
            break;
        case 2: // title, behind the wipe
            State = StageSceneState::QuitToTitle;
            StateFrames = 0;
            g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
            break;
        case 3: // settings over the stage
            g_SettingsMenu.OpenFromStage();
            PauseFrames = 0;
            PlayPlayer(eSePlayer::MenuOpen);
            break;
        default: // resume
            PlayPlayer(eSePlayer::MenuCancel);
            State = StageSceneState::Play;
            break;
        }
    } else if (input.HoldCancel == 1) {
        input.SpendDecideAndCancel();
        PlayPlayer(eSePlayer::MenuCancel);
        State = StageSceneState::Play;
        PauseOverlayMode = 0;
    }
}

void cStageScene::DrawPauseMenu()
{
    DrawCell({.slot = kPauseSheet, .cell = 0, .x = 30.0f, .y = 80.0f, .priority = kPausePriority, .colour = kNeutral,
              .centred = false});
    const float target = 111.0f + 55.0f * static_cast<float>(PauseCursor);
    PauseCursorY = GlideToward(PauseCursorY, target);
    DrawCell({.slot = kPauseSheet, .cell = 1, .x = 46.0f, .y = PauseCursorY, .priority = kPausePriority,
              .colour = kNeutral, .centred = false});
}

// ==== Drawing ====================================================================================

void cStageScene::Draw()
{
    if (g_EngineSettings.backgroundColor != 0xFF000000u) {
        g_EngineSettings.backgroundColor = 0xFF000000u;
        platform::System().SetBackgroundColor(0xFF000000u);
    }
    platform::Graphics().ClearScreen();
    ClearDrawQueue();

    // Until the frame that starts play, only the backdrop: the loading thread may finish between
    // this frame's check and its draw, and a stage drawn then would run its draw-side counters
    // (the minimap's fade-in) one frame ahead of a game whose load finished a frame later.
    if (!AssetsReady || !ImageLoadList.IsAllLoaded()) {
        DrawCell({.slot = kPlainSheet, .cell = 0, .x = 0.0f, .y = 0.0f, .priority = kBackdropPriority,
                  .scaleX = 1920.0f, .scaleY = 1080.0f, .colour = 0xFF000000u, .centred = false});
    } else if (g_GameScene == eGameScene::Stage) {
        if (State != StageSceneState::QuitToTitle)
            DrawWorld();
        DrawHud();
        // The decoy draws nothing while it is out of play.
        ForEachBodyInPlay([](cPlayer& body) { body.Draw(); });
        DrawSidePanel();
        DrawMinimap();
        DrawCell({.slot = kStageHudSheet, .cell = 0, .x = 0.0f, .y = 0.0f, .priority = kHudFramePriority,
                  .angle = StageAngle, .colour = kNeutral, .centred = false});

        if (State == StageSceneState::Pause) {
            if (PauseOverlayMode == 1)
                g_SettingsMenu.Draw();
            else if (PauseOverlayMode == 2)
                DrawPauseMenu();
            else if (PauseOverlayMode == 7 || (PauseOverlayMode >= 17 && PauseOverlayMode <= 20))
                g_DataSelectMenu.Draw();
        }
        if ((State == StageSceneState::Goal || State == StageSceneState::LeaveToStageSelect) && SequencePhase == 2)
            DrawResult();
        if (State == StageSceneState::LookAround) {
            LookMarkAlpha += 2;
            if (LookMarkAlpha >= 220)
                LookMarkAlpha = 30;
            DrawCell({.slot = kStageHudSheet, .cell = 1, .x = 165.0f, .y = 234.0f, .priority = kHudFramePriority,
                      .angle = StageAngle, .colour = AlphaNeutral(LookMarkAlpha), .centred = false});
        }
        if (State == StageSceneState::Ending)
            DrawResult();
    }

    g_WipeManager.Draw();
    FlushDrawQueue();
    PresentFrame();
}

void cStageScene::DrawWorld()
{
    CharacterManager& manager = g_CharacterManager;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const bool lookAround = State == StageSceneState::LookAround;

    // Looking around shows the whole map, also what the world pass left off screen or inactive.
    if (lookAround) {
        for (const auto& chip : manager.chips)
            chip->Draw();
    } else {
        manager.ForEachShownChip([](cMapHitObjectBase& chip) {
            if (chip.onScreen)
                chip.Draw();
        });
    }

    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        cEnemyObjectBase& o = *manager.objects[i];
        if (lookAround) {
            if (o.removed)
                continue;
            manager.current = &o;
            o.Draw();
            if (o.kind != kTutorialBoard)
                ++o.subCounter;
            continue;
        }
        if (!o.active || o.removed || !CharacterManager::PassesGate(o))
            continue;
        manager.current = &o;
        if (o.holdTimer <= 0)
            ++o.subCounter;
        const bool inView = o.x >= sx - 60.0f - o.halfSizeX && o.x < sx + 480.0f + 60.0f + o.halfSizeX
            && o.y >= sy - 60.0f - o.halfSizeY && o.y < sy + 480.0f + 60.0f + o.halfSizeY;
        const bool alwaysDrawnKind = o.kind == 208 || o.kind == 416 || o.kind == 424 || o.kind == 441;
        if (inView || alwaysDrawnKind || o.alwaysDrawn >= 1)
            o.Draw();
    }

    const auto nearView = [sx, sy](float x, float y, float radius) {
        return x >= sx - 60.0f - radius && x < sx + 480.0f + 60.0f + radius && y >= sy - 60.0f - radius
            && y < sy + 480.0f + 60.0f + radius;
    };
    for (const auto& bullet : manager.enemyBullets) {
        if (!bullet->active)
            continue;
        ++bullet->subCounter;
        if (nearView(bullet->x, bullet->y, bullet->radius))
            bullet->Draw();
    }
    for (const auto& shot : manager.playerShots)
        if (shot->active && nearView(shot->x, shot->y, shot->radius))
            shot->Draw();
    for (const auto& coin : manager.coins) {
        if (!coin->active)
            continue;
        ++coin->subCounter;
        coin->Draw();
    }
    manager.UpdateAndDrawEffects();
}

void cStageScene::DrawHud()
{
    const HudBackgroundRow& background = kHudBackgrounds[static_cast<std::size_t>(((World % 3) + 3) % 3)];
    DrawCell({.slot = kStageHudSheet, .cell = World > 9 ? background.cellAboveWorld9 : background.cellUpToWorld9,
              .x = 0.0f, .y = 0.0f, .priority = kBackdropPriority, .angle = StageAngle, .colour = kNeutral,
              .centred = false});
    DrawCell({.slot = kStageHudSheet, .cell = 2, .x = 480.0f, .y = 0.0f, .priority = kPanelPriority, .colour = kNeutral,
              .centred = false});

    if (!(State == StageSceneState::Pause && PauseOverlayMode == 1)) {
        // Every count as the world number is drawn: from 10 on, its tens digit one step left of
        // its units digit.
        const auto number = [](std::int32_t value, float unitsX, float y) {
            if (value >= 10)
                DrawCell({.slot = kHudDigitSheet, .cell = UnitsDigit(value / 10), .x = unitsX - kHudDigitStep, .y = y,
                          .priority = kHudDigitPriority, .colour = kNeutral, .centred = false});
            DrawCell({.slot = kHudDigitSheet, .cell = UnitsDigit(value), .x = unitsX, .y = y,
                      .priority = kHudDigitPriority, .colour = kNeutral, .centred = false});
        };
        number(World, 575.0f, 43.0f);
        number(Stage, 616.0f, 43.0f);
        number(MoonsCollected, 522.0f, 137.0f);
        number(MoonCount, 580.0f, 137.0f);
    }

    DrawTileFade();

    if (AttractDemo) {
        ReplayMarkAlpha += (ReplayData::FrameIndex % 200) < 100 ? 2 : -2;
        ReplayMarkAlpha = std::clamp(ReplayMarkAlpha, 0, 255);
        DrawCell({.slot = kStageHudSheet, .cell = 9, .x = 135.0f, .y = 154.0f, .priority = kHudFramePriority,
                  .colour = AlphaNeutral(ReplayMarkAlpha), .centred = false});
    }
}

void cStageScene::DrawTileFade()
{
    ++TileFadeTimer;
    const std::int32_t t = TileFadeTimer;
    if (t >= 510) {
        TileFadeTimer = 0;
    } else if (t >= 200 && t <= 260) {
        for (int i = 0; i < kTileFadeColumns; ++i)
            if (t >= 200 + 2 * i)
                for (std::int32_t& alpha : TileFadeAlpha[static_cast<std::size_t>(i)])
                    if (alpha <= 70)
                        alpha += 10;
    } else if (t >= 300 && t <= 500) {
        for (int i = 0; i < kTileFadeColumns; ++i)
            if (t >= 300 + 2 * i)
                for (std::int32_t& alpha : TileFadeAlpha[static_cast<std::size_t>(i)])
                    alpha = std::max(0, alpha - 5);
    }

    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const int firstColumn = static_cast<int>(std::trunc(sx / 32.0f));
    const int firstRow = static_cast<int>(std::trunc(sy / 32.0f));
    const int offsetX = static_cast<int>(std::trunc(sx));
    const int offsetY = static_cast<int>(std::trunc(sy));
    for (int i = 0; i < kTileFadeColumns; ++i)
        for (int j = 0; j < kTileFadeRows; ++j) {
            const float x = static_cast<float>((i + firstColumn) * 32 - offsetX - 32);
            const float y = static_cast<float>((firstRow + j) * 32 - offsetY - 32);
            const std::int32_t alpha = TileFadeAlpha[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            DrawRect({.slot = kMapChipSheet, .srcX = 0.0f, .srcY = 32.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
                      .dstX = x, .dstY = y, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kTileFadePriority,
                      .colour = MakeArgb(alpha, 0xFF, 0xFF, 0xFF)});
        }
}

void cStageScene::DrawMinimap()
{
    MinimapAlpha = MinimapAlpha >= 110 ? 120 : MinimapAlpha + 10;

    const cStageWorld& world = g_StageWorld;
    constexpr float kScale = 3.0f / 32.0f;
    const float ox = 530.0f - g_StageCamera.ScrollX * kScale;
    const float oy = 350.0f - g_StageCamera.ScrollY * kScale;
    MinimapSpanX = static_cast<float>(world.mapWidth - 512) * 1.5f / 32.0f;
    MinimapSpanY = static_cast<float>(world.mapHeight - 512) * 1.5f / 32.0f;
    if (ox - MinimapSpanX < 500.0f)
        MinimapShiftX = MinimapSpanX;
    if (oy - MinimapSpanY < 300.0f)
        MinimapShiftY = MinimapSpanY;
    const float baseX = ox - MinimapSpanX + MinimapShiftX;
    const float baseY = oy - MinimapSpanY + MinimapShiftY;
    const auto pointX = [baseX](float x) { return x * kScale + baseX; };
    const auto pointY = [baseY](float y) { return y * kScale + baseY; };

    // The minimap shows through its window on the panel: what lies past the window's edges is
    // cut off, so a map wider than the window, or a view scrolled to its far side, never draws
    // over the rest of the panel. Every cell but the view marker is a plain fill, cut by drawing
    // it smaller.
    const float windowLeft = static_cast<float>(kMinimapWindow.x);
    const float windowTop = static_cast<float>(kMinimapWindow.y);
    const float windowRight = windowLeft + static_cast<float>(kMinimapWindow.width);
    const float windowBottom = windowTop + static_cast<float>(kMinimapWindow.height);
    const auto fill = [&](CellDraw d) {
        int w = 0;
        int h = 0;
        if (!GetSpriteCellSize(kMinimapSheet, w, h, d.cell))
            return;
        const float x0 = std::min(d.x, d.x + static_cast<float>(w) * d.scaleX);
        const float x1 = std::max(d.x, d.x + static_cast<float>(w) * d.scaleX);
        const float y0 = std::min(d.y, d.y + static_cast<float>(h) * d.scaleY);
        const float y1 = std::max(d.y, d.y + static_cast<float>(h) * d.scaleY);
        if (x0 >= windowLeft && x1 <= windowRight && y0 >= windowTop && y1 <= windowBottom) {
            DrawCell(d);
            return;
        }
        const float left = std::max(x0, windowLeft);
        const float right = std::min(x1, windowRight);
        const float top = std::max(y0, windowTop);
        const float bottom = std::min(y1, windowBottom);
        if (!(right > left) || !(bottom > top))
            return;
        d.x = left;
        d.y = top;
        d.scaleX = (right - left) / static_cast<float>(w);
        d.scaleY = (bottom - top) / static_cast<float>(h);
        DrawCell(d);
    };

    // The view marker, an outline that would lose its sides if cut, shows only while all of it
    // (turned with the stage, all of its reach) lies in the window: a view that a wide map's
    // shift has put past the window is off the minimap.
    const std::uint32_t markColour = AlphaNeutral(MinimapAlpha);
    const CellDraw marker {.slot = kMinimapSheet, .cell = 6, .x = 531.0f - MinimapSpanX + MinimapShiftX,
                           .y = 351.0f - MinimapSpanY + MinimapShiftY, .priority = kMinimapMarkPriority,
                           .angle = StageAngle, .colour = markColour, .centred = false};
    int markerWidth = 0;
    int markerHeight = 0;
    if (GetSpriteCellSize(kMinimapSheet, markerWidth, markerHeight, marker.cell)) {
        const float halfW = static_cast<float>(markerWidth) / 2.0f;
        const float halfH = static_cast<float>(markerHeight) / 2.0f;
        const float reach = (StageAngle & 0xFFFF) == 0 ? 0.0f : std::sqrt(halfW * halfW + halfH * halfH);
        const float cx = marker.x + halfW;
        const float cy = marker.y + halfH;
        if (cx - std::max(halfW, reach) >= windowLeft && cx + std::max(halfW, reach) <= windowRight
            && cy - std::max(halfH, reach) >= windowTop && cy + std::max(halfH, reach) <= windowBottom)
            DrawCell(marker);
    }
    if (State != StageSceneState::Rotate)
        fill({.slot = kMinimapSheet, .cell = 0, .x = pointX(world.loopLeft), .y = pointY(world.loopTop) + 3.0f,
              .priority = kMinimapAreaPriority, .angle = StageAngle, .scaleX = static_cast<float>(world.mapWidth) / 32.0f,
              .scaleY = static_cast<float>(world.mapHeight) / 32.0f, .colour = 0x14404040u, .centred = false});

    // Only the chips whose dots fall in the window are queued: on the largest maps the dots
    // elsewhere would be most of the frame's quads, all cut away.
    const auto dot = [&](const cMapHitObjectBase& chip) {
        if (chip.solid)
            fill({.slot = kMinimapSheet, .cell = 0, .x = pointX(chip.x), .y = pointY(chip.y),
                  .priority = kMinimapMarkPriority, .colour = markColour, .centred = false});
    };
    CharacterManager& manager = g_CharacterManager;
    if (manager.broadPhase && !manager.chipBoxesAskew) {
        // The chips whose dots fall in the window, asked of the grid by the world rectangle the
        // window shows (a little wider: the grid answers for boxes, the dots sit at centres).
        const float left = (windowLeft - kDotMargin - baseX) / kScale;
        const float right = (windowRight - baseX) / kScale;
        const float top = (windowTop - kDotMargin - baseY) / kScale;
        const float bottom = (windowBottom - baseY) / kScale;
        const float slack = 64.0f + (std::fabs(left) + std::fabs(right) + std::fabs(top) + std::fabs(bottom)) * 1.0e-5f;
        manager.chipGrid.Query(top - slack, bottom + slack, left - slack, right + slack, manager.chipQuery);
        for (const std::int32_t position : manager.chipQuery)
            dot(*manager.chips[static_cast<std::size_t>(position)]);
    } else {
        for (const auto& chip : manager.chips)
            dot(*chip);
    }

    constexpr std::uint32_t kDotColour = 0x96404040u;
    for (const auto& object : g_CharacterManager.objects) {
        const cEnemyObjectBase& o = *object;
        if (!o.wellInView || o.removed)
            continue;
        const float px = pointX(o.x);
        const float py = pointY(o.y);
        if (o.kind == 80 || o.kind == 137 || o.kind == 139) {
            fill({.slot = kMinimapSheet, .cell = 1, .x = px, .y = py, .priority = kMinimapDotPriority,
                  .colour = kDotColour, .centred = false});
            continue;
        }
        if (o.kind == kSecretMoon) {
            fill({.slot = kMinimapSheet, .cell = 1, .x = px, .y = py, .priority = kMinimapDotPriority,
                  .colour = MakeArgb(150, 100, 100, 35), .centred = false});
            continue;
        }
        const int cell = (o.charging || o.kind == 149) ? 4 : (o.blockKind != 0 ? 2 : 5);
        // Wide blocks stretch their dot by their width in tiles, kept centred on the object.
        float fx = 1.0f;
        float fy = 1.0f;
        if (o.kind == 21)
            fx = o.direction;
        else if (o.kind == 114 || o.kind == 124)
            fx = static_cast<float>(o.param);
        else if (o.kind == 88 || o.kind == 145)
            fx = fy = static_cast<float>(o.param);
        const auto shift = [](float f) {
            if (f >= 3.0f)
                return 3.0f * std::trunc(f / 2.0f);
            return f == 2.0f ? 1.5f : 0.0f;
        };
        fill({.slot = kMinimapSheet, .cell = cell, .x = px - shift(fx), .y = py - shift(fy),
              .priority = kMinimapDotPriority, .scaleX = fx, .scaleY = fy, .colour = kDotColour, .centred = false});
    }
    fill({.slot = kMinimapSheet, .cell = 3, .x = pointX(cPlayerObj.x), .y = pointY(cPlayerObj.y),
          .priority = kMinimapDotPriority, .colour = kDotColour, .centred = false});
}

void cStageScene::DrawResult()
{
    ++ResultStep;
    DrawCell({.slot = kPlainSheet, .cell = 0, .x = 0.0f, .y = 90.0f, .priority = kResultBandPriority, .scaleX = 480.0f,
              .scaleY = 200.0f, .colour = 0xB4000000u, .centred = false});
    DrawCell({.slot = kResultSheet, .cell = 0, .x = 30.0f, .y = 130.0f, .priority = kResultPriority, .colour = kNeutral,
              .centred = false});
    for (int k = 0; k < 12; ++k)
        if (ResultStep >= 2 * k) {
            DrawCell({.slot = kResultSheet, .cell = 1, .x = static_cast<float>(40 * k + 10), .y = 90.0f,
                      .priority = kResultPriority, .colour = kNeutral, .centred = false});
            DrawCell({.slot = kResultSheet, .cell = 1, .x = static_cast<float>(450 - 40 * k), .y = 290.0f,
                      .priority = kResultPriority, .colour = kNeutral, .centred = false});
        }

    // The entry count, without leading zeros.
    const std::string entries = std::to_string(std::clamp(EntryCount, 0, kMaxShownEntries));
    for (std::size_t p = 0; p < entries.size(); ++p)
        DrawCell({.slot = kResultDigitSheet, .cell = entries[p] - '0', .x = 240.0f + 18.0f * static_cast<float>(p),
                  .y = 216.0f, .priority = kResultDigitPriority, .colour = kNeutral, .centred = false});

    // The play time in hundredths of a second: each whole-second digit from its place value on,
    // the mark, then the two decimals at fixed steps after it (the tens left out below 0.10 s).
    const float hundredths = static_cast<float>(PlayFrames) / 60.0f * 100.0f;
    const std::int32_t h = std::clamp(static_cast<std::int32_t>(std::min(hundredths, 2.0e9f)), 0, kMaxShownHundredths);
    float x = 240.0f;
    constexpr float y = 252.0f;
    constexpr std::array<std::int32_t, 4> kPlaces {100'000, 10'000, 1'000, 100};
    for (const std::int32_t place : kPlaces)
        if (h >= place) {
            DrawCell({.slot = kResultDigitSheet, .cell = (h / place) % 10, .x = x, .y = y,
                      .priority = kResultDigitPriority, .colour = kNeutral, .centred = false});
            x += place == 100 ? 10.0f : 18.0f;
        }
    DrawCell({.slot = kResultDigitSheet, .cell = 10, .x = x, .y = y, .priority = kResultDigitPriority,
              .colour = kNeutral, .centred = false});
    x += 18.0f;
    if (h >= 10)
        DrawCell({.slot = kResultDigitSheet, .cell = (h / 10) % 10, .x = x, .y = y, .priority = kResultDigitPriority,
                  .colour = kNeutral, .centred = false});
    x += 18.0f;
    DrawCell({.slot = kResultDigitSheet, .cell = h % 10, .x = x, .y = y, .priority = kResultDigitPriority,
              .colour = kNeutral, .centred = false});
}

void cStageScene::RaisePopup(std::int32_t popupIndex)
{
    Popup = StagePopup {.shown = true, .x = 0.0f, .y = kPopupHiddenY, .speed = 16.0f, .index = popupIndex,
                        .frames = 0, .alpha = 10};
}

void cStageScene::DrawSidePanel()
{
    if (State == StageSceneState::Play || State == StageSceneState::Miss || State == StageSceneState::Goal)
        DrawPopup(kViewRight);
}

void cStageScene::DrawPopup(float areaRight)
{
    StagePopup& p = Popup;
    if (!p.shown)
        return;
    int panelWidth = 0;
    int panelHeight = 0;
    GetSpriteCellSize(kPopupSheet, panelWidth, panelHeight, 0);
    ++p.frames;
    p.x = areaRight - static_cast<float>(panelWidth) - kPopupMargin;
    if (p.frames <= 100) {
        p.alpha = std::min(255, p.alpha + 10);
        p.y = std::max(kPopupHiddenY - static_cast<float>(panelHeight) - kPopupMargin, p.y - 5.0f);
    }
    const std::uint32_t colour = AlphaNeutral(p.alpha);
    // The area's lower edge cuts each cell while the pop-up rises out of it and sinks back.
    const auto cell = [&](int index, float dx, float dy) {
        int w = 0;
        int h = 0;
        if (!GetSpriteCellSize(kPopupSheet, w, h, index) || h <= 0)
            return;
        const float top = p.y + dy;
        const float shown = kPopupHiddenY - top;
        if (shown <= 0.0f)
            return;
        DrawCell({.slot = kPopupSheet, .cell = index, .x = p.x + dx, .y = top, .priority = kPopupPriority,
                  .colour = colour, .centred = false, .endY = std::min(1.0f, shown / static_cast<float>(h))});
    };
    cell(0, 0.0f, 0.0f);
    if (p.index < kSaveNoticePopup)
        cell(kPopupAchievementCell, 130.0f, 30.0f);
    else if (p.index == kSaveNoticePopup)
        cell(kPopupSavedCell, 90.0f, 50.0f);
    else if (p.index == kSaveFailedPopup)
        cell(kPopupNotSavedCell, 90.0f, 50.0f);
    if (p.frames >= 340) {
        p.y = std::min(kPopupHiddenY, p.y + 5.0f);
        p.alpha -= 5;
        if (p.alpha <= 0)
            p.shown = false;
    }
}

// ==== Record =====================================================================================

void cStageScene::FinishLoadLists()
{
    ImageLoadList.FinishWithin(2000);
    SoundLoadList.FinishWithin(2000);
}
