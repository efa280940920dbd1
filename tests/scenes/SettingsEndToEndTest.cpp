// The settings screen and the key configuration in the whole game, opened from the stage's
// pause list and driven by keys and pads as a player would: volumes reaching the players, the
// screen size changing the window, the close back to the pause list, every rule of the
// assignment sequence, restoring the defaults, everything the key configuration draws (its
// hint and prompts too) on the screen in both sizes and languages, and pictures of the panels
// in screen modes 0 and 2 (headless, and in a real window under Xvfb).
#include "support/DefaultKeyMapFile.hpp"
#include "support/SdlWindowKeys.hpp"
#include "support/StageSceneFixture.hpp"

#include "app/FrameStep.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "brimel/sound/CSoundPlayer.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/Platform.hpp"
#include "platform/SafeFileWriter.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlGraphics.hpp"
#include "platform/sdl/SdlSystem.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

namespace In = Brimel::Input;

constexpr int kUp = In::KeyUp;
constexpr int kDown = In::KeyDown;
constexpr int kRight = In::KeyRight;
constexpr int kDecide = In::KeyZ;
constexpr int kCancel = In::KeyX;
constexpr int kEscape = In::KeyEscape;
constexpr int kKeyA = 0x1E;
constexpr int kKeyQ = 0x10;
constexpr int kKeyW = 0x11;
constexpr int kKeyE = 0x12;
constexpr int kKeyR = 0x13;
constexpr int kKeyY = 0x15;
constexpr int kKeyU = 0x16;
constexpr int kKeyI = 0x17;
constexpr int kKeyO = 0x18;
constexpr int kKeyP = 0x19;

const char* const kDefaultKeyMap = testsupport::kDefaultKeyMapFile;

std::string SceneStagePath(const std::string& name) { return std::string(SCENE_TEST_STAGES) + "/" + name; }

// What the scripts need from a backend: a frame with keys down, and a picture of a frame.
class MenuDriver
{
public:
    virtual ~MenuDriver() = default;
    virtual void Frame(const std::set<int>& keys = {}) = 0;
    virtual platform::Bitmap Picture(const std::string& name) = 0;

    // A key held three frames and let go for two: its counter reads 1 once. (A decide or cancel
    // counter keeps its value on the frame of the release and drops on the second frame up, so
    // a shorter press would read 1 twice and a shorter pause none at all.)
    void Press(int key)
    {
        for (int i = 0; i < 3; ++i)
            Frame({key});
        Frame();
        Frame();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // From play: the pause list, its settings row, and the settings screen opens.
    void OpenSettings()
    {
        Press(testsupport::kPauseKey);
        EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);
        for (int i = 0; i < 3; ++i)
            Press(kDown);
        EXPECT_EQ(g_StageScene.PauseCursor, 3);
        Press(kDecide);
        EXPECT_EQ(g_StageScene.PauseOverlayMode, 1);
        EXPECT_EQ(g_SettingsMenu.row, 0);
    }
    // From play: the settings screen, then its key-configuration row.
    void OpenKeyConfig()
    {
        OpenSettings();
        Press(kDown);
        Press(kDown);
        Press(kDecide);
        EXPECT_TRUE(g_SettingsMenu.keyConfigOpen);
    }
};

class SettingsEndToEndTest : public testsupport::StageSceneFixture, public MenuDriver
{
protected:
    void Frame(const std::set<int>& keys = {}) override { StageSceneFixture::Frame(keys); }
    using MenuDriver::Frames;
    platform::Bitmap Picture(const std::string& name) override { return PictureFrame(name); }

    // The game on a desktop of the given size (which picks its first window), in world 1,
    // stage 1, with the stage's images in.
    void StartInStage(int desktopWidth, int desktopHeight)
    {
        WriteStage(1, 1, testsupport::CompileStageSource(SceneStagePath("two_moons.stage")));
        System().SetDesktopSize(desktopWidth, desktopHeight);
        ASSERT_TRUE(StartGame());
        OpenStage(1, 1);
        ASSERT_TRUE(FramesUntilReady());
        Frames(12); // past the input lock of the entry
    }

    platform::headless::HeadlessAudio& Audio() { return Backend().HeadlessAudioPart(); }
    std::string KeyMap() const { return Folder().Read("save/KeyMap.json"); }

    // One key down for one frame, then let go.
    void Tap(int key)
    {
        Frame({key});
        Frame();
    }

    // A pad's DirectInput button byte held (or none with -1) on the next frame.
    void SetPadButton(int pad, int button)
    {
        platform::headless::HeadlessPadState state;
        if (button >= 0)
            state.directInput.Buttons[static_cast<std::size_t>(button)] = 0x80;
        Backend().HeadlessInputPart().SetPadState(pad, state);
    }
    void TapPad(int pad, int button)
    {
        SetPadButton(pad, button);
        Frame();
        SetPadButton(pad, -1);
        Frame();
    }
    void ConnectPads(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Backend().HeadlessInputPart().ConnectPad({.name = "Pad " + std::to_string(i)}));
    }
};

