#include "map/grey_line.h"

#include "astro/sun.h"
#include "map/land.h"
#include "map/map_card.h"

namespace orvalen {

namespace {

// A circle of the sphere in this many points: one every two degrees of
// azimuth about its centre; the projection cuts the edges that it stretches.
constexpr int kCapPoints = 180;

// The area where the Sun is lower than `elevationDeg`: a cap about the point
// opposite the Sun, 90 degrees plus the elevation across.
std::vector<std::vector<PlanePoint>> DarkCap(GeoPoint antisolar, double elevationDeg,
                                             GeoPoint centre, double radiusKm) {
    const double arc = 90 + elevationDeg;
    LandData::Ring ring;
    ring.reserve(kCapPoints);
    for (int k = 0; k < kCapPoints; ++k) {
        ring.push_back(Destination(antisolar, 360.0 * k / kCapPoints, arc));
    }
    const bool holdsAntipode = ArcDegrees(antisolar, Antipode(centre)) < arc;
    return ProjectArea({&ring, 1}, holdsAntipode, centre, radiusKm);
}

}  // namespace

GreyLine ProjectGreyLine(GeoPoint subsolar, GeoPoint centre, double radiusKm) {
    const GeoPoint antisolar = Antipode(subsolar);
    GreyLine line;
    line.dark = DarkCap(antisolar, kSunriseElevationDeg, centre, radiusKm);
    line.night = DarkCap(antisolar, kCivilTwilightDeg, centre, radiusKm);
    line.terminator = line.dark;
    const bool closedByRim = ArcDegrees(antisolar, Antipode(centre)) < 90 + kSunriseElevationDeg;
    if (closedByRim && !line.terminator.empty()) {
        line.terminator.pop_back();
    }
    return line;
}

GreyLine ProjectGreyLine(UtcSeconds when, GeoPoint centre, double radiusKm) {
    const Place below = SubsolarPoint(when);
    return ProjectGreyLine(GeoPoint{below.latDeg, below.lonDeg}, centre, radiusKm);
}

}  // namespace orvalen
