#include "map/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geodesy/angle.h"
#include "geodesy/coordinates.h"

namespace orvalen {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

}  // namespace

PlanePoint PlaneFromPolar(double distanceKm, double azimuthDeg) {
    const double a = azimuthDeg * kRadiansPerDegree;
    return {distanceKm * std::sin(a), distanceKm * std::cos(a)};
}

GeoPoint Antipode(GeoPoint p) {
    return {-p.lat, Normalise180(p.lon + kDegreesPerHalfTurn)};
}

double ArcDegrees(GeoPoint a, GeoPoint b) {
    const double la = a.lat * kRadiansPerDegree, lb = b.lat * kRadiansPerDegree;
    const double dLon = (b.lon - a.lon) * kRadiansPerDegree;
    // atan2 of the chord's cross and dot products: exact at 0 and 180 degrees.
    const double x = std::cos(la) * std::sin(lb) - std::sin(la) * std::cos(lb) * std::cos(dLon);
    const double y = std::cos(lb) * std::sin(dLon);
    const double dot = std::sin(la) * std::sin(lb) + std::cos(la) * std::cos(lb) * std::cos(dLon);
    return std::atan2(std::hypot(x, y), dot) / kRadiansPerDegree;
}

GeoPoint Destination(GeoPoint from, double azimuthDeg, double arcDeg) {
    const double lat = from.lat * kRadiansPerDegree;
    const double az = azimuthDeg * kRadiansPerDegree, d = arcDeg * kRadiansPerDegree;
    const double sinLat = std::sin(lat) * std::cos(d) + std::cos(lat) * std::sin(d) * std::cos(az);
    const double lat2 = std::asin(std::clamp(sinLat, -1.0, 1.0));
    const double dLon = std::atan2(std::sin(az) * std::sin(d) * std::cos(lat),
                                   std::cos(d) - std::sin(lat) * sinLat);
    return {lat2 / kRadiansPerDegree, Normalise180(from.lon + dLon / kRadiansPerDegree)};
}

GeoPoint GeoPointFromDms(const StationPosition& position) {
    const auto axis = [](const Coordinate& c) {
        const double v = (c.sec * kSecondsToDegrees + c.min * kMinutesToDegrees) + c.deg;
        return c.hemi == kHemiSouthOrWest ? -v : v;
    };
    return {axis(position.lat), axis(position.lon)};
}

AzimuthalEquidistant::AzimuthalEquidistant(GeoPoint centre)
    : m_centre(centre),
      m_sinLat(std::sin(centre.lat * kRadiansPerDegree)),
      m_cosLat(std::cos(centre.lat * kRadiansPerDegree)) {}

PlanePoint AzimuthalEquidistant::Forward(GeoPoint p) const {
    const double lat = p.lat * kRadiansPerDegree;
    const double dLon = (p.lon - m_centre.lon) * kRadiansPerDegree;
    const double sinLat = std::sin(lat), cosLat = std::cos(lat);
    // The point in a frame whose x axis points at the centre: east and north
    // components in the centre's tangent plane, and the cosine of the arc.
    const double east = cosLat * std::sin(dLon);
    const double north = m_cosLat * sinLat - m_sinLat * cosLat * std::cos(dLon);
    const double up = m_sinLat * sinLat + m_cosLat * cosLat * std::cos(dLon);
    const double sinArc = std::hypot(east, north);
    // atan2 keeps its precision near the centre and near the antipode, where
    // acos and asin lose it.
    const double arc = std::atan2(sinArc, up);
    if (sinArc == 0) {
        return up > 0 ? PlanePoint{0, 0} : PlanePoint{0, -kAntipodeKm};
    }
    const double scale = kSphereRadiusKm * arc / sinArc;
    return {east * scale, north * scale};
}

}  // namespace orvalen
