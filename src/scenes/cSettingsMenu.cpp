/*
 * Runs the settings screen, which has two pages of rows. Update moves the cursor and then hands
 * the frame to the page in view. The first page holds the music and effect volumes, the key
 * configuration, the screen size and back. The second page holds the switches of the save data.
 * Draw fades the panels in and draws the highlight, the two volume gauges and the screen-size
 * marker. While keyConfigOpen is set, both Update and Draw pass the frame to g_KeyConfigMenu. The
 * Open variants record where the host keeps its state in g_MenuHost, so that Close can hand back
 * through it according to g_GameScene.
 */
#include "scenes/cSettingsMenu.hpp"

#include "app/AppGlobals.hpp"
#include "app/GameFonts.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "brimel/sound/CPlayerGroupe.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "platform/Platform.hpp"
#include "scenes/MenuHost.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cStageScene.hpp"
#include "talk/TalkHooks.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <array>

namespace {

// Every cell this screen draws comes from this one sprite-sheet slot.
constexpr int kSheet = 265;
constexpr std::uint16_t kPanelAPriority = DrawPriority::kMenu;
constexpr std::uint16_t kHighlightPriority = 33266;
constexpr std::uint16_t kPanelBPriority = 33264;
constexpr std::uint16_t kGaugePriority = DrawPriority::kMenuTop;

// Cells of sheet 265.
constexpr int kPanelACell = 0;
constexpr int kHighlightCell = 1;
constexpr int kPanelBCell = 2;
constexpr int kGaugePieceCell = 3;
constexpr int kGaugeLeftCell = 4;
constexpr int kGaugeRightCell = 5;
constexpr int kKnobCell = 6;
constexpr int kScreenSizeMarkerCell = 10;
constexpr int kLargeSizesCell = 11;
constexpr int kSmallSizesCell = 12;

// First page rows.
constexpr std::int32_t kMusicRow = 0;
constexpr std::int32_t kEffectsRow = 1;
constexpr std::int32_t kKeyConfigRow = 2;
constexpr std::int32_t kScreenSizeRow = 3;
constexpr std::int32_t kBackRow = 4;
// Second page rows.
constexpr std::int32_t kMessageSpeedRow = 0;
constexpr std::int32_t kSecondSwapRow = 1;
constexpr std::int32_t kFirstSwapRow = 2;
constexpr std::int32_t kMouseRow = 3;
constexpr std::int32_t kToggle23Row = 4;
constexpr std::int32_t kSecondPageBackRow = 5;
// Leaving the second page parks the cursor past the last row; the next frame's wrap makes it 0.
constexpr std::int32_t kRowAfterSecondPage = 8;

// The screen-size values: window or full screen, and the window they ask for.
struct ScreenSizeRow
{
    std::int32_t value;
    bool windowed;
    int width;
    int height;
    float markerOffset; // of the marker on the screen-size row
};
// Even values are windowed and odd values full screen; 0 and 1 ask for 1280 x 960, and 2 and 3 ask
// for 640 x 480. The marker offsets place the marker on the row, from left to right.
constexpr std::array<ScreenSizeRow, 4> kScreenSizes {{
    {0, true, 1280, 960, 0.0f},
    {1, false, 1280, 960, 95.0f},
    {2, true, 640, 480, 190.0f},
    {3, false, 640, 480, 277.0f},
}};

// Every cell uses the same 0x40 colour channels, so only the alpha changes from one draw to the
// next.
std::uint32_t Tint(std::int32_t alpha) { return MakeArgb(alpha, 0x40, 0x40, 0x40); }

void Play(eSePlayer player) { cSEManager::Player(player).Play(); }

// A counter that acts on its first frame, then repeats every 5 frames from `repeatFrom` on.
bool Fires(int counter, int repeatFrom) { return counter == 1 || (counter >= repeatFrom && counter % 5 == 0); }

// Fade-ins stop at 255. With a step of 50: 0, 50, ..., 250, then 255.
std::int32_t AddAlpha(std::int32_t alpha, std::int32_t step) { return std::min(255, alpha + step); }

// 1 -> 0, anything else -> 1 (the switches of the second page are stored as 0 or 1).
std::int32_t Toggled(std::int32_t value) { return value == 0 ? 1 : 0; }

} // namespace

