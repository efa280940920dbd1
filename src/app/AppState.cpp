/*
 * Keeps all mutable application state in one AppState record and binds each published global name,
 * static class member included, as a reference to one of its members. ResetAppState rebuilds the
 * whole state at once by destroying the record and constructing a new one in the same storage;
 * since the address never changes, every reference bound here stays valid across rebuilds. Only
 * the members' contents are renewed, which includes releasing the save folder lock held by the old
 * record.
 */
#include "app/AppState.hpp"

#include "app/AppGlobals.hpp"

#include <memory>

// Built before the program's other globals (after the engine's at 1100), so that no initializer
// or destructor anywhere else can meet it unbuilt or gone.
AppState g_AppState __attribute__((init_priority(1200)));

// The published names, bound once (constant initialization) and valid across every rebuild: the
// rebuild puts a new record into the same storage.
int& g_Language = g_AppState.language;
int& g_GameScene = g_AppState.gameScene;
bool& g_GameRunning = g_AppState.gameRunning;
bool& g_QuitRequested = g_AppState.quitRequested;
std::string& g_WindowTitle = g_AppState.windowTitle;
std::string& g_SaveFolder = g_AppState.saveFolder;
int& g_FpsDisplayMode = g_AppState.fpsDisplayMode;
bool& g_LogRequested = g_AppState.logRequested;
bool& g_LogEnabled = g_AppState.logEnabled;
bool& g_IsFirstRun = g_AppState.isFirstRun;
bool& g_LoadersLeftRunning = g_AppState.loadersLeftRunning;
platform::SaveFolderLock& g_SaveFolderLock = g_AppState.saveFolderLock;
bool& g_GameDataRequired = g_AppState.gameDataRequired;
std::string& g_StartFailure = g_AppState.startFailure;

std::vector<std::u16string>& g_AchievementTitles = g_AppState.achievementTitles;
std::vector<std::u16string>& g_AchievementTexts = g_AppState.achievementTexts;
std::vector<std::u16string>& g_AchievementSubTexts = g_AppState.achievementSubTexts;
std::vector<std::u16string> (&g_ItemTexts)[3] = g_AppState.itemTexts;
int& AchievementFileEnabled = g_AppState.achievementFileEnabled;

FrameTiming& g_FrameTiming = g_AppState.frameTiming;
std::int64_t& g_StepMicroseconds = g_AppState.stepMicroseconds;
int& g_MeasuredFps = g_AppState.measuredFps;
bool& g_FirstFramePresented = g_AppState.firstFramePresented;
eLoopEnd& g_LoopEnd = g_AppState.loopEnd;

GameHooks& g_GameHooks = g_AppState.gameHooks;
// Static members of the save, replay, music and sound-effect classes are bound the same way, so
// their state is rebuilt with the rest.
GlobalSaveData::LinkTable& GlobalSaveData::Links = g_AppState.globalSaveLinks;
SaveData::LinkTable& SaveData::Links = g_AppState.saveLinks;

GlobalSaveData& g_GlobalSaveData = g_AppState.globalSave;
SaveData& g_SaveData = g_AppState.save;

cInputFunc& g_InputFunc = g_AppState.inputFunc;
int& ReplayData::FrameIndex = g_AppState.replay.frameIndex;
std::uint8_t& ReplayData::Recording = g_AppState.replay.recording;
std::uint8_t& ReplayData::Playback = g_AppState.replay.playback;
ReplayData::ChannelTable& ReplayData::Channels = g_AppState.replay.channels;

SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>& g_BgmPlayer = g_AppState.bgmPlayer;
std::vector<SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>>& cBgmManager::layers = g_AppState.bgmLayers;
int& cBgmManager::CurrentLayer = g_AppState.bgmCurrentLayer;
int& cBgmManager::RequestedLayer = g_AppState.bgmRequestedLayer;
BgmKind& cBgmManager::CurrentKind = g_AppState.bgmCurrentKind;
int& cBgmManager::SoundTestEntry = g_AppState.soundTestEntry;
int& cBgmManager::SoundTestValue = g_AppState.soundTestValue;

std::array<int, kSoundEffectCount>& cSEManager::CoolDown = g_AppState.seCoolDown;
cSEManager::PlayerTable& cSEManager::Players = g_AppState.sePlayers;

// Pointers or iterators into the old members' contents, such as string or vector elements, do not
// survive this; only the names bound above do. Under noexcept, an exception from the constructor
// ends the process.
void ResetAppState() noexcept
{
    std::destroy_at(&g_AppState);
    std::construct_at(&g_AppState);
}
