// Every mutable value of the application layer, in one record built at program start after the
// engine's and rebuilt whole by ResetApplicationState, so nothing of the application can be left
// out of a reset: the hooks and links the game fills in included. The names the application's
// modules publish (g_GameScene, g_SaveData, cBgmManager::layers...) are references into it,
// defined in AppState.cpp; new application state goes here, never beside it.
#pragma once

#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/ReplayData.hpp"
#include "app/SaveData.hpp"
#include "app/SaveFile.hpp"
#include "app/cBgmManager.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "platform/SaveFolderLock.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct AppState
{
    // Start-up choices and the main loop's flags (AppGlobals.hpp).
    int language = 0;
    int gameScene = 0;
    bool gameRunning = false;
    bool quitRequested = false;
    std::string windowTitle;
    std::string saveFolder;
    int fpsDisplayMode = 0;
    bool logRequested = false;
    bool logEnabled = false;
    bool isFirstRun = false;
    bool loadersLeftRunning = false;
    // The start's: the save folder held for this process, whether the game's data must be there,
    // and why the start failed.
    platform::SaveFolderLock saveFolderLock;
    bool gameDataRequired = false;
    std::string startFailure;

    // Achievement titles and texts (AppGlobals.hpp).
    std::vector<std::u16string> achievementTitles = std::vector<std::u16string>(50, u"？？？");
    std::vector<std::u16string> achievementTexts = std::vector<std::u16string>(50);
    std::vector<std::u16string> achievementSubTexts = std::vector<std::u16string>(50);
    std::vector<std::u16string> itemTexts[3] = {std::vector<std::u16string>(200), std::vector<std::u16string>(200),
                                                std::vector<std::u16string>(200)};
    int achievementFileEnabled = 0;

    // The frame step's pacing and measurement.
    FrameTiming frameTiming;
    std::int64_t stepMicroseconds = 0;
    int measuredFps = 0;
    bool firstFramePresented = false;
    eLoopEnd loopEnd = eLoopEnd::None;

    // What the game fills in: its hooks and the saves' links.
    GameHooks gameHooks;
    GlobalSaveData::LinkTable globalSaveLinks;
    SaveData::LinkTable saveLinks;

    // The saves and what the save files remember through a run.
    GlobalSaveData globalSave;
    SaveData save;
    SaveFileRunState saveFiles;

    // The input channels and the replay.
    cInputFunc inputFunc;
    ReplayRecord replay;

    // Music. The single track is declared first so that the layers go first, as shutdown
    // releases them.
    SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer> bgmPlayer;
    std::vector<SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>> bgmLayers;
    int bgmCurrentLayer = 0;
    int bgmRequestedLayer = 0;
    BgmKind bgmCurrentKind = 0;
    int soundTestEntry = 0;
    int soundTestValue = 0;

    // Sound effects (released before the music), and the null player empty slots play through.
    SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer> silentSePlayer;
    std::array<int, kSoundEffectCount> seCoolDown {};
    cSEManager::PlayerTable sePlayers;

    bool operator==(const AppState&) const = default;
};

// The application's state, built before any other global of the program (after the engine's) and
// destroyed after every other but the engine's and the platform's.
extern AppState g_AppState;

// Program-start state of the application layer: the record destroyed and built anew. Sound
// players go without a stop (the platform may be gone already; releasing ends the sound).
void ResetAppState() noexcept;
