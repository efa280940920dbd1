// The appear switch (kind 127): a press adds its time (p4; its angle when p4 is 0) to the stage's
// appear timer and makes every appear block solid until that timer runs out.
#pragma once

#include "actors/gimmicks/TimedBlockSwitch.hpp"

class AppearBlockSwitch : public TimedBlockSwitch
{
public:
    AppearBlockSwitch();
};
