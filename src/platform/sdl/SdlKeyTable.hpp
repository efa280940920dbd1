// The one table from SDL scancodes to DirectInput key codes. Keys are matched by their place on
// the keyboard (the scancode), never by the character the layout gives them.
#pragma once

#include <cstdint>

namespace platform::sdl {

// DirectInput key code of an SDL scancode; 0 for a key that has none.
std::uint8_t DirectInputCodeOf(int sdlScancode);

} // namespace platform::sdl
