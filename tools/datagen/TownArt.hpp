// The generator's pictures for the town: the townsfolk, cats and dogs (three frames side by side,
// the animals in four facing rows), the talk figure, the chronicle keeper, the talk balloon's
// pieces, the statues, the wayside sign of the objects' picture and the tutorial board. Pictures
// only; which slot holds which is the slot manifest's.
#pragma once

#include "datagen/ArtCanvas.hpp"

#include <string>

namespace datagen {

// Paints cell `cell` of a definition sheet when it is one of the town's cells (the chronicle
// keeper 256, the balloon pieces 272, the statues of 246, the tutorial board 299); false (nothing
// painted) otherwise.
bool PaintTownCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell);

// True for the picture of a town figure's sheet (slots 29, 30, 32-36, 38, 39, 41-45).
bool IsTownFigurePicture(int slot);
// Paints the whole sheet of that slot.
void PaintTownFigureSheet(ArtCanvas& c, int slot);

// img/dot/object/object.png: the wayside sign at (357, 84), 30 x 33.
void PaintTownSign(ArtCanvas& c);

} // namespace datagen
