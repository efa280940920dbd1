// Generator art of the settings and key-configuration screens: the settings panels with their
// row labels, volume gauge pieces and knob, the screen-size choices and marker (265), the
// key-configuration panel with its rows, highlight, blinking step marker, device hint and the
// title's set-up prompt (275), and the restore-defaults question in English and Japanese with
// its yes/no marker (302). Each cell is sized and laid out for where the screens draw it, with
// text set in the Japanese gothic face. Writes pictures only; the slots stay in the manifest.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <string>

namespace datagen {

class Generator;

// True when `slot` is painted here.
bool IsMenuSheet(int slot);
// Fills def's cells for `slot` and writes its picture to the staging folder under `picture`
// (already named in def.imageFiles). False when the picture or the face could not be made.
bool WriteMenuSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def);

} // namespace datagen
