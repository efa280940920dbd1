// The locked saw (kind 143): a saw that does not run by itself but rides with the view while it
// scrolls (the camera hands it the scroll's velocity each frame and stops it when the view
// stops); it cuts as the saw does.
#pragma once

#include "actors/gimmicks/TogeGear.hpp"

class TogeGear_Lock : public TogeGear
{
public:
    // By its state (param): 0 rides with the view, 1 moves once more, 2 rests.
    void Action() override;
    void Draw() override;
};
