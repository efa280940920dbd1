// The key-configuration screen and the key-binding file KeyMap.json in the save folder: one
// static record that loads and writes player 1's bindings and runs the screen that assigns a
// pad or the keyboard and one button per action. The bindings are the input engine's tables;
// after every change the talk manager takes them again. It draws only its own panel.
//
// How a host runs it: the host opens it by calling ResetMenuAnimation and setting its own state
// (the settings screen sets its keyConfigOpen; the title and the stage select open it directly
// through OpenFromTitle / OpenFromStageSelect), then calls Update and Draw every frame. Close
// hands back by g_GameScene: in the title, TitleState KeyConfig returns to the title menu
// (g_GameHooks.returnToTitle) and TitleState Settings back to the settings screen; in the stage
// select, the sub-menu becomes the pause list (MenuHost::kStageSelectPauseList) with its frame
// counter 0; in a stage, back to the settings screen.
//
// KeyMap.json holds player 1's object "Player0" with the 28 numbers of kKeyMapEntries. Loading
// starts from the defaults; a number is read truncated (through the saturating conversion) and
// taken only when it is in range: "00_PADNO" 0..pads connected - 1 (anything else: no pad), pad
// slots 0..19 or 255, key slots 0..255 (0: no key); anything else keeps that default. A key
// missing from the file reads as 0. A leading byte-order mark is skipped. A file that is empty,
// cannot be parsed or leaves the directions, decide and cancel without keys of their own that a
// keyboard has (KeyFitsEssentialSlot) is logged and kept aside (KeyMap.json.broken-<time>)
// before a save can replace it, and the defaults run. The sequence takes for those six only a
// key that fits them, so it never makes such a file.
#pragma once

#include "brimel/input/InputDevices.hpp"
#include "brimel/json/JsonKeyConfig.hpp"

#include <array>
#include <cstdint>
#include <string>

class cKeyConfigMenu
{
public:
    static constexpr std::int32_t kRowConfigure = 0;
    static constexpr std::int32_t kRowRestoreDefaults = 1;
    static constexpr std::int32_t kRowBack = 2;

    enum eMode : std::int32_t
    {
        ModeMenu = 0,
        ModeRestoreQuestion = 1,
        ModeRestoreDone = 2,
    };

    // Program-start values: an empty document named KeyMap.json, the screen closed.
    void Init();

    // Defaults, then KeyMap.json from the save folder (or, after a save of it that could not be
    // written, that save's bytes); the keyboard stays on for player 1; the talk manager (made
    // here at start-up) takes the result.
    void LoadKeyConfig();
    // LoadKeyConfig for a text already at hand as KeyMap.json's bytes: the same bindings,
    // document and log, without the file work. A text the game would keep aside (and run the
    // defaults) is not kept anywhere: the answer is false, with the reason the game logs.
    bool LoadKeyConfigText(const std::string& text, std::string& refusal);
    // The pads start after the key map's load (after the first frame): the loaded map's pad is
    // chosen again against the pads now connected, as a load with them connected would have;
    // the other bindings are left as they are.
    void ReapplyAfterPadsStarted();
    // Writes the 28 numbers of the current bindings to KeyMap.json. True when written; a file
    // that cannot be written leaves the old one and is logged.
    bool SaveKeyConfig();

    void OpenFromTitle(std::int32_t& titleState);
    void OpenFromStageSelect(std::int32_t& subMenu, std::int32_t& frameCounter);

    // One frame of the screen; the host calls both every frame.
    void Update();
    void Draw();
    // Leaves the screen to its host (see above).
    void Close();
    // The draw values back to the start (frame count 0, panels at 5 with speed 10, alphas 0),
    // row 0 and the sequence off; called by whoever opens the screen (which also spends the
    // press that opened it, cInputFunc::SpendDecideAndCancel).
    void ResetMenuAnimation();

    Json::JsonKeyConfig config;
    std::int32_t row = kRowConfigure; // 0 configure, 1 restore defaults, 2 back
    bool running = false;             // the assignment sequence is active
    // The assignment step (0..10); during the restore question the choice (0 yes, 1 no).
    std::int32_t step = 0;
    std::int32_t mode = ModeMenu;
    std::array<bool, Brimel::Input::kMaxPads> previousPadDown {};
    bool keyWait = false; // the next new key is dropped
    bool documentTaken = false; // the last load's document is in force (not the defaults)

    std::int32_t frameCount = 0;
    float panelAX = 5.0f;
    float panelAY = 5.0f;
    float panelASpeed = 10.0f;
    float panelBX = 5.0f;
    float panelBY = 5.0f;
    float panelBSpeed = 10.0f;
    std::int32_t panelAAlpha = 0;
    std::int32_t panelBAlpha = 0;
    std::int32_t highlightAlpha = 0;
    std::int32_t textAlpha = 0;
    std::int32_t blinkAlpha = 10;
    std::int32_t blinkDirection = 1;

private:
    // The halves of a load around reading the file: the defaults and the file's place before,
    // the keyboard and the talk manager's bindings after.
    void BeginLoad();
    void EndLoad();
    // Takes what a load of the file found over the defaults; false, with the reason, for a file
    // to keep aside.
    bool TakeLoaded(Json::JsonObject::eLoadResult found, std::string& refusal);
    void UpdateMenu();
    void UpdateRestoreQuestion();
    void UpdateDeviceChoice(const std::array<bool, Brimel::Input::kMaxPads>& padDown);
    void UpdateKeyboardStep();
    void UpdatePadStep(const std::array<bool, Brimel::Input::kMaxPads>& padDown);
    void Finish();
    // Escape: the sequence stops and the file's bindings come back.
    void Abandon();
    // The next key of this frame's new-key list, honouring the key-wait flag; -1 for none.
    int TakeNewKey();
    void DrawAssignedValues(std::int32_t steps) const;

public:
    bool operator==(const cKeyConfigMenu&) const = default;
};

extern cKeyConfigMenu& g_KeyConfigMenu; // part of the game's state (game/GameState.hpp)
