// The program's spine: start-up of the platform, engine and game, the main loop and shutdown.
#pragma once

#include <string>
#include <vector>

// The whole program: language, GameMain, then the engine's shutdown. Returns GameMain's result.
int ApplicationMain();
// The game's own entry requires its data: a start whose mounts give none of the sprite-sheet
// definitions then ends before the window opens, saying why. Off at program start: the
// application core's tests run it on folders without the game's data.
void RequireGameData(bool on);
// ApplicationMain's first step: the language, the text code pages, the window-scale presets.
void PrepareApplication();
// The program's exit codes.
inline constexpr int kExitOk = 0;
// The platform could not start, the game's data cannot be read (RequireGameData), or another
// copy of the game holds the save folder.
inline constexpr int kExitStartFailed = 1;
inline constexpr int kExitSavesNotWritten = 2; // a save file's last write failed, also at exit

// Configure, start the engine and game, run the main loop, shut the game down. One of the exit
// codes above.
int GameMain();
// GameMain's two halves around the main loop, for drivers that step the loop themselves (tests):
// everything up to the first frame (false when the start failed, saying why on standard error),
// and the game's shutdown after the last one (false when a save file's last write failed and
// failed again).
bool BeginGameMain();
bool EndGameMain();

// False when another copy of the game holds the save folder (g_StartFailure says so); nothing in
// that folder is then read, written or moved aside, the log included.
bool ConfigureApplication();
// False when the platform fails to start, or when the game's data is required and none of the
// mounts gives it (g_StartFailure then says which archive or folder, and why).
bool InitEngine();
void InitGame();
void ReleaseGameResources();
// The engine's half of shutdown (runs only after a successful InitEngine).
void ShutdownEngine();

// One pass of the main loop after StepFrame returned true.
void RunMainLoopPass();

std::vector<int> GetSupportedLanguages();
// The executable's folder + "/save/" (UTF-8); "./save/" when the folder is unknown.
std::string GetSaveFolderPath();

// Screen mode -> window. Applies GlobalSaveData::ScreenSizeMode to the engine settings
// (only while the engine is not running) and to the stored window size.
void ApplyScreenSizeMode(bool firstRun, int desktopWidth, int desktopHeight);

// Program-start state of every layer (tests): the game's state through its hook, then the
// application's (hooks and save links included, so empty until the game's entry fills them
// again), the platform's flags and the engine's state, each rebuilt.
void ResetApplicationState();
