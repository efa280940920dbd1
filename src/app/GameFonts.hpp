// The game's fonts in the engine's font table: which files fill which slots at game start, and
// the button glyphs drawn with the player's layout and key bindings. Loading only; drawing is
// the fonts' own.
#pragma once

// Fills the font slots the game draws with (slot 0 font_30, then the talk fonts of slots 1 and
// 6); a font that does not load leaves its slot empty.
void LoadGameFonts();

// Registers the button icons on fonts 1, 6 and 0 from the global save's decide/cancel swap
// flags and player 0's key bindings. Run at game start and whenever bindings or layout change.
void RegisterButtonGlyphs();
