// A registered talk chara: its id, its display name (mark-up, condensed) and its pictures in
// reading order, each with the table format it came from. Plain record.
#pragma once

#include "talk/ICharaGraphicData.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class eCharaGraphicFormat : int
{
    New = 0, // setting.xml
    Old = 1, // old_setting.xml
};

struct stCharaData
{
    std::string id;
    std::string displayName;
    std::vector<std::pair<std::shared_ptr<ICharaGraphicData>, eCharaGraphicFormat>> pictures;
};
