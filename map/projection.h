// The azimuthal-equidistant projection about the station, on the sphere that
// Orvalen's distances use: every straight line from the centre is a great
// circle, its direction the true azimuth, its length the distance.
#pragma once

#include "geodesy/bearing.h"
#include "geodesy/coordinates.h"

namespace orvalen {

// On the bearing's sphere.
inline constexpr double kAntipodeKm = 2 * kQuarterMeridianKm;  // the rim of a whole-world map
// Half a turn over its length: 20,004.5 / π.
inline constexpr double kSphereRadiusKm = kAntipodeKm / 3.14159265358979323846;

// Degrees, north and east positive.
struct GeoPoint {
    double lat = 0, lon = 0;
    bool operator==(const GeoPoint&) const = default;
};

// Kilometres on the map plane: x towards the east, y towards the north.
struct PlanePoint {
    double x = 0, y = 0;
};

// The point at `distanceKm` from the centre in the direction `azimuthDeg`,
// clockwise from north.
PlanePoint PlaneFromPolar(double distanceKm, double azimuthDeg);

// The point on the other side of the Earth.
GeoPoint Antipode(GeoPoint p);

// The great-circle angle between two points, in degrees.
double ArcDegrees(GeoPoint a, GeoPoint b);

// The point `arcDeg` of great circle away from `from` in the direction
// `azimuthDeg`, clockwise from north.
GeoPoint Destination(GeoPoint from, double azimuthDeg, double arcDeg);

// A position as the station keeps it, in signed degrees.
GeoPoint GeoPointFromDms(const StationPosition& position);

class AzimuthalEquidistant {
  public:
    explicit AzimuthalEquidistant(GeoPoint centre);

    GeoPoint Centre() const { return m_centre; }
    // The antipode goes to the rim due south of the centre; its direction
    // has no other value that is better.
    PlanePoint Forward(GeoPoint p) const;

  private:
    GeoPoint m_centre;
    double m_sinLat, m_cosLat;
};

}  // namespace orvalen
