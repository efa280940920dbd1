// One cell layout from a definition file: its cells and the image files they are cut from.
// The 90 fixed definitions live in SpriteSheetDefinitions; nothing else creates them.
#pragma once

#include "brimel/sprite/SpriteCell.hpp"

#include <string>
#include <vector>

struct SpriteSheetDef
{
    std::string name;
    std::vector<SpriteCell> cells;
    // Image files as the engine opens them (UTF-8; the file stores UTF-16 units).
    std::vector<std::string> imageFiles;
    // Read from the file and not used.
    std::u16string note;

    bool operator==(const SpriteSheetDef&) const = default;
};
