// The whole of one stage file: its maps. Plain data filled by CStageInfo; the other members are
// carried for the file's sake and read by nothing.
#pragma once

#include "world/CMapModel.hpp"

#include <cstdint>
#include <string>
#include <vector>

class CStageModel
{
public:
    CStageModel() = default;
    CStageModel(const CStageModel&) = default;
    CStageModel& operator=(const CStageModel&) = default;
    CStageModel(CStageModel&&) = default;
    CStageModel& operator=(CStageModel&&) = default;
    virtual ~CStageModel() = default;

    std::string str3; // not read
    std::string str2; // not read
    std::int32_t int1 = 0; // not read
    std::int32_t int4 = 0; // not read
    std::vector<CMapModel> maps;
};
