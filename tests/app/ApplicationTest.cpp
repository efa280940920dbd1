/*
 * Exercises the application core end to end on the headless backend that AppFixture resets before
 * each test: configuration, engine and game start, the main loop, the ways the game ends, and
 * shutdown. Most tests install lambdas in g_GameHooks to watch or steer the game from inside a
 * frame. They then call ApplicationMain, BeginGameMain or RunMainLoopPass and check the globals,
 * the settings the platform recorded, captured standard error and save/Log.txt. Tests that loop
 * over cases call ResetApplicationState at the top of each case, because the fixture resets only
 * once per test. Every file a run writes lands under the fixture's temporary folder.
 */
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "brimel/EngineState.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/DisplayLoss.hpp"
#include "platform/ImageDecoder.hpp"
#include "platform/OsServices.hpp"
#include "platform/QuitSignal.hpp"
#include "platform/SaveFolderLock.hpp"
#include "platform/Streams.hpp"

#include "AppFixture.hpp"

#include <array>
#include <csignal>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ApplicationTest = AppFixture;

// A desktop size and the window size a first run is expected to pick for it.
struct FirstRunCase
{
    int desktopWidth, desktopHeight;
    int windowWidth, windowHeight;
};

TEST_F(ApplicationTest, FirstRunPicksTheWindowFromTheDesktopSize)
{
    // 1280x960 is expected only when the desktop is at least 1280 wide and 960 high; one pixel
    // short in either direction (1279 or 959) drops to 640x480, as does 1024x768.
    const std::vector<FirstRunCase> cases {
        {1920, 1080, 1280, 960},
        {1280, 960, 1280, 960},
        {1279, 1080, 640, 480},
        {1920, 959, 640, 480},
        {1024, 768, 640, 480},
    };
    for (const FirstRunCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight));
        // Each case starts from program-start globals so that ConfigureApplication sees a first
        // run again and writes the window size anew.
        ResetApplicationState();
        System().SetDesktopSize(c.desktopWidth, c.desktopHeight);
        g_Language = eLanguage::Japanese;
        ConfigureApplication();
        EXPECT_TRUE(g_IsFirstRun);
        EXPECT_TRUE(g_EngineSettings.windowed);
        EXPECT_EQ(g_EngineSettings.windowWidth, c.windowWidth);
        EXPECT_EQ(g_EngineSettings.windowHeight, c.windowHeight);
        // The chosen size is also stored in the global save, so the engine settings and the save
        // must agree.
        EXPECT_EQ(g_GlobalSaveData.WindowWidth, c.windowWidth);
        EXPECT_EQ(g_GlobalSaveData.WindowHeight, c.windowHeight);
    }
}

// A stored ScreenSizeMode with the windowed flag and size it is expected to produce.
struct ModeCase
{
    int mode;
    bool windowed;
    int width, height;
};

TEST_F(ApplicationTest, StoredScreenModeChoosesWindowAndFullScreen)
{
    // Even modes 0 and 2 are windowed and odd modes 1 and 3 full screen; 0 and 1 give 1280x960, 2
    // and 3 give 640x480.
    const std::vector<ModeCase> cases {
        {0, true, 1280, 960}, {1, false, 1280, 960}, {2, true, 640, 480}, {3, false, 640, 480},
        // Anything else behaves as mode 2, the stored size for mouse mapping included.
        {4, true, 640, 480},  {-1, true, 640, 480},  {99, true, 640, 480},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetApplicationState();
        g_GlobalSaveData.ScreenSizeMode = c.mode;
        // Every case passes the same arguments, so only the stored mode varies between them.
        ApplyScreenSizeMode(false, 1920, 1080);
        EXPECT_EQ(g_EngineSettings.windowed, c.windowed);
        EXPECT_EQ(g_EngineSettings.windowWidth, c.width);
        EXPECT_EQ(g_EngineSettings.windowHeight, c.height);
        // No mode selects a scale preset; the index stays -1 in every case.
        EXPECT_EQ(g_EngineSettings.windowScalePresetIndex, -1);
        EXPECT_EQ(g_GlobalSaveData.WindowWidth, c.width);
        EXPECT_EQ(g_GlobalSaveData.WindowHeight, c.height);
    }
}