TEST_F(SettingsEndToEndTest, VolumesReachThePlayersAndClosingGivesBackThePauseList)
{
    StartInStage(800, 600);
    ASSERT_NE(g_BgmPlayer, nullptr) << "the stage plays its music";
    OpenSettings();

    // Music: right raises it by 5, and the player is turned to the new volume at once.
    g_GlobalSaveData.BgmVolume = 65;
    Press(kRight);
    EXPECT_EQ(g_GlobalSaveData.BgmVolume, 70);
    EXPECT_FLOAT_EQ(g_BgmPlayer->Volume(), 0.70f);
    EXPECT_EQ(Audio().LastVolume(g_BgmPlayer->Handle()), g_BgmPlayer->KitVolume());

    // Sound effects: one row down, left lowers them, and a sample plays at the new volume.
    Press(kDown);
    const int samples = Audio().PlayCount("SE/menuopen.wav");
    Press(In::KeyLeft);
    EXPECT_EQ(g_GlobalSaveData.SeVolume, 60);
    EXPECT_EQ(Audio().PlayCount("SE/menuopen.wav"), samples + 1);
    auto* sample = dynamic_cast<SoundPlayer::CSoundPlayer*>(&cSEManager::Player(eSePlayer::MenuOpen));
    ASSERT_NE(sample, nullptr);
    EXPECT_FLOAT_EQ(sample->Volume(), 0.60f);
    EXPECT_EQ(Audio().LastVolume(sample->Handle()), sample->KitVolume());

    // Cancel closes to the pause list; the closing press does not act on the list.
    const int cancels = Audio().PlayCount("SE/menucancel.wav");
    Frame({kCancel});
    Frame({kCancel});
    EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 2);
    EXPECT_EQ(Audio().PlayCount("SE/menucancel.wav"), cancels + 1);
    Frame({kCancel});
    Frames(3);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Pause);
    EXPECT_EQ(g_StageScene.PauseOverlayMode, 2);
    EXPECT_EQ(g_StageScene.PauseCursor, 3);
    // A fresh cancel resumes play.
    Press(kCancel);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
}

TEST_F(SettingsEndToEndTest, ScreenSizeTwoMakesTheWindow640x480)
{
    StartInStage(1920, 1080);
    // A first run on a large desktop: a 1280 x 960 window.
    EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, 0);
    EXPECT_EQ(System().Settings().width, 1280);
    EXPECT_EQ(g_WindowScale, 2.0);
    OpenSettings();
    for (int i = 0; i < 3; ++i)
        Press(kDown);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(g_SettingsMenu.screenSizeValue, 2);
    EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, 0); // not yet chosen
    Press(kDecide);
    EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, 2);
    ASSERT_FALSE(System().ModeChanges().empty());
    const platform::WindowSettings& mode = System().ModeChanges().back();
    EXPECT_TRUE(mode.windowed);
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
    EXPECT_EQ(g_WindowScale, 1.0);
    EXPECT_EQ(g_GlobalSaveData.WindowWidth, 640);
    const platform::Bitmap picture = PictureFrame("settings_size2_mode2.png");
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);

    // Full screen at 1280 x 960.
    Press(In::KeyLeft);
    Press(In::KeyLeft);
    EXPECT_EQ(g_SettingsMenu.screenSizeValue, 0);
    Press(In::KeyLeft);
    EXPECT_EQ(g_SettingsMenu.screenSizeValue, 3);
    Press(In::KeyRight);
    Press(In::KeyRight);
    Press(kDecide);
    EXPECT_FALSE(System().ModeChanges().back().windowed);
    EXPECT_EQ(System().ModeChanges().back().width, 1280);
    EXPECT_EQ(g_WindowScale, 2.0);
}

