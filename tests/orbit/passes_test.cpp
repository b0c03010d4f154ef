/*
 * Checks FindPasses on a low satellite and on one that hardly moves in the sky. Stations are
 * placed relative to the point Below gives for a chosen time, so the tests know beforehand where a
 * pass must occur, then check its edges, its top and the flags for a pass cut off by the search
 * span.
 */
#include "orbit/passes.h"

#include <gtest/gtest.h>

#include "tests/orbit/sky_fixtures.h"

namespace orvalen::orbit {
namespace {

MeanElements Geostationary() {
    MeanElements el;
    el.catalogNumber = 24208;
    el.epochYear = 2006;
    el.epochDay = 177.04061740;
    el.bstar = 0.0001;
    el.inclinationDeg = 3.8536;
    el.raanDeg = 80.0121;
    el.eccentricity = 0.0026640;
    el.argPerigeeDeg = 311.0977;
    el.meanAnomalyDeg = 48.3;
    // The Earth turns about 1.0027 times a day, so this satellite gains only some 1.8° a day and
    // stays in view.
    el.meanMotionRevPerDay = 1.00778054;
    return el;
}

using sky_test::Below;
using sky_test::LowSatellite;
const double kEpoch = sky_test::kLowEpoch;

TEST(Passes, AnOverheadPassAndALowOneWithTheirEdgesAndTop) {
    const double top = kEpoch + 7200.0;
    const GeodeticStation under = Below(LowSatellite(), top);
    struct Case {
        const char* name;
        GeodeticStation station;
        bool overhead;
    };
    const Case cases[] = {
        {"under the track", under, true},
        {"ten degrees aside", {under.latitudeDeg, under.longitudeDeg + 10.0, 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SatelliteView view(LowSatellite(), c.station);
        // An orbit takes about 92.5 minutes (1440 / 15.56), so these 40 minutes have room for only
        // one pass.
        const auto passes = FindPasses(view, top - 1200.0, top + 1200.0, 0.0);
        ASSERT_EQ(passes.size(), 1u);
        const Pass& p = passes[0];
        EXPECT_FALSE(p.startsBefore);
        EXPECT_FALSE(p.endsAfter);
        EXPECT_LT(p.start.unixSeconds, p.highest.unixSeconds);
        EXPECT_LT(p.highest.unixSeconds, p.end.unixSeconds);
        EXPECT_NEAR(p.start.elevationDeg, 0.0, 0.01);
        EXPECT_NEAR(p.end.elevationDeg, 0.0, 0.01);
        // The highest point is higher than a second either side of it.
        for (double dt : {-1.0, 1.0}) {
            // Comparing one second either side holds the reported top to within about half a
            // second of the true one.
            EXPECT_GT(p.highest.elevationDeg, view.At(p.highest.unixSeconds + dt)->elevationDeg);
        }
        if (c.overhead) {
            // Not 90, because Below gives a geocentric latitude and the station is slightly off
            // the track.
            EXPECT_GT(p.highest.elevationDeg, 85.0);
        }
    }
    // Azimuth 350 + 180 = 530, less a full turn, is 170; elevation becomes 180 - 80 = 100.
    const PassPoint f = Flipped({0.0, 350.0, 80.0});
    EXPECT_DOUBLE_EQ(f.azimuthDeg, 170.0);
    EXPECT_DOUBLE_EQ(f.elevationDeg, 100.0);
}

TEST(Passes, AboveALimitAndAtTheSearchEdges) {
    const GeodeticStation paris{48.85, 2.35, 35.0};
    SatelliteView low(LowSatellite(), paris);
    const auto all = FindPasses(low, kEpoch, kEpoch + 86400.0, 0.0);
    const auto high = FindPasses(low, kEpoch, kEpoch + 86400.0, 30.0);
    ASSERT_GE(all.size(), 4u);
    ASSERT_FALSE(high.empty());
    EXPECT_LT(high.size(), all.size());
    for (const Pass& p : high) {
        EXPECT_NEAR(p.start.elevationDeg, 30.0, 0.01);
        EXPECT_GE(p.highest.elevationDeg, 30.0);
    }
    // A geostationary satellite stays up for the whole span.
    const double epoch = JulianToUnix(EpochJulianDate(Geostationary()));
    const GeodeticStation under = Below(Geostationary(), epoch);
    SatelliteView seen(Geostationary(), {under.latitudeDeg + 30.0, under.longitudeDeg, 0.0});
    const auto up = FindPasses(seen, epoch, epoch + 86400.0, 0.0);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_TRUE(up[0].startsBefore);
    EXPECT_TRUE(up[0].endsAfter);
    // A span of no length yields no pass, even with the satellite up.
    EXPECT_TRUE(FindPasses(seen, epoch, epoch, 0.0).empty());
}

}  // namespace
}  // namespace orvalen::orbit