// Checks the fixed values ConfigureApplication sets, whatever the desktop: title, frame rate,
// vsync, logical size and save folder.
TEST_F(ApplicationTest, ConfigureSetsTitleRateSaveFolderAndInactiveSwitch)
{
    g_Language = eLanguage::Japanese;
    // With pausing turned off in the global save, the platform is expected to be told to keep
    // running while the window is inactive.
    g_GlobalSaveData.PauseWhenInactive = 0;
    ConfigureApplication();
    EXPECT_EQ(g_WindowTitle, "VEXO VEXO NOOK ver1.01");
    EXPECT_EQ(g_TargetFps, 60);
    EXPECT_TRUE(g_EngineSettings.waitVSync);
    EXPECT_EQ(g_FpsDisplayMode, 1);
    EXPECT_EQ(g_EngineSettings.logicalWidth, 640);
    EXPECT_EQ(g_EngineSettings.logicalHeight, 480);
    // The save folder is the fixture folder plus "save/" with a trailing slash, and configuring
    // also creates it on disk.
    EXPECT_EQ(g_SaveFolder, Folder().Path() + "/save/");
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "save"));
    EXPECT_TRUE(System().Settings().runWhileInactive);
    EXPECT_EQ(g_GlobalSaveData.TextLanguage, eLanguage::Japanese);
}

TEST_F(ApplicationTest, SaveFolderFallsBackWhenTheExecutableFolderIsUnknown)
{
    // With an empty executable folder the save path falls back to one relative to the current
    // folder.
    System().SetExecutableFolder("");
    EXPECT_EQ(GetSaveFolderPath(), "./save/");
}

TEST_F(ApplicationTest, EngineStartHandsTheWindowSettingsToThePlatform)
{
    g_Language = eLanguage::Japanese;
    System().SetDesktopSize(1920, 1080);
    ConfigureApplication();
    // Asserted, because the checks after it read state that only a successful start sets.
    ASSERT_TRUE(InitEngine());
    EXPECT_TRUE(g_EngineInitialized);
    EXPECT_TRUE(g_SoundEnabled);
    // Starting the engine moves the platform's current folder to the fixture folder.
    EXPECT_EQ(System().CurrentFolder(), Folder().Path());
    const platform::WindowSettings& w = System().Settings();
    EXPECT_TRUE(w.windowed);
    EXPECT_EQ(w.width, 1280);
    EXPECT_EQ(w.height, 960);
    EXPECT_EQ(w.title, "VEXO VEXO NOOK ver1.01");
    EXPECT_TRUE(w.waitVSync);
    // A second start does nothing.
    ASSERT_TRUE(InitEngine());
    // The second InitEngine still returns true, but the platform was started only once.
    EXPECT_EQ(System().StartCount(), 1);
}

TEST_F(ApplicationTest, GameStartPicturesDecodedAheadOrBehindShowTheirFilesPixels)
{
    const std::string dataBin = platform::os::ExecutableFolder() + "/data.bin";
    // This test needs the generated archive and is skipped where it is absent.
    if (!std::filesystem::exists(dataBin))
        GTEST_SKIP() << "no generated data.bin beside the test binary";
    // Linked into the fixture folder so that the game start's mounts find the archive there.
    std::filesystem::create_symlink(dataBin, Folder() / "data.bin");
    PrepareApplication();
    ASSERT_TRUE(BeginGameMain());

    struct Loaded
    {
        std::string path;
        int handle;
    };
    // Each entry pairs a file path with the first image handle the game start gave it: sprite
    // sheets 0 and 12 and the first page of fonts 0, 1 and 6.
    const std::vector<Loaded> loaded {
        {"img/system/loading.png", SpriteSheetAt(0)->imageHandles.at(0)},
        {"img/system/wipe.png", SpriteSheetAt(12)->imageHandles.at(0)},
        {"font_30_00.tga", Brimel::GetFont(0)->Page(0).imageHandles.at(0)},
        {"font_36_00.tga", Brimel::GetFont(1)->Page(0).imageHandles.at(0)},
        {"font_36_en_00.tga", Brimel::GetFont(6)->Page(0).imageHandles.at(0)},
    };
    // The loading picture and the wipe were decoded ahead; the font pages decode behind.
    EXPECT_EQ(Graphics().Images().DecodedAheadTaken(), 2);
    // Whether a picture was decoded ahead or behind, its pixels must match a plain read and decode
    // of the same file, byte for byte.
    for (const Loaded& l : loaded) {
        // What a plain load would show: the file as the mounts give it, decoded here.
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(platform::ReadWholeStream(l.path, bytes)) << l.path;
        platform::Bitmap plain;
        ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), plain)) << l.path;
        const platform::Bitmap shown = Graphics().ImagePixels(l.handle);
        EXPECT_EQ(shown.width, plain.width) << l.path;
        EXPECT_EQ(shown.height, plain.height) << l.path;
        EXPECT_TRUE(shown.pixels == plain.pixels) << l.path;
    }
    // EndGameMain pairs with the successful BeginGameMain above.
    EndGameMain();
}

