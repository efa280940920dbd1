// The hide switch (kind 128): a press adds its time (p4; its angle when p4 is 0) to the stage's
// hide timer and opens every hidden block until that timer runs out. Unlike the appear switch,
// the heroine presses it also by standing on it.
#pragma once

#include "actors/gimmicks/TimedBlockSwitch.hpp"

class HiddenBlockSwitch : public TimedBlockSwitch
{
public:
    HiddenBlockSwitch();
};
