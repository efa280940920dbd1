// One cell of a stage map as the stage file stores it: its map-chip id. Plain data; what an id
// means and how it is drawn belongs to the stage loader and cMapHitObjectBase.
#pragma once

#include <cstdint>

class CMapChip
{
public:
    CMapChip() = default;
    CMapChip(const CMapChip&) = default;
    CMapChip& operator=(const CMapChip&) = default;
    virtual ~CMapChip() = default;

    std::int32_t chipId = 0; // 0 or below: an empty cell
};
