// orvalen-cli nmea on the recorded drive and on the worked sentence.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gps/gpsfake.h"

namespace {

// Runs the command through the shell and returns its standard output split at line feeds; text
// after the last line feed is dropped. An exit status other than 0 fails the test. For a pipeline
// that is the status of its last command, so the program under test comes last.
std::vector<std::string> OutputLines(const std::string& command) {
    std::vector<std::string> lines;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string line;
    // An int, so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Called only after the output was read to its end, so the command cannot be stuck on a full
    // pipe while pclose waits for it.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return lines;
}

const std::string kCli = ORVALEN_CLI_PATH;
const std::string kDrive = ORVALEN_GPS_DATA "/drive.nmea";

TEST(NmeaCommand, PrintsOneLinePerFixOfTheDrive) {
    const std::vector<std::string> lines = OutputLines(kCli + " nmea " + kDrive);
    std::ifstream expectedFile(ORVALEN_GPS_DATA "/drive.expected");
    std::vector<std::string> expected;
    for (std::string e; std::getline(expectedFile, e);) {
        expected.push_back(e);
    }
    // Must stop the test on a mismatch, as the loop indexes both lists with one counter.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int v[11];
        // Eleven integers a fix: latitude as degrees, minutes, seconds, south flag and
        // hundred-thousandths of a degree, the same five for longitude with a west flag, then the
        // heading.
        std::istringstream(expected[i]) >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >>
            v[7] >> v[8] >> v[9] >> v[10];
        char want[256];
        // The decimals are built from integers, so no floating-point rounding enters the expected
        // text: 4539083 gives 45 and 39083, printed 45.39083. The %05d keeps leading zeros, so
        // 600042 becomes 6.00042.
        std::snprintf(
            want, sizeof want,
            "{\"lat\":{\"hemi\":\"%s\",\"decimal\":%d.%05d,\"deg\":%d,\"min\":%d,"
            "\"sec\":%d},\"lon\":{\"hemi\":\"%s\",\"decimal\":%d.%05d,\"deg\":%d,"
            "\"min\":%d,\"sec\":%d},\"heading\":%d,\"heading_source\":\"course\",\"speed\":",
            v[3] ? "S" : "N", v[4] / 100000, v[4] % 100000, v[0], v[1], v[2], v[8] ? "O" : "E",
            v[9] / 100000, v[9] % 100000, v[5], v[6], v[7], v[10]);
        // Only the part up to the speed is compared; its value and what follows are left out.
        ASSERT_EQ(lines[i].substr(0, std::strlen(want)), want) << "fix " << i;
    }
}

TEST(NmeaCommand, DestinationAddsWhatBearingComputes) {
    // The doubled backslashes reach the shell's printf, which turns them into the line end. The
    // single quotes put around the sentence keep the shell from expanding $GPRMC.
    const std::string sentence =
        "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\\r\\n";
    const std::vector<std::string> nmea = OutputLines("printf '" + sentence + "' | " + kCli +
                                                      " nmea --dest jn03tj --stop 0 --rotation 0");
    // The same fix in rounded form: 23.4567 minutes are 23 minutes 27 seconds, 12.9876 are 12
    // minutes 59 seconds, and course 187.6 becomes 188. The locator's case differs on purpose of
    // the comparison: both spellings must give the same result.
    const std::vector<std::string> bearing = OutputLines(
        kCli + " bearing 45:23:27N,6:12:59E JN03TJ --heading 188 --stop 0 --rotation 0");
    ASSERT_EQ(nmea.size(), 1u);
    ASSERT_EQ(bearing.size(), 1u);
    // "-" names standard input as well.
    EXPECT_EQ(OutputLines("printf '" + sentence + "' | " + kCli +
                          " nmea - --dest jn03tj --stop 0 --rotation 0"),
              nmea);
    const std::string head = "\"locator\":\"JN35CJ\",";
    const std::size_t at = nmea[0].find(head);
    ASSERT_NE(at, std::string::npos) << nmea[0];
    // What follows the locator, with its opening brace put back, must be the whole line of the
    // bearing command.
    EXPECT_EQ("{" + nmea[0].substr(at + head.size()), bearing[0]);
}

