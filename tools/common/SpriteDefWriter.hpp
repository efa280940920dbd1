// Writer of sprite-sheet definition files (img/bg01.bin and its siblings): the version, the
// record count, then one msgpack array per record, objects one after another. Writes only.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <string>
#include <vector>

namespace toolkit {

// version and count are written as given, so tests can make files the loader must refuse;
// count < 0 writes the number of records.
std::string BuildSpriteDefFile(const std::vector<SpriteSheetDef>& records, int version = 1, int count = -1);
// One record alone (tests splice malformed ones in).
std::string BuildSpriteDefRecord(const SpriteSheetDef& record);
bool WriteSpriteDefFile(const std::string& path, const std::vector<SpriteSheetDef>& records);

} // namespace toolkit
