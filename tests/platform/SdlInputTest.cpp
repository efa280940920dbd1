// The SDL input part fed with synthetic SDL events: no window or device is needed for the
// keyboard and mouse paths, which is where the scancode table and the tap latch live.
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlKeyTable.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using platform::sdl::DirectInputCodeOf;
using platform::sdl::SdlInput;

// Builds a keyboard event with only type, state and scancode set; the keysym's key code and
// modifiers stay zero, so these tests pass only if SdlInput maps keys by scancode.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down)
{
    // Zero-initialised so that every field the helpers leave unset reads as zero.
    SDL_Event e {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    return e;
}

// The position goes into the button event itself; the mouse test expects the last button event's
// position to win over an earlier motion event.
SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y)
{
    SDL_Event e {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlKeyTable, MapsScancodesToDirectInputCodes)
{
    // Pairs of SDL scancode and the code DirectInputCodeOf must return for it.
    const std::vector<std::pair<SDL_Scancode, int>> cases {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},     {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},      {SDL_SCANCODE_C, 0x2E},     {SDL_SCANCODE_V, 0x2F},
        {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_D, 0x20},      {SDL_SCANCODE_UP, 0xC8},    {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    };
    for (const auto& [scancode, code] : cases)
        EXPECT_EQ(DirectInputCodeOf(scancode), code) << SDL_GetScancodeName(scancode);
    // Anything without a code maps to 0. This includes out-of-range ints on both sides of the
    // table, down to -1 and up to far past SDL_NUM_SCANCODES.
    EXPECT_EQ(DirectInputCodeOf(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(DirectInputCodeOf(-1), 0);
    EXPECT_EQ(DirectInputCodeOf(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(DirectInputCodeOf(1 << 20), 0);

    // Two different keys never share a code (the two backslash positions are one key).
    std::set<int> seen;
    // Walks every scancode SDL defines to prove the table has no duplicate codes.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int code = DirectInputCodeOf(s);
        // Code 0 means "no key" and is shared by every unmapped scancode, so it is excluded from
        // the uniqueness check.
        if (code == 0 || s == SDL_SCANCODE_NONUSHASH)
            continue;
        EXPECT_TRUE(seen.insert(code).second) << "code " << code << " twice, at " << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
    }
}

TEST(SdlKeyTable, TheKeyboardsCodesAreExactlyThoseOfTheTable)
{
    // Every nonzero code the table produces over the whole scancode range.
    std::set<int> produced;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (const int code = DirectInputCodeOf(s); code != 0)
            produced.insert(code);
    // Runs from -1 to 256, one step past a byte on each side, so IsKeyboardKeyCode must be false
    // outside 0..255 and match the table exactly inside it.
    for (int code = -1; code <= 256; ++code)
        EXPECT_EQ(platform::IsKeyboardKeyCode(code), produced.contains(code)) << code;
    // No key gives 0 or 255; the default bindings' keys are there.
    EXPECT_FALSE(platform::IsKeyboardKeyCode(0));
    EXPECT_FALSE(platform::IsKeyboardKeyCode(255));
    // Codes taken from the first test's table: Escape, Return, Z, X and the four arrows.
    for (const int code : {0x01, 0x1C, 0x2C, 0x2D, 0xC8, 0xCB, 0xCD, 0xD0})
        EXPECT_TRUE(platform::IsKeyboardKeyCode(code)) << code;
}

TEST(SdlInput, KeysAreSnapshottedAndTapsAreNotLost)
{
    SdlInput input;
    input.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true));
    // Poll takes the snapshot that KeyState reads. 0x2C is Z's code in the table above.
    input.Poll();
    EXPECT_NE(input.KeyState()[0x2C], 0);
    input.Poll();
    EXPECT_NE(input.KeyState()[0x2C], 0); // still held
    input.HandleEvent(KeyEvent(SDL_SCANCODE_Z, false));
    input.Poll();
    EXPECT_EQ(input.KeyState()[0x2C], 0);

    // Down and up between two snapshots: down in the next one, up after it.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RETURN, true));
    // Press and release both arrive before one Poll; the latch still shows the key down for
    // exactly one snapshot.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RETURN, false));
    input.Poll();
    EXPECT_NE(input.KeyState()[0x1C], 0);
    input.Poll();
    EXPECT_EQ(input.KeyState()[0x1C], 0);

    // A key without a code changes nothing.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_UNKNOWN, true));
    // An unknown scancode maps to 0, so no byte may change, index 0 included.
    input.Poll();
    // This also proves that Z and Return from earlier are released.
    for (auto byte : input.KeyState())
        EXPECT_EQ(byte, 0);
}

TEST(SdlInput, LosingTheFocusReleasesKeysAndButtons)
{
    SdlInput input;
    input.HandleEvent(KeyEvent(SDL_SCANCODE_LEFT, true));
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_LEFT, true, 5, 6));
    input.Poll();
    EXPECT_NE(input.KeyState()[0xCB], 0);
    // A focus-lost window event with windowID left at zero.
    SDL_Event focus {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    // After this Poll the key and the button read released, although no up event came for either.
    input.Poll();
    EXPECT_EQ(input.KeyState()[0xCB], 0);
    EXPECT_EQ(input.MouseButtons(), 0);
}

TEST(SdlInput, MousePositionButtonsAndWheel)
{
    SdlInput input;
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 320;
    motion.motion.y = 200;
    input.HandleEvent(motion);
    // The right button goes down and up before the Poll; the middle button stays down.
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 321, 201));
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_RIGHT, false, 321, 201));
    input.HandleEvent(MouseButtonEvent(SDL_BUTTON_MIDDLE, true, 321, 201));
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    // Three wheel events, the last flipped. The expected sum of 1 means a flipped +1 counts as -1:
    // 1 + 1 - 1 = 1.
    wheel.wheel.y = 1;
    input.HandleEvent(wheel);
    input.HandleEvent(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.HandleEvent(wheel);
    input.Poll();
    EXPECT_EQ(input.MousePosition().x, 321);
    EXPECT_EQ(input.MousePosition().y, 201);
    // The right click came and went between snapshots; it is still seen once.
    EXPECT_EQ(input.MouseButtons(), platform::kMouseRight | platform::kMouseMiddle);
    // TakeMouseWheel returns the sum collected so far and resets it, so the second call gives 0.
    EXPECT_EQ(input.TakeMouseWheel(), 1);
    EXPECT_EQ(input.TakeMouseWheel(), 0);
    // The latched right click is dropped at the next snapshot, while the held middle button
    // remains.
    input.Poll();
    EXPECT_EQ(input.MouseButtons(), platform::kMouseMiddle);
}

TEST(SdlInput, NoPadsMeansNoPadStates)
{
    SdlInput input;
    platform::DirectInputPadState di;
    platform::XInputPadState xi;
    std::uint16_t vendor = 0, product = 0;
    // With no pads, index 0, -1 and 4 are all refused, pad bits read 0 and the name is empty.
    EXPECT_EQ(input.PadCount(), 0);
    EXPECT_FALSE(input.GetDirectInputState(0, di));
    EXPECT_FALSE(input.GetXInputState(-1, xi));
    EXPECT_FALSE(input.GetPadIds(4, vendor, product));
    EXPECT_EQ(input.GetPadBits(0), 0u);
    EXPECT_EQ(input.PadName(0), "");
}

} // namespace
