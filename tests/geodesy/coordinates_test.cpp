#include "geodesy/coordinates.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

using namespace orvalen;

namespace {

TEST(HalfPi, IsTheDoubleNearestPiOverTwo) {
    EXPECT_EQ(g_halfPi, 1.5707963267948966);
    EXPECT_EQ(g_halfPi, 2 * std::atan2(1.0, 1.0));
}

struct DmsToDecimalCase {
    int deg, min, sec;
    long hundredThousandths;  // the decimal value is this count times 0.00001
};

TEST(DmsToDecimal, RoundsHalfUpToFiveDecimals) {
    const DmsToDecimalCase cases[] = {
        {48, 38, 45, 4864583}, {2, 2, 30, 204167},      {0, 0, 1, 28},
        {89, 59, 59, 8999972}, {359, 59, 59, 35999972}, {48, 35, 0, 4858333},
        {0, 0, 0, 0},          {90, 0, 0, 9000000},     {0, 0, 18, 500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DmsToDecimal({c.deg, c.min, c.sec}), c.hundredThousandths * 0.00001)
            << c.deg << " " << c.min << " " << c.sec;
    }
}

TEST(DmsToDecimal, StaysDefinedForExtremeArguments) {
    EXPECT_TRUE(std::isfinite(DmsToDecimal({INT_MAX, INT_MAX, INT_MAX})));
    EXPECT_TRUE(std::isfinite(DmsToDecimal({INT_MIN, INT_MIN, INT_MIN})));
    // trunc toward zero, also for negative values.
    EXPECT_NEAR(DmsToDecimal({-1, 0, 0}), -0.99999, 1e-12);
}

struct DecimalToDmsCase {
    double decimal;
    Coordinate dms;
};

TEST(DecimalToDms, TruncatesEachPartFromTheWholeValue) {
    const DecimalToDmsCase cases[] = {
        {48.64597, {48, 38, 45}},
        {2.04167, {2, 2, 30}},
        {1.875, {1, 52, 30}},
        {48.89597, {48, 53, 45}},
        {0.04167, {0, 2, 30}},
        {0.02097, {0, 1, 15}},
        {179.95833, {179, 57, 29}},
        {89.97903, {89, 58, 44}},
        {89.97931, {89, 58, 45}},
        {180.04167, {180, 2, 30}},
        {45.5, {45, 30, 0}},
        {12.99999, {12, 59, 59}},
        {90.0, {90, 0, 0}},
        {360.0, {360, 0, 0}},
        // 48° 38' 45" through DmsToDecimal comes back a second short.
        {48.64583, {48, 38, 44}},
        {48.58333, {48, 34, 59}},
        // The value as the window shows it, five decimals, split exactly:
        // no product of doubles falls just short of a whole second.
        {2.05, {2, 3, 0}},
        {0.2825, {0, 16, 57}},
        {2.9999999999, {3, 0, 0}},
        {359.999999, {360, 0, 0}},
        // The sign of the dividend: negative values split into negative parts.
        {-48.5, {-48, -30, 0}},
    };
    for (const auto& c : cases) {
        const Coordinate d = DecimalToDms(c.decimal);
        EXPECT_EQ(d.deg, c.dms.deg) << c.decimal;
        EXPECT_EQ(d.min, c.dms.min) << c.decimal;
        EXPECT_EQ(d.sec, c.dms.sec) << c.decimal;
    }
}

// Every five-decimal value that is a whole number of seconds (a multiple of
// 9", 0.0025°), typed as text and read as the nearest double.
TEST(DecimalToDms, WholeSecondsTypedInDecimalsComeBackExactly) {
    long wrong = 0;
    for (long k = 0; k <= 360 * 400; ++k) {
        const long hundredThousandths = k * 250;
        const std::string text = std::to_string(hundredThousandths / 100000) + "." +
                                 std::to_string(100000 + hundredThousandths % 100000).substr(1);
        double x = 0;
        std::from_chars(text.data(), text.data() + text.size(), x);
        const Coordinate d = DecimalToDms(x);
        const long seconds = k * 9;
        if (d.deg != seconds / 3600 || d.min != seconds / 60 % 60 || d.sec != seconds % 60) {
            ++wrong;
            ADD_FAILURE() << text << " gave " << d.deg << " " << d.min << " " << d.sec;
            if (wrong > 10) {
                break;
            }
        }
    }
}

TEST(DecimalToDms, OutOfRangeValuesGiveDefinedParts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DecimalToDmsCase cases[] = {
        {nan, {0, 0, 0}},
        {inf, {INT_MAX, 0, 0}},
        {-inf, {INT_MIN, 0, 0}},
        // The exact remainders of the rounded products 6e301 and 3.6e303.
        {1e300, {INT_MAX, 44, 32}},
        // Degrees beyond an int saturate; minutes and seconds stay exact
        // although x * 60 and x * 3600 are far beyond an int.
        {3e9 + 0.5, {INT_MAX, 30, 0}},
        {-3e9 - 0.25, {INT_MIN, -15, 0}},
        // x * 60 fits no int while x does.
        {40000000.5, {40000000, 30, 0}},
    };
    for (const auto& c : cases) {
        const Coordinate d = DecimalToDms(c.decimal);
        EXPECT_EQ(d.deg, c.dms.deg) << c.decimal;
        EXPECT_EQ(d.min, c.dms.min) << c.decimal;
        EXPECT_EQ(d.sec, c.dms.sec) << c.decimal;
    }
}

}  // namespace
