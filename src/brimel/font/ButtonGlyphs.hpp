// Button glyphs: circled letters and numbers that fonts 1, 6 and 0 show as pictures of the pad
// buttons (sprite slot 325) and of the keys bound to the logical buttons (sprite slot 324). The
// engine half: it takes the button-layout flags as arguments and reads nothing of the game.
#pragma once

namespace Brimel {

inline constexpr int kKeyGlyphSlot = 324;
inline constexpr int kPadGlyphSlot = 325;

// Cell of the key-picture sheet that shows a DirectInput key code; 0 for a code without one.
int KeyCodeToIconCell(int keyCode);

// Registers every button icon on fonts 1, 6 and 0 of g_FontTable (empty slots skipped), with the
// two decide/cancel swap flags of the global save and player 0's key bindings.
void RegisterButtonGlyphs(int swapDecideCancel1, int swapDecideCancel2);

} // namespace Brimel
