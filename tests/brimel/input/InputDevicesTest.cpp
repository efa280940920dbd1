/*
 * Tests Brimel::Input through the headless backend. Each test connects pads or queues key and
 * mouse frames on the headless input part, calls In::InitInput once, then runs In::UpdateInput
 * frame by frame. It checks player 0's button masks, the raw pad bits, the stick values, the
 * new-key list and the mouse record. Pads must be connected before InitInput, because a pad
 * connected afterwards is not read. Player 0's logical button 4 is the one bound to Z and to the
 * pad button used throughout.
 */
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"

#include "support/HeadlessFixture.hpp"

#include <string>
#include <vector>

namespace {

namespace In = Brimel::Input;
using platform::headless::HeadlessPadSetup;
using platform::headless::HeadlessPadState;
using platform::headless::InputFrame;

// Bit b is the mask of logical button b in a player's masks. kDirections lets the checks compare
// only the four direction bits and ignore any other buttons that happen to be down.
constexpr std::uint32_t Bit(int b) { return 1u << b; }
constexpr std::uint32_t kUp = Bit(In::ButtonUp), kDown = Bit(In::ButtonDown);
constexpr std::uint32_t kLeft = Bit(In::ButtonLeft), kRight = Bit(In::ButtonRight);
constexpr std::uint32_t kDirections = kUp | kDown | kLeft | kRight;

class InputDevicesTest : public testsupport::HeadlessFixture
{
protected:
    // All test input goes through this headless part; In::UpdateInput reads it exactly as it would
    // read a real device.
    platform::headless::HeadlessInput& Input() { return Backend().HeadlessInputPart(); }

    // Runs one frame with exactly these keys down.
    void KeyFrame(std::vector<int> keys)
    {
        // The queued frame is consumed by the UpdateInput that follows, and every key not in the
        // list counts as up in that frame.
        Input().QueueFrame(InputFrame {.keys = std::move(keys)});
        In::UpdateInput();
    }

    // Runs one frame with pad 0 in this state.
    void PadFrame(const HeadlessPadState& state)
    {
        // The pad state stays set until it is replaced, so later updates keep seeing it; tests
        // send an empty state first when they need a clean edge.
        Input().SetPadState(0, state);
        In::UpdateInput();
    }

    // Only the DirectInput axes are set; on the tested pads their range is -1000..1000, and
    // negative Y means up.
    static HeadlessPadState Stick(int x, int y)
    {
        HeadlessPadState s;
        s.directInput.X = x;
        s.directInput.Y = y;
        return s;
    }
    // POV is in hundredths of a degree, clockwise from up; platform::kPovCentred means the hat is
    // released.
    static HeadlessPadState Pov(std::uint32_t pov)
    {
        HeadlessPadState s;
        s.directInput.POV[0] = pov;
        return s;
    }

