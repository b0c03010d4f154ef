/*
 * Checks the byte that RotatorByte makes of an end stop, a relative azimuth and a rotation, first
 * for ordinary angles, then for odd rotation values and for sums and products that overflow.
 */
#include "rotator/rotator_byte.h"

#include <gtest/gtest.h>

#include <climits>

using namespace orvalen;

namespace {

constexpr int kClockwise = 0;
constexpr int kInverse = 1;

struct ByteCase {
    unsigned stop;
    int relative;
    int byte, inverse;
};

TEST(RotatorByte, CountsQuarterStepsFromTheEndStop) {
    // Stop 180 and relative 336 add up to 516; 516 * 256 / 360 is 366 in whole numbers, whose low
    // byte is 110. The inverse is 256 - 110 = 146, while 0 stays 0 because 256 does not fit in a
    // byte.
    const ByteCase cases[] = {
        {0, 0, 0, 0},       {0, 90, 64, 192},     {0, 180, 128, 128}, {0, 359, 255, 1},
        {180, 0, 128, 128}, {180, 336, 110, 146}, {90, 270, 0, 0},    {359, 359, 254, 2},
        {0, 1, 0, 0},       {0, 2, 1, 255},       {359, 0, 255, 1},   {180, 180, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RotatorByte(c.stop, c.relative, kClockwise), c.byte)
            << c.stop << " " << c.relative;
        EXPECT_EQ(RotatorByte(c.stop, c.relative, kInverse), c.inverse)
            << c.stop << " " << c.relative;
    }
}

TEST(RotatorByte, OnlyOneMeansInverse) {
    for (const int rotation : {-1, 2, INT_MAX, INT_MIN}) {
        EXPECT_EQ(RotatorByte(180, 336, rotation), 110) << rotation;
    }
}

// Values no computation of ours produces, taken in unsigned 32-bit
// arithmetic all the same: -1 is 2^32 - 1.
TEST(RotatorByte, WrapsOutOfRangeArgumentsAsUnsigned) {
    // (2^32 - 1) * 256 wraps to 2^32 - 256; / 360 = 11930464 = 0xB60B60.
    EXPECT_EQ(RotatorByte(0, -1, kClockwise), 0x60);
    EXPECT_EQ(RotatorByte(0, -1, kInverse), 0xA0);
    // 1 + (2^32 - 1) wraps to 0.
    EXPECT_EQ(RotatorByte(1, -1, kClockwise), 0);
    // (2^31) * 256 wraps to 0.
    EXPECT_EQ(RotatorByte(0, INT_MIN, kClockwise), 0);
    // The sum wraps here too: 2^32 - 1 plus INT_MAX comes to INT_MAX - 1.
    EXPECT_EQ(RotatorByte(UINT_MAX, INT_MAX, kClockwise), RotatorByte(0, INT_MAX - 1, kClockwise));
}

}  // namespace
