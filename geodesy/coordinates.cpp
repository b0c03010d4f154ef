#include "geodesy/coordinates.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "geodesy/integer_cast.h"

namespace orvalen {

const double g_halfPi = 2 * std::atan2(1.0, 1.0);

namespace {
constexpr double kFiveDecimalsScale = 100000;
constexpr double kFiveDecimalsStep = 0.00001;
constexpr int kFiveDecimals = 5;

// Beyond this the value is far outside any coordinate and the count of
// hundred-thousandths, times 36, would no longer fit an int64.
constexpr double kExactLimit = 1e12;

// x rounded to five decimals as a whole count of 1e-5: the digits that
// fixed-point text with five decimals shows, which is the exact decimal
// rounding of the double (x * 1e5 is not exact, and rounds 2.05 below).
std::int64_t HundredThousandths(double x) {
    char buf[48];  // |x| < 1e12: at most 13 integer digits, the point, 5 decimals
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, kFiveDecimals);
    std::int64_t n = 0;
    bool negative = false;
    for (const char* p = buf; p != r.ptr; ++p) {
        if (*p == '-') {
            negative = true;
        } else if (*p >= '0' && *p <= '9') {
            n = n * 10 + (*p - '0');
        }
    }
    return negative ? -n : n;
}

}  // namespace

Coordinate DecimalToDms(double x, int hemi) {
    if (std::fabs(x) < kExactLimit) {
        // Whole seconds from the five-decimal value in integers: 1e-5° is
        // 36/1000 of a second. No product of doubles can land just below a
        // whole second here.
        const std::int64_t seconds = HundredThousandths(x) * 36 / 1000;
        return Coordinate{TruncSaturated<int>(static_cast<double>(seconds / 3600)),
                          static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                          hemi};
    }
    // Minutes and seconds come from the whole value, not from the remainder
    // after the degrees: the truncations then never round up into 60.
    return Coordinate{TruncSaturated<int>(x), TruncMod(x * 60, 60), TruncMod(x * 3600, 60), hemi};
}

double RoundToFiveDecimals(double x) {
    // std::trunc rather than a conversion to int: the same value wherever
    // the int would hold it, and defined beyond.
    return std::trunc(x * kFiveDecimalsScale + 0.5) * kFiveDecimalsStep;
}

double DmsToDecimal(const Coordinate& c) {
    return RoundToFiveDecimals(c.sec * kSecondsToDegrees + c.min * kMinutesToDegrees + c.deg);
}

}  // namespace orvalen