TEST_F(ApplicationTest, PlatformThatFailsToStartEndsTheProgramWithAnError)
{
    System().SetFailStart(true);
    bool gameStarted = false;
    // The key configuration hook marks that game setup began; a failed platform start must end the
    // program before it.
    g_GameHooks.loadKeyConfig = [&] { gameStarted = true; };
    testing::internal::CaptureStderr();
    // A platform that cannot start makes ApplicationMain return 1.
    EXPECT_EQ(ApplicationMain(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // One line on standard error says why, whatever the log said before it.
    const std::string line = "VEXO VEXO NOOK ver1.01: could not start: the headless platform was told to fail\n";
    // Asserted first, since substr with a start past the end of err would throw rather than fail
    // the check.
    ASSERT_GE(err.size(), line.size()) << err;
    EXPECT_EQ(err.substr(err.size() - line.size()), line);
    EXPECT_FALSE(gameStarted);
    EXPECT_FALSE(g_EngineInitialized);
    EXPECT_FALSE(g_GameRunning);
}

TEST_F(ApplicationTest, SoundDeviceOpenedAheadIsSettledBeforeTheFirstSoundPlayer)
{
    platform::headless::HeadlessAudio& audio = Backend().HeadlessAudioPart();
    // Slower than the rest of the engine's start: whoever reads the outcome too early sees none.
    audio.SetOpenMilliseconds(50);
    // The same start is run once with a device that opens and once with one that fails.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "a device that opens" : "a device that fails to open");
        ResetApplicationState();
        audio.SetFailOpen(!opens);
        // Earlier cases may already have opened the device, so only one more attempt per start is
        // expected.
        const int attempts = audio.OpenAttempts();
        // The game's first sound player is the default group, made after the key configuration.
        bool enabledAtKeys = !opens;
        bool openAtKeys = !opens;
        g_GameHooks.loadKeyConfig = [&] {
            enabledAtKeys = g_SoundEnabled;
            openAtKeys = audio.IsDeviceOpen();
        };
        ASSERT_TRUE(BeginGameMain());
        EXPECT_EQ(enabledAtKeys, opens);
        EXPECT_EQ(openAtKeys, opens);
        // The default player group exists either way; it is a null player exactly when the device
        // failed to open.
        ASSERT_NE(SoundPlayer::g_DefaultPlayerGroupe, nullptr);
        EXPECT_EQ(SoundPlayer::g_DefaultPlayerGroupe->IsNull(), !opens);
        EXPECT_EQ(audio.OpenAttempts(), attempts + 1);
        const std::string log = Folder().Read("save/Log.txt");
        // The no-sound line appears in the log only in the case where the device fails.
        EXPECT_EQ(log.find("no sound device: the game runs without sound") != std::string::npos, !opens) << log;
        EndGameMain();
        // Shut down so that the next case's BeginGameMain starts the engine again.
        ShutdownEngine();
    }
}

TEST_F(ApplicationTest, WindowThatFailsToOpenEndsTheStartCleanlyWithoutOpeningTheSoundDevice)
{
    // The pictures of the game start decode meanwhile, where the data is at hand.
    const std::string dataBin = platform::os::ExecutableFolder() + "/data.bin";
    // The archive is linked only when it exists; the test runs either way.
    if (std::filesystem::exists(dataBin))
        std::filesystem::create_symlink(dataBin, Folder() / "data.bin");
    platform::headless::HeadlessAudio& audio = Backend().HeadlessAudioPart();
    audio.SetOpenMilliseconds(100);
    System().SetFailStart(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BeginGameMain());
    // Captured only to keep the expected failure message off the test output.
    testing::internal::GetCapturedStderr();
    // The sound device opens only once the window is there; no read is left on the engine's
    // files, which are let go.
    EXPECT_EQ(audio.OpenAttempts(), 0);
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_TRUE(g_EngineState.mounts.empty());
    EXPECT_FALSE(g_LoadersLeftRunning);
    EXPECT_FALSE(g_EngineInitialized);

    // Nothing of it is left in the way of a start that succeeds.
    ResetApplicationState();
    // The second half clears the failure; the start must now open the device exactly once.
    System().SetFailStart(false);
    ASSERT_TRUE(BeginGameMain());
    EXPECT_TRUE(g_SoundEnabled);
    EXPECT_EQ(audio.OpenAttempts(), 1);
    EndGameMain();
}

TEST_F(ApplicationTest, QuitRequestFinishesTheFrameThenRunsShutdownInOrder)
{
    std::vector<std::string> calls;
    int titleFrames = 0;
    g_GameHooks.loadKeyConfig = [&] { calls.push_back("keys"); };
    g_GameHooks.buildObjectPools = [&] { calls.push_back("pools"); };
    g_GameHooks.loadTitleAssets = [&] { calls.push_back("title assets"); };
    g_GameHooks.resetPlayer = [&] { calls.push_back("player"); };
    g_GameHooks.updateTitle = [&] {
        ++titleFrames;
        // Quit is requested on the third frame, and that frame still records itself, showing the
        // frame runs to its end.
        if (titleFrames == 3)
            g_QuitRequested = true;
        calls.push_back("title frame");
    };
    g_GameHooks.finishTitleLoadList = [&] {
        // The global save is written before anything is released.
        calls.push_back(Folder().Exists("save/globalsave.dat") ? "finish (saved)" : "finish (not saved)");
    };
    g_GameHooks.deleteEffectPool = [&] { calls.push_back("effects"); };
    g_GameHooks.releaseSceneSounds = [&] { calls.push_back("sounds"); };
    g_GameHooks.shutdownTalk = [&] { calls.push_back("talk"); };
    g_GameHooks.saveAchievementFile = [&] { calls.push_back("achievements"); };

    EXPECT_EQ(ApplicationMain(), 0);
    // The four startup hooks, three title frames, then the shutdown hooks in order; "finish
    // (saved)" shows globalsave.dat already existed when finishTitleLoadList ran.
    const std::vector<std::string> expected {
        "keys",  "pools", "title assets", "player", "title frame", "title frame", "title frame",
        "finish (saved)", "effects", "sounds", "talk", "achievements",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(titleFrames, 3);
    // After ApplicationMain returns, the platform is stopped and the engine and sound are marked
    // off.
    EXPECT_FALSE(System().IsStarted());
    EXPECT_FALSE(g_EngineInitialized);
    EXPECT_FALSE(g_SoundEnabled);
}

TEST_F(ApplicationTest, ClosedWindowEndsTheLoopLikeTheQuitRequest)
{
    int frames = 0;
    bool shutDown = false;
    g_GameHooks.updateTitle = [&] {
        // The window is closed on the fifth frame; five recorded frames show no frame ran after
        // it.
        if (++frames == 5)
            System().RequestClose();
    };
    g_GameHooks.shutdownTalk = [&] { shutDown = true; };
    EXPECT_EQ(ApplicationMain(), 0);
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(shutDown);
}

TEST_F(ApplicationTest, LostDisplayEndsTheLoopLikeAClosedWindowAndKeepsTheProgress)
{
    // The platform reports the loss from inside whichever library call noticed it; the frame
    // that made the call completes, and nothing runs after it but the shutdown.
    int frames = 0;
    g_GameHooks.updateTitle = [&] {
        ++frames;
        // Every frame changes the BGM volume, so the saved file shows whether the progress made
        // before the loss was kept.
        g_GlobalSaveData.BgmVolume = 45;
        if (frames == 4)
            platform::DisplayLoss::Report("the connection to the X server broke");
    };
    bool shutDown = false;
    g_GameHooks.shutdownTalk = [&] { shutDown = true; };
    EXPECT_EQ(ApplicationMain(), 0);
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(shutDown);
    const std::string log = Folder().Read("save/Log.txt");
    const std::size_t lost =
        log.find("display lost: the connection to the X server broke; the game ends as if its window was closed\n");
    ASSERT_NE(lost, std::string::npos) << log;
    // The search starts at the loss line, so the shutdown line must come after it.
    EXPECT_NE(log.find("main loop ended; shutting down\n", lost), std::string::npos) << log;
    // The global save goes back to defaults first, so the 45 can only come from the file written
    // at shutdown.
    g_GlobalSaveData = GlobalSaveData {};
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_GlobalSaveData.BgmVolume, 45);
}

// The quit signals' handlers for one test, the previous ones put back after it.
class QuitSignalHandlers
{
public:
    // Reads each signal's current action without changing it (a null new action), then installs
    // the quit handlers and clears any pending quit.
    QuitSignalHandlers()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], nullptr, &m_Previous[i]);
        platform::InstallQuitSignalHandlers();
        platform::ClearQuitSignal();
    }
    // Puts back the saved actions and clears any quit a signal left behind, so later tests start
    // without one.
    ~QuitSignalHandlers()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &m_Previous[i], nullptr);
        platform::ClearQuitSignal();
    }