// Both dimensions have to fit, so a 1920 x 900 desktop does not qualify.
bool DesktopFitsLargeWindow()
{
    const platform::ScreenSize desktop = platform::System().DesktopSize();
    return desktop.width >= 1280 && desktop.height >= 960;
}

// ==== Opening and closing ========================================================================

void cSettingsMenu::Open()
{
    // The pending screen size starts from the saved one, so the marker opens on the current
    // setting.
    frameCount = 0;
    row = 0;
    keyConfigOpen = false;
    screenSizeValue = g_GlobalSaveData.ScreenSizeMode;
    panelAX = 10.0f;
    panelAY = 10.0f;
    panelASpeed = 30.0f;
    panelBX = 80.0f;
    panelBY = 110.0f;
    panelBSpeed = 30.0f;
    panelAAlpha = 0;
    panelBAlpha = 0;
}

// The pointers let Close write the title's state back through g_MenuHost.
void cSettingsMenu::OpenFromTitle(std::int32_t& titleState, std::int32_t& titleFrameCounter)
{
    Open();
    g_MenuHost.titleState = &titleState;
    g_MenuHost.titleFrameCounter = &titleFrameCounter;
    titleState = MenuHost::kTitleSettings;
}

void cSettingsMenu::OpenFromStageSelect(std::int32_t& subMenu, std::int32_t& frameCounter)
{
    Open();
    g_MenuHost.stageSelectSubMenu = &subMenu;
    g_MenuHost.stageSelectFrameCounter = &frameCounter;
    subMenu = MenuHost::kStageSelectSettings;
}

// Close later sets the overlay mode to 2 and puts the stage back in Pause.
void cSettingsMenu::OpenFromStage()
{
    Open();
    g_StageScene.PauseOverlayMode = 1;
}

void cSettingsMenu::Close()
{
    // The effect volume set on the first page is applied once more on the way out.
    if (SoundPlayer::g_DefaultPlayerGroupe)
        SoundPlayer::g_DefaultPlayerGroupe->SetVolume(static_cast<float>(g_GlobalSaveData.SeVolume) / 100.0f);

    // In any other scene nothing is handed back; only the steps after the switch run.
    switch (g_GameScene) {
    case eGameScene::Title:
        g_MenuHost.WriteTitleState(MenuHost::kTitleMenu);
        break;
    case eGameScene::StageSelect:
        g_MenuHost.WriteStageSelectSubMenu(MenuHost::kStageSelectPauseList);
        break;
    case eGameScene::Stage:
        g_StageScene.State = StageSceneState::Pause;
        g_StageScene.PauseOverlayMode = 2;
        break;
    default:
        break;
    }
    // The closing press must not act again in the screen behind (the pause lists' rows, their
    // cancel).
    g_InputFunc.SpendDecideAndCancel();

    // The talk manager takes the key bindings again, because the key configuration screen may have
    // changed them.
    RegisterButtonGlyphs();
    Play(eSePlayer::MenuCancel);
    ApplyKeyBindingsToTalk();
}

// ==== Update =====================================================================================

void cSettingsMenu::Update()
{
    // While the key configuration screen is open, it takes all of the input.
    if (keyConfigOpen) {
        g_KeyConfigMenu.Update();
        return;
    }

    const cInputFunc& input = g_InputFunc;
    // The last row is 4 on the first page and 5 on the second.
    const std::int32_t lastRow = page == 0 ? kBackRow : kSecondPageBackRow;
    const auto moved = [this] {
        Play(eSePlayer::TitleFocus);
        highlightAlpha = 20;
    };
    // A first press can step past the last row, and the wrap below then turns that into row 0. The
    // repeat from frame 20, every 5 frames, stops at the last row instead. For example, on page 0
    // at row 4, HoldDown 1 gives row 5 and then 0, while HoldDown 20 leaves the cursor at 4.
    if (input.HoldDown == 1 || (input.HoldDown >= 20 && input.HoldDown % 5 == 0 && row < lastRow)) {
        ++row;
        moved();
    }
    // The same rule applies upward: a single press wraps from row 0 to the last row, and holding
    // stops at row 0.
    if (input.HoldUp == 1 || (input.HoldUp >= 20 && input.HoldUp % 5 == 0 && row > 0)) {
        --row;
        moved();
    }
    // This wrap also turns kRowAfterSecondPage (8), left by the second page, into row 0.
    if (row > lastRow)
        row = 0;
    else if (row < 0)
        row = lastRow;

    if (page == 0)
        UpdateFirstPage();
    else
        UpdateSecondPage();
}

