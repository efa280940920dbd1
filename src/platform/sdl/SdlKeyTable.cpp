/*
 * Maps SDL scancodes to one-byte key codes through a compile-time table, and answers whether a
 * code is one the table can produce. kKeyRows is the single source. BuildLookup spreads it into an
 * array indexed by scancode, and BuildCodeSet spreads it into a 256-entry membership set over
 * codes. Both arrays come from constexpr evaluation, so lookups are plain indexing with no setup
 * and no order of calls. Scancodes that have no row read 0, which callers treat as no key.
 */
#include "platform/sdl/SdlKeyTable.hpp"

#include "platform/IInput.hpp"

#include <SDL.h>

#include <array>

namespace platform::sdl {
namespace {

// Rows may share a code; if a scancode appeared in two rows, BuildLookup would keep the later
// row's code.
struct KeyRow
{
    SDL_Scancode scancode;
    std::uint8_t code; // set-1 scan code; E0-prefixed keys at code + 0x80
};

// Row order does not matter for lookup. Two scancodes share code 0x2B, so both keys read as one
// key downstream, and the code set lists that code once.
constexpr std::array kKeyRows {
    KeyRow {SDL_SCANCODE_ESCAPE, 0x01},
    KeyRow {SDL_SCANCODE_1, 0x02},
    KeyRow {SDL_SCANCODE_2, 0x03},
    KeyRow {SDL_SCANCODE_3, 0x04},
    KeyRow {SDL_SCANCODE_4, 0x05},
    KeyRow {SDL_SCANCODE_5, 0x06},
    KeyRow {SDL_SCANCODE_6, 0x07},
    KeyRow {SDL_SCANCODE_7, 0x08},
    KeyRow {SDL_SCANCODE_8, 0x09},
    KeyRow {SDL_SCANCODE_9, 0x0A},
    KeyRow {SDL_SCANCODE_0, 0x0B},
    KeyRow {SDL_SCANCODE_MINUS, 0x0C},
    KeyRow {SDL_SCANCODE_EQUALS, 0x0D},
    KeyRow {SDL_SCANCODE_BACKSPACE, 0x0E},
    KeyRow {SDL_SCANCODE_TAB, 0x0F},
    KeyRow {SDL_SCANCODE_Q, 0x10},
    KeyRow {SDL_SCANCODE_W, 0x11},
    KeyRow {SDL_SCANCODE_E, 0x12},
    KeyRow {SDL_SCANCODE_R, 0x13},
    KeyRow {SDL_SCANCODE_T, 0x14},
    KeyRow {SDL_SCANCODE_Y, 0x15},
    KeyRow {SDL_SCANCODE_U, 0x16},
    KeyRow {SDL_SCANCODE_I, 0x17},
    KeyRow {SDL_SCANCODE_O, 0x18},
    KeyRow {SDL_SCANCODE_P, 0x19},
    KeyRow {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    KeyRow {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    KeyRow {SDL_SCANCODE_RETURN, 0x1C},
    KeyRow {SDL_SCANCODE_LCTRL, 0x1D},
    KeyRow {SDL_SCANCODE_A, 0x1E},
    KeyRow {SDL_SCANCODE_S, 0x1F},
    KeyRow {SDL_SCANCODE_D, 0x20},
    KeyRow {SDL_SCANCODE_F, 0x21},
    KeyRow {SDL_SCANCODE_G, 0x22},
    KeyRow {SDL_SCANCODE_H, 0x23},
    KeyRow {SDL_SCANCODE_J, 0x24},
    KeyRow {SDL_SCANCODE_K, 0x25},
    KeyRow {SDL_SCANCODE_L, 0x26},
    KeyRow {SDL_SCANCODE_SEMICOLON, 0x27},
    KeyRow {SDL_SCANCODE_APOSTROPHE, 0x28},
    KeyRow {SDL_SCANCODE_GRAVE, 0x29},
    KeyRow {SDL_SCANCODE_LSHIFT, 0x2A},
    KeyRow {SDL_SCANCODE_BACKSLASH, 0x2B},
    KeyRow {SDL_SCANCODE_NONUSHASH, 0x2B},
    KeyRow {SDL_SCANCODE_Z, 0x2C},
    KeyRow {SDL_SCANCODE_X, 0x2D},
    KeyRow {SDL_SCANCODE_C, 0x2E},
    KeyRow {SDL_SCANCODE_V, 0x2F},
    KeyRow {SDL_SCANCODE_B, 0x30},
    KeyRow {SDL_SCANCODE_N, 0x31},
    KeyRow {SDL_SCANCODE_M, 0x32},
    KeyRow {SDL_SCANCODE_COMMA, 0x33},
    KeyRow {SDL_SCANCODE_PERIOD, 0x34},
    KeyRow {SDL_SCANCODE_SLASH, 0x35},
    KeyRow {SDL_SCANCODE_RSHIFT, 0x36},
    KeyRow {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    KeyRow {SDL_SCANCODE_LALT, 0x38},
    KeyRow {SDL_SCANCODE_SPACE, 0x39},
    KeyRow {SDL_SCANCODE_CAPSLOCK, 0x3A},
    KeyRow {SDL_SCANCODE_F1, 0x3B},
    KeyRow {SDL_SCANCODE_F2, 0x3C},
    KeyRow {SDL_SCANCODE_F3, 0x3D},
    KeyRow {SDL_SCANCODE_F4, 0x3E},
    KeyRow {SDL_SCANCODE_F5, 0x3F},
    KeyRow {SDL_SCANCODE_F6, 0x40},
    KeyRow {SDL_SCANCODE_F7, 0x41},
    KeyRow {SDL_SCANCODE_F8, 0x42},
    KeyRow {SDL_SCANCODE_F9, 0x43},
    KeyRow {SDL_SCANCODE_F10, 0x44},
    KeyRow {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    KeyRow {SDL_SCANCODE_SCROLLLOCK, 0x46},
    KeyRow {SDL_SCANCODE_KP_7, 0x47},
    KeyRow {SDL_SCANCODE_KP_8, 0x48},
    KeyRow {SDL_SCANCODE_KP_9, 0x49},
    KeyRow {SDL_SCANCODE_KP_MINUS, 0x4A},
    KeyRow {SDL_SCANCODE_KP_4, 0x4B},
    KeyRow {SDL_SCANCODE_KP_5, 0x4C},
    KeyRow {SDL_SCANCODE_KP_6, 0x4D},
    KeyRow {SDL_SCANCODE_KP_PLUS, 0x4E},
    KeyRow {SDL_SCANCODE_KP_1, 0x4F},
    KeyRow {SDL_SCANCODE_KP_2, 0x50},
    KeyRow {SDL_SCANCODE_KP_3, 0x51},
    KeyRow {SDL_SCANCODE_KP_0, 0x52},
    KeyRow {SDL_SCANCODE_KP_PERIOD, 0x53},
    KeyRow {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    KeyRow {SDL_SCANCODE_F11, 0x57},
    KeyRow {SDL_SCANCODE_F12, 0x58},
    KeyRow {SDL_SCANCODE_F13, 0x64},
    KeyRow {SDL_SCANCODE_F14, 0x65},
    KeyRow {SDL_SCANCODE_F15, 0x66},
    KeyRow {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    KeyRow {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    KeyRow {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    KeyRow {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    KeyRow {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    KeyRow {SDL_SCANCODE_KP_EQUALS, 0x8D},
    KeyRow {SDL_SCANCODE_AUDIOPREV, 0x90},
    KeyRow {SDL_SCANCODE_AUDIONEXT, 0x99},
    KeyRow {SDL_SCANCODE_KP_ENTER, 0x9C},
    KeyRow {SDL_SCANCODE_RCTRL, 0x9D},
    KeyRow {SDL_SCANCODE_MUTE, 0xA0},
    KeyRow {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    KeyRow {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    KeyRow {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    KeyRow {SDL_SCANCODE_VOLUMEUP, 0xB0},
    KeyRow {SDL_SCANCODE_KP_COMMA, 0xB3},
    KeyRow {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    KeyRow {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    KeyRow {SDL_SCANCODE_RALT, 0xB8},
    KeyRow {SDL_SCANCODE_PAUSE, 0xC5},
    KeyRow {SDL_SCANCODE_HOME, 0xC7},
    KeyRow {SDL_SCANCODE_UP, 0xC8},
    KeyRow {SDL_SCANCODE_PAGEUP, 0xC9},
    KeyRow {SDL_SCANCODE_LEFT, 0xCB},
    KeyRow {SDL_SCANCODE_RIGHT, 0xCD},
    KeyRow {SDL_SCANCODE_END, 0xCF},
    KeyRow {SDL_SCANCODE_DOWN, 0xD0},
    KeyRow {SDL_SCANCODE_PAGEDOWN, 0xD1},
    KeyRow {SDL_SCANCODE_INSERT, 0xD2},
    KeyRow {SDL_SCANCODE_DELETE, 0xD3},
    KeyRow {SDL_SCANCODE_LGUI, 0xDB},
    KeyRow {SDL_SCANCODE_RGUI, 0xDC},
    KeyRow {SDL_SCANCODE_APPLICATION, 0xDD},
    KeyRow {SDL_SCANCODE_POWER, 0xDE},
    KeyRow {SDL_SCANCODE_SLEEP, 0xDF},
};

// Scancode -> code, built once from the rows above.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildLookup()
{
    // Value-initialised, so every scancode without a row maps to 0.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> lookup {};
    for (const KeyRow& row : kKeyRows)
        lookup[static_cast<std::size_t>(row.scancode)] = row.code;
    return lookup;
}

// Evaluated at compile time, with one entry for each of SDL's SDL_NUM_SCANCODES scancodes.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> kLookup = BuildLookup();

// Code -> whether some row gives it.
constexpr std::array<bool, 256> BuildCodeSet()
{
    // 256 entries cover every value a uint8_t code can take, so row.code always indexes in range.
    std::array<bool, 256> codes {};
    for (const KeyRow& row : kKeyRows)
        codes[row.code] = true;
    return codes;
}

constexpr std::array<bool, 256> kCodes = BuildCodeSet();

} // namespace

std::uint8_t DirectInputCodeOf(int sdlScancode)
{
    // The lookup has exactly SDL_NUM_SCANCODES entries; any other int, negative ones included,
    // gives 0 just like an unmapped key.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES)
        return 0;
    return kLookup[static_cast<std::size_t>(sdlScancode)];
}

} // namespace platform::sdl

namespace platform {

bool IsKeyboardKeyCode(int code)
{
    // The range check keeps codes outside 0..255 from indexing kCodes; such codes are reported as
    // not keys.
    return code >= 0 && code < static_cast<int>(sdl::kCodes.size()) && sdl::kCodes[static_cast<std::size_t>(code)];
}

} // namespace platform
