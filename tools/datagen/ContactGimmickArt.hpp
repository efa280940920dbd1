// Generator art of the gimmicks that act by touch: on the objects' picture (slot 21) the spring's
// three looks with their bounce frames, normal and deadly spikes in four directions, both saws,
// both timed switches with their overlays and gauge sources, the appear and hidden blocks, the
// hold switch and the hold blocks of both polarities, the belt's frames and the ice floor; and
// the arrow panels (slot 240), colour switches and colour blocks (slots 241, 242) and spike balls
// (slot 254); and the ice tile of the map chips. Pictures only; each painted at the rectangle the
// game cuts.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Paints the cell when it is one of the slots above; false (nothing painted) otherwise.
bool PaintContactGimmickCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell);

// The contact gimmicks' rectangles on the objects' picture.
void PaintContactGimmickRects(ArtCanvas& c);

// The ice tile (map chip kIceChip) that stages lay under their slippery blocks, which draw nothing
// themselves; false for every other id.
inline constexpr int kIceChip = 40;
bool PaintContactGimmickChip(ArtCanvas& c, int id, int x, int y);

} // namespace datagen
