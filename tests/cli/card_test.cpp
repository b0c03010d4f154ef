// orvalen-cli card: the map card as an EMF file, read back by our own reader.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "compass/emf.h"
#include "compass/emf_picture.h"
#include "map/map_card.h"
#include "platform/fake/recording_painter.h"
#include "tests/cli/run_cli.h"

namespace orvalen {
namespace {

using cli_test::RunCli;

// Runs the card command, parses what it prints as an EMF picture and plays that onto a painter
// that records paths, so the checks can read the geometry and colours of the drawing. Output goes
// from RunCli through Bytes and ParseEnhMetaFile to PlayEnhMetaFile, and the PaintLog is then
// searched by brush colour. Where the dot belongs is worked out from the answer of the bearing
// command, which holds the two commands to the same distance and azimuth. Writing to a file, the
// night shade and refused command lines are tested too.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The number after "key": in one line of JSON.
double JsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    // The offset steps over the key, its two quotes and the colon, and stod stops at the comma or
    // brace after the number. The first match wins, so "distance" gives the short path, printed
    // ahead of the one inside long_path. A missing key gives NAN, which fails each comparison made
    // with it.
    return at == std::string::npos ? NAN : std::stod(json.substr(at + key.size() + 3));
}

// The centre of the correspondent's dot, played at 1000 x 1000.
std::optional<PointD> Dot(const EmfPicture& picture) {
    PaintLog log;
    RecordingPainter painter({1000, 1000}, log);
    PlayEnhMetaFile(painter, picture, {0, 0, 1000, 1000});
    for (const PaintLog::Path& p : log.All<PaintLog::Path>()) {
        // The colour alone does not decide: a path with a hollow brush is not filled, so it cannot
        // be the dot.
        if (!p.brush.hollow && p.brush.colour == kMapPath) {
            // The middle of its bounds: the ellipse's curve points are not spread evenly.
            PointD low = p.path.Points()[0], high = low;
            for (const PointD& q : p.path.Points()) {
                low = {std::min(low.x, q.x), std::min(low.y, q.y)};
                high = {std::max(high.x, q.x), std::max(high.y, q.y)};
            }
            return PointD{(low.x + high.x) / 2, (low.y + high.y) / 2};
        }
    }
    return std::nullopt;
}

TEST(OrvalenCliCard, WritesTheMapWithTheDotWhereBearingPutsIt) {
    const std::string bearing = RunCli({"bearing", "JN18AP", "PM95UQ"}).out;
    const double distance = JsonNumber(bearing, "distance");
    const double trueAzimuth = JsonNumber(bearing, "true");
    // More than 9000 km on a radius of 12000 km puts the dot beyond three quarters of the disc
    // radius, where a small error in direction moves it visibly.
    ASSERT_GT(distance, 9000);

    for (const int heading : {0, 30, 250}) {
        SCOPED_TRACE(heading);
        const std::vector<std::string> args = {
            "card",     "jn18ap", "--to",   "PM95UQ", "--heading", std::to_string(heading),
            "--radius", "12000",  "--size", "150"};
        const auto shown = RunCli(args);
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.err, "");
        const auto picture = ParseEnhMetaFile(Bytes(shown.out));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->frame.right, 15000);  // 150 mm in hundredths

        const std::optional<PointD> dot = Dot(*picture);
        ASSERT_TRUE(dot.has_value());
        // The card's centre is at (500, 500) and y grows downwards, hence the swapped subtraction.
        // With dx first, atan2 gives an angle clockwise from the top, like an azimuth.
        const double dx = dot->x - 500, dy = 500 - dot->y;
        const double direction = std::atan2(dx, dy) * 180 / std::numbers::pi;
        // The heading is at the top of the card, so the dot stands at azimuth minus heading. The
        // remainder removes whole turns: for an azimuth of 33 and a heading of 250 the expected
        // angle is -217, atan2 gives 143, and the difference of 360 counts as 0.
        EXPECT_NEAR(std::remainder(direction - (trueAzimuth - heading), 360.0), 0, 0.2);
        const double expectedPixels = distance / 12000 * kMapDiscRadius / 2;
        EXPECT_NEAR(std::hypot(dx, dy), expectedPixels, 0.5);
    }
}

