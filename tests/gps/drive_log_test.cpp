// A recorded drive through the line assembly and the decoder, against the
// fixes its generator computed on its own (tests/data/gps/make_drive_log.py).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gps/line_assembly.h"
#include "gps/sentence.h"

using namespace orvalen;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text appears only in the failure message of the final comparison. A fix without a course
// prints -1, which no real course can be, so a missing course stands out from a course of 0.
std::string Describe(const GpsFix& f) {
    std::ostringstream out;
    const Coordinate& lat = f.position.dms.lat;
    const Coordinate& lon = f.position.dms.lon;
    out << lat.deg << ' ' << lat.min << ' ' << lat.sec << ' ' << lat.hemi << ' '
        << f.position.latDecimal << ' ' << lon.deg << ' ' << lon.min << ' ' << lon.sec << ' '
        << lon.hemi << ' ' << f.position.lonDecimal << ' ' << f.course.value_or(-1);
    return out.str();
}

TEST(DriveLog, DecodesToTheIndependentlyComputedFixes) {
    const std::string log = ReadFile(ORVALEN_GPS_DATA "/drive.nmea");
    std::ifstream expectedFile(ORVALEN_GPS_DATA "/drive.expected");
    ASSERT_FALSE(log.empty());
    // One fix is refilled for each record through the references lat and lon, and push_back stores
    // a copy of it. The loop ends at the first record that does not read in full, so a half-read
    // record is never stored.
    std::vector<GpsFix> expected;
    GpsFix e{};
    Coordinate& lat = e.position.dms.lat;
    Coordinate& lon = e.position.dms.lon;
    long long latSteps = 0, lonSteps = 0;
    int course = 0;
    while (expectedFile >> lat.deg >> lat.min >> lat.sec >> lat.hemi >> latSteps >> lon.deg >>
           lon.min >> lon.sec >> lon.hemi >> lonSteps >> course) {
        // The file gives the decimal position as a whole number of steps of 0.00001 degree:
        // 4512345 steps become 45.12345.
        e.position.latDecimal = static_cast<double>(latSteps) * 0.00001;
        e.position.lonDecimal = static_cast<double>(lonSteps) * 0.00001;
        e.course = course;
        expected.push_back(e);
    }
    // A missing or badly cut file of expected fixes stops the test here.
    ASSERT_GT(expected.size(), 1000u);

    // Reads as large as the buffer allows, as when a burst is waiting.
    std::vector<GpsFix> decoded;
    LineAssembler lines;
    for (std::size_t at = 0; at < log.size();) {
        // The room shrinks by the unfinished line carried from the read before, so it is asked for
        // anew on each turn. A read may therefore end anywhere inside a sentence.
        const std::size_t count = std::min(lines.ReadRoom(), log.size() - at);
        std::memcpy(lines.ReadTarget(), log.data() + at, count);
        lines.Commit(count, [&decoded](const char* text) {
            if (const std::optional<GpsFix> fix = DecodeRmcFix(text)) {
                decoded.push_back(*fix);
            }
        });
        at += count;
    }
    // This has to stop the test on a mismatch, because the loop below indexes both vectors with
    // the same i.
    ASSERT_EQ(decoded.size(), expected.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // The file holds the position and the course, not the speed and time.
        GpsFix d = decoded[i];
        // The expected fixes never had these three fields set, so they are emptied in a copy; the
        // message still describes the decoded fix.
        d.speedKnots = d.timeOfDay = d.variation = std::nullopt;
        ASSERT_EQ(d, expected[i]) << "fix " << i << ": " << Describe(decoded[i]) << " instead of "
                                  << Describe(expected[i]);
    }
}

}  // namespace
