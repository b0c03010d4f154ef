#include "compass/needle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvalen;

namespace {

// The window's angle: relative azimuth x half pi x 1/90, in that order.
double Angle(int azimuth) {
    return azimuth * (2 * std::atan2(1.0, 1.0)) * 0.011111111111111112;
}

struct TipCase {
    int azimuth, right, bottom;
    NeedlePoint tip;
};

TEST(Needle, TipsOnSquareAndOblongBoxes) {
    const TipCase cases[] = {
        {0, 200, 200, {100, 25}},
        {45, 200, 200, {153, 46}},
        {90, 200, 200, {175, 100}},
        {180, 200, 200, {100, 175}},
        {270, 200, 200, {25, 100}},
        // Not square: the tip follows an ellipse, so the length changes with the direction.
        {0, 300, 100, {150, 12}},
        {90, 300, 100, {262, 50}},
        {359, 201, 199, {99, 24}},
    };
    for (const TipCase& c : cases) {
        EXPECT_EQ(NeedleTip(Angle(c.azimuth), c.right, c.bottom), c.tip)
            << c.azimuth << " on " << c.right << " x " << c.bottom;
    }
}

TEST(Needle, CentreDropsTheRemainder) {
    EXPECT_EQ(NeedleCentre(200, 200), (NeedlePoint{100, 100}));
    EXPECT_EQ(NeedleCentre(201, 199), (NeedlePoint{100, 99}));
}

TEST(Needle, NonFiniteAngleStaysAtTheCentre) {
    EXPECT_EQ(NeedleTip(std::nan(""), 200, 100), (NeedlePoint{100, 50}));
}

TEST(Needle, PenIsBlackTenPixelsRound) {
    EXPECT_EQ(NeedlePen(), (PenSpec{{0, 0, 0}, 10.0, PenCap::Round}));
}

}  // namespace
