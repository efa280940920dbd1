// The engine's input devices: once per frame the keyboard, the mouse and up to four pads become,
// for each of four players, a mask of 20 logical buttons with its edge masks. Also keeps the keys
// newly pressed this frame, the mouse record and each pad's raw bits and stick. Reads devices
// only through platform::Input(); the meaning of buttons 4..19 belongs to the game.
#pragma once

#include "brimel/input/KeyCode.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brimel::Input {

inline constexpr int kPlayerCount = 4;
inline constexpr int kLogicalButtonCount = 20;
inline constexpr int kVirtualPadButtonCount = 20;
inline constexpr int kMaxPads = 4;
// A PadButtonMap entry that names no virtual pad button.
inline constexpr int kNoPadButton = 255;

// Logical buttons 0..3 are the directions; mask bit b is logical button b.
enum LogicalButton : int
{
    ButtonUp = 0,
    ButtonDown = 1,
    ButtonLeft = 2,
    ButtonRight = 3,
};

// Pad bits in the multimedia kit's layout: directions in the low nibble, kit button n (n >= 1)
// at bit n + 3, an XInput pad's triggers at 0x4000 and 0x8000.
inline constexpr std::uint32_t kPadBitDown = 0x1;
inline constexpr std::uint32_t kPadBitLeft = 0x2;
inline constexpr std::uint32_t kPadBitRight = 0x4;
inline constexpr std::uint32_t kPadBitUp = 0x8;
inline constexpr std::uint32_t kPadBitLeftTrigger = 0x4000;
inline constexpr std::uint32_t kPadBitRightTrigger = 0x8000;
// A trigger counts as a button from this value (0..255) on.
inline constexpr int kTriggerThreshold = 30;

struct PlayerButtonMasks
{
    std::uint32_t current = 0;
    std::uint32_t previous = 0;
    std::uint32_t idle = 0;     // up this frame and the last
    std::uint32_t pressed = 0;  // down this frame, up the last
    std::uint32_t held = 0;     // down this frame and the last
    std::uint32_t released = 0; // up this frame, down the last

    bool operator==(const PlayerButtonMasks&) const = default;
};

// Mouse button indices of MouseRecord::down and MouseRecord::state.
enum MouseButtonIndex : int
{
    MouseLeft = 0,
    MouseRight = 1,
    MouseMiddle = 2,
};

// State codes of MouseRecord::state.
enum MouseButtonState : int
{
    MouseUp = 0,
    MouseReleased = 1,
    MousePressed = 2,
    MouseHeld = 3,
};

struct MouseRecord
{
    int x = 0; // back-buffer pixels
    int y = 0;
    int wheel = 0; // notches since the last frame
    int moveX = 0; // movement since the last frame
    int moveY = 0;
    std::array<bool, 3> down {};
    std::array<int, 3> state {}; // MouseButtonState

    bool operator==(const MouseRecord&) const = default;
};

// A player's row of logical buttons, for each of the four players.
using KeyMap = std::array<std::array<int, kLogicalButtonCount>, kPlayerCount>;

// The bindings at program start and engine start: player 0 on the cursor keys, Z, X, C and
// Escape; every player's pad buttons in the default virtual order.
constexpr KeyMap DefaultKeyboardKeyMap()
{
    using Row = std::array<int, kLogicalButtonCount>;
    constexpr Row keys {KeyUp, KeyDown, KeyLeft, KeyRight, KeyZ, KeyX, KeyC, KeyEscape, 0, 0,
                        0,     0,       0,       0,        0,    0,    0,    0,         0, 0};
    return {keys, Row {}, Row {}, Row {}};
}
constexpr KeyMap DefaultPadButtonMap()
{
    constexpr std::array<int, kLogicalButtonCount> buttons {16, 17, 18, 19, 0,  1,  2,   3,   4,   5,
                                                            7,  8,  9,  10, 11, 12, 255, 255, 255, 255};
    return {buttons, buttons, buttons, buttons};
}
inline constexpr std::array<bool, kPlayerCount> kDefaultKeyboardEnabled {true, false, false, false};
inline constexpr std::array<std::int8_t, kPlayerCount> kDefaultPlayerPadIndex {0, -1, -1, -1};

