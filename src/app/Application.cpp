#include "app/Application.hpp"

#include "app/AppGlobals.hpp"
#include "app/AppState.hpp"
#include "app/cInputFunc.hpp"
#include "app/FrameStep.hpp"
#include "app/GameFonts.hpp"
#include "app/GameHooks.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "app/cSEManager.hpp"
#include "app/ReplayData.hpp"
#include "app/SaveData.hpp"
#include "app/SaveFile.hpp"
#include "brimel/EngineState.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "brimel/resource/ImageCache.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "brimel/text/CodePage.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/DisplayLoss.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/Platform.hpp"
#include "platform/PlatformState.hpp"
#include "platform/QuitSignal.hpp"
#include "platform/SaveFolderLock.hpp"
#include "platform/Watchdog.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPlaySecondsCap = 3'599'999;
// How long the shutdown waits for reads on other threads before it leaves them running.
constexpr int kShutdownReadWaitMilliseconds = 2'000;
// How long the window may take to open at start: the display may accept the connection and never
// answer. A start takes well under a second.
constexpr int kWindowOpenBoundSeconds = 10;
// How long the rest of the shutdown may take once the saves are written (the read wait above
// included): a display that stopped answering would hold its teardown for ever.
constexpr int kTeardownBoundSeconds = 5;

// The pictures of sprite sheets 0 and 12, which the game start loads at once.
constexpr const char* kLoadingPicture = "img/system/loading.png";
constexpr const char* kWipePicture = "img/system/wipe.png";

// The pictures the game start loads at once and decodes itself, in the order it asks for them
// (the fonts' pages decode behind, on first use or once the first frame is on screen).
std::vector<std::string> StartUpPictures() { return {kLoadingPicture, kWipePicture}; }

// Why the game ends, for the log: every way out writes the same shutdown lines after it.
std::string LoopEndReason()
{
    switch (g_LoopEnd) {
    case eLoopEnd::None:
        break;
    case eLoopEnd::QuitRequested:
        return "EXIT was chosen on the title";
    case eLoopEnd::Signal:
        return platform::DescribeQuitSignal();
    case eLoopEnd::WindowClosed:
        return "its window was closed";
    case eLoopEnd::DisplayLost: {
        const char* what = platform::DisplayLoss::What();
        return std::string("the display was lost (") + (what ? what : "the display") + ")";
    }
    case eLoopEnd::PlatformFailed:
        return "the platform failed (its message pump stopped)";
    }
    return {};
}

// Reads on other threads (loads in the background, decodes ahead and behind) go through the
// engine's streams: they end before the mounts go. One stuck in a read must not keep the game
// from ending, so the wait is bounded (in real time: a test clock that only moves when asked
// would never end it); the mounts then stay for the read, and the process leaves without waiting
// for it.
void ReleaseMountsOnceReadsEnd()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kShutdownReadWaitMilliseconds);
    const auto millisecondsLeft = [&deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left));
    };
    const bool readsEnded = platform::Graphics().StopBackgroundReads(millisecondsLeft())
        && platform::WaitForLoadingThread(millisecondsLeft());
    if (readsEnded) {
        Brimel::File::ReleaseMounts();
    } else {
        g_LoadersLeftRunning = true;
        platform::Log::Printf("a read on a loading thread did not end within %d ms; the game ends without it",
                              kShutdownReadWaitMilliseconds);
    }
}

// Takes the save folder for this process; false when another copy of the game holds it. Where no
// lock can be had at all (a folder this process may not write, a file system without locks) the
// game goes on, as it would have before: it can tell no second copy then, and says so.
bool HoldSaveFolder(const std::string& folder)
{
    std::string notice;
    std::string why;
    const platform::SaveFolderLock::eResult held = g_SaveFolderLock.Take(folder, notice, why);
    if (!notice.empty())
        platform::Log::Printf("%s", notice.c_str());
    switch (held) {
    case platform::SaveFolderLock::eResult::Held:
        return true;
    case platform::SaveFolderLock::eResult::HeldElsewhere:
        g_StartFailure = "the game is already running with the save folder " + folder;
        return false;
    case platform::SaveFolderLock::eResult::Unavailable:
        platform::Log::Printf("%s; a second copy of the game started on this save folder would not be stopped",
                              why.c_str());
        return true;
    }
    return true;
}

