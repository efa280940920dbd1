// A rectangle of the talk layout: top-left point and size (logical units). Plain value.
#pragma once

#include "talk/CADVPoint.hpp"

class CADVRect
{
public:
    CADVRect() = default;
    CADVRect(float x, float y, float width, float height) : p(x, y), Sx(width), Sy(height) {}

    // The script's set: the size is given unscaled and a scale for both sides.
    void set(float x, float y, float width, float height, float scale)
    {
        p = CADVPoint(x, y);
        Sx = width * scale;
        Sy = height * scale;
    }

    CADVPoint p;
    float Sx = 0.0f;
    float Sy = 0.0f;
};
