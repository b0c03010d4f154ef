// orvalen-cli point: the bearing, then one command through the same code as
// the window, to our rotctld, Hamlib's, Hamlib's dummy and a byte file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "rotator/rotator_byte.h"
#include "tests/cli/run_cli.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/rotator/real_rotctld.h"

namespace orvalen {
namespace {

using orvalen::rotator_test::FakeRotctld;
using orvalen::rotator_test::RealRotctld;

using cli_test::CliRun;
using cli_test::ReadFile;

// Runs the command line with given arguments and compares its exit status, output and error text,
// then looks at the other end for what arrived: the commands a server recorded or the byte in a
// file. Point puts its subcommand in front of the arguments, while position, park and stop are
// passed to RunCli directly. Where several runs share one FakeRotctld its record keeps growing, so
// those tests look at the last command or search all the lines.
CliRun Point(std::vector<std::string> args) {
    args.insert(args.begin(), "point");
    return cli_test::RunCli(args);
}

// JN18AP to JN08WV, heading 0: the start-up pair of the window.
const std::string kBearing =
    R"({"distance":30.3,"unit":"km","true":336,"relative":336,"reverse":156,"rotator":146,)"
    R"("long_path":{"distance":39978.7,"true":156},)";

TEST(PointCommand, SendsOneCommandAndPrintsIt) {
    FakeRotctld server(-180, 180);
    const CliRun r = Point({"JN18AP", "JN08WV", "--rotator", server.Url()});
    EXPECT_EQ(r.status, 0) << r.err;
    // 336 is outside -180 to 180, so 360 is taken off: -24. The "relative" field keeps 336, and
    // only "commanded" shows the azimuth sent.
    EXPECT_EQ(r.out, kBearing + R"("commanded":-24})" + "\n");
    EXPECT_EQ(r.err, "");
    // The whole list is compared, so a second or repeated command would fail too.
    EXPECT_EQ(server.CommandTexts(), std::vector<std::string>{"P -24.000000 0.000000"});

    // The heading turns the antenna in the vehicle's frame.
    const CliRun turned = Point({"JN18AP", "JN08WV", "--heading", "90", "--rotator", server.Url()});
    EXPECT_EQ(turned.status, 0) << turned.err;
    EXPECT_NE(turned.out.find(R"("relative":246,"reverse":156,"rotator":210,)"
                              R"("long_path":{"distance":39978.7,"true":156},"commanded":-114})"),
              std::string::npos)
        << turned.out;
}

TEST(PointCommand, RealRotctldAndTheDummyInProcess) {
    RealRotctld server;
    ASSERT_TRUE(server.Running());
    const CliRun r = Point({"JN18AP", "JN08WV", "--rotator", server.Url()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The dummy's range is -180..450 and it starts at 0.
    EXPECT_EQ(r.out, kBearing + R"("commanded":-24})" + "\n");
    // The same bearing with limits of 0 to 360: -24 is no longer allowed, so 336 is sent although
    // it is the longer way from 0.
    const CliRun direct = Point({"JN18AP", "JN08WV", "--rotator", "hamlib:1?min_az=0&max_az=360"});
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(direct.out, kBearing + R"("commanded":336})" + "\n");
}

TEST(PointCommand, TheByteOnADevicePath) {
    // The process id keeps runs at the same time from sharing a file.
    const std::string file =
        ::testing::TempDir() + "orvalen_point_byte_" + std::to_string(getpid());
    // Creates the file empty, as point refuses a path that does not exist.
    std::ofstream(file).close();
    const CliRun r =
        Point({"JN18AP", "JN08WV", "--stop", "180", "--rotation", "0", "--rotator", file});
    EXPECT_EQ(r.status, 0) << r.err;
    // Written out in full because the stop and rotation options change "rotator" from the 146 in
    // kBearing to 110. "commanded" stays 336, as no range applies here.
    EXPECT_EQ(r.out,
              std::string(R"({"distance":30.3,"unit":"km","true":336,"relative":336,)") +
                  R"("reverse":156,"rotator":110,"long_path":{"distance":39978.7,"true":156},)" +
                  R"("commanded":336})" + "\n");
    // The file holds one byte and nothing else, the same 110 that was printed as "rotator".
    EXPECT_EQ(ReadFile(file), std::string(1, static_cast<char>(110)));
    unlink(file.c_str());
}

TEST(PointCommand, RefusalsAndBadArguments) {
    FakeRotctld server(0, 360);
    server.SetPositionReply(-1);
    const int nobody = orvalen::rotator_test::FreeLoopbackPort();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // a part of the message
    };
    // Status 2 goes with arguments that are missing or have a bad value, status 1 with a target or
    // a pair of stations that cannot be used and with a command that fails.
    const Case cases[] = {
        {{"JN18AP", "JN08WV", "--rotator", server.Url()}, 1, "refused"},
        {{"JN18AP", "JN08WV", "--rotator", "rotctld://127.0.0.1:" + std::to_string(nobody)},
         1,
         "Connection refused"},
        {{"JN18AP", "JN08WV", "--rotator", "hamlib:abc"}, 1, "“hamlib:abc”"},
        {{"JN18AP", "JN08WV", "--rotator", "hamlib:99999:/dev/null"}, 1, "Rotator model unknown"},
        {{"JN18AP", "JN08WV", "--rotator", "/dev/nonexistent-parport0"}, 1, "ppdev"},
        {{"JN18AP", "JN08WV", "--rotator", "/nonexistent/parport0"},
         1,
         "The file “/nonexistent/parport0” does not exist: point writes the byte to a file or "
         "a device that exists already.\n"},
        {{"1:0:0N,1:0:0E", "1:0:0N,1:0:0E", "--rotator", server.Url()}, 1, "the same"},
        {{"JN18AP", "JN08WV"}, 2, "--rotator"},
        {{"JN18AP", "JN08WV", "--rotator"}, 2, "needs a value"},
        {{"JN18AP", "JN08WV", "--rotator", server.Url(), "--heading", "x"}, 2, "bad value"},
        {{"JN18AP", "--rotator", server.Url()}, 2, "two stations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliRun r = Point(c.args);
        EXPECT_EQ(r.status, c.status);
        // Nothing is printed on a failure, not even the bearing, so a reader of the output never
        // gets half an object.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A file not there yet is no missing driver.
    EXPECT_EQ(Point({"JN18AP", "JN08WV", "--rotator", "/nonexistent/parport0"}).err.find("ppdev"),
              std::string::npos);
    // Hamlib said nothing of its own: only our message, which ends the output.
    const CliRun r = Point({"JN18AP", "JN08WV", "--rotator", "hamlib:99999:/dev/null"});
    // The first line end is also the last character, so the error text is a single line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(ParkAndPosition, ThroughRotctld) {
    FakeRotctld server(-180, 180);
    const CliRun longPath = Point({"JN18AP", "JN08WV", "--long-path", "--rotator", server.Url()});
    EXPECT_EQ(longPath.status, 0) << longPath.err;
    // 336 + 180 = 516, less 360 is 156. The bearing fields are those of the short path; only the
    // command is turned round.
    EXPECT_EQ(longPath.out, kBearing + R"("commanded":156})" + "\n");
    EXPECT_EQ(server.CommandTexts().back(), "P 156.000000 0.000000");
    // Opposite the relative azimuth, not the true one: 335 - 90 + 180.
    const CliRun turned =
        Point({"JN18AP", "IO91WM", "--long-path", "--heading", "90", "--rotator", server.Url()});
    EXPECT_EQ(turned.status, 0) << turned.err;
    EXPECT_NE(turned.out.find(R"("true":335,"relative":245,)"), std::string::npos) << turned.out;
    // 245 + 180 = 425, and 360 less gives 65. From the true azimuth it would have been 155.
    EXPECT_EQ(server.CommandTexts().back(), "P 65.000000 0.000000");

    // Until here the server had no position to report; the run below needs one.
    server.SetReportedPosition(42.5);
    const CliRun position = cli_test::RunCli({"position", "--rotator", server.Url()});
    EXPECT_EQ(position.status, 0) << position.err;
    EXPECT_EQ(position.out, R"({"azimuth":42.5})"
                            "\n");

    const CliRun park = cli_test::RunCli({"park", "--rotator", server.Url()});
    EXPECT_EQ(park.status, 0) << park.err;
    EXPECT_EQ(park.out, R"({"parked":true})"
                        "\n");
    // Looked for in Lines, since CommandTexts keeps only the "P" commands and a park is sent as
    // "K".
    bool parked = false;
    for (const auto& line : server.Lines()) {
        parked = parked || line.text == "K";
    }
    EXPECT_TRUE(parked);

    // At an azimuth of the rotator's own frame, and a stop.
    const CliRun at = cli_test::RunCli({"park", "--rotator", server.Url(), "--azimuth", "45"});
    EXPECT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(at.out, R"({"parked":true,"commanded":45})"
                      "\n");
    // With an azimuth, park sends an ordinary set_position instead of "K", and the 45 goes out
    // unchanged.
    EXPECT_EQ(server.CommandTexts().back(), "P 45.000000 0.000000");
    const CliRun stop = cli_test::RunCli({"stop", "--rotator", server.Url()});
    EXPECT_EQ(stop.status, 0) << stop.err;
    EXPECT_EQ(stop.out, R"({"stopped":true})"
                        "\n");
    // Kept in a variable because Lines returns a new vector each time, and begin and end must come
    // from the same one.
    const auto lines = server.Lines();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.text == "S"; }));

    // Hamlib's own rotctld: the dummy parks at 0.
    RealRotctld real;
    ASSERT_TRUE(real.Running());
    EXPECT_EQ(cli_test::RunCli({"park", "--rotator", real.Url()}).status, 0);
    const CliRun there = cli_test::RunCli({"position", "--rotator", real.Url()});
    EXPECT_EQ(there.status, 0) << there.err;
    // rfind from position 0 tests the start of the text only, so the azimuth's exact form is left
    // open.
    EXPECT_EQ(there.out.rfind(R"({"azimuth":)", 0), 0u) << there.out;
}

TEST(ParkAndPosition, AParallelDeviceTakesAParkAzimuthAsItsByte) {
    const std::string path = ::testing::TempDir() + "orvalen_park_byte";
    // The name is the same in each run, so a file left by an earlier one is removed first.
    std::remove(path.c_str());
    {
        // The device file has to exist before the program writes to it; it starts empty, so a byte
        // found later came from this run.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    const CliRun r = cli_test::RunCli(
        {"park", "--rotator", path, "--azimuth", "90", "--stop", "180", "--rotation", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"parked":true,"commanded":90})"
                     "\n");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char byte = 0;
    // A count of 1 shows that a byte was written; with an empty file, `byte` would keep its 0.
    EXPECT_EQ(std::fread(&byte, 1, 1, f), 1u);
    std::fclose(f);
    // The arguments are the stop, the azimuth and the rotation given above: 180, 90 and 1.
    EXPECT_EQ(byte, RotatorByte(180, 90, 1));
    std::remove(path.c_str());
}

TEST(ParkAndPosition, Refusals) {
    FakeRotctld server(0, 360);  // reports no position
    const int nobody = orvalen::rotator_test::FreeLoopbackPort();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    // /dev/null stands for a parallel device: it exists, but can neither report a position nor
    // park without an azimuth. An azimuth of 360 is refused as an argument, although this server's
    // range reaches 360.
    const Case cases[] = {
        {{"position", "--rotator", server.Url()}, 1, "cannot do this"},
        {{"position", "--rotator", "/dev/null"}, 1, "does not report its position"},
        {{"park", "--rotator", "/dev/null"}, 1, "has no park position"},
        {{"park", "--rotator", "rotctld://127.0.0.1:" + std::to_string(nobody)},
         1,
         "Connection refused"},
        {{"park"}, 2, "--rotator TARGET"},
        {{"stop", "--rotator", "/dev/null"}, 2, "has no stop command"},
        {{"park", "--rotator", server.Url(), "--azimuth", "360"}, 2, "bad value '360'"},
        {{"stop", "--rotator", server.Url(), "--azimuth", "10"}, 2, "--rotator TARGET"},
        {{"position", "--rotator", server.Url(), "extra"}, 2, "--rotator TARGET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliRun r = cli_test::RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        // As with point, a refusal leaves the output empty and speaks only through the error text.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace orvalen