// What the player is shown when the save folder is held: the game's texts are Japanese, and the
// English follows them, since the system's dialog may have no Japanese letters to show.
std::string SaveFolderInUseMessage(const std::string& folder)
{
    const std::string english = "The game is already running with this save folder:\n" + folder;
    if (g_Language == eLanguage::English)
        return english;
    return "このセーブフォルダを使うゲームがすでに起動しています：\n" + folder + "\n\n" + english;
}

// The files without which the game's start has nothing to show: the sprite-sheet definitions.
std::vector<std::string> StartDataFiles()
{
    std::vector<std::string> names;
    for (const SpriteDefFileInfo& info : kSpriteDefFiles)
        names.emplace_back(info.path);
    return names;
}

// Adds one second to a play-time counter unless it reached the cap.
template <typename T>
void AddPlaySecond(T& counter)
{
    if (counter < static_cast<T>(kPlaySecondsCap))
        ++counter;
}

} // namespace

std::vector<int> GetSupportedLanguages() { return {eLanguage::Japanese, eLanguage::English}; }

std::string GetSaveFolderPath()
{
    const std::string exe = platform::System().ExecutableFolder();
    if (exe.empty())
        return "./save/";
    return exe + (exe.back() == '/' ? "" : "/") + "save/";
}

void RequireGameData(bool on) { g_GameDataRequired = on; }

int ApplicationMain()
{
    PrepareApplication();
    const int result = GameMain();
    ShutdownEngine();
    return result;
}

void PrepareApplication()
{
    g_Language = eLanguage::Japanese;
    const std::vector<int> languages = GetSupportedLanguages();
    if (std::find(languages.begin(), languages.end(), g_Language) == languages.end())
        g_Language = std::find(languages.begin(), languages.end(), int {eLanguage::English}) != languages.end()
            ? eLanguage::English
            : eLanguage::Japanese;

    // Text conversion code pages (code page 932 -> UTF-16) are selected here with the encodings.
    Brimel::SetCodePageSelectors(2, 6);

    g_WindowScalePresets.assign(10, 0);
}

