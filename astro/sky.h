// Times, places and directions in the sky as the astronomy of this folder
// takes and gives them: plain values, no library's types.
#pragma once

#include <cstdint>
#include <optional>

namespace orvalen {

// Seconds since 1970-01-01T00:00:00Z without leap seconds, as time_t counts.
using UtcSeconds = std::int64_t;

// Degrees, north and east positive.
struct Place {
    double latDeg = 0;
    double lonDeg = 0;
};

// Degrees: the azimuth clockwise from true north in [0, 360), the elevation
// of the centre above the geometric horizon (no refraction).
struct SkyDirection {
    double azimuthDeg = 0;
    double elevationDeg = 0;
};

// A moment written out in UTC, as the proleptic Gregorian calendar counts.
struct UtcDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const UtcDateTime&) const = default;
};

// Years 1 to 9999; nothing for a date or time that does not exist.
std::optional<UtcSeconds> SecondsFromUtc(const UtcDateTime& utc);
// For moments of the years 1 to 9999.
UtcDateTime UtcFromSeconds(UtcSeconds when);

// The Julian day of a moment (UT).
double JulianDay(UtcSeconds when);

// libnova counts its horizontal azimuth from the south towards the west;
// ours runs from the north, clockwise. Every direction that leaves this
// folder passes through here.
double AzimuthFromNorth(double azimuthFromSouthDeg);

}  // namespace orvalen
