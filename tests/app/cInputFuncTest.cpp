/*
 * Checks the per-frame channels of g_InputFunc, mainly the hold counters, by feeding key, mouse
 * and pad frames through the headless input fixture. Most tests call In::InitInput first and then
 * read the counters after each frame. The tables compare the counter value seen after each frame
 * in turn. The last test drives the real frame step and main loop pass to show that devices and
 * channels are read in each pass.
 */
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/ReplayData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"

#include "InputChannelFixture.hpp"

#include <string>
#include <vector>

namespace {

namespace In = Brimel::Input;
using platform::headless::HeadlessPadSetup;
using platform::headless::HeadlessPadState;
using platform::headless::InputFrame;

using cInputFuncTest = InputChannelFixture;

using Keys = std::vector<std::vector<int>>;
// An empty key set, meaning no key held: a release frame.
const std::vector<int> kUp {};

TEST_F(cInputFuncTest, FrameTablesOfTheHoldCounters)
{
    In::InitInput();
    const std::vector<int> z {In::KeyZ};
    const std::vector<int> c {In::KeyC};
    // A one-frame tap never raises a counter above 0.
    EXPECT_EQ(Run(Keys {z, kUp, kUp}, g_InputFunc.HoldDecide), (std::vector<int> {0, 0, 0}));
    EXPECT_EQ(Run(Keys {c, kUp, kUp}, g_InputFunc.HoldJump), (std::vector<int> {0, 0, 0}));
    // Decide held for three frames keeps its count on the release frame.
    EXPECT_EQ(Run(Keys {z, z, z, kUp, kUp}, g_InputFunc.HoldDecide), (std::vector<int> {0, 1, 2, 2, 0}));
    // A plain counter drops on the release frame.
    EXPECT_EQ(Run(Keys {c, c, c, kUp, kUp}, g_InputFunc.HoldJump), (std::vector<int> {0, 1, 2, 0, 0}));
    EXPECT_EQ(Run(Keys {{In::KeyUp}, {In::KeyUp}, kUp}, g_InputFunc.HoldUp), (std::vector<int> {0, 1, 0}));
    // Decoy (Escape by default) behaves as decide.
    const std::vector<int> esc {In::KeyEscape};
    // Escape keeps its count on the first release frame, as decide does with Z.
    EXPECT_EQ(Run(Keys {esc, esc, kUp, kUp}, g_InputFunc.HoldDecoy), (std::vector<int> {0, 1, 1, 0}));
}

TEST_F(cInputFuncTest, CancelWaitsWhileDecideCounts)
{
    In::InitInput();
    const std::vector<int> z {In::KeyZ}, x {In::KeyX}, zx {In::KeyZ, In::KeyX};
    const Keys frames {z, zx, zx, zx, x, x, x, kUp, kUp};
    std::vector<int> decide, cancel;
    for (const auto& keys : frames) {
        KeyFrame(keys);
        decide.push_back(g_InputFunc.HoldDecide);
        cancel.push_back(g_InputFunc.HoldCancel);
    }
    // Z is released on the first X-only frame, and decide keeps 3 there before dropping to 0.
    EXPECT_EQ(decide, (std::vector<int> {0, 1, 2, 3, 3, 0, 0, 0, 0}));
    // Cancel starts counting in the frame decide is back at 0.
    EXPECT_EQ(cancel, (std::vector<int> {0, 0, 0, 0, 0, 1, 2, 2, 0}));
}

TEST_F(cInputFuncTest, EnterCountsForDecideFromItsFirstFrame)
{
    In::InitInput();
    const std::vector<int> enter {In::KeyReturn};
    // Enter counts 1 on its very first frame, one ahead of Z.
    EXPECT_EQ(Run(Keys {enter, enter, kUp, kUp}, g_InputFunc.HoldDecide), (std::vector<int> {1, 2, 0, 0}));
    // The keypad's Enter is another key.
    EXPECT_EQ(Run(Keys {{In::KeyNumpadEnter}, kUp}, g_InputFunc.HoldDecide), (std::vector<int> {0, 0}));
}

TEST_F(cInputFuncTest, SwapSettingTradesDecideAndCancel)
{
    In::InitInput();
    // Setting either entry of SwapDecideCancel swaps the two; each round starts from fresh
    // channels and a cleared setting.
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        g_InputFunc = cInputFunc {};
        g_GlobalSaveData.SwapDecideCancel = {};
        g_GlobalSaveData.SwapDecideCancel[static_cast<std::size_t>(which)] = 1;
        const std::vector<int> enter {In::KeyReturn}, z {In::KeyZ}, x {In::KeyX};
        // Swapped, Enter now feeds cancel and leaves decide at 0.
        EXPECT_EQ(Run(Keys {enter, enter, kUp, kUp}, g_InputFunc.HoldCancel), (std::vector<int> {1, 2, 0, 0}));
        EXPECT_EQ(g_InputFunc.HoldDecide, 0);
        EXPECT_EQ(Run(Keys {z, z, kUp, kUp}, g_InputFunc.HoldCancel), (std::vector<int> {0, 1, 1, 0}));
        EXPECT_EQ(Run(Keys {x, x, kUp, kUp}, g_InputFunc.HoldDecide), (std::vector<int> {0, 1, 1, 0}));
    }
}

