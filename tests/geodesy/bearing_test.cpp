#include "geodesy/bearing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

using namespace orvalen;

namespace {

// A position as the cases write it: degrees, minutes, seconds, and a
// hemisphere index per axis.
using Place = StationPosition;

constexpr int N = 0, S = 1, E = 0, W = 1;

BearingInput Between(const Place& local, const Place& corr, int heading = 0) {
    return BearingInput{local, corr, heading};
}

struct WorkedCase {
    Place local, corr;
    int heading;
    long distanceTenths;
    int trueAz, relative, reverse;
};

TEST(ComputeBearingValues, MatchesTheWorkedPaths) {
    const Place jn18ap{{48, 38, 45, N}, {2, 2, 30, E}};
    const Place jn08wv{{48, 53, 45, N}, {1, 52, 30, E}};
    const Place fn31pr{{41, 43, 45, N}, {72, 42, 29, W}};
    const Place home{{48, 0, 0, N}, {2, 0, 0, E}};
    const WorkedCase cases[] = {
        {jn18ap, jn08wv, 0, 303, 336, 336, 156},
        {jn18ap, jn08wv, 360, 303, 336, 336, 156},
        {jn18ap, jn08wv, 90, 303, 336, 246, 156},
        {jn08wv, jn18ap, 0, 303, 156, 156, 336},
        {home, {{50, 0, 0, N}, {2, 0, 0, E}}, 0, 2223, 0, 0, 180},
        {home, {{46, 0, 0, N}, {2, 0, 0, E}}, 0, 2223, 180, 180, 0},
        {home, {{49, 0, 0, N}, {3, 0, 0, E}}, 0, 1333, 33, 33, 214},
        {home, {{49, 0, 0, N}, {1, 0, 0, E}}, 0, 1333, 327, 327, 146},
        {home, {{47, 0, 0, N}, {3, 0, 0, E}}, 0, 1341, 146, 146, 326},
        {home, {{47, 0, 0, N}, {1, 0, 0, E}}, 0, 1341, 214, 214, 34},
        {home, {{48, 0, 0, N}, {3, 0, 0, E}}, 0, 744, 90, 90, 270},
        {home, {{48, 0, 0, N}, {1, 0, 0, E}}, 0, 744, 270, 270, 90},
        // az = 359.9949...: 360 stays 360.
        {home, {{50, 0, 0, N}, {1, 59, 59, E}}, 0, 2223, 360, 0, 180},
        {home, {{46, 0, 0, N}, {1, 59, 59, E}}, 0, 2223, 180, 180, 0},
        {home, {{46, 0, 0, N}, {2, 0, 1, E}}, 0, 2223, 180, 180, 0},
        // South of the station but north of east at the start.
        {home, {{47, 0, 0, N}, {30, 0, 0, E}}, 0, 20937, 83, 83, 283},
        {{{0, 0, 0, N}, {0, 0, 0, E}}, {{0, 0, 0, N}, {10, 0, 0, E}}, 0, 11114, 90, 90, 270},
        {{{0, 0, 0, N}, {10, 0, 0, E}}, {{0, 0, 0, N}, {0, 0, 0, E}}, 0, 11114, 270, 270, 90},
        {{{10, 0, 0, S}, {20, 0, 0, W}}, {{9, 0, 0, S}, {19, 0, 0, W}}, 0, 1561, 45, 45, 225},
        {{{10, 0, 0, S}, {20, 0, 0, W}}, {{11, 0, 0, S}, {21, 0, 0, W}}, 0, 1559, 224, 224, 45},
        {{{1, 0, 0, N}, {1, 0, 0, W}}, {{1, 0, 0, S}, {1, 0, 0, E}}, 0, 3143, 135, 135, 315},
        // Paris to New England leaves north of west; the reverse is the
        // correspondent's own heading, not 292 turned round.
        {jn18ap, fn31pr, 0, 56678, 292, 292, 55},
        {fn31pr, jn18ap, 0, 56678, 55, 55, 292},
        // A short high-latitude path: 10' south of the station, yet 88.
        {{{70, 0, 0, N}, {20, 0, 0, E}}, {{69, 50, 0, N}, {30, 0, 0, E}}, 0, 3816, 88, 88, 277},
        // Across the 180° meridian.
        {{{52, 0, 0, N}, {175, 0, 0, E}}, {{50, 0, 0, N}, {170, 0, 0, W}}, 0, 10703, 96, 96, 288},
        // Due east and due west along a parallel: north of east at the start.
        {home, {{48, 0, 0, N}, {62, 0, 0, E}}, 0, 43446, 67, 67, 293},
        {{{48, 0, 0, N}, {62, 0, 0, E}}, home, 0, 43446, 293, 293, 67},
        {{{0, 0, 0, N}, {10, 0, 0, E}}, {{0, 0, 0, N}, {100, 0, 0, W}}, 0, 122250, 270, 270, 90},
        // From a pole every way is south: 180 - Δλ. Towards the north pole
        // the heading rounds to 360, which stays 360.
        {{{90, 0, 0, N}, {0, 0, 0, E}}, {{45, 0, 0, N}, {30, 0, 0, E}}, 0, 50011, 150, 150, 0},
        {{{45, 0, 0, N}, {30, 0, 0, E}}, {{90, 0, 0, N}, {0, 0, 0, E}}, 0, 50011, 360, 0, 150},
        {{{10, 0, 0, S}, {20, 0, 0, W}}, {{90, 0, 0, S}, {0, 0, 0, E}}, 0, 88909, 180, 180, 340},
    };
    for (const auto& c : cases) {
        const BearingResult r = ComputeBearingValues(Between(c.local, c.corr, c.heading));
        SCOPED_TRACE(testing::Message() << "to " << c.corr.lat.deg << " " << c.corr.lon.deg
                                        << " heading " << c.heading);
        EXPECT_FALSE(r.coincident);
        EXPECT_EQ(r.distance, std::floor(c.distanceTenths + 0.5) * 0.1);
        EXPECT_EQ(r.trueAzimuth, c.trueAz);
        EXPECT_EQ(r.relativeAzimuth, c.relative);
        EXPECT_EQ(r.reverseAzimuth, c.reverse);
    }
}

TEST(ComputeBearingValues, CoincidentPositionsGiveNoAzimuth) {
    const Place pairs[][2] = {
        {{{0, 0, 0, N}, {0, 0, 0, E}}, {{0, 0, 0, N}, {0, 0, 0, E}}},
        {{{90, 0, 0, N}, {0, 0, 0, E}}, {{90, 0, 0, N}, {123, 0, 0, W}}},
        {{{90, 0, 0, S}, {10, 0, 0, E}}, {{90, 0, 0, S}, {10, 0, 0, W}}},
        // c rounds to just above 1 here.
        {{{0, 21, 52, N}, {10, 0, 0, E}}, {{0, 21, 52, N}, {10, 0, 0, E}}},
        {{{1, 42, 13, N}, {10, 0, 0, E}}, {{1, 42, 13, N}, {10, 0, 0, E}}},
        // c rounds to just below 1: JN18AP against itself.
        {{{48, 38, 45, N}, {2, 2, 30, E}}, {{48, 38, 45, N}, {2, 2, 30, E}}},
        // A whole turn apart, and west written as east beyond 180.
        {{{48, 0, 0, N}, {0, 0, 0, E}}, {{48, 0, 0, N}, {360, 0, 0, E}}},
        // The same on a latitude where cos Δλ cos φ cos φ + sin² φ is not 1.
        {{{48, 38, 45, N}, {0, 0, 0, E}}, {{48, 38, 45, N}, {360, 0, 0, E}}},
        {{{12, 0, 0, S}, {60, 0, 0, W}}, {{12, 0, 0, S}, {300, 0, 0, E}}},
    };
    for (const auto& p : pairs) {
        const BearingResult r = ComputeBearingValues(Between(p[0], p[1], 45));
        EXPECT_TRUE(r.coincident) << p[0].lat.deg << " " << p[0].lat.min;
        EXPECT_EQ(r.distance, 0.0);
    }
}

// Paths on which the plain formulas meet a cosine or a sine a rounding
// beyond ±1.
TEST(ComputeBearingValues, RoundingPastPlusOrMinusOneStaysFinite) {
    struct Case {
        Place local, corr;
        long distanceTenths;
        int trueAz;
    };
    const Case cases[] = {
        // Exactly antipodal: c = -1, θ = π.
        {{{0, 0, 0, N}, {0, 0, 0, E}}, {{0, 0, 0, N}, {180, 0, 0, E}}, 200045, 90},
        // Antipodal with c rounded below -1.
        {{{0, 21, 52, N}, {0, 0, 0, E}}, {{0, 21, 52, S}, {180, 0, 0, E}}, 200045, 90},
        // Due east on the equator, |s| rounded above 1.
        {{{0, 0, 0, N}, {0, 0, 0, E}}, {{0, 0, 0, N}, {1, 0, 0, E}}, 1111, 90},
        {{{0, 0, 0, N}, {0, 0, 0, E}}, {{0, 0, 0, N}, {13, 0, 0, E}}, 14448, 90},
        {{{0, 0, 0, N}, {0, 0, 0, E}}, {{0, 0, 0, N}, {1, 0, 0, W}}, 1111, 270},
    };
    for (const auto& c : cases) {
        const BearingResult r = ComputeBearingValues(Between(c.local, c.corr));
        SCOPED_TRACE(testing::Message() << c.local.lat.min << " to " << c.corr.lon.deg);
        EXPECT_FALSE(r.coincident);
        EXPECT_EQ(r.distance, std::floor(c.distanceTenths + 0.5) * 0.1);
        EXPECT_EQ(r.trueAzimuth, c.trueAz);
    }
}

// Rotating both stations about the polar axis changes neither distance nor
// azimuth: a path across the 180° meridian must give what the same path
// shifted by half a turn gives.
TEST(ComputeBearingValues, PathsAcrossTheDateLineMatchTheShiftedPath) {
    struct Case {
        Place local, corr;      // across the 180° meridian
        Place localAt, corrAt;  // the same path shifted by 180°
    };
    const Case cases[] = {
        {{{0, 0, 0, N}, {179, 0, 0, E}},
         {{0, 0, 0, N}, {179, 0, 0, W}},
         {{0, 0, 0, N}, {1, 0, 0, W}},
         {{0, 0, 0, N}, {1, 0, 0, E}}},
        {{{0, 0, 0, N}, {179, 0, 0, W}},
         {{0, 0, 0, N}, {179, 0, 0, E}},
         {{0, 0, 0, N}, {1, 0, 0, E}},
         {{0, 0, 0, N}, {1, 0, 0, W}}},
        {{{48, 0, 0, N}, {179, 0, 0, E}},
         {{49, 0, 0, N}, {179, 0, 0, W}},
         {{48, 0, 0, N}, {1, 0, 0, W}},
         {{49, 0, 0, N}, {1, 0, 0, E}}},
        {{{48, 0, 0, N}, {179, 0, 0, W}},
         {{49, 0, 0, N}, {179, 0, 0, E}},
         {{48, 0, 0, N}, {1, 0, 0, E}},
         {{49, 0, 0, N}, {1, 0, 0, W}}},
        {{{48, 0, 0, N}, {179, 0, 0, E}},
         {{47, 0, 0, N}, {179, 0, 0, W}},
         {{48, 0, 0, N}, {1, 0, 0, W}},
         {{47, 0, 0, N}, {1, 0, 0, E}}},
        {{{48, 0, 0, N}, {179, 0, 0, W}},
         {{47, 0, 0, N}, {179, 0, 0, E}},
         {{48, 0, 0, N}, {1, 0, 0, E}},
         {{47, 0, 0, N}, {1, 0, 0, W}}},
        {{{35, 40, 0, S}, {170, 30, 0, E}},
         {{20, 0, 0, N}, {150, 0, 0, W}},
         {{35, 40, 0, S}, {9, 30, 0, W}},
         {{20, 0, 0, N}, {30, 0, 0, E}}},
        // Longitudes typed beyond 180: 300° E is 60° W.
        {{{10, 0, 0, N}, {300, 0, 0, E}},
         {{12, 0, 0, N}, {0, 0, 0, E}},
         {{10, 0, 0, N}, {60, 0, 0, W}},
         {{12, 0, 0, N}, {0, 0, 0, E}}},
        // A whole turn apart is the same meridian, due south or due north.
        {{{48, 0, 0, N}, {0, 0, 0, E}},
         {{46, 0, 0, N}, {360, 0, 0, E}},
         {{48, 0, 0, N}, {0, 0, 0, E}},
         {{46, 0, 0, N}, {0, 0, 0, E}}},
        {{{48, 0, 0, N}, {0, 0, 0, E}},
         {{50, 0, 0, N}, {360, 0, 0, E}},
         {{48, 0, 0, N}, {0, 0, 0, E}},
         {{50, 0, 0, N}, {0, 0, 0, E}}},
    };
    for (const auto& c : cases) {
        for (const int heading : {0, 90, 359}) {
            const BearingResult across = ComputeBearingValues(Between(c.local, c.corr, heading));
            const BearingResult shifted =
                ComputeBearingValues(Between(c.localAt, c.corrAt, heading));
            SCOPED_TRACE(testing::Message() << c.local.lat.deg << " " << c.local.lon.deg << " to "
                                            << c.corr.lat.deg << " " << c.corr.lon.deg);
            EXPECT_FALSE(across.coincident);
            EXPECT_EQ(across.distance, shifted.distance);
            EXPECT_EQ(across.trueAzimuth, shifted.trueAzimuth);
            EXPECT_EQ(across.relativeAzimuth, shifted.relativeAzimuth);
            EXPECT_EQ(across.reverseAzimuth, shifted.reverseAzimuth);
        }
    }
}

Place FromSeconds(int latDeg, int latMin, int latSec, int latHemi, long lonSeconds) {
    const long a = std::labs(lonSeconds);
    return Place{{latDeg, latMin, latSec, latHemi},
                 {static_cast<int>(a / 3600), static_cast<int>(a / 60 % 60),
                  static_cast<int>(a % 60), lonSeconds < 0 ? W : E}};
}

TEST(ComputeBearingValues, RandomPathsAcrossTheDateLineMatchTheRotatedPath) {
    std::mt19937 random(1806);
    auto in = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    long across = 0;
    for (int i = 0; i < 100000; ++i) {
        const long lon1 = in(-359 * 3600, 359 * 3600);
        const long lon2 = in(-359 * 3600, 359 * 3600);
        if (std::labs(lon2 - lon1) <= 180 * 3600) {
            continue;
        }
        ++across;
        long reduced = (lon2 - lon1) % (360 * 3600);
        if (reduced > 180 * 3600) {
            reduced -= 360 * 3600;
        } else if (reduced <= -180 * 3600) {
            reduced += 360 * 3600;
        }
        const int lat1[] = {in(0, 89), in(0, 59), in(0, 59), in(0, 1)};
        const int lat2[] = {in(0, 89), in(0, 59), in(0, 59), in(0, 1)};
        const int heading = in(0, 360);
        // The same path turned about the polar axis until the local station
        // sits on the prime meridian.
        const BearingResult r = ComputeBearingValues(
            Between(FromSeconds(lat1[0], lat1[1], lat1[2], lat1[3], lon1),
                    FromSeconds(lat2[0], lat2[1], lat2[2], lat2[3], lon2), heading));
        const BearingResult rotated = ComputeBearingValues(
            Between(FromSeconds(lat1[0], lat1[1], lat1[2], lat1[3], 0),
                    FromSeconds(lat2[0], lat2[1], lat2[2], lat2[3], reduced), heading));
        ASSERT_EQ(r.coincident, rotated.coincident) << "case " << i;
        if (r.coincident) {
            continue;
        }
        ASSERT_NEAR(r.distance, rotated.distance, 0.11) << "case " << i;
        ASSERT_GE(r.trueAzimuth, 0) << "case " << i;
        ASSERT_LE(r.trueAzimuth, 360) << "case " << i;
        // One degree of slack for a rounding that falls the other way; 0 and
        // 360 are the same direction.
        const int turn = std::abs(r.trueAzimuth - rotated.trueAzimuth) % 360;
        ASSERT_LE(std::min(turn, 360 - turn), 1) << "case " << i;
        ASSERT_GE(r.relativeAzimuth, 0) << "case " << i;
        ASSERT_LE(r.relativeAzimuth, 359) << "case " << i;
        const int back = std::abs(r.reverseAzimuth - rotated.reverseAzimuth) % 360;
        ASSERT_LE(std::min(back, 360 - back), 1) << "case " << i;
    }
    EXPECT_GT(across, 10000);
}

TEST(ComputeBearingValues, HeadingOutsideAWholeTurnStillGivesARelativeAzimuth) {
    const Place local{{48, 38, 45, N}, {2, 2, 30, E}};
    const Place corr{{48, 53, 45, N}, {1, 52, 30, E}};  // true azimuth 336
    const struct {
        int heading, relative;
    } cases[] = {{720, 336},
                 {-90, 66},
                 {-3600, 336},
                 {INT_MAX, 209},  // 2^31 - 1 = 127 mod 360
                 {INT_MIN, 104}};
    for (const auto& c : cases) {
        const BearingResult r = ComputeBearingValues(Between(local, corr, c.heading));
        EXPECT_EQ(r.relativeAzimuth, c.relative) << c.heading;
    }
}

TEST(ComputeBearingValues, ExtremeIntsGiveFiniteResultsInRange) {
    const int values[] = {INT_MIN, -1, 0, 59, 90, 180, 360, INT_MAX};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, std::size(values) - 1);
    for (int i = 0; i < 20000; ++i) {
        int v[17];
        for (int& x : v) {
            x = values[pick(random)];
        }
        const BearingInput in{{{v[0], v[1], v[2], v[3]}, {v[4], v[5], v[6], v[7]}},
                              {{v[8], v[9], v[10], v[11]}, {v[12], v[13], v[14], v[15]}},
                              v[16]};
        const BearingResult r = ComputeBearingValues(in);
        ASSERT_TRUE(std::isfinite(r.distance));
        ASSERT_GE(r.distance, 0.0);
        if (!r.coincident) {
            ASSERT_GE(r.relativeAzimuth, 0);
            ASSERT_LE(r.relativeAzimuth, 359);
            ASSERT_GE(r.reverseAzimuth, 0);
            ASSERT_LE(r.reverseAzimuth, 359);
        }
    }
}

