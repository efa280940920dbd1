// The input channels of one scene frame in the bodies' tests.
#pragma once

namespace bodytest {

// The input channels of one frame: a channel's hold counter (0 up, 1 a fresh press, more held).
struct Keys
{
    int right = 0;
    int left = 0;
    int up = 0;
    int down = 0;
    int jump = 0;
    int decoy = 0;
    int stickAngle = -1; // -1: the stick rests in its dead zone
};

} // namespace bodytest