TEST_F(cInputFuncTest, MouseButtonsCountOnlyWhenEnabled)
{
    In::InitInput();
    g_GlobalSaveData.MouseEnabled = 1;
    const InputFrame left {.mouseButtons = platform::kMouseLeft};
    // The left button counts for decoy at once but for decide only after 30 active frames.
    for (int frame = 1; frame <= 29; ++frame)
        Frame(left);
    // After 29 frames decoy reads 28, one behind the button's own count. Decide is still 0 until
    // the 30th active frame.
    EXPECT_EQ(g_InputFunc.ActiveFrames, 29);
    EXPECT_EQ(g_InputFunc.MouseLeftHold, 29);
    EXPECT_EQ(g_InputFunc.HoldDecoy, 28);
    EXPECT_EQ(g_InputFunc.HoldDecide, 0);
    Frame(left);
    EXPECT_EQ(g_InputFunc.HoldDecide, 1);

    // Right button: cancel, one frame late (the counters read are last frame's).
    g_InputFunc = cInputFunc {};
    Frame(InputFrame {.mouseButtons = platform::kMouseRight});
    EXPECT_EQ(g_InputFunc.HoldCancel, 0);
    Frame(InputFrame {.mouseButtons = platform::kMouseRight});
    EXPECT_EQ(g_InputFunc.HoldCancel, 1);

    // With the mouse off the mouse counters keep their last values.
    g_GlobalSaveData.MouseEnabled = 0;
    // With the mouse off, MouseRightHold stays at 2 while HoldCancel still rises to 3.
    Frame(InputFrame {});
    Frame(InputFrame {});
    EXPECT_EQ(g_InputFunc.MouseRightHold, 2);
    EXPECT_EQ(g_InputFunc.HoldCancel, 3);
}

TEST_F(cInputFuncTest, ActiveFramesStopAt61AndInactiveWindowReleasesKeys)
{
    In::InitInput();
    for (int i = 0; i < 100; ++i)
        KeyFrame({In::KeyZ});
    // ActiveFrames stops at 61, while HoldDecide keeps counting from 0 to 99 over 100 frames.
    EXPECT_EQ(g_InputFunc.ActiveFrames, 61);
    EXPECT_EQ(g_InputFunc.HoldDecide, 99);

    System().SetActive(false);
    Input().SetKey(In::KeyZ, true);
    Input().SetKey(In::KeyC, true);
    std::vector<int> decide;
    for (int i = 0; i < 2; ++i) {
        In::UpdateInput();
        g_InputFunc.Update();
        decide.push_back(g_InputFunc.HoldDecide);
    }
    // In an inactive window the first frame still shows the old count. The next one drops decide
    // to 0, and ActiveFrames and the held C give nothing.
    EXPECT_EQ(decide, (std::vector<int> {99, 0}));
    EXPECT_EQ(g_InputFunc.ActiveFrames, 0);
    EXPECT_EQ(g_InputFunc.HoldJump, 0);
}