// A plain step-by-step transcription of the computation, kept apart from the
// library on purpose. nullopt where the plain steps leave the reals.
struct Reference {
    bool coincident;
    double distance;
    int trueAz, relative, reverse;
    // What comparing the latitudes would have chosen, and whether that
    // picked the same half of the compass.
    int latitudeRuleAz;
    bool latitudeRuleAgrees;
};

struct PlainPath {
    double distance, az, latitudeRuleAz;
    bool latitudeRuleAgrees;
};

std::optional<PlainPath> PlainSteps(int lat1[4], int lon1[4], int lat2[4], int lon2[4]) {
    const double halfPi = 2 * atan2(1.0, 1.0);
    auto radians = [halfPi](const int* a) {
        double r = ((a[2] * 0.0002777777777777778 + a[1] * 0.016666666666666666) + a[0]) * halfPi *
                   0.011111111111111112;
        if (a[3] == 1) {
            r = -r;
        }
        return r;
    };
    const double p1 = radians(lat1), l1 = radians(lon1), p2 = radians(lat2), l2 = radians(lon2);
    const double dl = l2 - l1;
    const double c = cos(dl) * cos(p1) * cos(p2) + sin(p2) * sin(p1);
    const double theta = halfPi - atan(c / sqrt(1 - c * c));
    const double distance = floor(theta * 100022.5 / halfPi + 0.5) * 0.1;
    const double s = sin(dl) * cos(p2) / sin(theta);
    const double u = atan(s / sqrt(1 - s * s)) / halfPi * 90;
    if (c == 1.0 || std::isnan(theta) || std::isnan(u)) {
        return std::nullopt;
    }
    const double n = cos(p1) * sin(p2) - sin(p1) * cos(p2) * cos(dl);
    double az;
    if (n > 0) {
        az = u >= 0 ? u : 360 + u;
    } else if (n < 0) {
        az = 180 - u;
    } else {
        az = dl > 0 ? 90 : 270;
    }
    double old;
    if (p2 >= p1) {
        old = l2 < l1 ? 360 - fabs(u) : u;
    } else if (l2 < l1) {
        old = 180 + fabs(u);
    } else if (l2 > l1) {
        old = 180 - fabs(u);
    } else {
        old = u;
    }
    if (old == 0 && p1 > p2) {
        old = 180;
    }
    return PlainPath{distance, az, old, (p2 >= p1) == (n >= 0)};
}

