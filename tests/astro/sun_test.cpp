// The Sun's direction and crossings as libnova gives them through astro/;
// the rise and set times themselves are checked against PyEphem by
// against_pyephem.py.

#include "astro/sun.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/crossings.h"

namespace orvalen {
namespace {

UtcSeconds At(int year, int month, int day, int hour, int minute = 0) {
    return *SecondsFromUtc({year, month, day, hour, minute, 0});
}

double AngleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}

TEST(Azimuth, LibnovasSouthBasedAzimuthTurnsToNorthClockwise) {
    struct Case {
        double fromSouth, fromNorth;
    };
    const Case cases[] = {{0, 180},       {90, 270}, {180, 0}, {270, 90},
                          {359.5, 179.5}, {-90, 90}, {540, 0}, {179.9999999999, 359.9999999999}};
    for (const Case& c : cases) {
        const double az = AzimuthFromNorth(c.fromSouth);
        EXPECT_NEAR(az, c.fromNorth, 1e-9) << c.fromSouth;
        EXPECT_GE(az, 0);
        EXPECT_LT(az, 360);
    }
}

// The direction as a user checks it: south at noon north of the tropics,
// east in the morning and west in the evening at the equinox.
TEST(SunDirection, StandsWhereTheSunIsSeen) {
    struct Case {
        const char* name;
        Place place;
        UtcSeconds when;
        double azimuth, elevation, slack;
    };
    // Mid-April the equation of time is near zero: local noon at 12:00 UTC on
    // the Greenwich meridian. Elevation at noon: 90 - 48 + declination 9.8.
    const Case cases[] = {
        {"noon at 48 N", {48, 0}, At(2027, 4, 15, 12), 180, 51.8, 1},
        {"noon at 48 S", {-48, 0}, At(2027, 4, 15, 12), 0, 32.2, 1},
        // The equation of time (-7.5 min) keeps the Sun 1.9 degrees off the horizon.
        {"equinox dawn at the equator", {0, 0}, At(2027, 3, 20, 6), 90, 0, 2.5},
        {"equinox dusk at the equator", {0, 0}, At(2027, 3, 20, 18), 270, 0, 2.5},
        {"midnight at 48 N", {48, 0}, At(2027, 4, 15, 0), 0, -32.2, 1},
    };
    for (const Case& c : cases) {
        const SkyDirection sun = SunDirection(c.place, c.when);
        EXPECT_LT(AngleBetween(sun.azimuthDeg, c.azimuth), 2 * c.slack) << c.name;
        EXPECT_NEAR(sun.elevationDeg, c.elevation, c.slack) << c.name;
    }
}

TEST(SunDirection, TheSubsolarPointHasTheSunAtTheZenith) {
    for (const UtcSeconds when :
         {At(2027, 6, 21, 12), At(2027, 12, 21, 3), At(2031, 3, 1, 19, 7)}) {
        const Place below = SubsolarPoint(when);
        EXPECT_GT(SunDirection(below, when).elevationDeg, 89.9);
        const Place antipode{-below.latDeg,
                             below.lonDeg > 0 ? below.lonDeg - 180 : below.lonDeg + 180};
        EXPECT_LT(SunDirection(antipode, when).elevationDeg, -89.9);
    }
    // At the June solstice the Sun stands over the tropic of Cancer.
    EXPECT_NEAR(SubsolarPoint(At(2027, 6, 21, 12)).latDeg, 23.44, 0.01);
}

TEST(Daylight, NamesThePhaseByTheSunsElevation) {
    EXPECT_EQ(DaylightAt(10), Daylight::Day);
    EXPECT_EQ(DaylightAt(-0.8), Daylight::Day);
    EXPECT_EQ(DaylightAt(-0.9), Daylight::CivilTwilight);
    EXPECT_EQ(DaylightAt(-5.9), Daylight::CivilTwilight);
    EXPECT_EQ(DaylightAt(-6.1), Daylight::Night);
}

// A curve that only grazes the level between two samples still gives both
// crossings; one whose peak stays under it gives none.
TEST(LevelCrossings, FindsAGrazeBetweenSamples) {
    const auto bump = [](double peak) {
        return [peak](UtcSeconds t) {
            const double x = static_cast<double>(t - 1000) / 100;
            return peak - x * x;
        };
    };
    const auto grazing = FindLevelCrossings(bump(1), 0, 0, 3000, 600);
    ASSERT_EQ(grazing.size(), 2u);
    EXPECT_EQ(grazing[0].when, 901);  // f(900) == 0 is not above the level yet
    EXPECT_TRUE(grazing[0].rising);
    EXPECT_EQ(grazing[1].when, 1100);
    EXPECT_FALSE(grazing[1].rising);
    EXPECT_TRUE(FindLevelCrossings(bump(-0.01), 0, 0, 3000, 600).empty());
    // Only crossings inside [from, to).
    EXPECT_EQ(FindLevelCrossings(bump(1), 0, 950, 3000, 600).size(), 1u);
    EXPECT_TRUE(FindLevelCrossings(bump(1), 0, 3000, 0, 600).empty());
}

TEST(SunPassages, PolarDayAndNightWhenTheSunNeitherRisesNorSets) {
    const UtcSeconds june = At(2027, 6, 21, 0), december = At(2027, 12, 21, 0);
    struct Case {
        const char* name;
        Place place;
        UtcSeconds from;
        PolarSpell polar;
    };
    const Case cases[] = {
        {"north, June", {75, 20}, june, PolarSpell::Day},
        {"north, December", {75, 20}, december, PolarSpell::Night},
        {"south, June", {-75, 20}, june, PolarSpell::Night},
        {"south, December", {-75, 20}, december, PolarSpell::Day},
        {"temperate", {48, 2}, june, PolarSpell::None},
    };
    for (const Case& c : cases) {
        const SunPassages p =
            FirstSunPassages(c.place, kSunriseElevationDeg, c.from, c.from + kSecondsPerDay);
        EXPECT_EQ(p.polar, c.polar) << c.name;
        EXPECT_EQ(p.rise.has_value(), c.polar == PolarSpell::None) << c.name;
    }
}

TEST(UtcCalendar, RefusesDatesThatDoNotExistAndRoundTrips) {
    EXPECT_EQ(SecondsFromUtc({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(SecondsFromUtc({2028, 2, 29, 23, 59, 59}), 1835481599);
    for (const UtcDateTime bad :
         {UtcDateTime{2027, 2, 29, 0, 0, 0}, UtcDateTime{2027, 13, 1, 0, 0, 0},
          UtcDateTime{2027, 1, 1, 24, 0, 0}, UtcDateTime{2027, 1, 1, 0, 0, 60},
          UtcDateTime{0, 1, 1, 0, 0, 0}, UtcDateTime{10000, 1, 1, 0, 0, 0}}) {
        EXPECT_FALSE(SecondsFromUtc(bad)) << bad.year << '-' << bad.month << '-' << bad.day;
    }
    for (const UtcDateTime t :
         {UtcDateTime{1, 1, 1, 0, 0, 0}, UtcDateTime{1969, 12, 31, 23, 59, 59},
          UtcDateTime{9999, 12, 31, 23, 59, 59}}) {
        EXPECT_EQ(UtcFromSeconds(*SecondsFromUtc(t)), t);
    }
    // Beyond the calendar's years a moment stays at its edge instead of overflowing.
    EXPECT_EQ(UtcFromSeconds(INT64_MAX).year, 9999);
    EXPECT_EQ(UtcFromSeconds(INT64_MIN).year, 1);
    EXPECT_TRUE(SunCrossings({0, 0}, 0, INT64_MAX - 10, INT64_MAX).empty());
}

}  // namespace
}  // namespace orvalen
