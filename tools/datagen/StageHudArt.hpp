// Generator art of the stage scene's own sheets: the HUD frame, panel, backgrounds and marks
// (274), the HUD digits (327), the minimap marks (270), the result banner (317), the pause list
// (303) and the pop-up (271). Their cells differ in size, each sized as the stage draws it, and
// carry readable labels, so a screenshot of a stage reads like the game. Writes pictures only;
// the slots' rows stay in the slot manifest.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <string>

namespace datagen {

class Generator;

// True when `slot` is painted here.
bool IsStageHudSheet(int slot);
// Fills def's cells for `slot` and writes its picture to the staging folder under `picture`
// (already named in def.imageFiles). False when the picture could not be written.
bool WriteStageHudSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def);

} // namespace datagen
