// Conversion of real values to integers: truncation toward zero, saturating at the int32 range
// (NaN gives 0), so no out-of-range conversion can happen.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
