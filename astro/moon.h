// The Moon and the Sun as a station on the ground sees them (topocentric:
// the Moon's parallax reaches about 1° at the horizon), with their distance
// and how fast it changes, from libnova's positions.
#pragma once

#include <optional>

#include "astro/crossings.h"
#include "astro/sky.h"

namespace orvalen {

struct TopocentricBody {
    SkyDirection direction;   // no refraction
    double rangeKm = 0;       // from the station
    double rangeRateKmS = 0;  // positive while it recedes
};

// The station on the WGS84 ellipsoid, heightM above it.
TopocentricBody MoonFrom(Place place, double heightM, double unixSeconds);
TopocentricBody SunFrom(Place place, double heightM, double unixSeconds);

struct MoonPassages {
    std::optional<UtcSeconds> rise, set;
};

// The first rise and set of the Moon's centre through the geometric horizon
// in [from, to).
MoonPassages FirstMoonPassages(Place place, double heightM, UtcSeconds from, UtcSeconds to);

}  // namespace orvalen
