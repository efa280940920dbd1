// Writer of stage files ("stage/W_S.dsm"): a stage document (maps of chip ids and placed
// objects) packed as the game reads it, every record a full-length array and every float
// element a 32-bit float. Shared by the stage compiler of the data generator and the tests.
#pragma once

#include "common/MsgValue.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

struct StageObjectSource
{
    std::int32_t kind = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t p0 = 0;
    std::int32_t p1 = 0;
    std::int32_t p2 = 0;
    std::int32_t p4 = 0;
    std::int32_t p5 = 0;
    std::int32_t p6 = 0;
    std::int32_t p7 = 0;
    std::int32_t p8 = 0;
    float speed = 0.0f;
    float param = 0.0f;
    float angle = 0.0f;
    float f12 = 0.0f;
    std::int32_t direction = 0;
    std::int32_t option = 0;
    std::int32_t i15 = 0;
};

struct StageMapSource
{
    std::int32_t mapId = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<std::int32_t> chips; // row-major, columns x rows entries
    std::vector<StageObjectSource> objects;
    // Elements the game does not read, written as given.
    std::string str0;
    std::int32_t int1 = 0;
    std::int32_t int2 = 0;
    std::int32_t int6 = 0;
    std::string str7;
    std::int32_t int9 = 0;
    std::int32_t int10 = 0;
    std::int32_t int11 = 0;
};

struct StageDocument
{
    std::vector<StageMapSource> maps;
    std::int32_t int1 = 0;
    std::string str2;
    std::string str3;
    std::int32_t int4 = 0;
};

// The document as the value tree that EncodeStageFile packs (5 root elements, 13 per map,
// 1 per chip, 18 per object).
MsgValue StageToMsgValue(const StageDocument& stage);
std::string EncodeStageFile(const StageDocument& stage);
// Writes the file through a temporary beside it; false on failure.
bool WriteStageFile(const std::string& path, const StageDocument& stage);

} // namespace toolkit