void cSettingsMenu::UpdateFirstPage()
{
    const cInputFunc& input = g_InputFunc;
    GlobalSaveData& global = g_GlobalSaveData;
    // Left and right act on their first frame, then on frames 15, 20, 25 and so on while held.
    const bool left = Fires(input.HoldLeft, 15);
    const bool right = Fires(input.HoldRight, 15);

    switch (row) {
    case kMusicRow:
        // A step is taken only while the result stays within 0..kMaxVolume. If left and right fire
        // together, both steps apply.
        if (left && global.BgmVolume >= kVolumeStep)
            global.BgmVolume -= kVolumeStep;
        if (right && global.BgmVolume <= kMaxVolume - kVolumeStep)
            global.BgmVolume += kVolumeStep;
        // Also when the value stayed: the players follow the setting whatever changed them.
        if (left || right) {
            // The saved volume is divided by 100 to give the players' float volume.
            const float volume = static_cast<float>(global.BgmVolume) / 100.0f;
            if (g_BgmPlayer)
                g_BgmPlayer->SetVolume(volume);
            cBgmManager::SetVolume(volume);
        }
        break;
    case kEffectsRow:
        if (left && global.SeVolume >= kVolumeStep)
            global.SeVolume -= kVolumeStep;
        if (right && global.SeVolume <= kMaxVolume - kVolumeStep)
            global.SeVolume += kVolumeStep;
        if (left || right) {
            if (SoundPlayer::g_DefaultPlayerGroupe)
                SoundPlayer::g_DefaultPlayerGroupe->SetVolume(static_cast<float>(global.SeVolume) / 100.0f);
            Play(eSePlayer::MenuOpen); // a sample at the new volume
        }
        break;
    case kKeyConfigRow:
        // The screen is opened the way its header asks: its animation is reset and the press that
        // opened it is spent.
        if (input.HoldDecide == 1) {
            Play(eSePlayer::TitleDecide);
            keyConfigOpen = true;
            g_KeyConfigMenu.ResetMenuAnimation();
            g_InputFunc.SpendDecideAndCancel();
        }
        break;
    case kScreenSizeRow:
        UpdateScreenSizeRow();
        break;
    default:
        break;
    }

    // Decide on the back row closes the screen. So does a first frame of cancel, pause or the
    // mouse's middle button, but only while decide is not held.
    if ((row == kBackRow && input.HoldDecide == 1)
        || (input.HoldDecide == 0 && (input.HoldCancel == 1 || input.HoldPause == 1 || input.MouseMiddleHold == 1)))
        Close();
}

void cSettingsMenu::UpdateScreenSizeRow()
{
    const cInputFunc& input = g_InputFunc;
    // The pending value is first moved into the range the desktop allows. Left and right then
    // change it, and the change is wrapped back into that range.
    const bool large = DesktopFitsLargeWindow();
    // A desktop too small for 1280 x 960 offers only the 640 x 480 sizes.
    if (!large && screenSizeValue < 2)
        screenSizeValue = 2;
    if (input.HoldRight == 1) {
        ++screenSizeValue;
        Play(eSePlayer::MenuFocus);
    }
    if (input.HoldLeft == 1) {
        --screenSizeValue;
        Play(eSePlayer::MenuFocus);
    }
    if (large) {
        if (screenSizeValue > 3)
            screenSizeValue = 0;
        else if (screenSizeValue < 0)
            screenSizeValue = 3;
    } else {
        // On a small desktop the value cycles between 2 and 3 only. For example, 3 plus right
        // gives 4, which becomes 2, and 2 plus left gives 1, which becomes 3.
        if (screenSizeValue > 3)
            screenSizeValue = 2;
        else if (screenSizeValue < 2)
            screenSizeValue = 3;
    }
    // Left and right only change the pending value that the marker shows; decide saves it and
    // applies it.
    if (input.HoldDecide == 1) {
        g_GlobalSaveData.ScreenSizeMode = screenSizeValue;
        ApplyScreenSize(screenSizeValue);
    }
}

