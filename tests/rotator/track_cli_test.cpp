// orvalen-cli track --rotator: both axes to a rotator that has them, the
// azimuth alone to one that has not, nothing below the horizon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/run_cli.h"
#include "tests/rotator/fake_rotctld.h"

namespace orvalen {
namespace {

using orvalen::rotator_test::FakeRotctld;

// The Moon seen from JN18AP: up at 10:00 (azimuth 179.8°, elevation 13.0°),
// down at 18:30 the evening before.
const std::vector<std::string> kMoonUp = {"track",  "moon", "--from",
                                          "JN18AP", "--at", "2027-01-05T10:00:00Z"};
const std::vector<std::string> kMoonDown = {"track",  "moon", "--from",
                                            "JN18AP", "--at", "2027-01-04T18:30:00Z"};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(TrackCommand, BothAxesWhileUpAndNothingBelowTheHorizon) {
    FakeRotctld server(0, 360);
    const cli_test::CliRun up = cli_test::RunCli(With(kMoonUp, {"--rotator", server.Url()}));
    ASSERT_EQ(up.status, 0) << up.err;
    EXPECT_NE(up.out.find(R"("commanded":{"azimuth":180.0,"elevation":13.0}})"), std::string::npos)
        << up.out;
    std::vector<std::string> sets;
    for (const std::string& t : server.CommandTexts()) {
        if (t.starts_with("P ")) {
            sets.push_back(t);
        }
    }
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_TRUE(sets[0].starts_with("P 180.000000 12.96")) << sets[0];

    // The azimuth relative to the vehicle's heading; the elevation unchanged.
    const cli_test::CliRun turned =
        cli_test::RunCli(With(kMoonUp, {"--heading", "90", "--rotator", server.Url()}));
    EXPECT_NE(turned.out.find(R"("commanded":{"azimuth":90.0,"elevation":13.0}})"),
              std::string::npos)
        << turned.out;

    const std::size_t before = server.CommandTexts().size();
    const cli_test::CliRun down = cli_test::RunCli(With(kMoonDown, {"--rotator", server.Url()}));
    ASSERT_EQ(down.status, 0) << down.err;
    EXPECT_NE(down.out.find(R"("commanded":null})"), std::string::npos) << down.out;
    EXPECT_EQ(server.CommandTexts().size(), before);  // not even opened
}

TEST(TrackCommand, AnAzimuthOnlyRotatorGetsTheAzimuthAlone) {
    const cli_test::CliRun r = cli_test::RunCli(
        With(kMoonUp, {"--rotator", "hamlib:1?min_az=0&max_az=360&min_el=0&max_el=0"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("commanded":{"azimuth":180.0,"elevation":null}})"), std::string::npos)
        << r.out;
    const cli_test::CliRun byte = cli_test::RunCli(With(kMoonUp, {"--rotator", "/dev/null"}));
    EXPECT_EQ(byte.status, 1);
    EXPECT_NE(byte.err.find("rotctld or Hamlib"), std::string::npos) << byte.err;
}

}  // namespace
}  // namespace orvalen
