/*
 * Turns an orbit state into what a station sees: azimuth, elevation, range and range rate.
 * LookAnglesFrom rotates the model's frame into the Earth-fixed one by the sidereal angle and
 * hands the result to LookAnglesOfEarthFixed, which takes away the station's position and projects
 * the difference on the station's east, north and up axes. Nothing is kept between calls. Lengths
 * are in km; angles are radians inside and degrees in the structs.
 */
#include "orbit/topocentric.h"

#include <cmath>
#include <numbers>

namespace orvalen::orbit {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kUnixEpochJulian = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;
// WGS84.
constexpr double kWgs84A = 6378.137;  // km
constexpr double kWgs84F = 1.0 / 298.257223563;
constexpr double kWgs84E2 = kWgs84F * (2.0 - kWgs84F);
// The Earth's rotation rate, rad/s.
constexpr double kEarthRotation = 7.292115146706979e-5;

}  // namespace

// Julian days begin at noon, hence the half: 0 gives 2440587.5 and 43200 gives 2440588.0. A double
// of this size steps by about 40 microseconds, so a round trip is no more exact than that.
double UnixToJulian(double unixSeconds) {
    return unixSeconds / kSecondsPerDay + kUnixEpochJulian;
}

double JulianToUnix(double julianDate) {
    return (julianDate - kUnixEpochJulian) * kSecondsPerDay;
}

Vector3 StationEarthFixed(const GeodeticStation& s) {
    const double lat = s.latitudeDeg * kDegToRad;
    const double lon = s.longitudeDeg * kDegToRad;
    const double sinLat = std::sin(lat);
    // Length of the ellipsoid's normal from the surface to the polar axis: 6378.137 at the
    // equator, about 6399.594 at a pole.
    const double n = kWgs84A / std::sqrt(1.0 - kWgs84E2 * sinLat * sinLat);
    const double h = s.heightM / 1000.0;
    // The normal misses the Earth's centre except at the equator and the poles, so z needs the
    // shortened n: at a pole 6399.594 becomes 6356.752, the polar radius.
    return {(n + h) * std::cos(lat) * std::cos(lon), (n + h) * std::cos(lat) * std::sin(lon),
            (n * (1.0 - kWgs84E2) + h) * sinLat};
}

LookAngles LookAnglesOfEarthFixed(const GeodeticStation& s, const Vector3& r, const Vector3& v) {
    const Vector3 site = StationEarthFixed(s);
    const double dx = r[0] - site[0], dy = r[1] - site[1], dz = r[2] - site[2];
    const double lat = s.latitudeDeg * kDegToRad;
    const double lon = s.longitudeDeg * kDegToRad;
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    const double sinLon = std::sin(lon), cosLon = std::cos(lon);
    const double east = -sinLon * dx + cosLon * dy;
    const double north = -sinLat * cosLon * dx - sinLat * sinLon * dy + cosLat * dz;
    const double up = cosLat * cosLon * dx + cosLat * sinLon * dy + sinLat * dz;

    LookAngles look;
    look.rangeKm = std::sqrt(dx * dx + dy * dy + dz * dz);
    // East comes first so that the angle runs from north through east: due east gives 90, due west
    // -90 and then 270.
    double az = std::atan2(east, north) / kDegToRad;
    if (az < 0.0) {
        az += 360.0;
    }
    // A tiny negative azimuth such as -1e-15 rounds to exactly 360 in the addition above; this
    // brings it to 0 and keeps the range half open.
    if (az >= 360.0) {
        az -= 360.0;
    }
    look.azimuthDeg = az;
    // With atan2 an object straight overhead gives 90 without a division by the zero horizontal
    // distance.
    look.elevationDeg = std::atan2(up, std::sqrt(east * east + north * north)) / kDegToRad;
    look.rangeRateKmS =
        look.rangeKm > 0.0 ? (dx * v[0] + dy * v[1] + dz * v[2]) / look.rangeKm : 0.0;
    return look;
}

LookAngles LookAnglesFrom(const GeodeticStation& s, const StateVector& state, double julianUtc) {
    const double g = GreenwichSiderealTime(julianUtc);
    const double c = std::cos(g), sn = std::sin(g);
    const Vector3& p = state.position;
    const Vector3& w = state.velocity;
    // The velocity below needs this rotated position, not the model's. For a geostationary object
    // at r = (42164, 0, 0) the correction takes about 3.0747 km/s off y and leaves nearly zero.
    const Vector3 r{c * p[0] + sn * p[1], -sn * p[0] + c * p[1], p[2]};
    // The frame turns under the object: take away the Earth's rotation.
    const Vector3 v{c * w[0] + sn * w[1] + kEarthRotation * r[1],
                    -sn * w[0] + c * w[1] - kEarthRotation * r[0], w[2]};
    return LookAnglesOfEarthFixed(s, r, v);
}

}  // namespace orvalen::orbit