TEST_F(SettingsEndToEndTest, KeyboardSequenceRefusesRepeatsAndSavesTheResult)
{
    StartInStage(800, 600);
    OpenKeyConfig();
    Press(kDecide); // row 0: configure
    ASSERT_TRUE(g_KeyConfigMenu.running);
    EXPECT_EQ(g_KeyConfigMenu.step, 0);

    const auto refusals = [this] { return Audio().PlayCount("SE/menucancel.wav"); };
    // Codes that no key gives (a machine's own keys never do) are refused for the six that must
    // be reachable.
    for (const int nowhere : {0xFF, 0x54}) {
        const int before = refusals();
        Tap(nowhere);
        EXPECT_EQ(g_KeyConfigMenu.step, 0);
        EXPECT_EQ(refusals(), before + 1);
    }
    Tap(In::KeyZ); // up
    EXPECT_EQ(g_KeyConfigMenu.step, 1);
    EXPECT_EQ(In::KeyboardKeyMap[0], (std::array<int, 20> {In::KeyZ}));
    const int before = refusals();
    Tap(In::KeyZ); // Z for down too: refused
    EXPECT_EQ(g_KeyConfigMenu.step, 1);
    EXPECT_EQ(refusals(), before + 1);

    // Two new keys in one frame: the first (lower code) is taken, the other never is.
    Frame({kKeyO, kKeyP});
    EXPECT_EQ(g_KeyConfigMenu.step, 2);
    Frame({kKeyO, kKeyP});
    Frame();
    EXPECT_EQ(g_KeyConfigMenu.step, 2);
    EXPECT_EQ(In::KeyboardKeyMap[0][1], kKeyO);

    Tap(kKeyW); // left
    Tap(kKeyE); // right
    Tap(kKeyO); // A may not take down's key,
    Tap(0xFF);  // nor a code no key gives
    EXPECT_EQ(g_KeyConfigMenu.step, 4);
    Tap(kKeyR); // A: decide
    Tap(kKeyR); // B may not repeat A
    EXPECT_EQ(g_KeyConfigMenu.step, 5);
    Tap(In::KeyX); // B: cancel
    Tap(kKeyO);    // step 6 may not take down's key
    EXPECT_EQ(g_KeyConfigMenu.step, 6);
    Tap(In::KeyX); // but it may take cancel's
    EXPECT_EQ(g_KeyConfigMenu.step, 7);
    Tap(kKeyY);
    Tap(kKeyU);
    Frame({kKeyI});
    EXPECT_EQ(g_KeyConfigMenu.step, 10);
    Frame(); // the finish
    EXPECT_FALSE(g_KeyConfigMenu.running);
    EXPECT_EQ(g_KeyConfigMenu.step, 0);
    EXPECT_EQ(g_KeyConfigMenu.row, cKeyConfigMenu::kRowBack);
    EXPECT_EQ(In::KeyboardKeyMap[0], (std::array<int, 20> {In::KeyZ, kKeyO, kKeyW, kKeyE, kKeyR, In::KeyX, In::KeyX,
                                                           kKeyY, kKeyU, kKeyI}));
    EXPECT_TRUE(In::KeyboardEnabled[0]);
    const std::string file = KeyMap();
    EXPECT_NE(file.find("\"13_KEY_UP\":44,\n\"14_KEY_DOWN\":24,\n\"15_KEY_RIGHT\":18,\n\"16_KEY_LEFT\":17,\n"
                        "\"17_KEY_DECIDE\":19,\n\"18_KEY_CANCEL\":45,\n\"19_KEY_ATTACK\":21,\n\"20_KEY_DASH\":45,\n"
                        "\"21_KEY_ATTACK\":22,\n\"22_KEY_MENU\":23,\n\"23_KEY_L_TRIGGER\":0,"),
              std::string::npos)
        << file;
    // What a sequence makes is a key map the game takes back as it is.
    const auto made = In::KeyboardKeyMap[0];
    g_KeyConfigMenu.LoadKeyConfig();
    EXPECT_EQ(In::KeyboardKeyMap[0], made);
    EXPECT_EQ(Folder().Read("save/KeyMap.json"), file);
    // The new decide key works in the menu: back (row 2) closes to the settings screen.
    Press(kKeyR);
    EXPECT_FALSE(g_SettingsMenu.keyConfigOpen);
}

TEST_F(SettingsEndToEndTest, EscapeAbandonsTheSequenceAndReloadsTheFile)
{
    ASSERT_TRUE(Folder().Write("save/KeyMap.json", "{\"Player0\":{\"13_KEY_UP\":17,\"14_KEY_DOWN\":208,"
                                                   "\"15_KEY_RIGHT\":205,\"16_KEY_LEFT\":203,"
                                                   "\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":45,\"22_KEY_MENU\":31}}"));
    StartInStage(800, 600);
    EXPECT_EQ(In::KeyboardKeyMap[0][0], kKeyW);
    In::KeyboardKeyMap[0][9] = testsupport::kPauseKey; // as the fixture binds it
    OpenKeyConfig();
    Press(kDecide);
    Tap(kKeyQ);
    Tap(kKeyA);
    EXPECT_EQ(g_KeyConfigMenu.step, 2);
    EXPECT_EQ(In::KeyboardKeyMap[0][0], kKeyQ);
    Tap(kEscape);
    EXPECT_FALSE(g_KeyConfigMenu.running);
    EXPECT_EQ(g_KeyConfigMenu.step, 0);
    EXPECT_EQ(In::KeyboardKeyMap[0][0], kKeyW); // the file's bindings again
    EXPECT_EQ(In::KeyboardKeyMap[0][1], In::KeyDown);
    EXPECT_EQ(In::KeyboardKeyMap[0][2], In::KeyLeft);
    EXPECT_EQ(In::KeyboardKeyMap[0][7], 0); // not in the file: missing keys read 0
    EXPECT_TRUE(g_SettingsMenu.keyConfigOpen);
}

