#include "orbit/pass_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/orbit/sky_fixtures.h"

namespace orvalen::orbit {
namespace {

using sky_test::Below;
using sky_test::LowSatellite;

std::vector<AxisCommand> Fly(SatelliteView& view, const Pass& pass, const PassPlan& plan,
                             const RotatorAxes& axes, double from, double to, double step) {
    std::vector<AxisCommand> commands;
    for (double t = from; t <= to; t += step) {
        if (const auto c = PlannedCommand(view, pass, plan, axes, t)) {
            commands.push_back(*c);
        }
    }
    return commands;
}

double LargestStep(const std::vector<AxisCommand>& commands) {
    double largest = 0.0;
    for (std::size_t i = 1; i < commands.size(); ++i) {
        largest = std::max(largest, std::fabs(commands[i].azimuth - commands[i - 1].azimuth));
    }
    return largest;
}

TEST(PassPlan, FlippingWritesTheSameDirectionsAndKeepsTheSwing) {
    const double top = sky_test::kLowEpoch + 7200.0;
    SatelliteView view(LowSatellite(), Below(LowSatellite(), top));
    const auto passes = FindPasses(view, top - 1200.0, top + 1200.0, 0.0);
    ASSERT_EQ(passes.size(), 1u);
    const Pass& pass = passes[0];
    // Near the top of a pass close to the zenith the azimuth turns fast, as
    // flown either way: on a rotator whose only room is the flipped track,
    // it is flown flipped, every elevation past the vertical.
    const RotatorAxes overTheTop{-180.0, 450.0, 180.0};
    PassPlan plan = PlanPass(view, pass, overTheTop, 0.0);
    ASSERT_TRUE(plan.fits);
    PassPlan flipped = plan;
    flipped.flipped = !plan.flipped;
    flipped.trackMin = plan.trackMin + 180.0;
    flipped.trackMax = plan.trackMax + 180.0;
    const auto a =
        Fly(view, pass, plan, overTheTop, pass.start.unixSeconds, pass.end.unixSeconds, 5.0);
    const auto b =
        Fly(view, pass, flipped, overTheTop, pass.start.unixSeconds, pass.end.unixSeconds, 5.0);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NEAR(LargestStep(a), LargestStep(b), 1e-6);
    EXPECT_GT(LargestStep(a), 30.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].elevation + b[i].elevation, 180.0, 1e-6);
    }
}

TEST(PassPlan, ThroughTheNorthOnA450DegreeRotatorWithoutCrossingTheStop) {
    // A station south of the track's northern edge, passes over a few days: the first whose
    // track crosses north on a rotator of one turn.
    const GeodeticStation station{35.0, 20.0, 0.0};
    SatelliteView view(LowSatellite(), station);
    const RotatorAxes oneTurn{0.0, 360.0, 90.0};
    const RotatorAxes overlap{0.0, 450.0, 90.0};
    const auto passes =
        FindPasses(view, sky_test::kLowEpoch, sky_test::kLowEpoch + 3 * 86400.0, 5.0);
    const Pass* north = nullptr;
    for (const Pass& p : passes) {
        if (!PlanPass(view, p, oneTurn, 0.0).fits) {
            north = &p;
            break;
        }
    }
    ASSERT_NE(north, nullptr);
    const PassPlan plan = PlanPass(view, *north, overlap, 0.0);
    ASSERT_TRUE(plan.fits);
    EXPECT_GE(plan.trackMin, 0.0);
    EXPECT_LE(plan.trackMax, 450.0);
    const auto commands =
        Fly(view, *north, plan, overlap, north->start.unixSeconds, north->end.unixSeconds, 5.0);
    EXPECT_LT(LargestStep(commands), 10.0);
    for (const AxisCommand& c : commands) {
        EXPECT_GE(c.azimuth, 0.0);
        EXPECT_LE(c.azimuth, 450.0);
    }
    // One turn cannot hold it: somewhere the antenna goes round the other way.
    const PassPlan short_ = PlanPass(view, *north, oneTurn, 0.0);
    EXPECT_GT(LargestStep(Fly(view, *north, short_, oneTurn, north->start.unixSeconds,
                              north->end.unixSeconds, 5.0)),
              180.0);
    // One turn and an elevation to 180°: the flipped track, half a turn
    // away, holds it.
    const RotatorAxes oneTurnOverTheTop{0.0, 360.0, 180.0};
    const PassPlan over = PlanPass(view, *north, oneTurnOverTheTop, 0.0);
    ASSERT_TRUE(over.fits);
    EXPECT_TRUE(over.flipped);
    const auto flown = Fly(view, *north, over, oneTurnOverTheTop, north->start.unixSeconds,
                           north->end.unixSeconds, 5.0);
    EXPECT_LT(LargestStep(flown), 10.0);
    for (const AxisCommand& c : flown) {
        EXPECT_GE(c.elevation, 90.0);
    }
}

TEST(PassPlan, BelowTheHorizonOnlyTheRiseDirectionTwoMinutesAhead) {
    const double top = sky_test::kLowEpoch + 7200.0;
    SatelliteView view(LowSatellite(), Below(LowSatellite(), top));
    const Pass pass = FindPasses(view, top - 1200.0, top + 1200.0, 0.0).at(0);
    const RotatorAxes axes{-180.0, 450.0, 90.0};
    const PassPlan plan = PlanPass(view, pass, axes, 0.0);
    const double rise = pass.start.unixSeconds;
    EXPECT_FALSE(PlannedCommand(view, pass, plan, axes, rise - 121.0));
    const auto early = PlannedCommand(view, pass, plan, axes, rise - 119.0);
    const auto atRise = PlannedCommand(view, pass, plan, axes, rise);
    ASSERT_TRUE(early && atRise);
    EXPECT_DOUBLE_EQ(early->azimuth, atRise->azimuth);
    EXPECT_NEAR(early->elevation, 0.0, 0.01);
    EXPECT_TRUE(PlannedCommand(view, pass, plan, axes, pass.end.unixSeconds - 1.0));
    EXPECT_FALSE(PlannedCommand(view, pass, plan, axes, pass.end.unixSeconds + 1.0));
    // Without an elevation axis, the elevation commanded is 0.
    const RotatorAxes azimuthOnly{0.0, 360.0, 0.0};
    EXPECT_EQ(PlannedCommand(view, pass, PlanPass(view, pass, azimuthOnly, 0.0), azimuthOnly,
                             pass.highest.unixSeconds)
                  ->elevation,
              0.0);
}

}  // namespace
}  // namespace orvalen::orbit