std::optional<Reference> PlainEvaluation(const BearingInput& in) {
    int lat1[] = {in.local.lat.deg, in.local.lat.min, in.local.lat.sec, in.local.lat.hemi};
    int lon1[] = {in.local.lon.deg, in.local.lon.min, in.local.lon.sec, in.local.lon.hemi};
    int lat2[] = {in.corr.lat.deg, in.corr.lat.min, in.corr.lat.sec, in.corr.lat.hemi};
    int lon2[] = {in.corr.lon.deg, in.corr.lon.min, in.corr.lon.sec, in.corr.lon.hemi};
    auto seconds = [](const int* a) {
        const long v = a[0] * 3600L + a[1] * 60L + a[2];
        return a[3] == 1 ? -v : v;
    };
    if (seconds(lat1) == seconds(lat2) &&
        (std::labs(seconds(lat1)) == 90 * 3600 || seconds(lon1) == seconds(lon2))) {
        return Reference{true, 0.0, 0, 0, 0, 0, false};
    }
    const auto there = PlainSteps(lat1, lon1, lat2, lon2);
    const auto back = PlainSteps(lat2, lon2, lat1, lon1);
    if (!there || !back) {
        return std::nullopt;
    }
    // The azimuths round half up, as the window defines them.
    // NOLINTBEGIN(bugprone-incorrect-roundings)
    const int t = static_cast<int>(there->az + 0.5);
    return Reference{false,
                     there->distance,
                     t,
                     (t - in.mobileAzimuth + 360) % 360,
                     static_cast<int>(back->az + 0.5) % 360,
                     static_cast<int>(there->latitudeRuleAz + 0.5),
                     there->latitudeRuleAgrees};
    // NOLINTEND(bugprone-incorrect-roundings)
}

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Random positions over the ranges the window accepts, half of them close
// pairs (short paths, near-coincident ones), all within half a turn of
// longitude of each other.
TEST(ComputeBearingValues, AgreesBitForBitWithThePlainSteps) {
    std::mt19937 random(20240611);
    auto in = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    long compared = 0, skipped = 0, coincident = 0, unchanged = 0;
    constexpr int kCases = 400000;
    for (int i = 0; i < kCases; ++i) {
        // Braced lists are evaluated left to right: the draws keep their order.
        BearingInput b{{{in(0, 89), in(0, 59), in(0, 59), in(-1, 1)},
                        {in(0, 180), in(0, 59), in(0, 59), in(-1, 1)}},
                       {},
                       in(0, 360)};
        Coordinate& corrLat = b.corr.lat;
        Coordinate& corrLon = b.corr.lon;
        if (i % 2 == 0) {
            corrLat.deg = in(0, 89), corrLat.min = in(0, 59), corrLat.sec = in(0, 59);
            corrLat.hemi = in(-1, 1);
            corrLon.deg = in(0, 180), corrLon.min = in(0, 59), corrLon.sec = in(0, 59);
            corrLon.hemi = in(-1, 1);
        } else {
            corrLat = b.local.lat;
            corrLat.sec = std::clamp(b.local.lat.sec + in(-2, 2), 0, 59);
            corrLon = b.local.lon;
            corrLon.sec = std::clamp(b.local.lon.sec + in(-2, 2), 0, 59);
        }
        auto seconds = [](const Coordinate& c) {
            const long v = c.deg * 3600L + c.min * 60L + c.sec;
            return c.hemi == 1 ? -v : v;
        };
        const long delta = seconds(corrLon) - seconds(b.local.lon);
        if (std::labs(delta) > 180 * 3600) {
            continue;
        }
        const std::optional<Reference> ref = PlainEvaluation(b);
        const BearingResult r = ComputeBearingValues(b);
        if (!ref) {
            // Where the plain steps take a root of a negative number the
            // clamped ones must still land on a real path.
            ++skipped;
            ASSERT_TRUE(std::isfinite(r.distance)) << "case " << i;
            if (!r.coincident) {
                ASSERT_GE(r.trueAzimuth, 0) << "case " << i;
                ASSERT_LE(r.trueAzimuth, 360) << "case " << i;
            }
            continue;
        }
        ++compared;
        ASSERT_EQ(r.coincident, ref->coincident) << "case " << i;
        ASSERT_EQ(Bits(r.distance), Bits(ref->distance)) << "case " << i;
        if (ref->coincident) {
            ++coincident;
            continue;
        }
        ASSERT_EQ(r.trueAzimuth, ref->trueAz) << "case " << i;
        ASSERT_EQ(r.relativeAzimuth, ref->relative) << "case " << i;
        ASSERT_EQ(r.reverseAzimuth, ref->reverse) << "case " << i;
        // Where comparing the latitudes chose the right half, nothing moved.
        if (ref->latitudeRuleAgrees) {
            ++unchanged;
            ASSERT_EQ(r.trueAzimuth, ref->latitudeRuleAz) << "case " << i;
        }
    }
    // Most draws must reach the comparison, or the test proves little.
    EXPECT_GT(compared, kCases / 2);
    EXPECT_GT(coincident, 0);
    EXPECT_GT(skipped, 0);
    EXPECT_GT(unchanged, compared / 2);
    RecordProperty("compared", static_cast<int>(compared));
    RecordProperty("skipped", static_cast<int>(skipped));
    RecordProperty("coincident", static_cast<int>(coincident));
}

}  // namespace