TEST_F(SettingsEndToEndTest, BindingsWhoseSaveFailedStayInForceAndAreWrittenAtExit)
{
    using platform::SafeFileWriter;
    const std::string older = "{\"Player0\":{\"13_KEY_UP\":17,\"14_KEY_DOWN\":208,\"15_KEY_RIGHT\":205,"
                              "\"16_KEY_LEFT\":203,\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":45}}";
    ASSERT_TRUE(Folder().Write("save/KeyMap.json", older));
    StartInStage(800, 600);
    OpenKeyConfig();
    // A sequence whose save cannot be written (a folder that refuses writes).
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::Open, SafeFileWriter::eInjection::UntilDisarmed);
    Press(kDecide);
    for (const int key : {kKeyQ, kKeyA, kKeyW, kKeyE, kKeyR, kKeyY, kKeyU, kKeyI, kKeyO, kKeyP})
        Tap(key);
    Frame(); // the finish, and its failed save
    ASSERT_FALSE(g_KeyConfigMenu.running);
    const auto newer = In::KeyboardKeyMap[0];
    ASSERT_EQ(newer[0], kKeyQ);
    EXPECT_EQ(KeyMap(), older);

    // Another sequence, abandoned: the bindings of the run before come back, not the file's.
    Press(kKeyQ); // up, twice: from back to configure
    Press(kKeyQ);
    ASSERT_EQ(g_KeyConfigMenu.row, cKeyConfigMenu::kRowConfigure);
    Press(kKeyR);
    ASSERT_TRUE(g_KeyConfigMenu.running);
    Tap(In::KeyZ);
    Tap(kEscape);
    EXPECT_FALSE(g_KeyConfigMenu.running);
    EXPECT_EQ(In::KeyboardKeyMap[0], newer);

    // The folder takes writes again: the exit writes the bindings in force.
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
    EXPECT_TRUE(StopGame());
    EXPECT_NE(KeyMap().find("\"13_KEY_UP\":16,\n\"14_KEY_DOWN\":30,"), std::string::npos) << KeyMap();
}

TEST_F(SettingsEndToEndTest, APadHeldWhileTheScreenOpensIsNotTakenUntilPressedAgain)
{
    ConnectPads(1);
    StartInStage(800, 600);
    // Button byte 6 is a virtual button no logical button of player 1 uses, so holding it moves
    // no menu.
    SetPadButton(0, 6);
    OpenKeyConfig();
    Press(kDecide);
    ASSERT_TRUE(g_KeyConfigMenu.running);
    Frames(5);
    EXPECT_EQ(g_KeyConfigMenu.step, 0);
    SetPadButton(0, -1);
    Frame();
    EXPECT_EQ(g_KeyConfigMenu.step, 0);
    SetPadButton(0, 6);
    Frame();
    EXPECT_EQ(g_KeyConfigMenu.step, 4);
    EXPECT_EQ(In::PlayerPadIndex[0], 0);
    EXPECT_FALSE(In::KeyboardEnabled[0]);
    EXPECT_EQ(In::PadButtonMap[0], (std::array<int, 20> {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                                         255, 255, 255, 255, 255, 255, 255, 255}));
    // The same press is not a button for step 4: the pad must go up and down again.
    Frame();
    EXPECT_EQ(g_KeyConfigMenu.step, 4);
    // Escape held abandons a pad sequence too.
    Frame({kEscape});
    EXPECT_FALSE(g_KeyConfigMenu.running);
    EXPECT_TRUE(In::KeyboardEnabled[0]);
    EXPECT_EQ(In::PadButtonMap[0][4], 1);
}

