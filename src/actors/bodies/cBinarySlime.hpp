// The mirrored body's record: the body record with the mirrored body's kind. One static object;
// it moves by the heroine's input mirrored, which belongs with the bodies' own code.
#pragma once

#include "actors/bodies/cPlayer.hpp"

class cBinarySlime : public cPlayer
{
public:
    cBinarySlime() { kind = CharacterKind::MirroredBody; }
};

extern cBinarySlime cBinarySlimeObj;
