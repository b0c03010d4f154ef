#pragma once

#include "orbit/sgp4.h"

namespace orvalen::orbit {

// Where an object stands in a station's sky. The station stands on the WGS84
// ellipsoid (latitude geodetic, height above the ellipsoid); the orbit
// model's frame turns with the Earth by the mean sidereal time, UT1 taken as
// UTC (under a second apart) and the pole where the model puts it.

struct GeodeticStation {
    double latitudeDeg = 0.0;   // geodetic, north positive
    double longitudeDeg = 0.0;  // east positive
    double heightM = 0.0;       // above the ellipsoid
};

struct LookAngles {
    double azimuthDeg = 0.0;    // from true north through east, [0, 360)
    double elevationDeg = 0.0;  // above the horizon plane, no refraction
    double rangeKm = 0.0;
    double rangeRateKmS = 0.0;  // positive while the object recedes
};

// Seconds since 1970 (UTC) as a Julian date and back.
double UnixToJulian(double unixSeconds);
double JulianToUnix(double julianDate);

// The station in the Earth-fixed frame, km.
Vector3 StationEarthFixed(const GeodeticStation& station);

// Look angles of a state in the orbit model's frame at a UTC Julian date.
LookAngles LookAnglesFrom(const GeodeticStation& station, const StateVector& state,
                          double julianUtc);

// Look angles of a position already in the Earth-fixed frame (km), with its
// Earth-fixed velocity (km/s).
LookAngles LookAnglesOfEarthFixed(const GeodeticStation& station, const Vector3& position,
                                  const Vector3& velocity);

}  // namespace orvalen::orbit
