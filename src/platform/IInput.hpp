// Input part of the platform layer: keyboard, mouse and up to four game pads, read once per frame.
// Reports device states in the engine's units (DirectInput key codes, back-buffer pixels, pad
// states shaped as DirectInput and XInput report them); turning them into game buttons is the
// engine's work, not the backend's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int kMaxPads = 4;
// A centred hat or d-pad. Kept unsigned so that it never reads as a direction.
inline constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;
// Mouse button bits of IInput::MouseButtons.
inline constexpr int kMouseLeft = 0x1;
inline constexpr int kMouseRight = 0x2;
inline constexpr int kMouseMiddle = 0x4;

// 256 bytes indexed by DirectInput key code (set-1 scan code, extended keys at code + 0x80);
// non-zero while the key is down.
using KeyStateArray = std::array<std::uint8_t, 256>;

// Whether some key of a keyboard reports this DirectInput key code. Answered from the one key
// table (defined with it in sdl/SdlKeyTable.cpp) whatever backend runs, so that a binding is
// judged alike in a window and headless.
bool IsKeyboardKeyCode(int code);

struct MousePoint
{
    int x = 0; // back-buffer pixels
    int y = 0;
};

// A pad as DirectInput reports it. Axes run -1000..1000 with y growing downward; POV values are
// hundredths of a degree clockwise from up, kPovCentred when centred; a button byte has its top
// bit set while the button is down.
struct DirectInputPadState
{
    int X = 0, Y = 0, Z = 0;
    int Rx = 0, Ry = 0, Rz = 0;
    std::array<std::uint32_t, 4> POV {kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    std::array<std::uint8_t, 32> Buttons {};
};

// XInput button indices of XInputPadState::Buttons.
enum XInputButton : int
{
    XInputDpadUp = 0,
    XInputDpadDown = 1,
    XInputDpadLeft = 2,
    XInputDpadRight = 3,
    XInputStart = 4,
    XInputBack = 5,
    XInputLeftThumb = 6,
    XInputRightThumb = 7,
    XInputLeftShoulder = 8,
    XInputRightShoulder = 9,
    XInputA = 12,
    XInputB = 13,
    XInputX = 14,
    XInputY = 15,
};

// A pad as XInput reports it: button bytes are 1 while down; triggers 0..255; thumbs with y up.
struct XInputPadState
{
    std::array<std::uint8_t, 16> Buttons {};
    std::uint8_t LeftTrigger = 0;
    std::uint8_t RightTrigger = 0;
    std::int16_t ThumbLX = 0, ThumbLY = 0, ThumbRX = 0, ThumbRY = 0;
};

// Pad bits in the multimedia kit's layout, as GetPadBits answers them: directions in the low
// nibble, kit button n (n >= 1) at bit n + 3.
inline constexpr std::uint32_t kPadDown = 0x1;
inline constexpr std::uint32_t kPadLeft = 0x2;
inline constexpr std::uint32_t kPadRight = 0x4;
inline constexpr std::uint32_t kPadUp = 0x8;

class IInput
{
public:
    virtual ~IInput() = default;

    // Opens the pads present now (at most kMaxPads) and returns how many there are. Pads plugged
    // in later are not opened: the engine fixes its pad list at start.
    virtual int OpenPads() = 0;
    // Takes this frame's snapshot of every device; the reads below answer from the snapshot.
    // A key or button that went down and up again since the last snapshot reads as down in this
    // one, so a tap shorter than a frame is never lost.
    virtual void Poll() = 0;

    virtual const KeyStateArray& KeyState() const = 0;
    virtual MousePoint MousePosition() const = 0;
    // Wheel notches (positive away from the user) since the previous call; resets the count.
    virtual int TakeMouseWheel() = 0;
    // kMouseLeft | kMouseRight | kMouseMiddle while down.
    virtual int MouseButtons() const = 0;

    // Number of opened pads (0..kMaxPads); pads are numbered 0..count-1.
    virtual int PadCount() const = 0;
    // Axis values whose magnitude is below zone x 1000 read as 0 (zone 0..1).
    virtual void SetPadDeadZone(int pad, double zone) = 0;
    // False when the pad cannot give that kind of state.
    virtual bool GetDirectInputState(int pad, DirectInputPadState& out) const = 0;
    virtual bool GetXInputState(int pad, XInputPadState& out) const = 0;
    // The kit's pad bits, for a pad without a DirectInput state.
    virtual std::uint32_t GetPadBits(int pad) const = 0;
    // UTF-8 product name; empty for a pad that does not exist.
    virtual std::string PadName(int pad) const = 0;
    // USB vendor and product ids of a DirectInput pad; false when unknown (or an XInput pad).
    virtual bool GetPadIds(int pad, std::uint16_t& vendor, std::uint16_t& product) const = 0;
};

} // namespace platform
