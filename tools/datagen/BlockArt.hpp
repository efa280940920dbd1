// The generator's pictures for the player's shots, the lifts and changing blocks, the keys and
// doors, the lanterns and the scenery: the shot-style cells of the effect sheets, the arrow signs
// (sheet 236), the breakable block (237), the crumbling block's four states (238 cells 6 to 9),
// the pass-through block (243), the staff-roll stand and figures (334), and their rectangles on
// the objects' picture. Pictures only; where they go is the slot manifest's.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Paints cell `cell` of a definition sheet when it is one of the cells above (into the box at
// x, y of w x h); false (nothing painted) otherwise.
bool PaintBlockCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell);

// img/dot/object/object.png: the lift's caps and middle at (0..96, 192), the push block at
// (320, 256), the hidden and revealed block at (256, 288) and (288, 288), the key at (64, 0), the
// door at (0, 64), and the lantern: its glow at (320, 96) and its body from (320, 128) down to 224
// (the lit lantern draws the lower two thirds of it).
void PaintBlockObjects(ArtCanvas& c);

} // namespace datagen