// A log cut off inside its last sentence, which carries no checksum.
TEST(NmeaCommand, ACutSentenceWithoutChecksumGivesNoFix) {
    // The first sentence is complete and must still give its line. The second has a valid status
    // and a full position, so only its missing end can tell that it was cut.
    const std::vector<std::string> lines = OutputLines(
        "printf '$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\\r\\n"
        "$GNRMC,001053.00,A,4404.14083,N,12118.85886,W,0.\\r\\n' | " +
        kCli + " nmea");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"locator\":\"JN35CJ\""), std::string::npos) << lines[0];
}

// A zero byte in the middle of a read: only its own line is lost, and every
// line that gave nothing is counted on standard error at the end.
TEST(NmeaCommand, AZeroByteLosesOnlyItsLineAndUndecodedLinesAreCounted) {
    // Four lines: two good fixes around one with a zero byte, then a GGA, which gives no fix of
    // its own. That makes two lines printed and two counted.
    const std::string input =
        "printf '$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\\r\\n"
        "no\\000ise\\r\\n"
        "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\\r\\n"
        "$GPGGA,094512.00,4523.4567,N,00612.9876,E,1,08,0.9,545.4,M,,,,*15\\r\\n' | ";
    EXPECT_EQ(OutputLines(input + kCli + " nmea 2>/dev/null").size(), 2u);
    // The order of the redirections matters: standard error first takes over the pipe, then
    // standard output goes to /dev/null. The other way round both would be discarded.
    EXPECT_EQ(OutputLines(input + kCli + " nmea 2>&1 >/dev/null"),
              std::vector<std::string>{"orvalen-cli: 2 lines were not decoded (other sentence "
                                       "types, void fixes, damaged lines)"});
    // None: nothing said.
    EXPECT_TRUE(
        OutputLines("grep -m1 RMC " + kDrive + " | " + kCli + " nmea 2>&1 >/dev/null").empty());
}

TEST(NmeaCommand, ReadsADaemonUntilCountFixesArePrinted) {
    const std::string log = ORVALEN_GPS_DATA "/walking.nmea";
    const std::vector<std::string> fromFile = OutputLines(kCli + " nmea --min-speed 0 " + log);
    const ReservedLoopbackPort reserved;
    const int port = reserved.Port();
    GpsFake daemon;
    ASSERT_TRUE(daemon.Start(port, log));
    // The count is what ends the command; the daemon plays its log over and over, so reading to
    // the end of the output would otherwise not finish.
    const std::vector<std::string> fromDaemon = OutputLines(
        kCli + " nmea --min-speed 0 --count 5 --gpsd gpsd://127.0.0.1:" + std::to_string(port));
    ASSERT_EQ(fromDaemon.size(), 5u);
    // The same lines as from the file, in order, wherever the daemon's play began;
    // the heading before the first course differs only as the start differs.
    const auto at = std::find(fromFile.begin(), fromFile.end(), fromDaemon[1]);
    ASSERT_NE(at, fromFile.end()) << fromDaemon[1];
    for (std::size_t i = 1; i < fromDaemon.size(); ++i) {
        EXPECT_EQ(fromDaemon[i], *(at + static_cast<std::ptrdiff_t>(i - 1)));
    }
}

// The lines as the command wrote them before its output had a buffer of its
// own: hemispheres S and O, an empty speed, held headings, other talkers.
TEST(NmeaCommand, EdgeSentencesKeepTheirLinesByteForByte) {
    const std::vector<std::string> lines =
        OutputLines(kCli + " nmea " ORVALEN_GPS_DATA "/edges.nmea --dest JN03TJ");
    std::ifstream expectedFile(ORVALEN_GPS_DATA "/edges.dest.json");
    std::vector<std::string> expected;
    for (std::string e; std::getline(expectedFile, e);) {
        expected.push_back(e);
    }
    // Without this a missing expectation file and a command that prints nothing would compare
    // equal.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lines, expected);
}

