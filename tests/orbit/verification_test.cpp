// The orbit model against the published verification set and its expected
// output, as Debian's python3-sgp4 installs them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/element_file.h"
#include "orbit/sgp4.h"

namespace orvalen::orbit {
namespace {

const char kSetPath[] = "/usr/lib/python3/dist-packages/sgp4/SGP4-VER.TLE";
const char kExpectedPath[] = "/usr/lib/python3/dist-packages/sgp4/tcppver.out";

// A file that cannot be opened gives an empty string, which the test then reports with its path.
std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ExpectedLine {
    double t;
    double r[3], v[3];
};

// The expected output: "<catalogue number> xx" before each set's lines.
std::vector<std::vector<ExpectedLine>> ReadExpected(const std::string& text) {
    std::vector<std::vector<ExpectedLine>> blocks;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Starts a new block even if no states follow, so that blocks keep the same count and
        // order as the sets.
        if (line.find("xx") != std::string::npos) {
            blocks.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        ExpectedLine e{};
        // The check for an empty list comes first because back() needs a block. Lines without
        // seven leading numbers are skipped, and further columns are ignored.
        if (!blocks.empty() &&
            fields >> e.t >> e.r[0] >> e.r[1] >> e.r[2] >> e.v[0] >> e.v[1] >> e.v[2]) {
            blocks.back().push_back(e);
        }
    }
    return blocks;
}

// The times the published driver prints: the epoch, then start to stop by
// step, the stop time last.
std::vector<double> DriverTimes(const ElementSet& set) {
    std::vector<double> times{0.0};
    double t = set.startMinutes;
    // Steps back once so that the loop's first addition lands on the start time. Start 120, stop
    // 200, step 60 gives 0, 120, 180, 200; a start of 0 is not stepped back, as 0 is already
    // listed. The step must be positive for the loop to end.
    if (std::fabs(t) > 1.0e-8) {
        t -= set.stepMinutes;
    }
    while (t < set.stopMinutes) {
        t += set.stepMinutes;
        if (t > set.stopMinutes) {
            t = set.stopMinutes;
        }
        times.push_back(t);
    }
    return times;
}

TEST(Sgp4Verification, EveryCaseMatchesThePublishedOutput) {
    const std::string setText = ReadWhole(kSetPath);
    const std::string expectedText = ReadWhole(kExpectedPath);
    ASSERT_FALSE(setText.empty()) << kSetPath;
    ASSERT_FALSE(expectedText.empty()) << kExpectedPath;

    const ElementFile file = ReadElementFile(setText, ElementFileMode::Verification);
    EXPECT_TRUE(file.errors.empty()) << DescribeElementError(file.errors.front());
    const auto expected = ReadExpected(expectedText);
    // Sets and blocks are matched by position alone, so one set too few would compare every later
    // set with the wrong block.
    ASSERT_EQ(file.sets.size(), expected.size());

    std::vector<int> errorCodes;
    double worstR = 0.0, worstV = 0.0;
    std::size_t compared = 0;
    for (std::size_t k = 0; k < file.sets.size(); ++k) {
        const ElementSet& set = file.sets[k];
        SCOPED_TRACE("catalogue number " + std::to_string(set.elements.catalogNumber));
        Sgp4 model(set.elements);
        if (model.InitError() != Sgp4Error::None) {
            // The published driver prints the previous case's state then.
            errorCodes.push_back(static_cast<int>(model.InitError()));
            continue;
        }
        const std::vector<double> times = DriverTimes(set);
        const auto& lines = expected[k];
        ASSERT_LE(lines.size(), times.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            StateVector s;
            const Sgp4Error error = model.Propagate(times[i], s);
            // Checked before lines[i] is read, which would be past the end here. With five times
            // and three printed lines, the first three states are compared and the fourth must
            // fail.
            if (i == lines.size()) {
                // The published output stops at the first error.
                EXPECT_NE(error, Sgp4Error::None) << "at " << times[i];
                errorCodes.push_back(static_cast<int>(error));
                break;
            }
            ASSERT_EQ(error, Sgp4Error::None) << "at " << times[i];
            EXPECT_NEAR(times[i], lines[i].t, 1e-6);
            for (int a = 0; a < 3; ++a) {
                const double dr = std::fabs(s.position[a] - lines[i].r[a]);
                const double dv = std::fabs(s.velocity[a] - lines[i].v[a]);
                worstR = std::max(worstR, dr);
                worstV = std::max(worstV, dv);
                // Positions are in km and velocities in km/s, so the limits are a millimetre and a
                // micrometre per second.
                EXPECT_LE(dr, 1e-6) << "position axis " << a << " at " << times[i];
                EXPECT_LE(dv, 1e-9) << "velocity axis " << a << " at " << times[i];
            }
            ++compared;
        }
    }
    RecordProperty("worst_position_km", std::to_string(worstR));
    RecordProperty("worst_velocity_km_s", std::to_string(worstV));
    std::printf("compared %zu states, worst %.3g km, %.3g km/s\n", compared, worstR, worstV);
    // Codes from both initialisation and propagation, in the order of the sets. The numbers are
    // the enum's own values, so renumbering Sgp4Error breaks this line.
    EXPECT_EQ(errorCodes, (std::vector<int>{1, 1, 6, 6, 4, 3, 6}));
}

}  // namespace
}  // namespace orvalen::orbit
