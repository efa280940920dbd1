// The decoy body's record: the body record with the decoy's starting values and its two fields
// of its own. One static object; its drop, recall and control belong with its own code.
#pragma once

#include "actors/cPlayer.hpp"

class cDecoi : public cPlayer
{
public:
    cDecoi();

    std::int32_t decoyMode = 0; // 0 normal, 4 recall flight, 6 forced slide
    std::uint8_t decoyCarried = 0; // set this frame by a moving block that carries the decoy
};

extern cDecoi cDecoiObj;