TEST_F(SettingsEndToEndTest, PadSequenceSwapsWithPlayerTwoAndSavesTheButtons)
{
    ConnectPads(2);
    StartInStage(800, 600);
    In::PlayerPadIndex[1] = 1; // player 2 holds pad 1
    In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
    OpenKeyConfig();
    Press(kDecide);
    TapPad(1, 6); // pad 1 chosen: player 2 takes player 1's pad 0
    EXPECT_EQ(In::PlayerPadIndex[0], 1);
    EXPECT_EQ(In::PlayerPadIndex[1], 0);
    EXPECT_FALSE(In::KeyboardEnabled[1]); // two pads: player 2 gets no keyboard
    EXPECT_EQ(g_KeyConfigMenu.step, 4);

    // Button bytes 0, 1, 2, 6, 5 are virtual buttons 0, 1, 2, 3, 4 of this kind of pad.
    const auto refusals = [this] { return Audio().PlayCount("SE/menucancel.wav"); };
    TapPad(1, 0); // A
    int before = refusals();
    TapPad(1, 0); // B may not repeat A
    EXPECT_EQ(g_KeyConfigMenu.step, 5);
    EXPECT_EQ(refusals(), before + 1);
    TapPad(1, 1); // B
    TapPad(1, 0); // X may reuse A's button
    EXPECT_EQ(g_KeyConfigMenu.step, 7);
    before = refusals();
    TapPad(1, 0); // but Y may not repeat X
    EXPECT_EQ(refusals(), before + 1);
    TapPad(1, 2); // Y
    TapPad(0, 6); // another pad's press is not this sequence's
    EXPECT_EQ(g_KeyConfigMenu.step, 8);
    TapPad(1, 6); // L1
    TapPad(1, 5); // R1
    EXPECT_FALSE(g_KeyConfigMenu.running);
    EXPECT_EQ(In::PadButtonMap[0], (std::array<int, 20> {255, 255, 255, 255, 0, 1, 0, 2, 3, 4, 255, 255, 255, 255,
                                                         255, 255, 255, 255, 255, 255}));
    EXPECT_TRUE(In::KeyboardEnabled[0]);
    const std::string file = KeyMap();
    EXPECT_NE(file.find("\"00_PADNO\":1,\n\"01_KEYBOARDFLAG\":1,\n\"02_DECIDE\":0,\n\"03_CANCEL\":1,\n\"04_ATTACK\":2,\n"
                        "\"05_DASH\":0,\n\"06_ATTACK\":3,\n\"07_MENU\":4,\n"),
              std::string::npos)
        << file;
}

TEST_F(SettingsEndToEndTest, WithOnePadPlayerTwoGivesItUpForTheKeyboard)
{
    ConnectPads(1);
    StartInStage(800, 600);
    In::PlayerPadIndex[0] = -1;
    In::PlayerPadIndex[1] = 0;
    In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
    OpenKeyConfig();
    Press(kDecide);
    TapPad(0, 6);
    EXPECT_EQ(In::PlayerPadIndex[0], 0);
    EXPECT_EQ(In::PlayerPadIndex[1], -1); // player 1 had none to give
    EXPECT_TRUE(In::KeyboardEnabled[1]);
}

TEST_F(SettingsEndToEndTest, RestoringDefaultsWritesTheFileAtOnce)
{
    const std::string custom = "{\"Player0\":{\"13_KEY_UP\":17,\"14_KEY_DOWN\":208,\"15_KEY_RIGHT\":205,"
                               "\"16_KEY_LEFT\":203,\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":45}}";
    ASSERT_TRUE(Folder().Write("save/KeyMap.json", custom));
    StartInStage(800, 600);
    In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
    OpenKeyConfig();
    Press(kDown);
    Press(kDecide);
    EXPECT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeRestoreQuestion);
    EXPECT_EQ(g_KeyConfigMenu.step, 0); // yes first

    // No: back to the menu, nothing written.
    Press(kRight);
    EXPECT_EQ(g_KeyConfigMenu.step, 1);
    Press(kDecide);
    EXPECT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeMenu);
    EXPECT_EQ(g_KeyConfigMenu.step, 0);
    EXPECT_EQ(KeyMap(), custom);

    // Yes: the defaults, in the file at once; the next decide press leaves the message.
    Press(kDecide);
    ASSERT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeRestoreQuestion);
    Frame({kDecide});
    Frame({kDecide});
    EXPECT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeRestoreDone);
    EXPECT_EQ(KeyMap(), kDefaultKeyMap);
    EXPECT_EQ(In::KeyboardKeyMap[0][0], In::KeyUp);
    Frame({kDecide}); // the decide counter reads 2
    EXPECT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeMenu);
    EXPECT_EQ(g_KeyConfigMenu.row, cKeyConfigMenu::kRowRestoreDefaults);
}

// Average brightness of a rectangle of a picture, in 640 x 480 units.
double Brightness(const platform::Bitmap& b, int x0, int y0, int x1, int y1)
{
    const int s = b.width / 640;
    double sum = 0.0;
    int n = 0;
    for (int y = y0 * s; y < y1 * s; ++y)
        for (int x = x0 * s; x < x1 * s; ++x) {
            const std::uint32_t p = b.pixels[static_cast<std::size_t>(y * b.width + x)];
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            ++n;
        }
    return sum / n / 3.0;
}

