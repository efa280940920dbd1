// Who stands at one chara position of a talk scene, with which face, mirrored or not, speaking
// or listening. Plain record.
#pragma once

#include <string>

struct stCharaSlot
{
    bool occupied = false;
    int position = 0;
    std::string id;
    int face = -1;
    bool mirror = false;
    bool active = false;
};