void cSettingsMenu::ApplyScreenSize(std::int32_t mode)
{
    const auto size = std::find_if(kScreenSizes.begin(), kScreenSizes.end(),
                                   [mode](const ScreenSizeRow& r) { return r.value == mode; });
    // An unknown mode changes nothing.
    if (size == kScreenSizes.end())
        return;
    EngineSettings& engine = g_EngineSettings;
    engine.windowed = size->windowed;
    engine.windowWidth = size->width;
    engine.windowHeight = size->height;
    // Before the engine starts, only the settings change, with the scale preset reset to -1. The
    // real window is switched only once the engine is running.
    if (!g_EngineInitialized)
        engine.windowScalePresetIndex = -1;
    ApplyWindowScale(engine.windowScalePresetIndex);
    // A running game changes its real window (size, window or full screen, back buffer) now.
    if (g_EngineInitialized)
        platform::System().SetWindowMode(size->windowed, size->width, size->height);
    // The mouse is mapped from the new client size.
    g_GlobalSaveData.WindowWidth = size->width;
    g_GlobalSaveData.WindowHeight = size->height;
}

void cSettingsMenu::UpdateSecondPage()
{
    const cInputFunc& input = g_InputFunc;
    GlobalSaveData& global = g_GlobalSaveData;
    const bool leftOrRight = input.HoldLeft == 1 || input.HoldRight == 1;

    // On the back row, left, right or decide all return to the first page. Returning here also
    // skips the toggles and the cancel check below.
    if (row == kSecondPageBackRow && (leftOrRight || input.HoldDecide == 1)) {
        page = 0;
        row = kRowAfterSecondPage;
        Play(eSePlayer::TitleDecide);
        return;
    }
    if (leftOrRight) {
        switch (row) {
        case kMessageSpeedRow:
            global.MessageSpeed = Toggled(global.MessageSpeed);
            break;
        case kSecondSwapRow:
            // The two swap switches are never both 1. While the first one is 1, this row stays 0.
            // For example, [0]=1 and [1]=0 leave [1] at 0.
            global.SwapDecideCancel[1] = global.SwapDecideCancel[0] == 1 ? 0 : Toggled(global.SwapDecideCancel[1]);
            break;
        case kFirstSwapRow:
            global.SwapDecideCancel[0] = Toggled(global.SwapDecideCancel[0]);
            // Turning the first swap on clears the second.
            if (global.SwapDecideCancel[0] == 1)
                global.SwapDecideCancel[1] = 0;
            break;
        case kMouseRow:
            global.MouseEnabled = Toggled(global.MouseEnabled);
            // The cursor is shown only while the mouse is enabled.
            platform::System().SetCursorVisible(global.MouseEnabled == 1);
            break;
        case kToggle23Row:
            global.Toggle23 = Toggled(global.Toggle23);
            break;
        default:
            break;
        }
        // The focus sound plays for any left or right on rows 0 to 4.
        Play(eSePlayer::MenuFocus);
    }
    // Cancel leaves the page from any row, unless a direction or decide is down.
    if (input.HoldCancel == 1 && input.HoldLeft == 0 && input.HoldRight == 0 && input.HoldDecide == 0) {
        page = 0;
        row = kRowAfterSecondPage;
        Play(eSePlayer::MenuCancel);
    }
}

// ==== Draw =======================================================================================