    const In::PlayerButtonMasks& Player1() const { return In::g_PlayerMasks[0]; }
};

TEST_F(InputDevicesTest, KeyEdgesFollowThePressFrameByFrame)
{
    In::InitInput();
    // Exactly one of the four flags is true in each frame: pressed on the first frame down, held
    // from the second, released on the first frame up, idle after that.
    struct Row
    {
        bool down;
        bool pressed, held, released, idle;
    };
    // Z (logical button 4): down for two frames, then up for two.
    const std::vector<Row> rows {
        {true, true, false, false, false},
        {true, false, true, false, false},
        {false, false, false, true, false},
        {false, false, false, false, true},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // An empty list releases Z, so rows 2 and 3 trace the release edge and then the idle
        // state.
        KeyFrame(rows[i].down ? std::vector<int> {In::KeyZ} : std::vector<int> {});
        EXPECT_EQ((Player1().pressed & Bit(4)) != 0, rows[i].pressed);
        EXPECT_EQ((Player1().held & Bit(4)) != 0, rows[i].held);
        EXPECT_EQ((Player1().released & Bit(4)) != 0, rows[i].released);
        EXPECT_EQ((Player1().idle & Bit(4)) != 0, rows[i].idle);
    }
}

TEST_F(InputDevicesTest, OppositeDirectionsKeepTheOneHeldFirst)
{
    In::InitInput();
    struct Case
    {
        std::vector<std::vector<int>> frames;
        std::uint32_t expected; // direction bits after the last frame
    };
    // With both opposite keys new in the same frame, right and down-versus-up resolve to right and
    // up. If one key was already held, that key keeps the direction for as long as both stay down.
    const std::vector<Case> cases {
        {{{In::KeyLeft, In::KeyRight}}, kRight},
        {{{In::KeyLeft}, {In::KeyLeft, In::KeyRight}}, kLeft},
        {{{In::KeyRight}, {In::KeyLeft, In::KeyRight}}, kRight},
        {{{In::KeyUp, In::KeyDown}}, kUp},
        {{{In::KeyDown}, {In::KeyUp, In::KeyDown}}, kDown},
        {{{In::KeyUp}, {In::KeyUp, In::KeyDown}}, kUp},
        // Holding both keeps the winner: left stays once it won.
        {{{In::KeyLeft}, {In::KeyLeft, In::KeyRight}, {In::KeyLeft, In::KeyRight}}, kLeft},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Two empty frames release whatever the previous case held, so its winner does not carry
        // into the next case.
        KeyFrame({});
        KeyFrame({});
        for (const auto& frame : cases[i].frames)
            KeyFrame(frame);
        EXPECT_EQ(Player1().current & kDirections, cases[i].expected);
    }
}

TEST_F(InputDevicesTest, PadDirectionsFromPovAndStick)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {}));
    In::InitInput();
    struct Case
    {
        const char* what;
        HeadlessPadState state;
        std::uint32_t expected;
    };
    // Exact multiples of 4500 map straight to one or two bits. Other angles become a direction
    // vector, so 35999 (359.99 degrees) leans up-left, 100 leans up-right, and 9050 stays pure
    // right. A value of 36000 is outside the hat's range and counts as centred.
    const std::vector<Case> cases {
        {"centred", Pov(platform::kPovCentred), 0},
        {"pov 0", Pov(0), kUp},
        {"pov 4500", Pov(4500), kUp | kRight},
        {"pov 9000", Pov(9000), kRight},
        {"pov 13500 with the stick centred", Pov(13500), kRight | kDown},
        {"pov 18000", Pov(18000), kDown},
        {"pov 22500", Pov(22500), kDown | kLeft},
        {"pov 27000", Pov(27000), kLeft},
        {"pov 31500", Pov(31500), kLeft | kUp},
        // Between the eight exact values the hat's degrees become a direction vector.
        {"pov 35999 (359 degrees)", Pov(35999), kUp | kLeft},
        {"pov 100 (1 degree)", Pov(100), kUp | kRight},
        {"pov 9050 (90 degrees)", Pov(9050), kRight},
        {"pov 36000 reads as centred", Pov(36000), 0},
        {"full right", Stick(1000, 0), kRight},
        {"full up (y down is negative)", Stick(0, -1000), kUp},
        {"full down", Stick(0, 1000), kDown},
        {"full left", Stick(-1000, 0), kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting to the empty state first makes each case start from the released pad instead
        // of the previous case's direction.
        PadFrame({});
        PadFrame(c.state);
        EXPECT_EQ(Player1().current & kDirections, c.expected);
    }
}

