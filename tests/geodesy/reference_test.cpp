// Bearing, distance and locators checked against two references from outside
// Orvalen: GeographicLib's geodesic on a sphere of our size, and Hamlib's
// locator routines. A formula that is wrong in its own right cannot pass here
// by agreeing with a copy of itself.

#include <gtest/gtest.h>
#include <hamlib/rig.h>

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "geodesy/bearing.h"
#include "geodesy/locator.h"

using namespace orvalen;

namespace {

// Our sphere: a quarter meridian of 10002.25 km.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiusMetres = 2 * 10002250.0 / kPi;
// Within this of the antipode every heading is nearly right and both
// formulas lose their precision: only range checks there.
constexpr double kNearAntipodalMetres = 50000;

// A position in whole seconds of arc, north and east positive.
struct Seconds {
    long lat, lon;
};

Coordinate Split(long seconds) {
    const long a = std::labs(seconds);
    return Coordinate{static_cast<int>(a / 3600), static_cast<int>(a / 60 % 60),
                      static_cast<int>(a % 60), seconds < 0 ? 1 : 0};
}

double Degrees(long seconds) {
    return seconds / 3600.0;
}

BearingInput Between(const Seconds& local, const Seconds& corr) {
    return BearingInput{
        {Split(local.lat), Split(local.lon)}, {Split(corr.lat), Split(corr.lon)}, 0};
}

// |a - b| as directions, 360 being 0.
double Turn(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

class PairSource {
  public:
    explicit PairSource(unsigned seed) : m_random(seed) {}

    long In(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(m_random); }

    // A mix over the whole globe: any two points, short paths, high
    // latitudes, paths across the 180° meridian, and points near the poles.
    std::pair<Seconds, Seconds> Next(int kind) {
        constexpr long kQuarter = 90 * 3600, kHalf = 180 * 3600;
        Seconds a{In(-kQuarter, kQuarter), In(-kHalf, kHalf - 1)};
        Seconds b{In(-kQuarter, kQuarter), In(-kHalf, kHalf - 1)};
        switch (kind % 5) {
            case 1:  // within a few degrees, down to a few seconds
                b.lat = std::clamp(a.lat + In(-7200, 7200) / In(1, 100), -kQuarter, kQuarter);
                b.lon = a.lon + In(-7200, 7200) / In(1, 100);
                break;
            case 2:  // both beyond 60°
                a.lat = (In(0, 1) ? 1 : -1) * In(60 * 3600, kQuarter);
                b.lat = (In(0, 1) ? 1 : -1) * In(60 * 3600, kQuarter);
                break;
            case 3:  // either side of the 180° meridian
                a.lon = In(150 * 3600, kHalf - 1);
                b.lon = -In(150 * 3600, kHalf - 1);
                break;
            case 4:  // one of them within 2° of a pole
                a.lat = (In(0, 1) ? 1 : -1) * In(88 * 3600, kQuarter);
                break;
            default:
                break;
        }
        if (b.lon >= kHalf) {
            b.lon -= 2 * kHalf;
        } else if (b.lon < -kHalf) {
            b.lon += 2 * kHalf;
        }
        return {a, b};
    }

  private:
    std::mt19937 m_random;
};

TEST(GreatCircleReference, AzimuthsAndDistanceWithinTheirRounding) {
    const GeographicLib::Geodesic sphere(kRadiusMetres, 0);
    PairSource source(20261222);
    long compared = 0, nearAntipodal = 0;
    double worstTrue = 0, worstReverse = 0, worstDistance = 0;
    for (int i = 0; i < 20000; ++i) {
        const auto [local, corr] = source.Next(i);
        const BearingResult r = ComputeBearingValues(Between(local, corr));
        double s12 = 0, azi1 = 0, azi2 = 0;
        sphere.Inverse(Degrees(local.lat), Degrees(local.lon), Degrees(corr.lat), Degrees(corr.lon),
                       s12, azi1, azi2);
        SCOPED_TRACE(testing::Message()
                     << "case " << i << ": " << Degrees(local.lat) << " " << Degrees(local.lon)
                     << " to " << Degrees(corr.lat) << " " << Degrees(corr.lon));
        if (r.coincident) {
            // Only the same point, or one a second away near a pole.
            ASSERT_LT(s12, 1.0);
            continue;
        }
        ASSERT_GE(r.trueAzimuth, 0);
        ASSERT_LE(r.trueAzimuth, 360);
        ASSERT_GE(r.reverseAzimuth, 0);
        ASSERT_LE(r.reverseAzimuth, 359);
        ASSERT_TRUE(std::isfinite(r.distance));
        if (s12 > kPi * kRadiusMetres - kNearAntipodalMetres) {
            ++nearAntipodal;
            continue;
        }
        ++compared;
        const double trueOff = Turn(r.trueAzimuth, azi1);
        // The heading at the correspondent back towards us is its forward
        // azimuth turned round.
        const double reverseOff = Turn(r.reverseAzimuth, azi2 + 180);
        const double distanceOff = std::fabs(r.distance - s12 / 1000);
        worstTrue = std::max(worstTrue, trueOff);
        worstReverse = std::max(worstReverse, reverseOff);
        worstDistance = std::max(worstDistance, distanceOff);
        // Whole degrees and tenths of a km, rounded: half a step, plus what
        // two double evaluations may differ by at a rounding boundary.
        ASSERT_LE(trueOff, 0.5 + 1e-6) << "true " << r.trueAzimuth << " reference " << azi1;
        ASSERT_LE(reverseOff, 0.5 + 1e-6)
            << "reverse " << r.reverseAzimuth << " reference " << azi2 + 180;
        ASSERT_LE(distanceOff, 0.05 + 1e-6) << "distance " << r.distance << " reference " << s12;
    }
    EXPECT_GT(compared, 19000);
    EXPECT_GT(nearAntipodal, 0);
    RecordProperty("compared", static_cast<int>(compared));
    RecordProperty("worst_true_millidegrees", static_cast<int>(worstTrue * 1000));
    RecordProperty("worst_reverse_millidegrees", static_cast<int>(worstReverse * 1000));
    RecordProperty("worst_distance_metres", static_cast<int>(worstDistance * 1000));
}

std::string HamlibLocator(const Seconds& p, int pairs) {
    char text[16] = {};
    // Hamlib takes signed decimal degrees, east and north positive.
    if (longlat2locator(Degrees(p.lon), Degrees(p.lat), text, pairs) != RIG_OK) {
        return "refused";
    }
    std::string s(text);
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string OurLocator(const Seconds& p) {
    return EncodeLocator({Split(p.lat), Split(p.lon)});
}

// Positions on subsquare edges (minutes multiples of 5 and of 2.5) and
// anywhere, both hemispheres.
TEST(LocatorReference, EncodingAgreesWithHamlib) {
    rig_set_debug(RIG_DEBUG_NONE);  // it traces every call otherwise
    PairSource source(64050);
    long mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        Seconds p{source.In(-90 * 3600 + 1, 90 * 3600 - 1), source.In(-180 * 3600, 180 * 3600 - 1)};
        if (i % 2 == 0) {
            p.lat -= p.lat % 150;  // on a latitude subsquare edge
            p.lon -= p.lon % 300;  // on a longitude subsquare edge
        }
        const std::string ours = OurLocator(p);
        const std::string theirs = HamlibLocator(p, 3);
        if (ours != theirs && ++mismatches <= 10) {
            ADD_FAILURE() << Degrees(p.lat) << " " << Degrees(p.lon) << ": " << ours << " against "
                          << theirs;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The edges of the grid, where a comparison or a wrap can be off by one.
TEST(LocatorReference, GridEdgesAgreeWithHamlib) {
    rig_set_debug(RIG_DEBUG_NONE);
    const struct {
        Seconds p;
        const char* locator;
    } cases[] = {
        {{0, -180 * 3600}, "AJ00AA"},  // 180° W exactly is the first column
        {{0, 180 * 3600}, "AJ00AA"},   // and so is 180° E, the same meridian
        {{0, 180 * 3600 - 1}, "RJ90XA"},
        {{-90 * 3600 + 1, -180 * 3600}, "AA00AA"},
        {{0, 0}, "JJ00AA"},
        {{0, -1}, "IJ90XA"},
        {{-1, 0}, "JI09AX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OurLocator(c.p), c.locator) << c.p.lat << " " << c.p.lon;
        EXPECT_EQ(HamlibLocator(c.p, 3), c.locator) << c.p.lat << " " << c.p.lon;
    }
}

// Our centre is Hamlib's centre of the subsquare, with the half second that
// our decoding adds to the latitude, rounded to five decimals.
TEST(LocatorReference, DecodingAgreesWithHamlibsCentre) {
    rig_set_debug(RIG_DEBUG_NONE);
    PairSource source(1818);
    for (int i = 0; i < 20000; ++i) {
        const std::string text{
            static_cast<char>('A' + source.In(0, 17)), static_cast<char>('A' + source.In(0, 17)),
            static_cast<char>('0' + source.In(0, 9)),  static_cast<char>('0' + source.In(0, 9)),
            static_cast<char>('A' + source.In(0, 23)), static_cast<char>('A' + source.In(0, 23))};
        double lon = 0, lat = 0;
        ASSERT_EQ(locator2longlat(&lon, &lat, text.c_str()), RIG_OK) << text;
        const ShownPosition p = DecodeLocatorPosition(text);
        const double ourLon = p.dms.lon.hemi == 1 ? -p.lonDecimal : p.lonDecimal;
        const double ourLat = p.dms.lat.hemi == 1 ? -p.latDecimal : p.latDecimal;
        ASSERT_NEAR(ourLon, lon, 0.5e-5 + 1e-9) << text;
        ASSERT_NEAR(ourLat, lat + 0.5 / 3600, 0.5e-5 + 1e-9) << text;
    }
}

// Eight and ten characters: the centre of the smallest cell, as Hamlib
// decodes it.
TEST(LocatorReference, FineLocatorsAgreeWithHamlib) {
    rig_set_debug(RIG_DEBUG_NONE);
    PairSource source(81010);
    for (int i = 0; i < 20000; ++i) {
        std::string text{
            static_cast<char>('A' + source.In(0, 17)), static_cast<char>('A' + source.In(0, 17)),
            static_cast<char>('0' + source.In(0, 9)),  static_cast<char>('0' + source.In(0, 9)),
            static_cast<char>('A' + source.In(0, 23)), static_cast<char>('A' + source.In(0, 23)),
            static_cast<char>('0' + source.In(0, 9)),  static_cast<char>('0' + source.In(0, 9))};
        if (i % 2 == 0) {
            text += static_cast<char>('A' + source.In(0, 23));
            text += static_cast<char>('A' + source.In(0, 23));
        }
        double lon = 0, lat = 0;
        ASSERT_EQ(locator2longlat(&lon, &lat, text.c_str()), RIG_OK) << text;
        const FineCentre centre = DecodeFineLocator(text);
        const double perDegree = 3600.0 * kSixteenthsPerSecond;
        ASSERT_NEAR(centre.lon / perDegree, lon, 1e-9) << text;
        ASSERT_NEAR(centre.lat / perDegree, lat, 1e-9) << text;
    }
}

// The other way round the great circle: GeographicLib's length of the rest of
// the circle, leaving in the opposite direction; and miles.
TEST(GreatCircleReference, LongPathAndMilesWithinTheirRounding) {
    const GeographicLib::Geodesic sphere(kRadiusMetres, 0);
    constexpr double kMetresPerMile = 1609.344;
    PairSource source(3435);
    for (int i = 0; i < 5000; ++i) {
        const auto [local, corr] = source.Next(i);
        const BearingResult r = ComputeBearingValues(Between(local, corr));
        if (r.coincident) {
            continue;
        }
        double s12 = 0, azi1 = 0, azi2 = 0;
        sphere.Inverse(Degrees(local.lat), Degrees(local.lon), Degrees(corr.lat), Degrees(corr.lon),
                       s12, azi1, azi2);
        if (s12 > kPi * kRadiusMetres - kNearAntipodalMetres) {
            continue;
        }
        const double rest = 2 * kPi * kRadiusMetres - s12;
        SCOPED_TRACE(testing::Message() << "case " << i);
        const LongPath km = LongPathOf(r, DistanceUnit::Kilometres);
        const LongPath mi = LongPathOf(r, DistanceUnit::Miles);
        ASSERT_LE(std::fabs(km.distance - rest / 1000), 0.05 + 1e-6);
        ASSERT_LE(std::fabs(mi.distance - rest / kMetresPerMile), 0.05 + 1e-6);
        ASSERT_LE(Turn(km.trueAzimuth, azi1 + 180), 0.5 + 1e-6);
        ASSERT_EQ(mi.trueAzimuth, km.trueAzimuth);
        ASSERT_LE(std::fabs(ArcLength(r.centralAngle, DistanceUnit::Miles) - s12 / kMetresPerMile),
                  0.05 + 1e-6);
        // Kilometres are the distance the window shows, to the bit.
        ASSERT_EQ(ArcLength(r.centralAngle, DistanceUnit::Kilometres), r.distance);
    }
}

}  // namespace