TEST_F(cInputFuncTest, StickAngleAndMousePosition)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {}));
    In::InitInput();
    struct Case
    {
        int x, y; // DirectInput axes, y down
        int angle;
    };
    // Full deflection right gives 0, down 0x4000, left 0x8000 and up 0xC000. A deflection of 200
    // and the centre give -1.
    for (const Case& c : std::vector<Case> {{1000, 0, 0}, {0, -1000, 0xC000}, {0, 1000, 0x4000}, {-1000, 0, 0x8000},
                                            {200, 0, -1}, {0, 0, -1}}) {
        HeadlessPadState s;
        s.directInput.X = c.x;
        s.directInput.Y = c.y;
        Input().SetPadState(0, s);
        In::UpdateInput();
        g_InputFunc.Update();
        EXPECT_EQ(g_InputFunc.StickAngle, c.angle) << c.x << "," << c.y;
    }

    g_GlobalSaveData.WindowWidth = 1280;
    g_GlobalSaveData.WindowHeight = 960;
    Frame(InputFrame {.mouse = {640, 480}});
    // For a 1280 by 960 window, x is scaled by 1.5 (640 to 960) and y by 1.125 (480 to 540).
    EXPECT_FLOAT_EQ(g_InputFunc.MouseX, 960.0f);
    EXPECT_FLOAT_EQ(g_InputFunc.MouseY, 540.0f);
    g_GlobalSaveData.WindowWidth = 0; // never divides by zero
    Frame(InputFrame {.mouse = {640, 480}});
    // With width 0, x passes through unscaled.
    EXPECT_FLOAT_EQ(g_InputFunc.MouseX, 640.0f);
}

TEST_F(cInputFuncTest, PadActivityInTheSameFrameWinsOverTheKeyboard)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {}));
    In::InitInput();
    HeadlessPadState button;
    // 0x80 marks button 0 as pressed.
    button.directInput.Buttons[0] = 0x80;

    KeyFrame({In::KeyZ});
    g_InputFunc.DetectKeyboardUse();
    EXPECT_EQ(g_InputFunc.KeyboardInUse, 1);

    Input().SetPadState(0, button);
    KeyFrame({In::KeyZ});
    g_InputFunc.DetectKeyboardUse();
    // Z is still held, but a pad button in the same frame sets KeyboardInUse back to 0.
    EXPECT_EQ(g_InputFunc.KeyboardInUse, 0);

    // The kanji key alone does not count as keyboard play.
    Input().SetPadState(0, {});
    KeyFrame({In::KeyKanji});
    g_InputFunc.DetectKeyboardUse();
    EXPECT_EQ(g_InputFunc.KeyboardInUse, 0);
}

TEST_F(cInputFuncTest, MainLoopReadsDevicesAndChannelsEveryPass)
{
    g_Language = eLanguage::Japanese;
    ConfigureApplication();
    ASSERT_TRUE(InitEngine());
    // A dead zone of one third shows that engine start ran InitInput.
    EXPECT_DOUBLE_EQ(Input().DeadZone(0), 1.0 / 3.0); // InitInput ran

    // The scene of each pass sees the channels of its frame.
    std::vector<int> decideSeen;
    g_GameHooks.updateEnding = [&decideSeen] { decideSeen.push_back(g_InputFunc.HoldDecide); };
    g_GameScene = eGameScene::Ending;
    // Each pass queues a held Z. The ending hook therefore sees decide at 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        Input().QueueFrame(InputFrame {.keys = {In::KeyZ}});
        // Set by nothing in the game; the frame step clears it before the devices are read.
        In::g_InputSuppress = 1;
        ASSERT_TRUE(StepFrame());
        EXPECT_EQ(In::g_InputSuppress, 0);
        RunMainLoopPass();
    }
    EXPECT_EQ(decideSeen, (std::vector<int> {0, 1, 2}));

    // Replay playback runs in the pass.
    ReplayData::Playback = 1;
    ReplayData::FrameIndex = 0;
    ReplayData::Channels[0][0] = 9;
    ASSERT_TRUE(StepFrame());
    RunMainLoopPass();
    EXPECT_EQ(g_InputFunc.HoldUp, 9);
    EXPECT_EQ(ReplayData::FrameIndex, 1);
}

} // namespace
