// Generator art of the title and the stage select: the title picture with the game's name and
// the three menu labels on the rows where the title's cursor rests (331), the menu cursor (332),
// and the stage-select board (323: both board halves with world and stage labels on the cell
// grid, the cursor, the open mark and the cleared mark, which the all-clear pictures tint).
// Each cell is sized and laid out for where the scenes draw it. Writes pictures only; the slots
// stay in the manifest.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <string>

namespace datagen {

class Generator;

// True when `slot` is painted here.
bool IsTitleSheet(int slot);
// Fills def's cells for `slot` and writes its picture to the staging folder under `picture`
// (already named in def.imageFiles). False when the picture or the face could not be made.
bool WriteTitleSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def);

} // namespace datagen
