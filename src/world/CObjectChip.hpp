// One placed object as the stage file stores it: kind, cell and the numeric parameters the
// factory hands to the object. Plain data; the stage loader decides what each value feeds.
#pragma once

#include <cstdint>

class CObjectChip
{
public:
    CObjectChip() = default;
    CObjectChip(const CObjectChip&) = default;
    CObjectChip& operator=(const CObjectChip&) = default;
    virtual ~CObjectChip() = default;

    std::int32_t kind = 0; // ObjectKind; 300 and 301 are the bodies' start cells
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t p0 = 0; // range/limit parameter
    std::int32_t p1 = 0;
    std::int32_t p2 = 0;
    std::int32_t p4 = 0; // extra parameters 0..4; p7 >= 1 always active, p8 >= 1 starts active
    std::int32_t p5 = 0;
    std::int32_t p6 = 0;
    std::int32_t p7 = 0;
    std::int32_t p8 = 0;
    float speed = 0.0f;
    float param = 0.0f; // the object's integer parameter, truncated when placed
    float angle = 0.0f; // 16-bit angle units, truncated when placed
    float f12 = 0.0f;   // not read by the stage loader
    std::int32_t direction = 0;
    std::int32_t option = 0;
    std::int32_t i15 = 0; // not read by the stage loader
};