bool ConfigureApplication()
{
    platform::ISystem& system = platform::System();
    g_LogRequested = true;

    if (g_Language == eLanguage::Japanese || g_Language == eLanguage::English) {
        g_WindowTitle = kGameTitle;
        if (g_EngineInitialized)
            system.SetWindowTitle(g_WindowTitle);
    }
    if (!g_EngineInitialized) {
        g_TargetFps = 60;
        g_EngineSettings.waitVSync = true;
    }
    if (g_Language == eLanguage::English)
        g_GlobalSaveData.TextLanguage = eLanguage::English;

    g_SaveFolder = GetSaveFolderPath();
    const std::string folder = g_SaveFolder.substr(0, g_SaveFolder.size() - 1);
    platform::Log::SetFolder(g_SaveFolder);
    // Said first, before every save file and the log itself fail for the same reason.
    const bool haveFolder = system.FolderExists(folder) || system.CreateFolder(folder);
    if (!haveFolder) {
        const std::string blocked = platform::os::WhatBlocksFolder(folder);
        platform::Log::Printf("the save folder %s could not be made (%s); nothing can be saved in this run",
                              folder.c_str(), blocked.empty() ? "it cannot be created there" : blocked.c_str());
    }
    // Before anything in the folder is read, written or moved aside, the log included (it is
    // opened with the engine): a second copy of the game must leave the first's files as they are.
    if (haveFolder && !HoldSaveFolder(folder))
        return false;

    g_GlobalSaveData.Load();

    // Mount slots: data_en (English only), data_win, data2, data; searched in slot order.
    // The text language is settled between the first slot and the others.
    if (g_Language == eLanguage::English) {
        Brimel::File::SetArchiveMountSlot(12, "data_en", "data_en.bin");
        g_GlobalSaveData.TextLanguage = eLanguage::English;
    } else if (g_Language == eLanguage::Japanese) {
        g_GlobalSaveData.TextLanguage = eLanguage::Japanese;
    }
    Brimel::File::SetArchiveMountSlot(13, "data_win", "data_win.bin");
    Brimel::File::SetArchiveMountSlot(14, "data2", "data2.bin");
    Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");

    // The sprite-sheet table gets its 450 slots here.
    SetSpriteSheetCount(450);

    g_EngineSettings.direct3DVersion = 3;
    g_EngineSettings.fullScreenResolutionMode = 0;
    g_EngineSettings.fullScreenScalingMode = 0;
    if (!g_EngineInitialized) {
        g_EngineSettings.logicalWidth = 640;
        g_EngineSettings.logicalHeight = 480;
    }

    const platform::ScreenSize desktop = system.DesktopSize();

    // A first run is one without globalsave.dat. Nothing is opened: whatever stands there was
    // read (or refused and moved aside) by the load above.
    const bool firstRun = !SaveFile::Exists(g_SaveFolder + "globalsave.dat");
    g_IsFirstRun = firstRun;

    ApplyScreenSizeMode(firstRun, desktop.width, desktop.height);

    g_FpsDisplayMode = 1;
    system.SetRunWhileInactive(g_GlobalSaveData.PauseWhenInactive == 0);
    // Before the window opens, which shows it or not from the start.
    system.SetCursorVisible(g_GlobalSaveData.MouseEnabled == 1);
    return true;
}

void ApplyScreenSizeMode(bool firstRun, int desktopWidth, int desktopHeight)
{
    GlobalSaveData& global = g_GlobalSaveData;
    if (firstRun)
        global.ScreenSizeMode = (desktopWidth >= 1280 && desktopHeight >= 960) ? 0 : 2;

    // A mode outside 0..3 behaves as mode 2 throughout, stored window size included.
    const int mode = (global.ScreenSizeMode >= 0 && global.ScreenSizeMode <= 3) ? global.ScreenSizeMode : 2;
    const bool large = mode <= 1;
    const bool windowed = (mode % 2) == 0;
    const int width = large ? 1280 : 640;
    const int height = large ? 960 : 480;
    if (!g_EngineInitialized) {
        g_EngineSettings.windowed = windowed;
        g_EngineSettings.windowWidth = width;
        g_EngineSettings.windowHeight = height;
        g_EngineSettings.windowScalePresetIndex = -1;
    }
    global.WindowWidth = width;
    global.WindowHeight = height;
}

