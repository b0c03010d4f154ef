#pragma once

namespace orvalen {

// Great-circle distance and azimuths between the station and its correspondent.

struct BearingInput {
    int localLatDeg, localLatMin, localLatSec, localLatHemi;
    int localLonDeg, localLonMin, localLonSec, localLonHemi;
    int corrLatDeg, corrLatMin, corrLatSec, corrLatHemi;
    int corrLonDeg, corrLonMin, corrLonSec, corrLonHemi;
    int mobileAzimuth;
};

struct BearingResult {
    bool coincident;
    double distance;
    // Unset when coincident. trueAzimuth is the initial great-circle heading
    // (0 to 360, 360 kept as it rounds); reverseAzimuth is the
    // correspondent's own heading towards the local station (0 to 359).
    int trueAzimuth, relativeAzimuth, reverseAzimuth;
};

BearingResult ComputeBearingValues(const BearingInput& in);

}  // namespace orvalen