TEST(OrvalenCliCard, FileAndStandardOutputHoldTheSameCard) {
    const std::string path =
        testing::TempDir() + "orvalen_card_" + std::to_string(getpid()) + ".emf";
    // These are the whole seconds that decode prints for JN18AP, so both runs have the same
    // station. The files can only match byte for byte if the card holds nothing that depends on
    // the run or on how the station was typed.
    const auto toFile = RunCli({"card", "48:38:45N,2:2:30E", "-o", path});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const auto toOut = RunCli({"card", "JN18AP"});
    EXPECT_EQ(cli_test::ReadFile(path), toOut.out);
    unlink(path.c_str());
    const auto picture = ParseEnhMetaFile(Bytes(toOut.out));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(Dot(*picture).has_value());  // no correspondent, no dot
    EXPECT_EQ(picture->frame.right, 20000);   // 200 mm by default
}

// The night is in the card only when asked, and then it is that moment's.
TEST(OrvalenCliCard, GreyLineOnlyWithAt) {
    const auto nightShades = [](const std::vector<std::string>& args) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto picture = ParseEnhMetaFile(Bytes(r.out));
        if (picture == nullptr) {
            // No expected count is -1, so an unreadable picture fails the caller's check too.
            // ASSERT macros cannot be used here, as they return void from a lambda that returns
            // int.
            return -1;
        }
        PaintLog log;
        RecordingPainter painter({400, 400}, log);
        PlayEnhMetaFile(painter, *picture, {0, 0, 400, 400});
        int shades = 0;
        for (const PaintLog::Path& p : log.All<PaintLog::Path>()) {
            shades += !p.brush.hollow && p.brush.colour == kMapSeaNight;
        }
        return shades;
    };
    EXPECT_EQ(nightShades({"card", "JN18AP"}), 0);
    EXPECT_EQ(nightShades({"card", "JN18AP", "--at", "2027-01-04T16:00:00Z"}), 1);
    EXPECT_EQ(nightShades({"card", "JN18AP", "--at", "now"}), 1);
    // Twelve hours apart the night lies elsewhere, so equal output would mean that the moment
    // given is ignored.
    EXPECT_NE(RunCli({"card", "JN18AP", "--at", "2027-01-04T16:00:00Z"}).out,
              RunCli({"card", "JN18AP", "--at", "2027-01-04T04:00:00Z"}).out);
}

TEST(OrvalenCliCard, RefusesWhatItCannotDraw) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 2 is for a command line that cannot be used, status 1 for a locator that cannot be
    // read or a file that cannot be written.
    const Case cases[] = {
        {{"card"}, 2, "orvalen-cli: card takes the station's LOCATOR"},
        {{"card", "JN18AP", "JN08WV"}, 2, "orvalen-cli: unexpected argument 'JN08WV'"},
        {{"card", "JN18AP", "--radius", "499"}, 2, "orvalen-cli: bad value '499' for --radius"},
        {{"card", "JN18AP", "--heading", "361"}, 2, "orvalen-cli: bad value '361' for --heading"},
        {{"card", "JN18AP", "--size", "0"}, 2, "orvalen-cli: bad value '0' for --size"},
        {{"card", "JN18AP", "--to"}, 2, "orvalen-cli: --to needs a value"},
        {{"card", "JN18AP", "--at", "2027-01-04T16:00Z"},
         2,
         "orvalen-cli: bad value '2027-01-04T16:00Z' for --at"},
        {{"card", "JN18AP", "--zoom", "2"}, 2, "orvalen-cli: unexpected argument '--zoom'"},
        {{"card", "ZZ99ZZ"}, 1, "The QRA"},
        {{"card", "JN18AP", "--to", "JN18A"}, 1, "The QRA"},  // JN1 alone is a callsign now
        {{"card", "JN18AP", "-o", "/nonexistent-folder/card.emf"},
         1,
         "orvalen-cli: cannot write /nonexistent-folder/card.emf: No such file or directory"},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // Only the start is compared, so a row may give just the opening words of a longer
        // message.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
}

}  // namespace
}  // namespace orvalen