// Pictures of the settings panel, the running key configuration and the restore question; the
// settings picture is returned.
platform::Bitmap TakePanelPictures(MenuDriver& d, const std::string& suffix)
{
    d.OpenSettings();
    d.Press(kDown);
    g_GlobalSaveData.SeVolume = 40;
    d.Frames(12);
    platform::Bitmap settings = d.Picture("settings_" + suffix + ".png");
    d.Press(kDown);
    d.Press(kDecide);
    d.Frames(20);
    d.Press(kDecide); // configure
    d.Frame({In::KeyZ});
    d.Frame();
    d.Frame({kKeyQ});
    d.Frame();
    d.Frames(8);
    EXPECT_EQ(g_KeyConfigMenu.step, 2);
    d.Picture("keyconfig_running_" + suffix + ".png");
    d.Frame({kEscape});
    d.Frame();
    d.Press(kDown);
    d.Press(kDecide);
    EXPECT_EQ(g_KeyConfigMenu.mode, cKeyConfigMenu::ModeRestoreQuestion);
    d.Press(kRight);
    d.Frames(4);
    d.Picture("keyconfig_restore_" + suffix + ".png");
    return settings;
}

TEST_F(SettingsEndToEndTest, PanelPicturesInScreenModesZeroAndTwo)
{
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "mode 0" : "mode 2");
        StartInStage(large ? 1920 : 800, large ? 1080 : 600);
        EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, large ? 0 : 2);
        // English in one run, Japanese in the other: the restore question shows both.
        g_Language = large ? eLanguage::English : eLanguage::Japanese;
        g_GlobalSaveData.TextLanguage = g_Language;
        In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
        const platform::Bitmap settings = TakePanelPictures(*this, large ? "mode0" : "mode2");
        // The panel stands where the screen puts it: the music gauge bright up to 65 and the dark
        // panel beyond it, the sound gauge bright from its start.
        EXPECT_EQ(settings.width, large ? 1280 : 640);
        EXPECT_GT(Brightness(settings, 234, 46, 290, 58), 120.0);
        EXPECT_GT(Brightness(settings, 234, 96, 250, 108), 120.0);
        EXPECT_LT(Brightness(settings, 440, 46, 540, 58), 60.0);
        StopGame();
        ResetGameProgram();
        std::filesystem::remove_all(Folder() / "save");
    }
}

// The pads start once the first frame is on screen: pads plugged in before the start are found
// then and read from the second frame on, and the key map's pad is chosen among them as if
// they had been there at its load; the other bindings stay as they are by then.
TEST_F(SettingsEndToEndTest, PadsStartAfterTheFirstFrameAndTheKeyMapChoosesItsPadAmongThem)
{
    ConnectPads(2);
    ASSERT_TRUE(Folder().Write("save/KeyMap.json",
                               "{\"Player0\":{\"00_PADNO\":1,\"13_KEY_UP\":17,\"14_KEY_DOWN\":208,"
                               "\"15_KEY_RIGHT\":205,\"16_KEY_LEFT\":203,\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":45}}"));
    ASSERT_TRUE(StartGame());
    const auto keys = In::KeyboardKeyMap[0]; // with the headless game's own look and pause keys
    SetPadButton(1, 0);
    Frame();
    ASSERT_TRUE(g_FirstFramePresented);
    EXPECT_EQ(In::GetPadCount(), 0);
    Frame();
    ASSERT_EQ(In::GetPadCount(), 2);
    EXPECT_EQ(In::PlayerPadIndex[0], 1);
    EXPECT_NE(In::g_PadRawBits[1], 0u) << "held before the start, read by the second frame";
    EXPECT_EQ(In::KeyboardKeyMap[0], keys);
    ASSERT_TRUE(StopGame());
}

TEST_F(SettingsEndToEndTest, NoPadShowsNoPadNumber)
{
    // The texts drawn left of the key column on the first row: where the pad's number stands.
    const auto padColumnTexts = [] {
        const float x = g_KeyConfigMenu.panelBX;
        const float y = g_KeyConfigMenu.panelBY + 70.0f;
        int texts = 0;
        for (const DrawCommand& c : g_DrawQueue) {
            DrawQuadGeometry quad;
            if (c.priority != 33247 || !ComputeDrawQuad(c, quad))
                continue;
            const float left = *std::min_element(quad.x, quad.x + 4);
            const float top = *std::min_element(quad.y, quad.y + 4);
            if (left >= x + 364.0f && left < x + 500.0f && top >= y - 4.0f && top < y + 30.0f)
                ++texts;
        }
        return texts;
    };
    for (const int pads : {0, 1}) {
        SCOPED_TRACE(pads);
        ASSERT_TRUE(Folder().Write("save/KeyMap.json", kDefaultKeyMap)); // pad 0, which needs a pad
        ConnectPads(pads);
        StartInStage(800, 600);
        In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
        OpenKeyConfig();
        // A sequence begun and given up: the file's bindings again, with the pad they allow.
        Press(kDecide);
        Tap(kKeyQ);
        Tap(kEscape);
        ASSERT_FALSE(g_KeyConfigMenu.running);
        Frames(12); // the texts fade in
        EXPECT_EQ(In::PlayerPadIndex[0], pads == 0 ? -1 : 0);
        if (pads == 0)
            EXPECT_EQ(padColumnTexts(), 0);
        else
            EXPECT_EQ(padColumnTexts(), 4) << "PAD 0";
        StopGame();
        ResetGameProgram();
        Backend().HeadlessInputPart() = platform::headless::HeadlessInput {};
        std::filesystem::remove_all(Folder() / "save");
    }
}