TEST_F(InputDevicesTest, StickInsideTheDeadZoneSetsNoDirection)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {}));
    In::InitInput();
    // Pad 3 is not connected but still reports the default dead zone of one third of full
    // deflection.
    EXPECT_DOUBLE_EQ(Input().DeadZone(0), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(Input().DeadZone(3), 1.0 / 3.0);
    struct Case
    {
        int x, y;
        std::uint32_t expected;
        double stickX, stickY;
    };
    // Stick values are the axis divided by 1000, with Y negated so up is positive. For example,
    // 300 gives 0.3, which is inside the 1/3 dead zone, so both the direction and the stick value
    // read as zero. 340 gives 0.34, which is past the zone, so it sets the direction and is
    // reported unscaled. The diagonal case fails on each axis separately.
    const std::vector<Case> cases {
        {300, 0, 0, 0.0, 0.0},
        {0, -300, 0, 0.0, 0.0},
        {-300, 300, 0, 0.0, 0.0},
        {340, 0, kRight, 0.34, 0.0},
        {0, -340, kUp, 0.0, 0.34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        PadFrame({});
        PadFrame(Stick(c.x, c.y));
        EXPECT_EQ(Player1().current & kDirections, c.expected);
        EXPECT_DOUBLE_EQ(In::g_PadStickX[0], c.stickX);
        EXPECT_DOUBLE_EQ(In::g_PadStickY[0], c.stickY);
    }
}

TEST_F(InputDevicesTest, TriggerCountsFromThirty)
{
    HeadlessPadSetup xinput;
    xinput.xinput = true;
    ASSERT_TRUE(Input().ConnectPad(xinput));
    In::InitInput();
    struct Case
    {
        int left, right;
        std::uint32_t expected;
    };
    // The trigger range is 0..255 and a trigger counts as pressed from 30 upward, so 29 sets no
    // bit.
    for (const Case& c : std::vector<Case> {{29, 29, 0},
                                            {30, 0, In::kPadBitLeftTrigger},
                                            {0, 30, In::kPadBitRightTrigger},
                                            {255, 255, In::kPadBitLeftTrigger | In::kPadBitRightTrigger}}) {
        HeadlessPadState s;
        s.xinput.LeftTrigger = static_cast<std::uint8_t>(c.left);
        s.xinput.RightTrigger = static_cast<std::uint8_t>(c.right);
        PadFrame(s);
        EXPECT_EQ(In::g_PadRawBits[0], c.expected) << c.left << "/" << c.right;
    }
}

TEST_F(InputDevicesTest, DefaultPadMapsFollowThePadKind)
{
    HeadlessPadSetup xinput {.name = "XInput Pad", .xinput = true};
    HeadlessPadSetup ds4 {.name = "DS4", .hasIds = true, .vendor = 0x054C, .product = 0x05C4};
    HeadlessPadSetup other {.name = "Other", .hasIds = true, .vendor = 0x054C, .product = 0x0268};
    ASSERT_TRUE(Input().ConnectPad(xinput));
    ASSERT_TRUE(Input().ConnectPad(ds4));
    ASSERT_TRUE(Input().ConnectPad(other));
    In::InitInput();
    ASSERT_EQ(In::GetPadCount(), 3);
    EXPECT_EQ(In::GetPadNames(), (std::vector<std::string> {"XInput Pad", "DS4", "Other"}));

    // A missing map yields an all-zero array, so the indexed checks below fail on their value
    // instead of dereferencing null.
    auto masksOf = [](const std::string& name) {
        const auto* m = In::FindPadMap(name);
        EXPECT_NE(m, nullptr) << name;
        return m ? *m : std::array<std::uint32_t, In::kVirtualPadButtonCount> {};
    };
    // Virtual button 0 is kit button 2, 1, 1 respectively; 6 of the XInput order is unassigned.
    EXPECT_EQ(masksOf("XInput Pad")[0], 0x20u);
    EXPECT_EQ(masksOf("XInput Pad")[6], 0u);
    EXPECT_EQ(masksOf("XInput Pad")[9], 1u << (11 + 3));
    EXPECT_EQ(masksOf("DS4")[0], 1u << (3 + 3));
    EXPECT_EQ(masksOf("DS4")[15], 1u << (16 + 3));
    EXPECT_EQ(masksOf("Other")[0], 0x10u);
    EXPECT_EQ(masksOf("Other")[3], 1u << (7 + 3));
    EXPECT_EQ(masksOf("Other")[16], 0u);
    EXPECT_EQ(In::FindPadMap("missing"), nullptr);
}

TEST_F(InputDevicesTest, PadButtonsReachTheirLogicalButtonsThroughTheMaps)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {.name = "Other"}));
    In::InitInput();
    // Disabling the keyboard for player 0 leaves the pad as the only source for logical button 4.
    // The map entry binds that button to virtual pad button 0.
    In::KeyboardEnabled[0] = false;
    // Other-pad order: virtual 0 is kit button 1 (DirectInput button byte 0, bit 0x10).
    In::PadButtonMap[0][4] = 0;
    HeadlessPadState s;
    // Bit 0x80 of DirectInput button byte 0 is the first button, and it shows up as raw bit 0x10,
    // which is kit button 1.
    s.directInput.Buttons[0] = 0x80;
    PadFrame(s);
    EXPECT_EQ(In::g_PadRawBits[0], 0x10u);
    EXPECT_TRUE(Player1().current & Bit(4));
    EXPECT_TRUE(In::IsPadButtonDown(0, 0));
    EXPECT_FALSE(In::IsPadButtonDown(0, 1));

    // Entries outside 0..19 other than 255 read as not pressed and never index the table.
    for (int bad : {20, 255, -1, 1000, -1000}) {
        In::PadButtonMap[0][4] = bad;
        PadFrame(s);
        EXPECT_FALSE(Player1().current & Bit(4)) << bad;
    }
    EXPECT_FALSE(In::IsPadButtonDown(0, 20));
    EXPECT_FALSE(In::IsPadButtonDown(0, -1));
    EXPECT_FALSE(In::IsPadButtonDown(4, 0));
    // A player pad index beyond the pads found, or -1 for no pad, leaves the player with no pad
    // buttons, while g_PadRawBits is still read per pad.
    In::PlayerPadIndex[0] = 3; // beyond the pads found
    EXPECT_FALSE(In::IsPadButtonDown(0, 0));
    In::PlayerPadIndex[0] = -1;
    PadFrame(s);
    EXPECT_EQ(Player1().current, 0u);
    EXPECT_EQ(In::g_PadRawBits[0], 0x10u); // the raw bits do not depend on the binding
}

