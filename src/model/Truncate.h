// Conversion of real values to integers: truncation toward zero, saturating at the int32 range
// (NaN gives 0), so no out-of-range conversion can happen.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t TruncateToInt32(double value)
{
    if (value > -2147483649.0 && value < 2147483648.0)  // false for NaN as well
        return static_cast<std::int32_t>(value);
    if (std::isnan(value))
        return 0;
    return value > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}
