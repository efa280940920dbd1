// One map of a stage file: its size, its cells row by row and its placed objects. Plain data
// filled by CStageInfo; the members marked "not read" are carried for the file's sake only.
#pragma once

#include "world/CMapChip.hpp"
#include "world/CObjectChip.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CMapModel
{
public:
    CMapModel() = default;
    CMapModel(const CMapModel&) = default;
    CMapModel& operator=(const CMapModel&) = default;
    CMapModel(CMapModel&&) = default;
    CMapModel& operator=(CMapModel&&) = default;
    virtual ~CMapModel() = default;

    std::int32_t int1 = 0; // not read
    std::int32_t int2 = 0; // not read
    std::int32_t mapId = 0; // the game plays map 0
    std::int32_t int6 = 0;  // not read
    std::int32_t int9 = 0;  // not read
    std::int32_t int10 = 0; // not read
    std::int32_t int11 = 0; // not read
    std::int32_t rows = 0;    // height in cells
    std::int32_t columns = 0; // width in cells
    std::string str7; // not read
    std::string str0; // not read
    std::vector<CObjectChip> objects;
    std::vector<CMapChip> chips; // row-major: row 0 from column 0, then row 1, ...
};