// The virtual-button masks of each pad found, by pad name (EngineState.hpp). The engine hashes
// every map with 32-bit FNV-1a.
struct PadNameHash
{
    std::size_t operator()(const std::string& text) const
    {
        std::uint32_t hash = 0x811C9DC5u;
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 0x01000193u;
        }
        return hash;
    }
};
using PadButtonMasks = std::array<std::uint32_t, kVirtualPadButtonCount>;
using PadMapTable = std::unordered_map<std::string, PadButtonMasks, PadNameHash>;

// Parts of the engine's state (EngineState.hpp).
// --- Bindings (written by the key-binding code, read here) ---------------------------------------
// Key code (1..255) of each player's logical buttons; 0 = no key.
extern KeyMap& KeyboardKeyMap;
extern std::array<bool, kPlayerCount>& KeyboardEnabled;
// Virtual pad button (0..19) of each player's logical buttons; kNoPadButton = none.
extern KeyMap& PadButtonMap;
// The pad (0..3) each player reads; negative = none.
extern std::array<std::int8_t, kPlayerCount>& PlayerPadIndex;

// --- Per-frame state (written by UpdateInput) ----------------------------------------------------
extern std::array<PlayerButtonMasks, kPlayerCount>& g_PlayerMasks;
// 256 bytes by key code, non-zero while down; all zero while input is suppressed or the window
// is not active.
extern std::array<std::uint8_t, 256>& g_KeyState;
extern std::array<std::uint8_t, 256>& g_PreviousKeyState;
// Keys that went down this frame, in ascending code order; readers advance g_NewKeyReadPosition.
extern std::array<std::uint8_t, 256>& g_NewKeys;
extern int& g_NewKeyCount;
extern int& g_NewKeyReadPosition;
extern MouseRecord& g_Mouse;
// Raw pad bits of this frame and the left stick (-1..1, x right, y up) of each pad.
extern std::array<std::uint32_t, kMaxPads>& g_PadRawBits;
extern std::array<double, kMaxPads>& g_PadStickX;
extern std::array<double, kMaxPads>& g_PadStickY;
// While set, keys and pads read as released. The frame step clears it every frame.
extern std::uint8_t& g_InputSuppress;

// Pads found when the pads started (at most kMaxPads); pads plugged in later are not read.
int GetPadCount();
// The name each pad's default button masks are stored under.
const std::vector<std::string>& GetPadNames();
// The 20 virtual-button masks stored under a pad name; null when there are none.
const std::array<std::uint32_t, kVirtualPadButtonCount>* FindPadMap(const std::string& name);

// Once at engine start: dead zones, default bindings, the pads and their button masks.
void InitInput();
// InitInput without the pads, which wait for StartAwaitedPads (until then no pad is connected).
void InitInputPadsLater();
// Starts the pads InitInputPadsLater left waiting; false (nothing done) when none wait.
bool StartAwaitedPads();
// The four binding tables as the program starts with them (a key map read afresh starts here).
void SetDefaultBindings();
// Once per frame, after the frame wait.
void UpdateInput();

// Key code of a player's logical button; 0 for a player outside 0..3 or a button outside 0..19.
int GetKeyboardKey(int player, int button);
// Whether any bit of the mask that the player's pad gives virtual button `button` is down.
bool IsPadButtonDown(int player, int button);
// The next key of this frame's new-key list, advancing the read position; -1 when none is left.
int NextNewKey();
// Whether some key of a keyboard gives this key code; a binding to any other code can never be
// pressed.
bool IsKeyboardKeyCode(int code);

// The default virtual-button order of a pad (button numbers; 0 = unassigned), and a button
// number turned into its pad-bit mask.
enum class PadKind
{
    XInput,
    DualShock4, // DirectInput pad 054C:05C4
    Other,
};
const std::array<int, kVirtualPadButtonCount>& DefaultPadButtonOrder(PadKind kind);
std::uint32_t PadButtonNumberToMask(int number);

} // namespace Brimel::Input
