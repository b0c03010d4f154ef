// Element sets and places that the orbit tests share.
#pragma once

#include <cmath>
#include <numbers>

#include "orbit/passes.h"

namespace orvalen::orbit::sky_test {

// The verification set's near-Earth drag case, a low satellite.
inline MeanElements LowSatellite() {
    MeanElements el;
    el.catalogNumber = 6251;
    el.epochYear = 2006;
    el.epochDay = 176.82412014;
    el.bstar = 0.12808e-3;
    el.inclinationDeg = 58.0579;
    el.raanDeg = 54.0425;
    el.eccentricity = 0.0030035;
    el.argPerigeeDeg = 139.1568;
    el.meanAnomalyDeg = 221.1854;
    el.meanMotionRevPerDay = 15.56387291;
    return el;
}

inline const double kLowEpoch = JulianToUnix(EpochJulianDate(LowSatellite()));

// The point below the satellite at t (geocentric latitude: near enough to
// put a station under the track).
inline GeodeticStation Below(const MeanElements& el, double t) {
    Sgp4 model(el);
    StateVector s;
    model.Propagate((t - JulianToUnix(model.EpochJulian())) / 60.0, s);
    const double g = GreenwichSiderealTime(UnixToJulian(t));
    const double x = std::cos(g) * s.position[0] + std::sin(g) * s.position[1];
    const double y = -std::sin(g) * s.position[0] + std::cos(g) * s.position[1];
    const double deg = 180.0 / std::numbers::pi;
    return {std::atan2(s.position[2], std::hypot(x, y)) * deg, std::atan2(y, x) * deg, 0.0};
}

}  // namespace orvalen::orbit::sky_test
