// The stage view's scroll: the top-left of the 480 x 480 view in map pixels, its velocity and
// the lock counter. One static object. Holds the record only; moving the view is the camera's
// own operations' business, never the readers'.
#pragma once

#include <cstdint>

class cStageCamera
{
public:
    float SavedScrollX = 0.0f; // kept while the look-around state moves the view
    float SavedScrollY = 0.0f;
    float ScrollX = 0.0f;
    float ScrollY = 0.0f;
    float VelocityX = 0.0f; // pixels per frame, set by the scroll switches
    float VelocityY = 0.0f;
    std::int32_t LockFrames = 0; // while positive the follow mode does not clamp

    // Program-start values.
    void Reset() { *this = cStageCamera {}; }
};

extern cStageCamera g_StageCamera;