TEST(NmeaCommand, AFixOnTheDestinationIsCoincident) {
    // The centre of JN18AP: the subsquare spans 48°37.5' to 48°40' north and 2°00' to 2°05' east,
    // so its middle is 48°38.75', 2°02.5'. The sentence has no checksum and an empty course, and
    // still gives a fix.
    const std::string sentence =
        "$GPRMC,120000.00,A,4838.7500,N,00202.5000,E,0.0,,010125,,,A\\r\\n";
    const std::vector<std::string> lines =
        OutputLines("printf '" + sentence + "' | " + kCli + " nmea --dest JN18AP");
    ASSERT_EQ(lines.size(), 1u);
    // The line ends right after the coincident mark, so no bearing follows for a destination that
    // has no direction.
    EXPECT_TRUE(lines[0].ends_with(
        "\"locator\":\"JN18AP\",\"distance\":0.0,\"unit\":\"km\",\"coincident\":true}"))
        << lines[0];
}

// "heading":H and its source, from each line.
std::vector<std::string> HeadingsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> headings;
    for (const std::string& line : lines) {
        const std::size_t at = line.find("\"heading\":");
        const std::size_t end = line.find(",\"speed\"");
        // Ten is the length of "heading": with its quotes and colon. A line lacking either key is
        // kept whole, so that a failed comparison shows it.
        headings.push_back(at == std::string::npos || end == std::string::npos
                               ? line
                               : line.substr(at + 10, end - at - 10));
    }
    return headings;
}

TEST(NmeaCommand, InstrumentHeadingWhileFreshThenTheHeldCourse) {
    const std::string log = ORVALEN_GPS_DATA "/compass.nmea";
    const std::vector<std::string> lines = HeadingsOf(OutputLines(kCli + " nmea " + log));
    ASSERT_EQ(lines.size(), 15u);  // one per fix, none for the compass's sentences
    EXPECT_EQ(lines[0], "98,\"heading_source\":\"instrument\"");
    EXPECT_EQ(lines[11], "179,\"heading_source\":\"instrument\"");
    // The compass is no longer fresh at this fix: its last heading stays, now marked as held and
    // with the course as source.
    EXPECT_EQ(lines[12], "179,\"held\":true,\"heading_source\":\"course\"");
    const std::vector<std::string> course =
        HeadingsOf(OutputLines(kCli + " nmea --heading-source course " + log));
    // With the compass ignored the held heading is 0 at the first and last fix, so the 179 held
    // above is not what the course alone would give.
    EXPECT_EQ(course[0], "0,\"held\":true,\"heading_source\":\"course\"");
    EXPECT_EQ(course[14], course[0]);
    // A magnetic compass with the declination given.
    const std::vector<std::string> magnetic = HeadingsOf(OutputLines(
        "printf "
        "'$APHDM,100.0,M*32\\r\\n$GNRMC,080000.00,A,4523.46,N,00612.99,E,0.02,,150624,,,A\\r\\n'"
        " | " +
        kCli + " nmea --declination 2.5"));
    ASSERT_EQ(magnetic.size(), 1u);
    // 100.0 magnetic plus a declination of 2.5 is 102.5, rounded to 103.
    EXPECT_EQ(magnetic[0], "103,\"heading_source\":\"instrument\"");
}

