// The talk buttons read through the engine's input state: edges, holds and key repeat, the
// bindings the manager applies (the decide/cancel swap, the fixed keys), and real frames from
// the headless keyboard and pad.
#include "brimel/input/InputDevices.hpp"
#include "app/GlobalSaveData.hpp"
#include "talk/ADVManager.hpp"
#include "talk/InputFunctionLayer.hpp"
#include "TalkTestSupport.hpp"

namespace {

namespace In = Brimel::Input;
using platform::headless::HeadlessPadSetup;
using platform::headless::HeadlessPadState;
using platform::headless::InputFrame;

// ORs a 1 shifted by each enumerator's value into one byte, so the rows compare equal to GetState
// only because each eADVButtonState value is its own bit index; a state listed twice sets the same
// bit once.
constexpr std::uint8_t Bits(std::initializer_list<eADVButtonState> bits)
{
    std::uint8_t b = 0;
    for (eADVButtonState bit : bits)
        b = static_cast<std::uint8_t>(b | (1u << static_cast<int>(bit)));
    return b;
}

// SetUp runs the base fixture's setup and then StartScreen, so every test here begins with the
// screen already started.
class InputFunctionLayerTest : public talktest::TalkFixture
{
protected:
    void SetUp() override
    {
        TalkFixture::SetUp();
        StartScreen();
    }

    // The headless input part of the backend: the tests queue keyboard frames and set pad state
    // through it.
    platform::headless::HeadlessInput& Input() { return Backend().HeadlessInputPart(); }

