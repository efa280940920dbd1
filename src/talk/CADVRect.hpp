// A rectangle of the talk layout: top-left point and size (logical units). Plain value.
#pragma once

#include "talk/CADVPoint.hpp"

class CADVRect
{
public:
    CADVRect() = default;
    CADVRect(float x, float y, float width, float height) : p(x, y), Sx(width), Sy(height) {}

    CADVPoint p;
    float Sx = 0.0f;
    float Sy = 0.0f;
};
