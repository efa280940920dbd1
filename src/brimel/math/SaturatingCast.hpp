// The one float-to-int conversion for outside data: saturates at the int range, NaN gives 0,
// and never hits the undefined behaviour of a plain cast.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Brimel {

// Truncates toward zero.
inline int SaturatingFloatToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace Brimel
