#pragma once
// Checked conversions of numbers that come from devices and files.

#include <climits>
#include <cmath>

// Float to integer by truncation toward zero, saturating, NaN as 0.
inline int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
