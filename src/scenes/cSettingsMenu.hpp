// The settings screen: music and sound-effect volumes (applied at once), the key configuration,
// the screen size and window mode (applied to the real window at once), and a second page of
// switches that nothing opens. One static record, opened over the title, the stage-select pause
// list and the stage's pause menu; it owns no save file (the values reach globalsave.dat with
// the next save) and draws only its own panel.
//
// How a host runs it: the host opens it with its opening operation below, which writes the
// opening values and the host's own state, then calls Update and Draw every frame while that
// state says the screen is open. Closing writes the host's state back; which host is open is
// read from g_GameScene:
//   title (eGameScene::Title): OpenFromTitle (TitleState, title frame counter) sets TitleState
//     to MenuHost::kTitleSettings; closing sets it to MenuHost::kTitleMenu and the counter to 0;
//   stage select (eGameScene::StageSelect): OpenFromStageSelect (sub-menu, frame counter) sets
//     the sub-menu to MenuHost::kStageSelectSettings; closing sets it to
//     MenuHost::kStageSelectPauseList and the counter to 0;
//   stage (eGameScene::Stage): OpenFromStage sets PauseOverlayMode 1; closing sets State Pause,
//     PauseOverlayMode 2 (the pause list) and the decide and cancel counters to 2, so that the
//     closing press does not act on the list.
// The key configuration runs inside this screen (keyConfigOpen) and hands control back by
// clearing that flag.
#pragma once

#include <cstdint>

class cSettingsMenu
{
public:
    static constexpr std::int32_t kMaxVolume = 100;
    static constexpr std::int32_t kVolumeStep = 5;

    // The opening values: frame count and row 0, key configuration closed, the screen-size
    // value from GlobalSaveData::ScreenSizeMode, both panels at their start with speed 30 and
    // alpha 0. Every opener writes them, then its own state.
    void Open();
    void OpenFromTitle(std::int32_t& titleState, std::int32_t& titleFrameCounter);
    void OpenFromStageSelect(std::int32_t& subMenu, std::int32_t& frameCounter);
    void OpenFromStage();

    // One frame of input handling; while the key configuration is open only its update runs.
    void Update();
    // Queues the panel; while the key configuration is open only its draw runs.
    void Draw();
    // One volume bar: row factor 0 (music) or 1 (sound effects), volume 0..100.
    void DrawGauge(std::int32_t rowFactor, std::int32_t volume) const;

    std::int32_t frameCount = 0; // +1 per drawn frame
    std::int32_t row = 0;        // cursor row
    std::int32_t page = 0;       // 0 first page, 1 second page (nothing opens it)
    float panelAX = 0.0f;
    float panelAY = 0.0f;
    float panelASpeed = 0.0f;
    float panelBX = 0.0f;
    float panelBY = 0.0f;
    float panelBSpeed = 0.0f;
    std::int32_t panelAAlpha = 0;
    std::int32_t panelBAlpha = 0;
    std::int32_t highlightAlpha = 0;
    bool keyConfigOpen = false;       // the key configuration runs inside this screen
    std::int32_t screenSizeValue = 0; // 0..3, the value shown on the screen-size row

    // Program-start values.

private:
    void UpdateFirstPage();
    void UpdateSecondPage();
    void UpdateScreenSizeRow();
    // The window as screen-size value `mode` asks for, also on a running engine.
    static void ApplyScreenSize(std::int32_t mode);
    // Back to the host (see above), with the sound volume, button pictures and talk bindings
    // brought up to date.
    void Close();

public:
    bool operator==(const cSettingsMenu&) const = default;
};

extern cSettingsMenu& g_SettingsMenu; // part of the game's state (game/GameState.hpp)

// The desktop (the operating system's screen) is at least 1280 x 960, so the large window fits.
bool DesktopFitsLargeWindow();
