#include "geodesy/coordinates.h"

#include <cmath>

#include "geodesy/integer_cast.h"

namespace orvalen {

const double g_halfPi = 2 * std::atan2(1.0, 1.0);

namespace {
constexpr double kFiveDecimalsScale = 100000;
constexpr double kFiveDecimalsStep = 0.00001;
}  // namespace

Dms DecimalToDms(double x) {
    // Minutes and seconds come from the whole value, not from the remainder
    // after the degrees: the truncations then never round up into 60.
    return Dms{TruncSaturated<int>(x), TruncMod(x * 60, 60), TruncMod(x * 3600, 60)};
}

double RoundToFiveDecimals(double x) {
    // std::trunc rather than a conversion to int: the same value wherever
    // the int would hold it, and defined beyond.
    return std::trunc(x * kFiveDecimalsScale + 0.5) * kFiveDecimalsStep;
}

double DmsToDecimal(int deg, int min, int sec) {
    return RoundToFiveDecimals(sec * kSecondsToDegrees + min * kMinutesToDegrees + deg);
}

}  // namespace orvalen
