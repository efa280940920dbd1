// The generator's pictures for the visual effects and the screen wipe: the effect sheets' cells,
// the damage-number digits, the full-view tints, the wipe picture and the effect strips on the
// heroine's and the common enemies' pictures. Pictures only; where they go is the slot manifest's.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Paints cell `cell` of an effect sheet into the box; false (nothing painted) for other slots.
bool PaintEffectCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell, int cells);

// img/system/wipe.png: black from the top-left corner, white at (400, 300), panels A, B, C.
void PaintWipePicture(ArtCanvas& c);

// The heroine's picture: the strips her effects cut at y 80 and y 2400 from x 720, and the
// flash at (480, 2840). Leaves her own frames alone.
void PaintHeroineEffectStrips(ArtCanvas& c);

// The common enemies' picture: the tall strip from x 1410 at y 0 (40 x 82 frames).
void PaintEnemyEffectStrip(ArtCanvas& c);

} // namespace datagen