private:
    // The three signals whose handlers are saved and restored.
    static constexpr std::array<int, 3> kSignals {SIGINT, SIGTERM, SIGHUP};
    // Indexed like kSignals: element i is the action kSignals[i] had before this object was built.
    std::array<struct sigaction, 3> m_Previous {};
};

TEST_F(ApplicationTest, EveryWayOutLogsWhyTheGameEndsThenShutsDown)
{
    // Every way out runs the same shutdown; only this line tells them apart afterwards.
    QuitSignalHandlers handlers;
    // Signal reasons name the sending process, which here is the test itself through kill.
    const std::string self = std::to_string(::getpid());
    struct Case
    {
        const char* what;
        std::function<void()> onThirdFrame;
        std::string reason;
    };
    // Each case triggers one way out on the third frame, together with the reason it should log.
    const std::vector<Case> cases {
        {"EXIT on the title", [] { g_QuitRequested = true; }, "EXIT was chosen on the title"},
        {"window closed", [this] { System().RequestClose(); }, "its window was closed"},
        {"display lost", [] { platform::DisplayLoss::Report("the connection to the X server broke"); },
         "the display was lost (the connection to the X server broke)"},
        {"SIGTERM", [] { ::kill(::getpid(), SIGTERM); }, "SIGTERM from process " + self},
        {"SIGINT", [] { ::kill(::getpid(), SIGINT); }, "SIGINT from process " + self},
        // A closed terminal: handled as SIGTERM, saves and all.
        {"SIGHUP", [] { ::kill(::getpid(), SIGHUP); }, "SIGHUP from process " + self},
        {"pump failed", [this] { System().End(); }, "the platform failed (its message pump stopped)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The quit signal is cleared as well, since a signal case leaves it set after its run.
        ResetApplicationState();
        platform::ClearQuitSignal();
        int frames = 0;
        g_GameHooks.updateTitle = [&] {
            if (++frames == 3)
                c.onThirdFrame();
        };
        EXPECT_EQ(ApplicationMain(), 0);
        // Three frames show the way out took effect after the frame that caused it and no frame
        // ran later.
        EXPECT_EQ(frames, 3);
        const std::string log = Folder().Read("save/Log.txt");
        const std::string line = "the game ends: " + c.reason + "\n";
        const std::size_t said = log.find(line);
        ASSERT_NE(said, std::string::npos) << log;
        // Searching from just after the match checks that no second "the game ends:" line follows
        // it.
        EXPECT_EQ(log.find("the game ends:", said + 1), std::string::npos) << log;
        EXPECT_NE(log.find("main loop ended; shutting down\n", said), std::string::npos) << log;
        // Every way out writes the global save during shutdown.
        EXPECT_TRUE(Folder().Exists("save/globalsave.dat"));
        EXPECT_TRUE(log.ends_with(": shut down\n")) << log;
        // Removed so that the next case's check proves the save was written by its own run.
        std::filesystem::remove(Folder() / "save/globalsave.dat");
    }

    // The platform that cannot start ends the game too, with its reason.
    ResetApplicationState();
    // After the loop, a platform that fails to start returns 1 and logs its own reason line.
    System().SetFailStart(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ApplicationMain(), 1);
    testing::internal::GetCapturedStderr();
    const std::string log = Folder().Read("save/Log.txt");
    EXPECT_NE(log.find("the game ends: the platform could not start (the headless platform was told to fail)\n"),
              std::string::npos)
        << log;
}

TEST_F(ApplicationTest, SaveFolderTakenByAFileIsNamedBeforeAnythingFailsForIt)
{
    // Every save file and the log fail for one reason; the first line about it must say which.
    ASSERT_TRUE(Folder().Write("save", "a file where the save folder belongs"));
    // Should the game get as far as the title, it quits on the first frame.
    g_GameHooks.updateTitle = [] { g_QuitRequested = true; };
    testing::internal::CaptureStderr();
    // This start ends with exit code 2.
    EXPECT_EQ(ApplicationMain(), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string cause = "the save folder " + Folder() / "save" + " could not be made (" + Folder() / "save" +
        " is not a folder but a regular file); nothing can be saved in this run\n";
    EXPECT_NE(err.find(cause), std::string::npos) << err;
    // The first place in standard error that names the save folder, wherever it falls.
    const std::size_t first = err.find(Folder() / "save");
    ASSERT_NE(first, std::string::npos) << err;
    // Extracts the whole line holding that first mention; with no earlier newline, rfind gives
    // npos and npos + 1 wraps to 0, so the line starts at the beginning of err.
    const std::string firstLine = err.substr(err.rfind('\n', first) + 1, err.find('\n', first) - err.rfind('\n', first));
    EXPECT_NE(firstLine.find("is not a folder but a regular file"), std::string::npos)
        << "something failed for it before it was named:\n" << err;
    // The file occupying the save folder's name is left untouched.
    EXPECT_EQ(Folder().Read("save"), "a file where the save folder belongs");
}

// Every entry of a folder as it stands: kind, modification time and bytes, by name.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    // Only the folder's top-level entries are read; subfolders are not descended into.
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        // lstat reports a symbolic link itself rather than what it points to.
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Mode, modification time to the nanosecond and contents are joined, so any rewrite, touch
        // or mode change alters the entry's string.
        entries[entry.path().filename().string()] = std::to_string(info.st_mode) + " "
            + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " + bytes;
    }
    return entries;
}