bool InitEngine()
{
    if (g_EngineInitialized)
        return true;
    platform::ISystem& system = platform::System();

    // Data and save files are found relative to the executable's folder.
    const std::string exe = system.ExecutableFolder();
    if (!exe.empty())
        system.SetCurrentFolder(exe);

    // Asynchronous image loading is switched on here by the image loader.
    if (!platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(true);

    g_LogEnabled = g_LogRequested;
    platform::Log::Enable(g_LogEnabled);
    // Open before the window: the bound on its opening writes its line from a signal handler,
    // which cannot open the file.
    platform::Log::OpenNow();

    EngineSettings& s = g_EngineSettings;
    if (s.logicalWidth == 0 || s.logicalHeight == 0) {
        s.logicalWidth = s.windowWidth;
        s.logicalHeight = s.windowHeight;
    }
    ApplyWindowScale(s.windowScalePresetIndex);

    platform::WindowSettings window;
    window.windowed = s.windowed;
    window.width = s.windowWidth;
    window.height = s.windowHeight;
    window.logicalWidth = s.logicalWidth;
    window.logicalHeight = s.logicalHeight;
    window.title = g_WindowTitle;
    window.backgroundColor = s.backgroundColor & 0x00FFFFFF;
    window.waitVSync = s.waitVSync;
    window.runWhileInactive = system.Settings().runWhileInactive;

    // The file system (mounts, stream callbacks), the sprite-sheet table (at least 90 slots),
    // room for 1000 draw commands, the 10 font slots, the achievement-file switch and the input
    // devices are set up here, in that order, by their modules. Opening the window is most of the
    // start-up; the decoding of the pictures that the game start loads at once needs none, and
    // goes on on other threads meanwhile (a backend that makes a window holds it back until the
    // window is made: threads of the process's own slow the window's making).
    Brimel::File::InitFileSystem();
    // Without its data the game would open an empty window and keep it open: that is said here
    // instead, before there is a window.
    if (g_GameDataRequired) {
        const std::vector<std::string> needed = StartDataFiles();
        if (const std::string why = Brimel::File::WhyNoneOpens(needed); !why.empty()) {
            std::string names;
            for (const std::string& name : needed)
                names += (names.empty() ? "" : ", ") + name;
            g_StartFailure = "the game's data cannot be read (none of " + names + " is found): " + why;
            Brimel::File::ReleaseMounts();
            return false;
        }
    }
    platform::Graphics().DecodeImagesAhead(StartUpPictures());
    if (!system.Start(window)) {
        platform::Log::Printf("the platform could not start: %s", system.StartError().c_str());
        // No thread is left reading the files when the game ends here.
        ReleaseMountsOnceReadsEnd();
        return false;
    }
    // The sound device opens on a thread of its own while the engine sets up; whether there is
    // sound is settled below, where it always was. Opened while the window was made, it slowed
    // the window's making by about what it saved.
    SoundPlayer::BeginStartingSoundDevice();

    if (SpriteSheetTable.empty())
        SetSpriteSheetCount(90);
    ReserveDrawQueue(1000);

    Brimel::CreateFontSlots();
    AchievementFileEnabled = 0;

    // The pads start after the first frame is presented (StepFrame): starting SDL's joystick
    // subsystem takes milliseconds, and no pad can be pressed before there is a frame to see.
    Brimel::Input::InitInputPadsLater();

    // The random generator is seeded from the calendar clock here.
    Brimel::SeedRandom(static_cast<std::uint32_t>(system.CalendarSeconds()));

    // Without a sound device the game runs silent: the factories then make null players.
    g_SoundEnabled = SoundPlayer::StartSoundDevice();
    g_EngineInitialized = true;
    platform::Log::Printf("engine started: %dx%d %s", s.windowWidth, s.windowHeight,
                          s.windowed ? "windowed" : "full screen");
    return true;
}

void InitGame()
{
    RunHook(g_GameHooks.loadKeyConfig);
    RunHook(g_GameHooks.buildObjectPools);
    g_SaveData.Load();
    // The default sound-player group is created here.
    if (!SoundPlayer::g_DefaultPlayerGroupe)
        SoundPlayer::g_DefaultPlayerGroupe = SoundPlayer::CreatePlayerGroupe();
    RunHook(g_GameHooks.loadTitleAssets);
    // Sprite sheet 0 (loading picture) and 12 (wipe) load at once here, asynchronous loading is
    // switched off, and font slot 0 gets font_30 with the button glyphs.
    if (CSpriteSheet* loading = SpriteSheetAt(0))
        LoadSpriteSheet(kLoadingPicture, *loading, false);
    if (CSpriteSheet* wipe = SpriteSheetAt(12))
        LoadSpriteSheet(kWipePicture, *wipe, false);
    if (platform::GetUseASyncLoadFlag())
        platform::SetUseASyncLoadFlag(false);
    LoadGameFonts();
    // A picture decoded ahead that no load took (a font file that failed) is not kept.
    platform::Graphics().DecodeImagesAhead({});
    RegisterButtonGlyphs();
    RunHook(g_GameHooks.resetPlayer);
    g_GameScene = eGameScene::Title;
}

void ReleaseGameResources()
{
    RunHook(g_GameHooks.releaseSceneSounds);
    // The sound-effect manager's players, the music layers, the music player and the default
    // player group are released here.
    cSEManager::ReleasePlayers();
    cBgmManager::Clear();
    cBgmManager::ReleaseTrack();
    SoundPlayer::g_DefaultPlayerGroupe.reset();
}

int GameMain()
{
    if (!BeginGameMain())
        return kExitStartFailed;
    while (StepFrame())
        RunMainLoopPass();
    return EndGameMain() ? kExitOk : kExitSavesNotWritten;
}

bool BeginGameMain()
{
    // Connecting to the display starts with the desktop size, in the configuration.
    platform::Watchdog::Arm(kWindowOpenBoundSeconds * 1000, kExitStartFailed,
                            std::string(kGameTitle) + ": could not start: the window did not open within "
                                + std::to_string(kWindowOpenBoundSeconds) + " s (the display does not answer)");
    const bool configured = ConfigureApplication();
    const bool started = configured && InitEngine();
    platform::Watchdog::Disarm();
    if (!configured) {
        // Not a line of it in the log: that file is the other copy's. The dialog waits for the
        // player, so it comes after the bound on the window's opening is off; this copy has
        // nothing to save, so a quit signal may end it meanwhile as it would any program.
        std::fprintf(stderr, "%s: could not start: %s\n", kGameTitle, g_StartFailure.c_str());
        platform::RestoreDefaultQuitSignals();
        if (!platform::QuitSignalled()) {
            const std::string folder = g_SaveFolder.substr(0, g_SaveFolder.size() - 1);
            platform::System().ShowErrorMessage(kGameTitle, SaveFolderInUseMessage(folder));
        }
        return false;
    }
    if (!started) {
        // Without a window the log file is the only trace, and a player who started the game
        // from a shell or a launcher would not know to look there.
        if (g_StartFailure.empty()) {
            platform::Log::Printf("the game ends: the platform could not start (%s)",
                                  platform::System().StartError().c_str());
            std::fprintf(stderr, "%s: could not start: %s\n", kGameTitle, platform::System().StartError().c_str());
        } else {
            platform::Log::Printf("the game ends: %s", g_StartFailure.c_str());
            std::fprintf(stderr, "%s: could not start: %s\n", kGameTitle, g_StartFailure.c_str());
        }
        return false;
    }

    // Sprite-sheet definitions: img/bg01.bin, img/dot.bin, img/system.bin, img/title.bin.
    // They are read at once, so background loading is off first; their results are not checked.
    platform::SetUseASyncLoadFlag(false);
    LoadBg01SpriteDefs();
    LoadDotSpriteDefs();
    LoadSystemSpriteDefs();
    LoadTitleSpriteDefs();

    InitGame();
    g_GameRunning = true;
    return true;
}

bool EndGameMain()
{
    // A driver that leaves the loop itself (tests, tools) gives no reason.
    if (const std::string reason = LoopEndReason(); !reason.empty())
        platform::Log::Printf("the game ends: %s", reason.c_str());
    platform::Log::Write("main loop ended; shutting down");
    g_GlobalSaveData.Save();
    // A save that failed during the run gets its last chance; what still cannot be written is
    // lost with the process, and the exit code says so.
    const bool savesWritten = SaveFile::RetryUnwritten();
    if (!savesWritten) {
        std::string files;
        for (const std::string& path : SaveFile::UnwrittenFiles())
            files += (files.empty() ? "" : ", ") + path;
        platform::Log::Printf("not written at exit: %s", files.c_str());
        std::fprintf(stderr, "%s: could not write %s\n", kGameTitle, files.c_str());
    }
    // The saves are on disk (or cannot be): from here nothing the player would lose is left, and
    // the process ends within the bound with the code it would have had.
    const int exitCode = savesWritten ? kExitOk : kExitSavesNotWritten;
    platform::Watchdog::Arm(kTeardownBoundSeconds * 1000, exitCode,
                            std::string(kGameTitle) + ": the shutdown did not finish within "
                                + std::to_string(kTeardownBoundSeconds)
                                + " s of writing the saves; the process ends with code " + std::to_string(exitCode));
    RunHook(g_GameHooks.finishTitleLoadList);
    RunHook(g_GameHooks.finishStageLoadLists);
    // Sprite sheets 0 to 334 are unloaded here.
    for (int slot = 0; slot <= 334; ++slot)
        if (CSpriteSheet* sheet = SpriteSheetAt(slot))
            sheet->Unload();
    RunHook(g_GameHooks.deleteEffectPool);
    ReleaseGameResources();
    RunHook(g_GameHooks.shutdownTalk);
    // Fonts 0 to 4 are deleted here.
    for (int slot = 0; slot <= 4; ++slot)
        Brimel::DeleteFont(slot);
    return savesWritten;
}

void RunMainLoopPass()
{
    SaveData& save = g_SaveData;
    ++save.FrameTick;
    if (save.FrameTick > 59) {
        AddPlaySecond(g_GlobalSaveData.TotalPlaySeconds);
        AddPlaySecond(save.PlaySeconds);
        save.FrameTick = 0;
        if ((g_GameScene == eGameScene::StageSelect || g_GameScene == eGameScene::Stage) && save.CurrentSlot >= 0
            && save.CurrentSlot <= 2)
            AddPlaySecond(save.SlotPlaySeconds[static_cast<std::size_t>(save.CurrentSlot)]);
    }

    // The input channels are updated here, then replay playback overwrites its channels.
    g_InputFunc.Update();
    ReplayData::Step(g_InputFunc);

    switch (g_GameScene) {
    case eGameScene::Title:
        RunHook(g_GameHooks.updateTitle);
        break;
    case eGameScene::Settings:
        RunHook(g_GameHooks.updateSettings);
        break;
    case eGameScene::KeyConfig:
        RunHook(g_GameHooks.updateKeyConfig);
        break;
    case eGameScene::StageSelect:
        RunHook(g_GameHooks.updateStageSelect);
        break;
    case eGameScene::Stage:
        RunHook(g_GameHooks.updateStage);
        break;
    case eGameScene::Ending:
        RunHook(g_GameHooks.updateEnding);
        break;
    default:
        break;
    }
}

void ShutdownEngine()
{
    if (!g_EngineInitialized)
        return;
    platform::ISystem& system = platform::System();
    while (!PollBackgroundTask())
        system.SleepMilliseconds(1);
    g_SoundEnabled = false;
    SoundPlayer::StopSoundDevice();
    RunHook(g_GameHooks.saveAchievementFile);
    // Fonts, the draw queue, the sprite sheets and the mounts are released here, in that order.
    Brimel::DeleteAllFonts();
    ClearDrawQueue();
    ReleaseSpriteSheetTable();
    ReleaseMountsOnceReadsEnd();
    system.End();
    g_EngineInitialized = false;
    platform::Log::Write("shut down");
    platform::Log::Close();
}

void ResetApplicationState()
{
    // Layer by layer from the top: each layer's records may still hold what the layers below
    // are about to rebuild (the game's sheets and load lists, the application's sound players).
    // The game's hooks go with the application's state: the game's entry fills them again.
    RunHook(g_GameHooks.resetGameState);
    ResetAppState();
    platform::SetUseASyncLoadFlag(false);
    // Decodes ahead read through the engine's file system.
    if (platform::IsInstalled())
        platform::Graphics().DecodeImagesAhead({});
    ResetEngineState();
    // Last: the layers above give their handles back as they go. The platform's flags, the quit
    // signal and the display-loss record with it.
    platform::ResetPlatformState();
}
