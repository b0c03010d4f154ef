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
    // Unset when coincident.
    int trueAzimuth, relativeAzimuth, reverseAzimuth;
};

BearingResult ComputeBearingValues(const BearingInput& in);

}  // namespace orvalen