TEST_F(SettingsEndToEndTest, KeyConfigurationDrawsEverythingOnTheScreen)
{
    // Everything the screen draws: its panels and highlights (33267, 33262) and its texts (33247).
    const auto ownCommands = [] {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : g_DrawQueue)
            if (c.priority == 33247 || c.priority == 33262 || c.priority == 33267)
                out.push_back(c);
        return out;
    };
    const std::array<int, 10> keys {kKeyQ, kKeyW, kKeyE, kKeyR, kKeyY, kKeyU, kKeyI, kKeyO, kKeyP, kKeyA};
    for (const bool large : {true, false}) {
        for (const eLanguage language : {eLanguage::English, eLanguage::Japanese}) {
            const std::string name = std::string(large ? "mode0" : "mode2") + (language == eLanguage::English ? "_en" : "_ja");
            SCOPED_TRACE(name);
            StartInStage(large ? 1920 : 800, large ? 1080 : 600);
            g_Language = language;
            g_GlobalSaveData.TextLanguage = language;
            In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
            const float width = static_cast<float>(g_EngineSettings.windowWidth);
            const float height = static_cast<float>(g_EngineSettings.windowHeight);
            EXPECT_EQ(width, large ? 1280.0f : 640.0f);
            OpenKeyConfig();
            Press(kDecide); // configure
            ASSERT_TRUE(g_KeyConfigMenu.running);
            for (int step = 0; step < 10; ++step) {
                SCOPED_TRACE(step);
                Frames(12); // the texts fade in from the eighth drawn frame
                ASSERT_EQ(g_KeyConfigMenu.step, step);
                if (step == 0)
                    PictureFrame("keyconfig_prompt_" + name + ".png");
                int texts = 0;
                int offScreen = 0;
                std::string first;
                for (const DrawCommand& c : ownCommands()) {
                    DrawQuadGeometry quad;
                    if (!ComputeDrawQuad(c, quad))
                        continue;
                    texts += c.priority == 33247 ? 1 : 0;
                    for (int k = 0; k < 4; ++k) {
                        if (quad.x[k] >= 0.0f && quad.x[k] <= width && quad.y[k] >= 0.0f && quad.y[k] <= height)
                            continue;
                        if (offScreen++ == 0)
                            first = "priority " + std::to_string(c.priority) + " at " + std::to_string(quad.x[k]) + ", "
                                    + std::to_string(quad.y[k]);
                        break;
                    }
                }
                EXPECT_EQ(offScreen, 0) << first;
                // Step 0 has nothing assigned yet: its texts are the prompt's letters.
                EXPECT_GE(texts, step == 0 ? 20 : 1);
                Tap(keys[static_cast<std::size_t>(step)]);
            }
            StopGame();
            ResetGameProgram();
            std::filesystem::remove_all(Folder() / "save");
        }
    }
}

// ---- A real window ------------------------------------------------------------------------------