TEST_F(ApplicationTest, SecondCopyOnAHeldSaveFolderEndsAtOnceAndLeavesEveryFileThere)
{
    // The first copy's files as it left them; the global save is damaged, which a start would
    // move aside before it wrote a fresh one.
    const std::string save = Folder() / "save";
    // The files are seeded before the lock is taken, so the snapshot covers all of them.
    ASSERT_TRUE(Folder().Write("save/Log.txt", "0: engine started\n"));
    ASSERT_TRUE(Folder().Write("save/globalsave.dat", std::string("\xCE\x01\x34\x8B", 4)));
    ASSERT_TRUE(Folder().Write("save/save.dat", "progress"));
    ASSERT_TRUE(Folder().Write("save/KeyMap.json", "{}"));
    platform::SaveFolderLock firstCopy;
    std::string notice;
    std::string why;
    // This lock stands for the first copy holding the folder for the rest of the first half.
    ASSERT_EQ(firstCopy.Take(save, notice, why), platform::SaveFolderLock::eResult::Held) << why;
    const std::map<std::string, std::string> before = Snapshot(save);

    bool gameStarted = false;
    g_GameHooks.loadKeyConfig = [&] { gameStarted = true; };
    g_GameHooks.updateTitle = [] { g_QuitRequested = true; };
    testing::internal::CaptureStderr();
    // The second copy must fail at start, and its exact standard error line names the held folder.
    EXPECT_EQ(ApplicationMain(), kExitStartFailed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VEXO VEXO NOOK ver1.01: could not start: the game is already running with the save folder " + save
                  + "\n");
    // Every file keeps its mode, time and bytes, the damaged global save included.
    EXPECT_EQ(Snapshot(save), before);
    EXPECT_FALSE(gameStarted);
    // The platform never started, and exactly one message box explained why.
    EXPECT_EQ(System().StartCount(), 0);
    ASSERT_EQ(System().Messages().size(), 1u);
    EXPECT_EQ(System().Messages()[0].title, "VEXO VEXO NOOK ver1.01");
    EXPECT_TRUE(System().Messages()[0].text.ends_with("The game is already running with this save folder:\n" + save))
        << System().Messages()[0].text;

    // Once the first copy is gone the folder is this one's, for as long as it runs.
    firstCopy.Release();
    ResetApplicationState();
    bool heldWhileRunning = false;
    // While the game runs, another attempt to take the folder must report it as held elsewhere.
    g_GameHooks.updateTitle = [&] {
        platform::SaveFolderLock another;
        heldWhileRunning = another.Take(save, notice, why) == platform::SaveFolderLock::eResult::HeldElsewhere;
        g_QuitRequested = true;
    };
    EXPECT_EQ(ApplicationMain(), kExitOk);
    EXPECT_TRUE(heldWhileRunning);
    EXPECT_NE(Folder().Read("save/Log.txt").find("main loop ended; shutting down\n"), std::string::npos);
    // Still one message: the successful run shows none of its own.
    EXPECT_EQ(System().Messages().size(), 1u);
}

