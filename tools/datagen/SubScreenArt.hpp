// Generator art of the title's sub-screens, laid out at their 1920 x 1080 positions: the
// save-slot screen's backdrop with the top-row menu and the slot cards (264), the lit row labels
// (266), the slot highlights, pointing icons, headings, warning wash and slot plates (267), the
// overwrite and erase question with its answers (268), and the records screen's frame, grid
// squares, medals, item rows, tabs and scroll bar (326). Writes pictures only; the slots stay in
// the manifest.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <string>

namespace datagen {

class Generator;

// True when `slot` is painted here.
bool IsSubScreenSheet(int slot);
// Fills def's cells for `slot` and writes its picture to the staging folder under `picture`
// (already named in def.imageFiles). False when the picture or the face could not be made.
bool WriteSubScreenSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def);

} // namespace datagen
