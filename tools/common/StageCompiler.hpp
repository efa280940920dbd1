// Compiles a stage source (readable text) into a stage document for StageFileWriter. Errors name
// the file and line and stop the compile; nothing is written for a source with an error.
//
// A source describes one stage, map after map, a line at a time:
//
//   # A line that starts with '#' is a comment; blank lines are ignored.
//   map 0                   Starts map 0. The game plays map 0; other maps are kept as given.
//   chip # 37               In the grid, '#' stands for map chip 37 (the plain solid tile).
//   chip = 288              '=' for chip 288 (chips 288 to 319 are thin platforms).
//   mark @ 300              '@' marks a cell holding an object of kind 300 (the heroine's
//   mark m 212 param=1      start); its cell has no chip. A mark may carry parameters.
//   |##########|            One row of the map between bars, one character per cell. Every
//   |#@...m...#|            row of a map has the same width; the rows give the map's size.
//   |==....====|
//   object 37 4 2 speed=2.5 angle=0x4000
//                           An object of kind 37 at column 4, row 2 (counted from 0).
//
// '.' and ' ' are empty cells unless the legend gives them a chip. Legend lines (chip, mark)
// hold from where they stand to the end of the file. Objects keep the order in which they
// appear: marks row by row from the left, object lines where they stand. Object kinds run from
// 1 to kHighestPlacedKind (world/ObjectKindTable.hpp; 300 and 301 are the start cells of the
// heroine and of the mirrored body). Chip ids
// run from 0 to 991, and 2816 to 2818 (animated, not drawn). Parameters: p0 p1 p2 p4 p5 p6 p7
// p8 direction option i15 take integers, speed param angle f12 take numbers; an integer may be
// written in hexadecimal (0x4000). A map is at most 400 cells wide and 300 rows high.
#pragma once

#include "common/StageFileWriter.hpp"

#include <string>

namespace toolkit {

// fileName names the source in error messages ("stages/1_1.stage:12: ...").
bool CompileStageSource(const std::string& text, const std::string& fileName, StageDocument& out, std::string& error);

// Reads sourcePath, compiles it and writes the stage file at outPath (parent folders made).
bool CompileStageFile(const std::string& sourcePath, const std::string& outPath, std::string& error);

} // namespace toolkit
