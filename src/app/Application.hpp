// The program's spine: start-up of the platform, engine and game, the main loop and shutdown.
#pragma once

#include <string>
#include <vector>

// The whole program: language, GameMain, then the engine's shutdown. Returns GameMain's result.
int ApplicationMain();
// ApplicationMain's first step: the language, the text code pages, the window-scale presets.
void PrepareApplication();
// The program's exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitStartFailed = 1;     // the platform could not start
inline constexpr int kExitSavesNotWritten = 2; // a save file's last write failed, also at exit

// Configure, start the engine and game, run the main loop, shut the game down. One of the exit
// codes above.
int GameMain();
// GameMain's two halves around the main loop, for drivers that step the loop themselves (tests):
// everything up to the first frame (false when the platform could not start), and the game's
// shutdown after the last one (false when a save file's last write failed and failed again).
bool BeginGameMain();
bool EndGameMain();

bool ConfigureApplication();
// False only when the platform fails to start.
bool InitEngine();
void InitGame();
void ReleaseGameResources();
// The engine's half of shutdown (runs only after a successful InitEngine).
void ShutdownEngine();

// One pass of the main loop after StepFrame returned true.
void RunMainLoopPass();
// One pass of the inline ending scene.
void RunEndingScene();

std::vector<int> GetSupportedLanguages();
// The executable's folder + "/save/" (UTF-8); "./save/" when the folder is unknown.
std::string GetSaveFolderPath();

// Screen mode -> window. Applies GlobalSaveData::ScreenSizeMode to the engine settings
// (only while the engine is not running) and to the stored window size.
void ApplyScreenSizeMode(bool firstRun, int desktopWidth, int desktopHeight);

// Puts every global of the application core back to its program-start value (tests).
void ResetApplicationState();
