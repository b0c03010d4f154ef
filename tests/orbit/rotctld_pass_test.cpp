// Planned passes flown in accelerated time against Hamlib's own rotctld and
// its dummy rotator (both axes, elevation to 180°, azimuth -180 to 450).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orbit/pass_plan.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "rotator/rotator_target.h"
#include "tests/orbit/sky_fixtures.h"
#include "tests/rotator/real_rotctld.h"

namespace orvalen::orbit {
namespace {

struct Sent {
    double t;
    AxisCommand command;
};

// Ten seconds of the pass a step, a command whenever it moved by a degree
// or more on either axis since the last one sent.
std::vector<Sent> FlyAgainst(RotatorController& rotator, SatelliteView& view, const Pass& pass,
                             const PassPlan& plan, const RotatorAxes& axes) {
    std::vector<Sent> sent;
    for (double t = pass.start.unixSeconds - 600.0; t <= pass.end.unixSeconds + 120.0; t += 10.0) {
        const std::optional<AxisCommand> c = PlannedCommand(view, pass, plan, axes, t);
        if (!c) {
            continue;
        }
        if (!sent.empty() && std::fabs(c->azimuth - sent.back().command.azimuth) < 1.0 &&
            std::fabs(c->elevation - sent.back().command.elevation) < 1.0) {
            continue;
        }
        const RotatorStatus s = rotator.SetPosition(c->azimuth, c->elevation);
        EXPECT_TRUE(s.Ok()) << "at " << t << ": " << s.detail;
        sent.push_back({t, *c});
    }
    return sent;
}

TEST(RotctldPass, ThroughTheNorthOverTheTopAndWaitingBelowTheHorizon) {
    rotator_test::RealRotctld server(1, {"-C", "max_el=180"});
    ASSERT_TRUE(server.Running());
    HamlibRotator rotator(ParseRotatorTarget(server.Url()));
    ASSERT_TRUE(rotator.Open().Ok());
    const ElevationRange el = rotator.Elevation();
    EXPECT_EQ(el, (ElevationRange{0.0, 180.0}));
    const RotatorAxes axes{rotator.Range().min, rotator.Range().max, el.max};

    const GeodeticStation station{35.0, 20.0, 0.0};
    SatelliteView view(sky_test::LowSatellite(), station);
    const auto passes =
        FindPasses(view, sky_test::kLowEpoch, sky_test::kLowEpoch + 3 * 86400.0, 5.0);
    int flown = 0, flipped = 0, shifted = 0;
    for (const Pass& pass : passes) {
        double current = 0.0;
        ASSERT_TRUE(rotator.GetAzimuth(current).Ok());
        const PassPlan plan = PlanPass(view, pass, axes, current);
        ASSERT_TRUE(plan.fits);
        const std::vector<Sent> sent = FlyAgainst(rotator, view, pass, plan, axes);
        ASSERT_FALSE(sent.empty());
        // Below the horizon it waits: the first command is the rise
        // direction, at most two minutes ahead, and nothing after the set.
        EXPECT_GE(sent.front().t, pass.start.unixSeconds - kPrepositionSeconds);
        EXPECT_LE(sent.back().t, pass.end.unixSeconds);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const AxisCommand& c = sent[i].command;
            EXPECT_GE(c.azimuth, axes.azimuthMin);
            EXPECT_LE(c.azimuth, axes.azimuthMax);
            EXPECT_GE(c.elevation, 0.0);
            EXPECT_LE(c.elevation, 180.0);
            if (i > 0) {
                // Never the long way round through the stop: the fast turn
                // near the top of a high pass stays the short one.
                EXPECT_LT(std::fabs(c.azimuth - sent[i - 1].command.azimuth), 180.0);
            }
        }
        flipped += plan.flipped ? 1 : 0;
        shifted += plan.azimuthShift != 0.0 ? 1 : 0;
        ++flown;
    }
    // Some pass needed the flip or a shift to stay off the stop.
    EXPECT_GE(flipped + shifted, 1);
    EXPECT_GE(flown, 4);
    double az = 0.0;
    EXPECT_TRUE(rotator.GetAzimuth(az).Ok());
}

}  // namespace
}  // namespace orvalen::orbit
