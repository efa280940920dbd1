// The generator's pictures for the collectibles and the terrain of the demo stages: the moon
// piece and the coin (sheet 248), the sparkling coin (sheet 63 cell 1), the checkpoint's six flag
// frames, the swap panel and the teleport points of channels 0 to 3 on the objects' picture, and
// the map chips the demo stages are built of. Pictures only; where they go is the slot manifest's.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Paints cell `cell` of a definition sheet when it is one of the collectibles' cells (into the
// box at x, y of w x h); false (nothing painted) otherwise.
bool PaintCollectibleCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell);

// img/dot/object/object.png: the checkpoint frames at (65 k, 560), the swap panel at (160, 224)
// and each teleport channel's pad at ((channel + 2) x 64, 96) and turning ring at
// (channel x 64 + 160, 96), over whatever the picture held there.
void PaintCollectibleObjects(ArtCanvas& c);

// A map chip that looks like terrain, painted into its cell at (x, y); false for the ids that
// keep their numbered tile. Solidity stays the id's: 288 to 319 are thin platforms.
bool PaintTerrainChip(ArtCanvas& c, int id, int x, int y);

} // namespace datagen
