// The projection against GeographicLib's azimuthal-equidistant projection on
// a sphere of our radius, and the correspondent where the window's own
// distance and azimuth put it.
#include "map/projection.h"

#include <gtest/gtest.h>

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <random>
#include <string>

#include "geodesy/bearing.h"
#include "geodesy/locator.h"

namespace orvalen {
namespace {

constexpr double kToleranceKm = 1e-6;  // a millimetre

// A flattening of 0 turns the library's ellipsoid into a sphere. It works in metres, so our radius
// in kilometres is multiplied by 1000. The sphere is declared first because the projection is
// built from it.
const GeographicLib::AzimuthalEquidistant& Reference() {
    static const GeographicLib::Geodesic sphere(kSphereRadiusKm * 1000, 0);
    static const GeographicLib::AzimuthalEquidistant projection(sphere);
    return projection;
}

// The library takes latitude before longitude and returns metres through x and y, which are
// brought back to kilometres here.
PlanePoint ReferenceForward(GeoPoint centre, GeoPoint p) {
    double x = 0, y = 0;
    Reference().Forward(centre.lat, centre.lon, p.lat, p.lon, x, y);
    return {x / 1000, y / 1000};
}

// Measures the gap between the two plane points, so a wrong direction counts as much as a wrong
// distance.
double Deviation(GeoPoint centre, GeoPoint p) {
    const PlanePoint ours = AzimuthalEquidistant(centre).Forward(p);
    const PlanePoint ref = ReferenceForward(centre, p);
    return std::hypot(ours.x - ref.x, ours.y - ref.y);
}

struct PathCase {
    const char* name;
    GeoPoint centre, point;
};

// The paths sit where the formulas are delicate: no distance at all, the poles, the 180 degree
// line and the antipode. From 179 to -178 is three degrees, not 357, and 190 is the same meridian
// as -170, so that path runs due north.
TEST(AzimuthalEquidistant, AgreesWithGeographicLibOnNamedPaths) {
    const PathCase cases[] = {
        {"centre", {48.6458, 2.0417}, {48.6458, 2.0417}},
        {"short", {48.6458, 2.0417}, {48.8958, 1.875}},
        {"to Japan", {48.6458, 2.0417}, {35.6875, 139.7083}},
        {"across 180 eastwards", {50, 179}, {52, -178}},
        {"across 180 westwards", {-20, -179.5}, {-25, 175}},
        {"longitudes a turn apart", {10, -170}, {12, 190}},
        {"to the north pole", {48, 2}, {90, 0}},
        {"from near the pole", {89.9, 0}, {89.9, 180}},
        {"from the south pole", {-90, 0}, {-60, -120}},
        {"near the antipode", {48.6458, 2.0417}, {-48.6358, -177.9483}},
        {"due east on the equator", {0, 0}, {0, 90}},
    };
    for (const PathCase& c : cases) {
        EXPECT_LT(Deviation(c.centre, c.point), kToleranceKm) << c.name;
    }
}

TEST(AzimuthalEquidistant, CentreAndAntipode) {
    const GeoPoint centre{48.6458, 2.0417};
    const AzimuthalEquidistant p(centre);
    const PlanePoint at = p.Forward(centre);
    // Compared exactly: the centre has no direction from itself, and a division by its zero
    // distance would give a NaN, which fails here.
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    // The antipode lies on the rim, half a meridian away; GeographicLib puts
    // it at the same distance in a direction of its own.
    const PlanePoint rim = p.Forward({-centre.lat, centre.lon - 180});
    const PlanePoint ref = ReferenceForward(centre, {-centre.lat, centre.lon - 180});
    // Every direction from the centre reaches the antipode, so only the distances are compared and
    // not x and y.
    EXPECT_NEAR(std::hypot(rim.x, rim.y), kAntipodeKm, kToleranceKm);
    EXPECT_NEAR(std::hypot(ref.x, ref.y), kAntipodeKm, kToleranceKm);
    // The reference uses our own radius, so comparing with it cannot reveal a changed constant.
    // This line can: 20004.5 km is half the circumference of a sphere of about 6367.63 km radius.
    EXPECT_NEAR(kAntipodeKm, 20004.5, 1e-9);
}

TEST(AzimuthalEquidistant, AgreesWithGeographicLibEverywhere) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(18);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180);
    double worst = 0;
    for (int i = 0; i < 20000; ++i) {
        // Braces evaluate from left to right, so the draws always come as latitude then longitude,
        // centre before point.
        const GeoPoint centre{lat(rng), lon(rng)}, point{lat(rng), lon(rng)};
        worst = std::max(worst, Deviation(centre, point));
    }
    // Goes into the test report even on success, so a shrinking margin can be noticed before the
    // test fails.
    RecordProperty("worst_deviation_km", std::to_string(worst));
    EXPECT_LT(worst, kToleranceKm);
}

// The position a locator stands for as the bearing reads it: whole degrees,
// minutes and seconds with their hemispheres.
GeoPoint LocatorPoint(std::string text, BearingInput& in, bool local) {
    EXPECT_EQ(CheckLocator(text), nullptr) << text;
    const StationPosition p = DecodeLocatorPosition(text).dms;
    (local ? in.local : in.corr) = p;
    const auto axis = [](const Coordinate& a) {
        const double v = a.deg + a.min / 60.0 + a.sec / 3600.0;
        // Hemisphere 1 is the negative one. The sign is applied to the finished sum, so 10 degrees
        // 30 minutes there gives -10.5 and not -9.5.
        return a.hemi == 1 ? -v : v;
    };
    return {axis(p.lat), axis(p.lon)};
}

TEST(AzimuthalEquidistant, PutsTheCorrespondentAtTheWindowsDistanceAndAzimuth) {
    const std::pair<const char*, const char*> paths[] = {
        {"JN18AP", "PM95UQ"}, {"JN18AP", "JN08WV"}, {"JN18AP", "FN31PR"}, {"QN02AA", "AN91XX"},
        {"KP20LE", "RR73XA"}, {"FF44AB", "JD12CD"}, {"RE78IR", "JN18AP"},
    };
    for (const auto& [from, to] : paths) {
        BearingInput in{};
        const GeoPoint local = LocatorPoint(from, in, true);
        const GeoPoint corr = LocatorPoint(to, in, false);
        // Needs both halves of the input, so it must come after the two LocatorPoint calls.
        const BearingResult shown = ComputeBearingValues(in);
        const PlanePoint dot = AzimuthalEquidistant(local).Forward(corr);
        // The window shows tenths of a kilometre and whole degrees.
        EXPECT_NEAR(std::hypot(dot.x, dot.y), shown.distance, 0.05 + 1e-9) << from << to;
        // With x before y the angle is counted clockwise from north: a point due east has y = 0
        // and gives 90.
        const double azimuth = std::atan2(dot.x, dot.y) * 180 / 3.14159265358979323846;
        // Brings the difference into -180 to 180: -10.2 against a shown 350 differs by -360.2,
        // which becomes -0.2.
        const double off = std::remainder(azimuth - shown.trueAzimuth, 360.0);
        EXPECT_LE(std::fabs(off), 0.5 + 1e-9) << from << to;
        const PlanePoint polar = PlaneFromPolar(shown.distance, shown.trueAzimuth);
        EXPECT_NEAR(std::hypot(polar.x, polar.y), shown.distance, 1e-9);
    }
}

}  // namespace
}  // namespace orvalen