// The size the X server gives the game's window, as xdotool reads it from outside the process
// ("640x480"); empty without xdotool or a window.
std::string XWindowGeometry()
{
    FILE* pipe = ::popen("xdotool search --name 'VEXO VEXO NOOK' getwindowgeometry 2>/dev/null", "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    ::pclose(pipe);
    const auto at = text.find("Geometry: ");
    return at == std::string::npos ? std::string {} : text.substr(at + 10, text.find('\n', at) - at - 10);
}

// The SDL backend in a real window.
class SdlMenuDriver : public MenuDriver
{
public:
    void Frame(const std::set<int>& keys = {}) override { m_Keys.Frame(keys); }
    platform::Bitmap Picture(const std::string& name) override { return m_Keys.Picture(name); }

private:
    testsupport::SdlWindowKeys m_Keys {{{testsupport::kPauseKey, SDL_SCANCODE_S},
                                        {kDown, SDL_SCANCODE_DOWN},
                                        {kRight, SDL_SCANCODE_RIGHT},
                                        {kDecide, SDL_SCANCODE_Z},
                                        {kCancel, SDL_SCANCODE_X},
                                        {kUp, SDL_SCANCODE_UP}}};
};

TEST_F(SettingsEndToEndTest, RealWindowBecomes640x480WhenScreenSizeTwoIsChosen)
{
    if (!std::getenv("SETTINGS_REAL_WINDOW"))
        GTEST_SKIP() << "set SETTINGS_REAL_WINDOW (and a display of at least 1280x960, e.g. Xvfb) to run it";

    // The window plays from the test binary's own folder: its stage goes into data2 there and
    // its save folder is put back as it was afterwards.
    const std::filesystem::path binFolder = platform::os::ExecutableFolder();
    const std::filesystem::path data2 = binFolder / "data2";
    const std::filesystem::path save = binFolder / "save";
    const bool hadData2 = std::filesystem::exists(data2);
    const std::filesystem::path kept = Folder() / "kept-save";
    if (std::filesystem::exists(save))
        std::filesystem::copy(save, kept, std::filesystem::copy_options::recursive);
    std::filesystem::remove(save / "globalsave.dat"); // a first run: the window follows the desktop
    std::filesystem::create_directories(data2 / "stage");
    {
        std::ofstream out(data2 / "stage" / "1_1.dsm", std::ios::binary);
        const std::string bytes = toolkit::EncodeStageFile(testsupport::CompileStageSource(SceneStagePath("two_moons.stage")));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path startFolder = std::filesystem::current_path();
    platform::Uninstall();
    platform::sdl::InstallSdl();
    ResetGameProgram();
    PrepareApplication();
    const bool started = BeginGameMain();
    int before[2] = {0, 0};
    int after[2] = {0, 0};
    std::string xBefore;
    std::string xAfter;
    platform::Bitmap picture;
    platform::ScreenSize desktop;
    if (started) {
        desktop = platform::System().DesktopSize();
        In::KeyboardKeyMap[0][9] = testsupport::kPauseKey;
        SDL_Window* window = dynamic_cast<platform::sdl::SdlSystem&>(platform::System()).Window();
        SDL_GetWindowSize(window, &before[0], &before[1]);
        SdlMenuDriver driver;
        driver.Frames(2);
        xBefore = XWindowGeometry();
        g_StageScene.World = 1;
        g_StageScene.Stage = 1;
        g_StageScene.LoadCommonAssets();
        g_GameScene = eGameScene::Stage;
        g_StageScene.Enter();
        EXPECT_TRUE(gamerun::WaitForLoading(
            [] { return g_StageScene.AssetsReady && g_StageScene.ImageLoadList.IsAllLoaded(); },
            [&driver] { driver.Frame(); }));
        driver.Frames(12);
        driver.OpenSettings();
        for (int i = 0; i < 3; ++i)
            driver.Press(kDown);
        driver.Press(kRight);
        driver.Press(kRight);
        driver.Press(kDecide);
        driver.Frames(10); // the window system answers the resize
        SDL_GetWindowSize(window, &after[0], &after[1]);
        xAfter = XWindowGeometry();
        picture = driver.Picture("settings_size2.png");
        EndGameMain();
    }
    ShutdownEngine();
    platform::Uninstall();
    std::filesystem::current_path(startFolder);
    std::filesystem::remove(data2 / "stage" / "1_1.dsm");
    if (!hadData2)
        std::filesystem::remove_all(data2);
    std::filesystem::remove_all(save);
    if (std::filesystem::exists(kept))
        std::filesystem::copy(kept, save, std::filesystem::copy_options::recursive);
    platform::headless::InstallHeadless().HeadlessSystemPart().SetExecutableFolder(Folder().Path());
    ASSERT_TRUE(started) << platform::System().StartError();

    ASSERT_GE(desktop.width, 1280) << "the display must hold a 1280 x 960 window";
    ASSERT_GE(desktop.height, 960);
    std::printf("window before: %dx%d, after choosing size 2: %dx%d; picture %dx%d\n", before[0], before[1], after[0],
                after[1], picture.width, picture.height);
    EXPECT_EQ(before[0], 1280);
    EXPECT_EQ(before[1], 960);
    EXPECT_EQ(after[0], 640);
    EXPECT_EQ(after[1], 480);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    // The X server agrees (when xdotool is there to ask it).
    std::printf("X window geometry before: %s, after: %s\n", xBefore.c_str(), xAfter.c_str());
    if (!xBefore.empty()) {
        EXPECT_EQ(xBefore, "1280x960");
        EXPECT_EQ(xAfter, "640x480");
    }
    // The settings panel shows in the smaller window at one pixel per unit: its music gauge.
    EXPECT_GT(Brightness(picture, 234, 46, 290, 58), 120.0);
}

} // namespace