TEST_F(InputDevicesTest, KeyCodesOutsideTheTableReadAsNotPressed)
{
    In::InitInput();
    // Keys 0 and 255 are both held, so only the mapping decides the result. Code 0, codes of 256
    // or more and negative codes all read as up, while 255 is a valid code.
    Input().SetKey(0, true); // a platform never reports key 0; if it did, 0 still means no key
    Input().SetKey(255, true);
    for (int code : {0, 256, -1, 1 << 20, -(1 << 20)}) {
        In::KeyboardKeyMap[0][4] = code;
        In::UpdateInput();
        EXPECT_FALSE(Player1().current & Bit(4)) << code;
    }
    In::KeyboardKeyMap[0][4] = 255;
    In::UpdateInput();
    EXPECT_TRUE(Player1().current & Bit(4));
    EXPECT_EQ(In::GetKeyboardKey(0, 4), 255);
    EXPECT_EQ(In::GetKeyboardKey(0, 0), In::KeyUp);
    // GetKeyboardKey returns 0 for a player outside 0..3 or a button outside 0..19.
    EXPECT_EQ(In::GetKeyboardKey(-1, 0), 0);
    EXPECT_EQ(In::GetKeyboardKey(4, 0), 0);
    EXPECT_EQ(In::GetKeyboardKey(0, 20), 0);
}

TEST_F(InputDevicesTest, InactiveWindowReleasesKeysAndTheyArePressedAgain)
{
    In::InitInput();
    KeyFrame({In::KeyZ});
    KeyFrame({In::KeyZ});
    EXPECT_TRUE(Player1().held & Bit(4));

    // While the window is inactive every key reads as up even if it is physically held, which
    // produces a release edge. On reactivation, the still-held key gives a fresh press edge and a
    // new-key entry.
    System().SetActive(false);
    Input().SetKey(In::KeyZ, true);
    In::UpdateInput();
    EXPECT_EQ(In::g_KeyState[In::KeyZ], 0);
    EXPECT_TRUE(Player1().released & Bit(4));

    System().SetActive(true);
    In::UpdateInput();
    EXPECT_TRUE(Player1().pressed & Bit(4));
    ASSERT_EQ(In::g_NewKeyCount, 1);
    EXPECT_EQ(In::g_NewKeys[0], In::KeyZ);
}

TEST_F(InputDevicesTest, SuppressFlagReleasesKeysAndPads)
{
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {}));
    In::InitInput();
    HeadlessPadState s = Stick(1000, 0);
    s.directInput.Buttons[0] = 0x80;
    Input().SetPadState(0, s);
    Input().SetKey(In::KeyZ, true);
    // The suppress flag clears keys, pad bits and stick values for that update. Since the headless
    // state persists, clearing the flag restores everything on the next update without setting it
    // again.
    In::g_InputSuppress = 1;
    In::UpdateInput();
    EXPECT_EQ(Player1().current, 0u);
    EXPECT_EQ(In::g_PadRawBits[0], 0u);
    EXPECT_EQ(In::g_PadStickX[0], 0.0);
    EXPECT_EQ(In::g_KeyState[In::KeyZ], 0);
    In::g_InputSuppress = 0;
    In::UpdateInput();
    EXPECT_EQ(Player1().current, Bit(4) | kRight);
}

