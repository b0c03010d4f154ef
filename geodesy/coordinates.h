#pragma once

namespace orvalen {

// The values a position is made of, their conversions, and the constant
// every angle conversion of Orvalen shares.

// 2 * atan2(1, 1), evaluated once at start so every user of it sees the same bits.
extern const double g_halfPi;
// Degrees to quarter turns (1/90): with g_halfPi, degrees to radians.
inline constexpr double kDegreesToQuarterTurns = 0.011111111111111112;

// Hemisphere indexes, as the window's lists order them.
inline constexpr int kHemiNorthOrEast = 0;
inline constexpr int kHemiSouthOrWest = 1;
// Before any hemisphere was chosen; every computation reads it as north or east.
inline constexpr int kNoHemisphere = -1;

// One axis of a position: whole degrees, minutes and seconds (a magnitude)
// and the hemisphere index. Any ints are accepted: every function taking one
// gives a defined result.
struct Coordinate {
    int deg = 0;
    int min = 0;
    int sec = 0;
    int hemi = kHemiNorthOrEast;

    bool operator==(const Coordinate&) const = default;
};

// A station's position, latitude first.
struct StationPosition {
    Coordinate lat;
    Coordinate lon;

    bool operator==(const StationPosition&) const = default;
};

// A position with the decimal degrees shown beside it (magnitudes, five
// decimals): a decoded locator and a GPS fix give both forms, and they are
// not always the same angle (the seconds are truncated).
struct ShownPosition {
    StationPosition dms;
    double latDecimal = 0;
    double lonDecimal = 0;

    bool operator==(const ShownPosition&) const = default;
};

// Whole degrees, minutes and seconds of x rounded to five decimals, the
// seconds truncated; exact (2.05 gives 2° 3' 0", 2.9999999999 gives 3° 0' 0").
Coordinate DecimalToDms(double x, int hemi = kHemiNorthOrEast);

// Half up to five decimals, as the decimal forms are kept.
double RoundToFiveDecimals(double x);

// The magnitude in decimal degrees, five decimals; the hemisphere plays no part.
double DmsToDecimal(const Coordinate& c);

// 1/3600 and 1/60 as the doubles every conversion of Orvalen uses.
inline constexpr double kSecondsToDegrees = 0.0002777777777777778;
inline constexpr double kMinutesToDegrees = 0.016666666666666666;

}  // namespace orvalen
