// DirectInput key codes (set-1 scan codes, extended keys at code + 0x80) that the engine and the
// game name in code. Every key state and key binding of the game is indexed by these numbers.
#pragma once

namespace Brimel::Input {

enum KeyCode : int
{
    KeyNone = 0x00,
    KeyEscape = 0x01,
    Key1 = 0x02,
    Key2 = 0x03,
    KeyReturn = 0x1C,
    KeyS = 0x1F,
    KeyD = 0x20,
    KeyZ = 0x2C,
    KeyX = 0x2D,
    KeyC = 0x2E,
    KeyV = 0x2F,
    KeyKanji = 0x94,
    KeyNumpadEnter = 0x9C,
    KeyUp = 0xC8,
    KeyLeft = 0xCB,
    KeyRight = 0xCD,
    KeyDown = 0xD0,
};

} // namespace Brimel::Input
