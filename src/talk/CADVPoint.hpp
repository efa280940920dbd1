// A point of the talk layout (logical units), as scripts see it. Plain value.
#pragma once

class CADVPoint
{
public:
    CADVPoint() = default;
    CADVPoint(float x, float y) : Px(x), Py(y) {}

    void set(float x, float y)
    {
        Px = x;
        Py = y;
    }

    float Px = 0.0f;
    float Py = 0.0f;
};
