// Draw priorities that several classes share, named once here (larger is further back).
#pragma once

#include <cstdint>

namespace DrawPriority {

inline constexpr std::uint16_t kObjects = 40267; // the gimmicks and collectibles among the map objects

} // namespace DrawPriority