TEST_F(InputDevicesTest, NewKeysAreListedOnceInCodeOrder)
{
    In::InitInput();
    KeyFrame({In::KeyZ});
    // Only keys that went down in this frame are listed; Z was already held, so the count is 2.
    // NextNewKey returns them in this order and then -1.
    KeyFrame({In::KeyZ, In::KeyDown, In::KeyEscape});
    ASSERT_EQ(In::g_NewKeyCount, 2);
    EXPECT_EQ(In::NextNewKey(), In::KeyEscape);
    EXPECT_EQ(In::NextNewKey(), In::KeyDown);
    EXPECT_EQ(In::NextNewKey(), -1);
    KeyFrame({In::KeyZ, In::KeyDown, In::KeyEscape});
    // A frame with no new key resets both the count and the read position.
    EXPECT_EQ(In::g_NewKeyCount, 0);
    EXPECT_EQ(In::g_NewKeyReadPosition, 0);
}

TEST_F(InputDevicesTest, MouseRecordTracksMovementWheelAndButtonStates)
{
    In::InitInput();
    // Each UpdateInput consumes one queued frame. The move values are the difference from the
    // previous position, starting from 0, and the wheel value belongs to a single frame.
    Input().QueueFrame(InputFrame {.mouse = {100, 50}, .mouseButtons = platform::kMouseLeft, .wheel = 2});
    Input().QueueFrame(InputFrame {.mouse = {90, 70}, .mouseButtons = platform::kMouseLeft | platform::kMouseRight});
    Input().QueueFrame(InputFrame {.mouse = {90, 70}, .mouseButtons = platform::kMouseRight});
    Input().QueueFrame(InputFrame {.mouse = {90, 70}});

    In::UpdateInput();
    EXPECT_EQ(In::g_Mouse.x, 100);
    EXPECT_EQ(In::g_Mouse.moveX, 100);
    EXPECT_EQ(In::g_Mouse.wheel, 2);
    EXPECT_EQ(In::g_Mouse.state[In::MouseLeft], In::MousePressed);
    EXPECT_EQ(In::g_Mouse.state[In::MouseRight], In::MouseUp);

    In::UpdateInput();
    EXPECT_EQ(In::g_Mouse.moveX, -10);
    EXPECT_EQ(In::g_Mouse.moveY, 20);
    EXPECT_EQ(In::g_Mouse.wheel, 0);
    EXPECT_EQ(In::g_Mouse.state[In::MouseLeft], In::MouseHeld);
    EXPECT_EQ(In::g_Mouse.state[In::MouseRight], In::MousePressed);

    In::UpdateInput();
    EXPECT_EQ(In::g_Mouse.state[In::MouseLeft], In::MouseReleased);
    EXPECT_FALSE(In::g_Mouse.down[In::MouseLeft]);
    EXPECT_TRUE(In::g_Mouse.down[In::MouseRight]);

    In::UpdateInput();
    EXPECT_EQ(In::g_Mouse.state[In::MouseRight], In::MouseReleased);
    EXPECT_EQ(In::g_Mouse.state[In::MouseMiddle], In::MouseUp);
}

TEST_F(InputDevicesTest, PadPluggedInAfterStartIsNotRead)
{
    // The second pad is connected after InitInput, so it is never counted and player 1's binding
    // to index 1 reads nothing.
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {.name = "first"}));
    In::InitInput();
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {.name = "second"}));
    In::PlayerPadIndex[1] = 1;
    HeadlessPadState s = Pov(0);
    Input().SetPadState(1, s);
    In::UpdateInput();
    EXPECT_EQ(In::GetPadCount(), 1);
    EXPECT_EQ(In::g_PlayerMasks[1].current, 0u);
    EXPECT_EQ(In::g_PadRawBits[1], 0u);
}

TEST_F(InputDevicesTest, PadWithoutDirectInputStateUsesTheKitBits)
{
    // Without a DirectInput state, the pad's kit bits are taken as the raw bits as they are.
    // Directions then come only from those bits, and the axes are never read.
    ASSERT_TRUE(Input().ConnectPad(HeadlessPadSetup {.name = "plain", .hasDirectInput = false}));
    In::InitInput();
    HeadlessPadState s;
    s.bits = In::kPadBitUp | 0x10;
    s.directInput.X = 1000; // not readable, so ignored
    PadFrame(s);
    EXPECT_EQ(In::g_PadRawBits[0], In::kPadBitUp | 0x10u);
    EXPECT_EQ(Player1().current & kDirections, kUp);
    EXPECT_EQ(In::g_PadStickX[0], 0.0);
}

} // namespace
