#pragma once

namespace orvalen {

// Degrees, minutes and seconds of an angle, and the constant every angle
// conversion of Orvalen shares.

// 2 * atan2(1, 1), evaluated once at start so every user of it sees the same bits.
extern const double g_halfPi;

struct Dms {
    int deg;
    int min;
    int sec;
};

// Whole degrees, minutes and seconds of x rounded to five decimals, the
// seconds truncated; exact (2.05 gives 2° 3' 0", 2.9999999999 gives 3° 0' 0").
Dms DecimalToDms(double x);

// Half up to five decimals, as the decimal forms are kept.
double RoundToFiveDecimals(double x);

double DmsToDecimal(int deg, int min, int sec);

// 1/3600 and 1/60 as the doubles every conversion of Orvalen uses.
inline constexpr double kSecondsToDegrees = 0.0002777777777777778;
inline constexpr double kMinutesToDegrees = 0.016666666666666666;

}  // namespace orvalen