    // One frame of the engine's input with these keys down, then the talk layer's update.
    void Frame(InputFunctionLayer& layer, std::vector<int> keys)
    {
        // The frame is queued before UpdateInput so the engine reads it this frame. The layer
        // updates after that, so it sees the new state and not the previous frame's.
        Input().QueueFrame(InputFrame {.keys = std::move(keys)});
        In::UpdateInput();
        layer.Update();
    }
};

// Walks one key through up, press, two held frames, release and idle. Repeat is set on the press
// frame itself, and not on the held frames.
TEST_F(InputFunctionLayerTest, PressHoldReleaseTable)
{
    InputFunctionLayer layer;
    layer.AddKey(static_cast<int>(eADVButton::Decide), 0x2C); // Z
    using S = eADVButtonState;
    struct Row
    {
        bool down;
        std::uint8_t state;
    };
    // One row per frame: whether the bound key is down, and the exact state byte expected after
    // that frame.
    const Row rows[] = {
        {false, Bits({S::Idle, S::Up})},
        {true, Bits({S::Pressed, S::Down, S::Repeat})},
        {true, Bits({S::Held, S::Down})},
        {true, Bits({S::Held, S::Down})},
        {false, Bits({S::Released, S::Up})},
        {false, Bits({S::Idle, S::Up})},
    };
    int frame = 0;
    for (const Row& row : rows) {
        Frame(layer, row.down ? std::vector<int> {0x2C} : std::vector<int> {});
        // Streaming the frame index makes a failure name the row it came from.
        EXPECT_EQ(layer.GetState(eADVButton::Decide), row.state) << "frame " << frame;
        ++frame;
    }
    // After the release frame the button settles back to Idle. Cancel was never bound, so it stays
    // Idle|Up throughout.
    EXPECT_TRUE(layer.Test(eADVButton::Decide, S::Idle));
    EXPECT_EQ(layer.GetState(eADVButton::Cancel), Bits({S::Idle, S::Up}));
}

// Up keeps the layer's default repeat. FastForward is set to (5, 5). Both pulse on the press
// (frame 1). By the expected lists, the default pulses next at frame 40 and then every 10 frames,
// while (5, 5) pulses at 10 and then every 5.
TEST_F(InputFunctionLayerTest, RepeatPulsesAfterTheDelayThenEveryInterval)
{
    InputFunctionLayer layer;
    layer.AddKey(static_cast<int>(eADVButton::Up), 0xC8);
    layer.AddKey(static_cast<int>(eADVButton::FastForward), 0x1D);
    layer.SetRepeat(static_cast<int>(eADVButton::FastForward), 5, 5);
    std::vector<int> upPulses;
    std::vector<int> fastPulses;
    // hold starts at 1, so the press frame is recorded as 1. Fast pulses are only collected up to
    // frame 20.
    for (int hold = 1; hold <= 62; ++hold) {
        Frame(layer, {0xC8, 0x1D});
        if (layer.Test(eADVButton::Up, eADVButtonState::Repeat))
            upPulses.push_back(hold);
        if (layer.Test(eADVButton::FastForward, eADVButtonState::Repeat) && hold <= 20)
            fastPulses.push_back(hold);
    }
    EXPECT_EQ(upPulses, (std::vector<int> {1, 40, 50, 60}));
    EXPECT_EQ(fastPulses, (std::vector<int> {1, 10, 15, 20}));

    // An interval of 0 pulses on the press only (and divides nothing by zero).
    InputFunctionLayer odd;
    odd.AddKey(static_cast<int>(eADVButton::Skip), 0x01);
    odd.SetRepeat(static_cast<int>(eADVButton::Skip), 2, 0);
    int pulses = 0;
    for (int hold = 0; hold < 300; ++hold) {
        Frame(odd, {0x01});
        // The bool adds 1 for each frame that reports Repeat. The check below only demands the
        // press pulse and that 300 frames run through.
        pulses += odd.Test(eADVButton::Skip, eADVButtonState::Repeat);
    }
    EXPECT_GE(pulses, 1);
}

// InitInput restores the engine's default key bindings, which the comment below relies on. The
// alias makes Decide report whatever Right reports.
TEST_F(InputFunctionLayerTest, DirectionsReadTheLogicalMaskAndAliasesReadDirections)
{
    In::InitInput();
    InputFunctionLayer layer;
    layer.AddAlias(static_cast<int>(eADVButton::Decide), static_cast<int>(eADVButton::Right));
    // The default key bindings put cursor right on logical button 3 (talk Right).
    Frame(layer, {0xCD});
    EXPECT_TRUE(layer.Test(eADVButton::Right, eADVButtonState::Pressed));
    EXPECT_FALSE(layer.Test(eADVButton::Left, eADVButtonState::Down));
    EXPECT_TRUE(layer.Test(eADVButton::Decide, eADVButtonState::Pressed)) << "through its alias";
    // Pressing the other direction lets go of Right, so Decide, through its alias, reads Released
    // on this same frame.
    Frame(layer, {0xCB});
    EXPECT_TRUE(layer.Test(eADVButton::Left, eADVButtonState::Pressed));
    EXPECT_TRUE(layer.Test(eADVButton::Decide, eADVButtonState::Released));
}

// Key 0 counts as out of range here, as do -1 and 256 and beyond. So does pad entry 20 and
// anything above it.
TEST_F(InputFunctionLayerTest, BindingsOutsideTheirRangesNeverReadAsDown)
{
    InputFunctionLayer layer;
    for (const int key : {0, -1, 256, 100000, -100000})
        layer.AddKey(static_cast<int>(eADVButton::Decide), key);
    for (const int pad : {20, 255, -1, 1 << 30})
        layer.AddPadButton(static_cast<int>(eADVButton::Decide), pad);
    // Every raw key reads down. Update is called without UpdateInput, so only the bindings decide
    // what counts as held.
    In::g_KeyState.fill(1);
    layer.Update();
    EXPECT_FALSE(layer.Test(eADVButton::Decide, eADVButtonState::Down));
    // Button numbers out of range are ignored, never indexed.
    layer.AddKey(13, 0x2C);
    layer.AddKey(-1, 0x2C);
    layer.SetRepeat(99, 1, 1);
    // A negative button reads as an empty state byte.
    EXPECT_EQ(layer.GetState(-4), 0);
    // A state number past the byte's eight bits tests false instead of shifting out of range.
    EXPECT_FALSE(layer.Test(eADVButton::Decide, static_cast<eADVButtonState>(40)));
}

// Keyboard slot n gets code 100+n and pad slot n gets n, so each expected value names the logical
// slot it came from. For example, 104 on Decide is slot 4, and 105 on FastForward is slot 5
// (cancel's).
TEST_F(InputFunctionLayerTest, ManagerBindingsFollowTheKeyMapAndTheSwap)
{
    for (int logical = 0; logical < 20; ++logical) {
        In::KeyboardKeyMap[0][static_cast<std::size_t>(logical)] = 100 + logical;
        In::PadButtonMap[0][static_cast<std::size_t>(logical)] = logical;
    }
    ADVManager* manager = ADVManager::GetInstance();
    InputFunctionLayer& input = *manager->InputLayer();
    const auto keys = [&input](eADVButton b) { return input.Keys(static_cast<int>(b)); };
    const auto pads = [&input](eADVButton b) { return input.PadButtons(static_cast<int>(b)); };
    using V = std::vector<int>;
    EXPECT_EQ(keys(eADVButton::Up), V {100});
    EXPECT_EQ(keys(eADVButton::Right), V {103});
    EXPECT_EQ(keys(eADVButton::Left), V {102});
    EXPECT_EQ(keys(eADVButton::Decide), V {104});
    EXPECT_EQ(keys(eADVButton::FastForward), (V {105, 0x1D, 0x9D})) << "cancel's key and both Ctrl keys";
    EXPECT_EQ(keys(eADVButton::Skip), (V {110, 0x01}));
    EXPECT_EQ(keys(eADVButton::Auto), (V {109, 0x39}));
    EXPECT_EQ(keys(eADVButton::Backlog), V {111});
    // Hide, button 9 and Reload get neither a mapped key nor a fixed one.
    EXPECT_TRUE(keys(eADVButton::Hide).empty());
    EXPECT_TRUE(input.Keys(9).empty());
    EXPECT_TRUE(keys(eADVButton::Reload).empty());
    EXPECT_EQ(pads(eADVButton::Decide), V {4});
    EXPECT_EQ(pads(eADVButton::Cancel), V {5});
    EXPECT_EQ(pads(eADVButton::FastForward), V {5});
    EXPECT_EQ(pads(eADVButton::Auto), V {8});
    EXPECT_EQ(pads(eADVButton::Backlog), V {11});
    EXPECT_EQ(pads(eADVButton::Skip), V {10});

    // Either swap value swaps the pad's decide and cancel; only the first moves auto to menu.
    g_GlobalSaveData.SwapDecideCancel = {0, 1};
    // With {0, 1} the pad's Decide and Cancel trade slots 4 and 5. FastForward follows cancel onto
    // 4, and Auto stays on 8.
    manager->ApplyInputBindings();
    EXPECT_EQ(pads(eADVButton::Decide), V {5});
    EXPECT_EQ(pads(eADVButton::Cancel), V {4});
    EXPECT_EQ(pads(eADVButton::FastForward), V {4});
    EXPECT_EQ(pads(eADVButton::Auto), V {8});
    EXPECT_EQ(keys(eADVButton::Decide), V {104}) << "keys never swap";
    // With {1, 0} the pad swap still happens, and Auto also moves from slot 8 to 9.
    g_GlobalSaveData.SwapDecideCancel = {1, 0};
    manager->ApplyInputBindings();
    EXPECT_EQ(pads(eADVButton::Decide), V {5});
    EXPECT_EQ(pads(eADVButton::Auto), V {9});
    // Applying again replaces every binding: nothing accumulates.
    manager->ApplyInputBindings();
    // After a third apply, FastForward still holds exactly its three keys.
    EXPECT_EQ(keys(eADVButton::FastForward), (V {105, 0x1D, 0x9D}));
    EXPECT_EQ(pads(eADVButton::Decide), V {5});
}

// Drives real pad and keyboard frames through the manager's own layer, with the swap in effect.
TEST_F(InputFunctionLayerTest, FixedKeysAndTheSwappedPadWorkInRealFrames)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {.name = "Other"}));
    // InitInput runs after the pad is connected, and the two map entries are overwritten
    // afterwards so the defaults do not replace them.
    In::InitInput();
    // Pad entries 4 and 5 on virtual buttons 0 and 1 (DirectInput button bytes 0 and 1).
    In::PadButtonMap[0][4] = 0;
    In::PadButtonMap[0][5] = 1;
    // The swap is set before the manager's layer is fetched and read.
    g_GlobalSaveData.SwapDecideCancel = {1, 0};
    ADVManager* manager = ADVManager::GetInstance();
    InputFunctionLayer& input = *manager->InputLayer();

    HeadlessPadState pressed;
    pressed.directInput.Buttons[1] = 0x80; // the pad's cancel position
    Input().SetPadState(0, pressed);
    Frame(input, {});
    // With the swap, Decide reads pad entry 5, which is byte 1. Cancel, now on entry 4, stays up.
    EXPECT_TRUE(input.Test(eADVButton::Decide, eADVButtonState::Pressed)) << "swapped: entry 5 decides";
    EXPECT_FALSE(input.Test(eADVButton::Cancel, eADVButtonState::Down));
    // The pad is cleared so the frames below are keyboard only.
    Input().SetPadState(0, HeadlessPadState {});

    Frame(input, {0x9D});
    EXPECT_TRUE(input.Test(eADVButton::FastForward, eADVButtonState::Pressed)) << "right Ctrl";
    // The right Ctrl key from the frame before is no longer in the list, so FastForward releases
    // on the frame where Escape and Space press.
    Frame(input, {0x01, 0x39});
    EXPECT_TRUE(input.Test(eADVButton::Skip, eADVButtonState::Pressed)) << "Escape";
    EXPECT_TRUE(input.Test(eADVButton::Auto, eADVButtonState::Pressed)) << "Space";
    EXPECT_TRUE(input.Test(eADVButton::FastForward, eADVButtonState::Released));
}

} // namespace
