#pragma once

#include "geodesy/coordinates.h"

namespace orvalen {

// Great-circle distance and azimuths between the station and its correspondent.

// The sphere of every distance: a quarter meridian of 10,002.25 km.
inline constexpr double kQuarterMeridianKm = 10002.25;

struct BearingInput {
    StationPosition local;
    StationPosition corr;
    int mobileAzimuth = 0;
};

struct BearingResult {
    bool coincident;
    double distance;
    // Unset when coincident. trueAzimuth is the initial great-circle heading
    // (0 to 360, 360 kept as it rounds); reverseAzimuth is the
    // correspondent's own heading towards the local station (0 to 359).
    int trueAzimuth, relativeAzimuth, reverseAzimuth;
    // The central angle in radians, 0 when coincident: for other units and
    // for the long path.
    double centralAngle;
};

BearingResult ComputeBearingValues(const BearingInput& in);

enum class DistanceUnit { Kilometres, Miles };

// The length of a great-circle arc of centralAngle radians on our sphere, in
// tenths of the unit rounded half up, then scaled to the unit.
double ArcLength(double centralAngle, DistanceUnit unit);

// The other way round the same great circle: the rest of the circle, leaving
// in the opposite direction. For a result that is not coincident.
struct LongPath {
    double distance;
    int trueAzimuth;  // 0 to 359
};
LongPath LongPathOf(const BearingResult& shortPath, DistanceUnit unit);

}  // namespace orvalen