// A pipe that pauses (a receiver, gpspipe) has the fixes of what it gave
// shown while the command waits for more, not when the next piece comes.
TEST(NmeaCommand, LinesOfAPipeAreShownBeforeItsNextPiece) {
    std::ifstream log(kDrive);
    std::string sentences;
    // About 3,000 bytes, well under a pipe's usual capacity, so the single write below goes
    // through whole without blocking.
    for (std::string line; sentences.size() < 3000 && std::getline(log, line);) {
        if (line.find("RMC") != std::string::npos) {
            sentences += line + '\n';
        }
    }
    int toCommand[2];
    int fromCommand[2];
    // Close-on-exec keeps the child from inheriting the write end of its own input, which would
    // hide the end of file from it. The copies made by dup2 do not carry the flag, so its standard
    // streams stay open.
    ASSERT_EQ(pipe2(toCommand, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromCommand, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toCommand[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromCommand[1], STDOUT_FILENO);
    std::string program = kCli;
    std::string command = "nmea";
    char* argv[] = {program.data(), command.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(toCommand[0]);
    // With this copy open the draining loop would never see the end of the output, even after the
    // child has exited.
    close(fromCommand[1]);
    ASSERT_EQ(write(toCommand[1], sentences.data(), sentences.size()),
              static_cast<ssize_t>(sentences.size()));
    // The pipe stays open: the command's next read waits.
    pollfd ready{fromCommand[0], POLLIN, 0};
    // The time limit turns a command that holds its lines back into a failure instead of a hang.
    const int seen = poll(&ready, 1, 10000);
    char first[64] = {};
    // Read only when poll saw something, as it would block otherwise. The last byte of the zeroed
    // buffer stays free to end the string.
    const ssize_t got = seen == 1 ? read(fromCommand[0], first, sizeof first - 1) : -1;
    // The end of input lets the command finish. Its output is then drained before waitpid, so it
    // cannot block on a full pipe while the test waits for it.
    close(toCommand[1]);
    char rest[4096];
    while (read(fromCommand[0], rest, sizeof rest) > 0) {
    }
    close(fromCommand[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Checked only now, so that a failure leaves neither a running child nor open pipes behind.
    ASSERT_EQ(seen, 1) << "nothing shown while the pipe paused";
    EXPECT_GT(got, 0);
    EXPECT_TRUE(std::string(first).starts_with("{\"lat\":")) << first;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NmeaCommand, RefusesBadArguments) {
    // The trailing test command turns the expected refusal into status 0, which OutputLines
    // requires, and the empty result shows that nothing went to standard output. Input from
    // /dev/null ends at once, so an argument taken by mistake cannot leave the command waiting.
    EXPECT_TRUE(OutputLines(kCli + " nmea --stop 360 </dev/null 2>/dev/null; test $? = 2").empty());
    // A malformed locator gives status 1, unlike the malformed options around it, which give 2.
    EXPECT_TRUE(OutputLines(kCli + " nmea --dest JN3 </dev/null 2>/dev/null; test $? = 1").empty());
    EXPECT_TRUE(OutputLines(kCli + " nmea /nonexistent 2>/dev/null; test $? = 2").empty());
    EXPECT_TRUE(
        OutputLines(kCli + " nmea --min-speed -1 </dev/null 2>/dev/null; test $? = 2").empty());
    EXPECT_TRUE(OutputLines(kCli + " nmea --gpsd gpsd://h:99999 2>/dev/null; test $? = 2").empty());
    EXPECT_TRUE(OutputLines(kCli + " nmea --count 0 </dev/null 2>/dev/null; test $? = 2").empty());
    EXPECT_TRUE(
        OutputLines(kCli + " nmea --heading-source gyro </dev/null 2>/dev/null; test $? = 2")
            .empty());
    // A decimal comma is refused as a whole; it must not be read as 1.
    EXPECT_TRUE(
        OutputLines(kCli + " nmea --declination 1,5 </dev/null 2>/dev/null; test $? = 2").empty());
    const ReservedLoopbackPort reserved;
    const int port = reserved.Port();
    // The address is well formed but no daemon was started on the port, so this is a failure to
    // connect, status 1, and not a bad argument.
    EXPECT_TRUE(OutputLines(kCli + " nmea --gpsd gpsd://127.0.0.1:" + std::to_string(port) +
                            " 2>/dev/null; test $? = 1")
                    .empty());
}

}  // namespace
