#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvalen {

// Conversions of computed doubles to integers that stay defined for any
// value: truncation toward zero where the result fits, saturation beyond,
// zero for NaN.

template <typename Int>
Int TruncSaturated(double x) {
    // Both bounds are exact doubles: -2^(n-1) and 2^(n-1).
    constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kHigh = -kLow;
    if (x > kLow && x < kHigh) {
        return static_cast<Int>(x);
    }
    if (x != x) {  // NaN
        return 0;
    }
    return x < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

// trunc(x) mod m with the sign of the dividend, for any x: exact where
// trunc(x) fits an int64, taken in double beyond (where x is whole already).
inline int TruncMod(double x, int m) {
    constexpr double kExactLimit = 9.0e18;
    if (std::fabs(x) < kExactLimit) {
        return static_cast<int>(static_cast<std::int64_t>(x) % m);
    }
    if (!std::isfinite(x)) {
        return 0;
    }
    return static_cast<int>(std::fmod(x, m));
}

// Remainder in [0, m) whatever the sign of a.
inline std::int64_t FloorMod(std::int64_t a, std::int64_t m) {
    const std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace orvalen