void cSettingsMenu::Draw()
{
    // The frame count advances even while the key configuration screen draws in place of this one.
    ++frameCount;
    if (keyConfigOpen) {
        g_KeyConfigMenu.Draw();
        return;
    }

    // With a positive speed the result is min(10, 10 + 30) = 10, so panel A stands at x 10. Its
    // alpha rises by 50 each frame up to 255.
    if (panelASpeed > 0.0f)
        panelAX = std::min(10.0f, 10.0f + panelASpeed);
    panelAAlpha = AddAlpha(panelAAlpha, 50);
    // Panel B waits until frame 4. From x 80 with speed 30, it takes min(50, 110) = 50 and stays
    // there.
    if (frameCount >= 4) {
        panelBX = std::min(50.0f, panelBX + panelBSpeed);
        panelBAlpha = AddAlpha(panelBAlpha, 50);
    }

    DrawCell({.slot = kSheet, .cell = kPanelACell, .x = panelAX, .y = panelAY, .priority = kPanelAPriority,
              .colour = Tint(panelAAlpha), .centred = false});
    DrawCell({.slot = kSheet, .cell = kPanelBCell, .x = panelBX - 20.0f, .y = panelBY - 64.0f,
              .priority = kPanelBPriority, .colour = Tint(panelBAlpha), .centred = false});
    // The 1280 x 960 sizes stand dimmed where the desktop cannot hold them.
    DrawCell({.slot = kSheet, .cell = kLargeSizesCell, .x = panelAX + 164.0f, .y = panelAY + 183.0f,
              .priority = kPanelBPriority, .colour = Tint(DesktopFitsLargeWindow() ? 255 : 40), .centred = false});
    DrawCell({.slot = kSheet, .cell = kSmallSizesCell, .x = panelAX + 356.0f, .y = panelAY + 183.0f,
              .priority = kPanelBPriority, .colour = Tint(panelBAlpha), .centred = false});

    // After a move sets it to 20, it goes 60, 100, 140, 180, 220, and at 215 or more it jumps to
    // 255, where it stays.
    highlightAlpha += 40;
    if (highlightAlpha >= 215)
        highlightAlpha = 255;
    // Each row is 50 pixels lower than the one before. For example, row 3 with panel B at y 110
    // gives 110 - 71 + 150 = 189.
    DrawCell({.slot = kSheet, .cell = kHighlightCell, .x = panelBX - 14.0f,
              .y = panelBY - 71.0f + 50.0f * static_cast<float>(row), .priority = kHighlightPriority,
              .colour = Tint(highlightAlpha), .centred = false});

    DrawGauge(0, g_GlobalSaveData.BgmVolume);
    DrawGauge(1, g_GlobalSaveData.SeVolume);

    // The marker shows the value being chosen while the cursor is on the row, else the setting.
    const std::int32_t shown = row == kScreenSizeRow ? screenSizeValue : g_GlobalSaveData.ScreenSizeMode;
    // A value that is not in the table draws no marker.
    const auto size = std::find_if(kScreenSizes.begin(), kScreenSizes.end(),
                                   [shown](const ScreenSizeRow& r) { return r.value == shown; });
    if (size != kScreenSizes.end())
        DrawCell({.slot = kSheet, .cell = kScreenSizeMarkerCell, .x = panelBX + 112.0f + size->markerOffset,
                  .y = panelBY + 78.0f, .priority = kGaugePriority, .colour = Tint(255), .centred = false});
}

// Row factor 0 is the music gauge and 1 the effects gauge, 50 pixels apart.
void cSettingsMenu::DrawGauge(std::int32_t rowFactor, std::int32_t volume) const
{
    const float f = 50.0f * static_cast<float>(rowFactor);
    const float left = panelBX + 184.0f;
    const float barY = panelBY - 64.0f + f;
    float knob = 0.0f;
    // A positive volume draws the left cap, then volume - 3 pieces 3 pixels apart starting 7
    // pixels in, then the right cap at the end. For example, volume 10 gives 7 pieces, the right
    // cap at 28 and the knob at 25. Volumes 1 to 3 draw no pieces.
    if (volume > 0) {
        DrawCell({.slot = kSheet, .cell = kGaugeLeftCell, .x = left, .y = barY, .priority = kGaugePriority,
                  .colour = Tint(255), .centred = false});
        for (std::int32_t i = 0; i < volume - 3; ++i)
            DrawCell({.slot = kSheet, .cell = kGaugePieceCell, .x = left + 7.0f + 3.0f * static_cast<float>(i),
                      .y = barY, .priority = kGaugePriority, .colour = Tint(255), .centred = false});
        knob = 7.0f + 3.0f * static_cast<float>(volume - 3);
        DrawCell({.slot = kSheet, .cell = kGaugeRightCell, .x = left + knob, .y = barY, .priority = kGaugePriority,
                  .colour = Tint(255), .centred = false});
    }
    // At volume 0 only the knob is drawn, 3 pixels left of the gauge's start.
    DrawCell({.slot = kSheet, .cell = kKnobCell, .x = left + knob - 3.0f, .y = panelBY - 77.0f + f,
              .priority = kGaugePriority, .colour = Tint(255), .centred = false});
}
