/*
 * Checks the folding of angles into one turn or into half a turn either side of zero, the opposite
 * direction, and the signed and unsigned difference of two angles. Each test walks a table of
 * inputs and exact results, with no tolerance; the floating-point tables go through ExpectSame,
 * which also compares the sign of zero.
 */
#include "geodesy/angle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace orvalen {
namespace {

// Same value and, for zero, the same sign: -0 must never come out.
void ExpectSame(double actual, double expected, const char* what, double in) {
    EXPECT_EQ(actual, expected) << what << "(" << in << ")";
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check.
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << what << "(" << in << ")";
}

TEST(Angle, NormalisesAtTheEdgesOfATurn) {
    const struct {
        double in, to360, to180, opposite;
    } cases[] = {
        {0.0, 0.0, 0.0, 180.0},
        {-0.0, 0.0, 0.0, 180.0},
        {180.0, 180.0, 180.0, 0.0},
        {-180.0, 180.0, 180.0, 0.0},
        {360.0, 0.0, 0.0, 180.0},
        {-360.0, 0.0, 0.0, 180.0},
        {540.0, 180.0, 180.0, 0.0},
        {270.0, 270.0, -90.0, 90.0},
        {-90.5, 269.5, -90.5, 89.5},
        {359.75, 359.75, -0.25, 179.75},
        {725.0, 5.0, 5.0, 185.0},
        // Its remainder plus a turn rounds to 360: still below a turn.
        {-1e-20, 0.0, -1e-20, 180.0},
    };
    for (const auto& c : cases) {
        ExpectSame(Normalise360(c.in), c.to360, "Normalise360", c.in);
        ExpectSame(Normalise180(c.in), c.to180, "Normalise180", c.in);
        ExpectSame(Opposite(c.in), c.opposite, "Opposite", c.in);
    }
    // Infinity has no remainder, and NaN equals nothing, itself included, so these cannot be rows
    // of the table.
    EXPECT_TRUE(std::isnan(Normalise360(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(Normalise180(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Angle, WholeDegreesForAnyInteger) {
    const struct {
        int in;
        int to360, opposite;
    } cases[] = {{0, 0, 180},      {180, 180, 0},       {-180, 180, 0},
                 {359, 359, 179},  {360, 0, 180},       {-1, 359, 179},
                 {-361, 359, 179}, {INT_MAX, 127, 307}, {INT_MIN, 232, 52}};
    // INT_MIN leaves -128, plus a turn 232, whose opposite is 412 - 360 = 52. For INT_MAX, adding
    // 180 before reducing would overflow.
    for (const auto& c : cases) {
        EXPECT_EQ(Normalise360(static_cast<int>(c.in)), c.to360) << c.in;
        EXPECT_EQ(Opposite(static_cast<int>(c.in)), c.opposite) << c.in;
    }
    // The remainder is -8, hence 352. Narrowed to 32 bits first, the value would become 0.
    EXPECT_EQ(Normalise360(std::numeric_limits<std::int64_t>::min()), 352);
}

TEST(Angle, DifferenceTakesTheShortWayWithHalfATurnPositive) {
    const struct {
        double from, to, difference;
    } cases[] = {{350, 10, 20},  {10, 350, -20},   {0, 180, 180}, {180, 0, 180},
                 {90, -90, 180}, {-170, 170, -20}, {0, -0.0, 0},  {45, 45, 0}};
    // From 350 to 10 the raw difference is -340, plus a turn 20; from 180 to 0 it is -180, which
    // must come out as 180.
    for (const auto& c : cases) {
        ExpectSame(AngleDifference(c.from, c.to), c.difference, "AngleDifference", c.from);
        ExpectSame(AngleBetween(c.from, c.to), std::fabs(c.difference), "AngleBetween", c.from);
    }
}

}  // namespace
}  // namespace orvalen
