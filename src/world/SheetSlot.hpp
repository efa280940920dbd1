// Sprite-sheet slots that several classes draw from, named once here.
#pragma once

namespace SheetSlot {

inline constexpr int kObjects = 21; // the gimmicks' and collectibles' shared picture

} // namespace SheetSlot