TEST_F(ApplicationTest, GameWhoseDataCannotBeReadEndsBeforeItsWindowSayingWhy)
{
    // data.bin cut short and no data folder beside it: the game used to open an empty window.
    ASSERT_TRUE(Folder().Write("data.bin", "PACK"));
    bool gameStarted = false;
    g_GameHooks.loadKeyConfig = [&] { gameStarted = true; };
    g_GameHooks.updateTitle = [] { g_QuitRequested = true; };
    // Turns on the check that the game's data can be found, without which this start would not
    // fail.
    RequireGameData(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ApplicationMain(), kExitStartFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    // The reason lists the definition archives searched for, why data.bin could not be read, and
    // the missing data folder.
    const std::string why = "the game's data cannot be read (none of img/bg01.bin, img/dot.bin, img/system.bin, "
                            "img/title.bin is found): "
        + Folder() / "data.bin" + ": not a readable PACK archive (it is 4 bytes, shorter than its 8-byte header), "
        + "and there is no folder " + Folder() / "data" + " beside it";
    EXPECT_TRUE(err.ends_with("VEXO VEXO NOOK ver1.01: could not start: " + why + "\n")) << err;
    // The same reason is logged as the game's end.
    EXPECT_NE(Folder().Read("save/Log.txt").find("the game ends: " + why + "\n"), std::string::npos);
    EXPECT_EQ(System().StartCount(), 0);
    EXPECT_FALSE(gameStarted);
    EXPECT_FALSE(g_EngineInitialized);
    // The start ends before the platform starts, with no mounts left behind.
    EXPECT_TRUE(g_EngineState.mounts.empty());

    // Where the folder beside it holds the data, it stands in for the archive as before (the
    // other archives are missing as ever); the start needs only to find the definitions.
    ResetApplicationState();
    // Set again for the second run, which follows ResetApplicationState.
    RequireGameData(true);
    // An empty system.bin in the data folder is enough for the start to find the definitions.
    ASSERT_TRUE(Folder().Write("data/img/system.bin", ""));
    g_GameHooks.updateTitle = [] { g_QuitRequested = true; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(ApplicationMain(), kExitOk);
    testing::internal::GetCapturedStderr();
    // The unreadable archive is still logged even though the start succeeds.
    EXPECT_NE(Folder().Read("save/Log.txt").find(Folder() / "data.bin" + ": not a readable PACK archive"),
              std::string::npos);
}

TEST_F(ApplicationTest, ReadStuckOnTheLoadingThreadDoesNotKeepTheGameFromEnding)
{
    // A read that does not end (a file on a hung network share) holds the loading thread.
    std::mutex mutex;
    std::condition_variable wake;
    bool letGo = false;
    bool posted = false;
    // The first frame posts one task that blocks on the condition variable until the test lets it
    // go, then requests quit.
    g_GameHooks.updateTitle = [&] {
        if (!posted)
            platform::RunOnLoadingThread([&] {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return letGo; });
            });
        posted = true;
        g_QuitRequested = true;
    };
    // Bounded, not waited out: the read never ends until the test lets it go below.
    EXPECT_EQ(ApplicationMain(), 0);
    // The loader that was left running is recorded, and the global save was still written.
    EXPECT_TRUE(g_LoadersLeftRunning);
    EXPECT_TRUE(Folder().Exists("save/globalsave.dat"));
    EXPECT_FALSE(Brimel::File::GetMountedArchives().empty()) << "the read may still need its mounts";
    const std::string log = Folder().Read("save/Log.txt");
    // The wait on the loading thread is bounded at 2000 ms and logged when it runs out.
    EXPECT_NE(log.find("a read on a loading thread did not end within 2000 ms; the game ends without it\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.rfind("shut down\n"), std::string::npos) << log;

    {
        // The flag is set under the mutex so that the waiting task cannot miss it between its
        // check and its wait.
        std::lock_guard lock(mutex);
        letGo = true;
    }
    wake.notify_all();
    // Waited out here, because the task uses the test's mutex, condition variable and flag by
    // reference.
    platform::WaitForLoadingThread();
}

TEST_F(ApplicationTest, MainLoopDispatchesOnTheSceneValue)
{
    std::vector<int> seen;
    g_GameHooks.updateTitle = [&] { seen.push_back(0); };
    g_GameHooks.updateSettings = [&] { seen.push_back(1); };
    g_GameHooks.updateKeyConfig = [&] { seen.push_back(2); };
    g_GameHooks.updateStageSelect = [&] { seen.push_back(3); };
    g_GameHooks.updateStage = [&] { seen.push_back(5); };
    g_GameHooks.updateEnding = [&] { seen.push_back(7); };
    // Scenes 4, 6, 8 and -1 are expected to call none of the hooks set here, which leaves exactly
    // six entries.
    for (int scene : {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}) {
        g_GameScene = scene;
        RunMainLoopPass();
    }
    EXPECT_EQ(seen, (std::vector<int> {0, 1, 2, 3, 5, 7}));
}

TEST_F(ApplicationTest, PlayTimeCountsEverySecondAndTheSlotOnlyInStageScenes)
{
    // Sixty passes make one second, matching the 60 target frame rate set by configuring.
    auto runSeconds = [](int seconds) {
        for (int i = 0; i < seconds * 60; ++i)
            RunMainLoopPass();
    };
    // Two seconds each on the title and the ending add 4 to both totals, but nothing to slot 0.
    for (int scene : {int {eGameScene::Title}, int {eGameScene::Ending}}) {
        g_GameScene = scene;
        runSeconds(2);
    }
    EXPECT_EQ(g_GlobalSaveData.TotalPlaySeconds, 4);
    EXPECT_EQ(g_SaveData.PlaySeconds, 4);
    EXPECT_EQ(g_SaveData.SlotPlaySeconds[0], 0);

    // With slot 1 current, one second of stage select and two of stage add 3 to that slot; the
    // total goes 4 + 3 = 7.
    g_SaveData.CurrentSlot = 1;
    g_GameScene = eGameScene::StageSelect;
    runSeconds(1);
    g_GameScene = eGameScene::Stage;
    runSeconds(2);
    EXPECT_EQ(g_SaveData.SlotPlaySeconds[1], 3);
    EXPECT_EQ(g_GlobalSaveData.TotalPlaySeconds, 7);

    // A slot index outside 0..2 adds nothing, and nothing is written out of range.
    g_SaveData.CurrentSlot = 3;
    runSeconds(1);
    EXPECT_EQ(g_SaveData.SlotPlaySeconds, (std::array<int, 3> {0, 3, 0}));
    EXPECT_EQ(g_GlobalSaveData.TotalPlaySeconds, 8);
}

TEST_F(ApplicationTest, PlayTimeCountersStopAtTheCap)
{
    // The total reaches 3,599,999 after the first of the three seconds and stays there; the other
    // two counters start at that value and do not move.
    g_GlobalSaveData.TotalPlaySeconds = 3'599'998;
    g_SaveData.PlaySeconds = 3'599'999;
    g_SaveData.SlotPlaySeconds[0] = 3'599'999;
    g_GameScene = eGameScene::Stage;
    for (int i = 0; i < 180; ++i)
        RunMainLoopPass();
    EXPECT_EQ(g_GlobalSaveData.TotalPlaySeconds, 3'599'999);
    EXPECT_EQ(g_SaveData.PlaySeconds, 3'599'999);
    EXPECT_EQ(g_SaveData.SlotPlaySeconds[0], 3'599'999);
}

} // namespace
