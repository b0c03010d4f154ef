// Angles in degrees taken around the circle. A result is never -0, so that a
// printed or compared angle has one form for north.
#pragma once

#include <cmath>
#include <cstdint>

namespace orvalen {

inline constexpr double kDegreesPerTurn = 360.0;
inline constexpr double kDegreesPerHalfTurn = 180.0;

// Into [0, 360): 360 and -0 give 0, -90 gives 270. A value just below a whole
// turn whose remainder rounds up to 360 gives 0. NaN and infinities give NaN.
inline double Normalise360(double degrees) {
    double r = std::fmod(degrees, kDegreesPerTurn);  // exact, sign of `degrees`
    if (r < 0) {
        r += kDegreesPerTurn;
    }
    return r >= kDegreesPerTurn ? 0.0 : r + 0.0;  // + 0.0 turns -0 into 0
}

// Whole degrees into 0..359, for any integer.
inline int Normalise360(std::int64_t degrees) {
    constexpr std::int64_t kTurn = 360;
    const std::int64_t r = degrees % kTurn;
    return static_cast<int>(r < 0 ? r + kTurn : r);
}
inline int Normalise360(int degrees) {
    return Normalise360(std::int64_t{degrees});
}

// Into (-180, 180]: -180 gives 180, 270 gives -90.
inline double Normalise180(double degrees) {
    const double r = std::remainder(degrees, kDegreesPerTurn);  // exact, in [-180, 180]
    return r == -kDegreesPerHalfTurn ? kDegreesPerHalfTurn : r + 0.0;
}

// The signed turn from `from` to `to` the short way round, in (-180, 180]:
// positive clockwise (towards the east); half a turn either way is +180.
inline double AngleDifference(double from, double to) {
    return Normalise180(to - from);
}

// The angle between two directions around the circle, 0 to 180.
inline double AngleBetween(double a, double b) {
    return std::fabs(AngleDifference(a, b));
}

// The direction half a turn away, in [0, 360) (whole degrees: 0..359).
inline double Opposite(double degrees) {
    return Normalise360(degrees + kDegreesPerHalfTurn);
}
inline int Opposite(int degrees) {
    return Normalise360(std::int64_t{degrees} + 180);
}

}  // namespace orvalen
