// Process-wide application state: language, top-level scene, run and quit flags, window title,
// save folder. The names are parts of the application's state (AppState.hpp), rebuilt by its
// reset.
#pragma once

#include <string>
#include <vector>

namespace platform {
class SaveFolderLock;
}

// Application languages.
enum eLanguage : int
{
    Japanese = 1,
    English = 2,
};

// The top-level scene value dispatched once per main-loop pass.
enum eGameScene : int
{
    Title = 0,
    Settings = 1,
    KeyConfig = 2,
    StageSelect = 3,
    Stage = 5,
    Ending = 7,
};

extern int& g_Language;            // eLanguage; chosen by ApplicationMain
extern int& g_GameScene;           // eGameScene
extern bool& g_GameRunning;        // set just before the main loop
extern bool& g_QuitRequested;      // set by the title menu's exit
extern std::string& g_WindowTitle; // UTF-8; base of the frame-rate title
extern std::string& g_SaveFolder;  // UTF-8, ends with '/'
extern int& g_FpsDisplayMode;      // 1 or 2: the window title carries the measured rate
extern bool& g_LogRequested;
extern bool& g_LogEnabled;
extern bool& g_IsFirstRun;         // no globalsave.dat at start-up; read by the title scene
// The shutdown left a loading thread stuck in a read, with the files it reads through: the
// process must leave without tearing the platform down (that would wait for the read).
extern bool& g_LoadersLeftRunning;
// The save folder held for this process from the configuration on, so that a second copy of the
// game never writes over the first's files; let go of when the process ends, or at a reset.
extern platform::SaveFolderLock& g_SaveFolderLock;
// The start ends before the window opens when the mounts give none of the sprite-sheet
// definitions (RequireGameData).
extern bool& g_GameDataRequired;
// Why the start failed, said after "could not start: " (empty: it did not, or the platform could
// not start, which says why itself).
extern std::string& g_StartFailure;

// Achievement titles and texts, filled and read by the achievement screens.
extern std::vector<std::u16string>& g_AchievementTitles;    // 50, "？？？" until filled
extern std::vector<std::u16string>& g_AchievementTexts;     // 50
extern std::vector<std::u16string>& g_AchievementSubTexts;  // 50
extern std::vector<std::u16string> (&g_ItemTexts)[3];         // 200 each
// Whether unlocks are also written to Achievement.bin: the engine start switches it off and
// nothing in the game switches it on (tests do).
extern int& AchievementFileEnabled;

// Punctuation the talk text layout treats specially.
extern const std::u16string g_PunctuationSetOne; // 。？！♪…
extern const std::u16string g_PunctuationSetTwo; // 、。？！♪…

// The window title text.
inline constexpr const char* kGameTitle = "VEXO VEXO NOOK ver1.01";
