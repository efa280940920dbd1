// Generator art of the gimmicks that act on the view: the loop zone's square on the objects'
// picture (slot 21 at (224, 288)), the scroll switch, rotation switch and scroll-switch block
// (slot 247 cells 0 to 2), the scroll-lock block (slot 246 cell 0) and the homing ring (slot 48
// cell 0). Arrows point right at angle 0, as the game turns them. Pictures only.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Paints the cell when it is one of those above; false (nothing painted) otherwise.
bool PaintViewGimmickCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell);

// The loop zone's square on the objects' picture.
void PaintLoopZoneSquare(ArtCanvas& c);

} // namespace datagen
