// Runs the built orvalen-cli as other tools do and checks what it prints.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/run_cli.h"

namespace {

using cli_test::CliRun;
using cli_test::RunCli;

// Runs the command line program with tables of arguments and compares its exit status, standard
// output and standard error with the expected ones. The tables go row by row through one checking
// function, whose failures do not stop the rows after them; the round trip, the help and the
// locale have steps of their own. Status 0 comes with the answer, 1 with a locator that cannot be
// read and 2 with a command line that cannot be used. Expected output is literal text, so a change
// of key order, decimals or wording shows up here.
struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // exact when the program's own message matters, else a prefix
};

void Check(const Case& c) {
    const CliRun r = RunCli(c.args);
    std::string line;
    // The arguments are joined for the trace, since every row fails on the same lines below and
    // could not be told apart otherwise.
    for (const auto& a : c.args) {
        line += a + " ";
    }
    SCOPED_TRACE(line);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // The comparison covers only as many characters as the row gives, so an empty err puts no
    // condition on standard error.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    // The first newline must also be the last character, which allows exactly one line. For an
    // empty text both sides of that check are npos and agree; the check on the program's name is
    // the one that fails then.
    if (c.status == 2) {
        // One line, naming the program.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(r.err.rfind("orvalen-cli: ", 0), 0u);
    }
}

// First line of a two-line message: the rows append the line that names the character at fault,
// counted from 1.
const std::string kForm = "The QRA must have the form AANN, AANNAA, AANNAANN or AANNAANNAA\n";
// A wrong length is reported by itself, without naming a character: JN18AP55A has nine and gets
// this text alone.
const std::string kLength = "The QRA must be 4, 6, 8 or 10 characters long\n";

TEST(OrvalenCli, Decode) {
    // Worked example for JN18AP. Longitude: J is 9, so 9 x 20 - 180 = 0; the digit 1 adds 2
    // degrees and A adds half of its 5 minutes, giving 2 degrees 2 minutes 30 seconds. Latitude: N
    // is 13, so 13 x 10 - 90 = 40; the digit 8 makes 48, and P adds 15 x 2.5 + 1.25 = 38.75
    // minutes, giving 38 minutes 45 seconds. The value is printed without a sign, with the side in
    // "hemi", where west is "O".
    const Case cases[] = {
        {{"decode", "jn18ap"},
         0,
         "{\"locator\":\"JN18AP\",\"lat\":{\"hemi\":\"N\",\"decimal\":48.64597,\"deg\":48,"
         "\"min\":38,\"sec\":45},\"lon\":{\"hemi\":\"E\",\"decimal\":2.04167,\"deg\":2,"
         "\"min\":2,\"sec\":30}}\n",
         ""},
        {{"decode", "AA00AA"},
         0,
         "{\"locator\":\"AA00AA\",\"lat\":{\"hemi\":\"S\",\"decimal\":89.97903,\"deg\":89,"
         "\"min\":58,\"sec\":44},\"lon\":{\"hemi\":\"O\",\"decimal\":179.95833,\"deg\":179,"
         "\"min\":57,\"sec\":29}}\n",
         ""},
        // Five decimals always, trailing zeros included.
        {{"decode", "JN08WV"},
         0,
         "{\"locator\":\"JN08WV\",\"lat\":{\"hemi\":\"N\",\"decimal\":48.89597,\"deg\":48,"
         "\"min\":53,\"sec\":45},\"lon\":{\"hemi\":\"E\",\"decimal\":1.87500,\"deg\":1,"
         "\"min\":52,\"sec\":30}}\n",
         ""},
        // A square is completed with LL, the subsquare just south-west of its
        // centre, as the window completes one.
        {{"decode", "jn18"},
         0,
         "{\"locator\":\"JN18\",\"lat\":{\"hemi\":\"N\",\"decimal\":48.47931,\"deg\":48,"
         "\"min\":28,\"sec\":45},\"lon\":{\"hemi\":\"E\",\"decimal\":2.95833,\"deg\":2,"
         "\"min\":57,\"sec\":29}}\n",
         ""},
        // Eight and ten characters: the centre of the smallest cell, with the
        // digits that it needs.
        {{"decode", "JN18AP55"},
         0,
         "{\"locator\":\"JN18AP55\",\"lat\":{\"hemi\":\"N\",\"decimal\":48.647917,\"deg\":48,"
         "\"min\":38,\"sec\":52.5},\"lon\":{\"hemi\":\"E\",\"decimal\":2.045833,\"deg\":2,"
         "\"min\":2,\"sec\":45.0}}\n",
         ""},
        {{"decode", "jn18ap55aa"},
         0,
         "{\"locator\":\"JN18AP55AA\",\"lat\":{\"hemi\":\"N\",\"decimal\":48.6459201,"
         "\"deg\":48,\"min\":38,\"sec\":45.3125},\"lon\":{\"hemi\":\"E\",\"decimal\":2.0418403,"
         "\"deg\":2,\"min\":2,\"sec\":30.6250}}\n",
         ""},
        {{"decode", "FF46PB00XX"},
         0,
         "{\"locator\":\"FF46PB00XX\",\"lat\":{\"hemi\":\"S\",\"decimal\":33.9542535,"
         "\"deg\":33,\"min\":57,\"sec\":15.3125},\"lon\":{\"hemi\":\"O\",\"decimal\":70.7418403,"
         "\"deg\":70,\"min\":44,\"sec\":30.6250}}\n",
         ""},
        {{"decode", "JN18AP5"}, 1, "", kLength},
        {{"decode", "JN18AP55A"}, 1, "", kLength},
        {{"decode", "JN18AP55AAA"}, 1, "", kLength},
        {{"decode", "JN18APA5"}, 1, "", kForm + "Character 7 “A”: digit from 0 to 9 expected\n"},
        {{"decode", "JN18AP55AY"},
         1,
         "",
         kForm + "Character 10 “Y”: letter from A to X expected\n"},
        {{"decode", "JN1A"}, 1, "", kForm + "Character 4 “A”: digit from 0 to 9 expected\n"},
        {{"decode", "JT18AP"}, 1, "", kForm + "Character 2 “T”: letter from A to S expected\n"},
        // Six characters in seven bytes: the sixth is « é ».
        {{"decode", "JN18Aé"}, 1, "", kForm + "Character 6 “é”: letter from A to X expected\n"},
        {{"decode", "JN18A"}, 1, "", kLength},
        {{"decode", ""}, 1, "", kLength},
        {{"decode"}, 2, "", "orvalen-cli: "},
        {{"decode", "JN18AP", "JN08WV"}, 2, "", "orvalen-cli: "},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

TEST(OrvalenCli, Encode) {
    // A side may be a letter in either case or a number: latitude "0" gives north and longitude
    // "1" gives west, as in IN88XP. The limits are included: 90 N lands in the field row S, one
    // past R, which is why decode takes A to S as second character, and 360 west comes back to
    // JJ00AA. The refused rows cover a degree or minute out of range, a letter of the other axis,
    // trailing characters, a plus sign, a number too large for 64 bits and a missing eighth value.
    const Case cases[] = {
        {{"encode", "48", "38", "45", "N", "2", "2", "30", "E"}, 0, "JN18AP\n", ""},
        {{"encode", "48", "38", "45", "s", "2", "2", "30", "W"}, 0, "IE81XI\n", ""},
        {{"encode", "48", "38", "45", "0", "2", "2", "30", "1"}, 0, "IN88XP\n", ""},
        {{"encode", "0", "0", "0", "-1", "0", "0", "0", "-1"}, 0, "JJ00AA\n", ""},
        {{"encode", "90", "0", "0", "N", "0", "0", "0", "E"}, 0, "JS00AA\n", ""},
        {{"encode", "0", "0", "0", "N", "360", "0", "0", "O"}, 0, "JJ00AA\n", ""},
        {{"encode", "91", "0", "0", "N", "0", "0", "0", "E"}, 2, "", "orvalen-cli: "},
        {{"encode", "0", "60", "0", "N", "0", "0", "0", "E"}, 2, "", "orvalen-cli: "},
        {{"encode", "0", "0", "0", "E", "0", "0", "0", "E"}, 2, "", "orvalen-cli: "},
        {{"encode", "0", "0", "0", "N", "0", "0", "0", "N"}, 2, "", "orvalen-cli: "},
        {{"encode", "0", "0", "0", "2", "0", "0", "0", "0"}, 2, "", "orvalen-cli: "},
        {{"encode", "4x", "0", "0", "N", "0", "0", "0", "E"}, 2, "", "orvalen-cli: "},
        {{"encode", "+4", "0", "0", "N", "0", "0", "0", "E"}, 2, "", "orvalen-cli: "},
        {{"encode", "99999999999999999999", "0", "0", "N", "0", "0", "0", "E"},
         2,
         "",
         "orvalen-cli: "},
        {{"encode", "48", "38", "45", "N", "2", "2", "30"}, 2, "", "orvalen-cli: "},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// In these rows "relative" is the true azimuth less the heading, 336 - 90 = 246, and the long path
// starts opposite to the short one, 336 - 180 = 156. The two distances add up to one full turn of
// the globe, 30.3 + 39978.7 = 40009.0 km. "reverse" is computed from the other end and need not be
// the opposite: from JN18AP to FN31PR it is 55, while the long path leaves at 112.
TEST(OrvalenCli, Bearing) {
    // The rotator numbers fit 256 steps a turn, counted from the stop and cut to a whole number,
    // with the stop at 180 when none is given. Relative 246 with --rotation 0 is 66 degrees past
    // the stop, 66 x 256 / 360 = 46.9, so 46. Without --rotation the count runs the other way:
    // relative 336 is 156 degrees past it, 110 steps, and 256 - 110 = 146.
    const Case cases[] = {
        {{"bearing", "JN18AP", "JN08WV"},
         0,
         "{\"distance\":30.3,\"unit\":\"km\",\"true\":336,\"relative\":336,\"reverse\":156,"
         "\"rotator\":146,\"long_path\":{\"distance\":39978.7,\"true\":156}}\n",
         ""},
        {{"bearing", "48:38:45N,2:2:30E", "jn08wv", "--heading", "90", "--rotation", "0"},
         0,
         "{\"distance\":30.3,\"unit\":\"km\",\"true\":336,\"relative\":246,\"reverse\":156,"
         "\"rotator\":46,\"long_path\":{\"distance\":39978.7,\"true\":156}}\n",
         ""},
        {{"bearing", "--stop", "0", "48:0:0N,2:0:0E", "48:0:0N,3:0:0E", "--rotation", "0"},
         0,
         "{\"distance\":74.4,\"unit\":\"km\",\"true\":90,\"relative\":90,\"reverse\":270,"
         "\"rotator\":64,\"long_path\":{\"distance\":39934.6,\"true\":270}}\n",
         ""},
        {{"bearing", "10:0:0S,20:0:0W", "9:0:0s,19:0:0o", "--heading", "45"},
         0,
         "{\"distance\":156.1,\"unit\":\"km\",\"true\":45,\"relative\":0,\"reverse\":225,"
         "\"rotator\":128,\"long_path\":{\"distance\":39852.9,\"true\":225}}\n",
         ""},
        // Across the 180° meridian, due east.
        {{"bearing", "0:0:0N,179:0:0E", "0:0:0N,179:0:0O", "--stop", "0", "--rotation", "0"},
         0,
         "{\"distance\":222.3,\"unit\":\"km\",\"true\":90,\"relative\":90,\"reverse\":270,"
         "\"rotator\":64,\"long_path\":{\"distance\":39786.7,\"true\":270}}\n",
         ""},
        // The great-circle heading, and the correspondent's own heading back.
        {{"bearing", "JN18AP", "FN31PR"},
         0,
         "{\"distance\":5667.8,\"unit\":\"km\",\"true\":292,\"relative\":292,\"reverse\":55,"
         "\"rotator\":177,\"long_path\":{\"distance\":34341.2,\"true\":112}}\n",
         ""},
        {{"bearing", "0:0:0N,0:0:0E", "0:0:0N,0:0:0E"},
         0,
         "{\"distance\":0.0,\"unit\":\"km\",\"coincident\":true}\n",
         ""},
        // The same point in whole seconds, whatever the cosine rounds to.
        {{"bearing", "JN18AP", "48:38:45N,2:2:30E"},
         0,
         "{\"distance\":0.0,\"unit\":\"km\",\"coincident\":true}\n",
         ""},
        // Decimal degrees as locate takes them, with a letter or a sign, beside D:M:S.
        {{"bearing", "JN18AP", "48.6459N,2.0417E"},
         0,
         "{\"distance\":0.0,\"unit\":\"km\",\"coincident\":true}\n",
         ""},
        {{"bearing", "-10,-20", "9:0:0s,19:0:0o", "--heading", "45"},
         0,
         "{\"distance\":156.1,\"unit\":\"km\",\"true\":45,\"relative\":0,\"reverse\":225,"
         "\"rotator\":128,\"long_path\":{\"distance\":39852.9,\"true\":225}}\n",
         ""},
        // Miles, here and the other way round; --km is the default.
        {{"bearing", "JN18AP", "FN31PR", "--mi"},
         0,
         "{\"distance\":3521.8,\"unit\":\"mi\",\"true\":292,\"relative\":292,\"reverse\":55,"
         "\"rotator\":177,\"long_path\":{\"distance\":21338.6,\"true\":112}}\n",
         ""},
        {{"bearing", "--km", "JN18AP", "FN31PR"},
         0,
         "{\"distance\":5667.8,\"unit\":\"km\",\"true\":292,\"relative\":292,\"reverse\":55,"
         "\"rotator\":177,\"long_path\":{\"distance\":34341.2,\"true\":112}}\n",
         ""},
        // Squares are JN18LL and FN31LL; ten characters work in the whole
        // seconds nearest their centres.
        {{"bearing", "JN18", "FN31"},
         0,
         "{\"distance\":5775.9,\"unit\":\"km\",\"true\":293,\"relative\":293,\"reverse\":55,"
         "\"rotator\":176,\"long_path\":{\"distance\":34233.1,\"true\":113}}\n",
         ""},
        {{"bearing", "JN18AP55AA", "JN18AP55AB", "--mi"},
         0,
         "{\"distance\":0.0,\"unit\":\"mi\",\"true\":0,\"relative\":0,\"reverse\":180,"
         "\"rotator\":128,\"long_path\":{\"distance\":24860.4,\"true\":180}}\n",
         ""},
        {{"bearing", "JN18AP", "FN31PR", "--km", "--mi"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "FN31PR5"}, 1, "", kLength},
        {{"bearing", "JT18AP", "JN08WV"},
         1,
         "",
         kForm + "Character 2 “T”: letter from A to S expected\n"},
        {{"bearing", "JN18AP", "JN08W"}, 1, "", kLength},
        {{"bearing", "JN18AP"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--heading"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--heading", "9.5"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--heading", "361"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--heading", "-1"}, 2, "", "orvalen-cli: "},
        {{"bearing", "90:30:0N,0:0:0E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "90:00:30N,0:0:0E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "90.0001N,0E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48.6459N,360.5E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48.6459X,2.0417E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48.N,2.0417E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--stop", "360"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--rotation", "2"}, 2, "", "orvalen-cli: "},
        {{"bearing", "JN18AP", "JN08WV", "--speed", "2"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48:38:45N", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48:38:451,2:2:30E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48:38N,2:2:30E", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48:38:45E,2:2:30N", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", "48:38:45N,2:2:30E,", "JN08WV"}, 2, "", "orvalen-cli: "},
        {{"bearing", ",", "JN08WV"}, 2, "", "orvalen-cli: "},
    };
    // Points count as coincident when their whole seconds are equal, not when the distance prints
    // as 0.0. JN18AP55AA and JN18AP55AB have centres at 45.3125 and 45.9375 seconds, which become
    // 45 and 46, so that row still has a direction. Among the refusals, a badly formed locator
    // gives status 1 and a badly formed position status 2. The limit holds for the whole angle:
    // 90:00:30N is refused although its degrees, minutes and seconds are each in range.
    for (const auto& c : cases) {
        Check(c);
    }
}

// The lat and lon arguments are complete JSON objects, inserted as they are; only the locator gets
// its quotes here.
std::string LocateJson(const char* locator, const char* lat, const char* lon) {
    return std::string("{\"locator\":\"") + locator + "\",\"lat\":" + lat + ",\"lon\":" + lon +
           "}\n";
}

TEST(OrvalenCli, Locate) {
    // The cell is found from the rounded value: 2.9999999999N becomes 3.00000 and gives FJ33PA,
    // where the unrounded latitude would fall in FJ32PX. Seconds are cut, not rounded: 48.8566 has
    // 23.76 seconds and prints 23. 360E keeps its 360 in the output while its locator is that of
    // longitude 0. A bad value is reported by its axis, latitude or longitude, and a sign together
    // with a letter, a decimal comma, an exponent or a point without digits after it is refused.
    const Case cases[] = {
        {{"locate", "48.8566N", "2.3522E"},
         0,
         LocateJson("JN18EU",
                    "{\"hemi\":\"N\",\"decimal\":48.85660,\"deg\":48,\"min\":51,\"sec\":23}",
                    "{\"hemi\":\"E\",\"decimal\":2.35220,\"deg\":2,\"min\":21,\"sec\":7}"),
         ""},
        // A whole number of seconds typed in decimals stays whole; more than
        // five decimals are rounded to five.
        {{"locate", "0.2825n", "2.05e"},
         0,
         LocateJson("JJ10AG",
                    "{\"hemi\":\"N\",\"decimal\":0.28250,\"deg\":0,\"min\":16,\"sec\":57}",
                    "{\"hemi\":\"E\",\"decimal\":2.05000,\"deg\":2,\"min\":3,\"sec\":0}"),
         ""},
        {{"locate", "2.9999999999N", "72.7O"},
         0,
         LocateJson("FJ33PA", "{\"hemi\":\"N\",\"decimal\":3.00000,\"deg\":3,\"min\":0,\"sec\":0}",
                    "{\"hemi\":\"O\",\"decimal\":72.70000,\"deg\":72,\"min\":42,\"sec\":0}"),
         ""},
        // Signed decimals, and W for O.
        {{"locate", "-33.95", "-70.67417"},
         0,
         LocateJson("FF46PB",
                    "{\"hemi\":\"S\",\"decimal\":33.95000,\"deg\":33,\"min\":57,\"sec\":0}",
                    "{\"hemi\":\"O\",\"decimal\":70.67417,\"deg\":70,\"min\":40,\"sec\":27}"),
         ""},
        {{"locate", "48:38:45N", "2:2:30W"},
         0,
         LocateJson("IN88XP",
                    "{\"hemi\":\"N\",\"decimal\":48.64583,\"deg\":48,\"min\":38,\"sec\":45}",
                    "{\"hemi\":\"O\",\"decimal\":2.04167,\"deg\":2,\"min\":2,\"sec\":30}"),
         ""},
        {{"locate", "90N", "360E"},
         0,
         LocateJson("JS00AA",
                    "{\"hemi\":\"N\",\"decimal\":90.00000,\"deg\":90,\"min\":0,\"sec\":0}",
                    "{\"hemi\":\"E\",\"decimal\":360.00000,\"deg\":360,\"min\":0,\"sec\":0}"),
         ""},
        {{"locate", "90.00001N", "0E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "0N", "360.00001E"}, 2, "", "orvalen-cli: bad longitude"},
        {{"locate", "48.5E", "2E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "48.5N", "2N"}, 2, "", "orvalen-cli: bad longitude"},
        {{"locate", "-48.5S", "2E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "48,5N", "2E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "48.N", "2E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "4e1N", "2E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "", "2E"}, 2, "", "orvalen-cli: bad latitude"},
        {{"locate", "48N"}, 2, "", "orvalen-cli: "},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// decode's decimals given back to locate name the same cell, with the same
// degrees, minutes and seconds: the window's two paths agree.
TEST(OrvalenCli, LocateOfADecodedCentreGivesTheDecodedCell) {
    // Six characters each, because locate answers with a six-character cell and five decimals,
    // while decode prints more decimals for longer locators. They are in capitals, as both
    // commands print them. AA00AA and RR99XX are the two opposite corners of the grid.
    const char* locators[] = {"JN18AP", "AA00AA", "RR99XX", "FN31PR", "QF56OD", "JJ00AA",
                              "IO91WM", "PM95VQ", "RE78IR", "FF46QB", "KP20LE", "BL11BH"};
    for (const char* locator : locators) {
        const CliRun decoded = RunCli({"decode", locator});
        // Stops the test here, since the lambda below looks for its keys without checking that
        // they are found.
        ASSERT_EQ(decoded.status, 0) << locator;
        // {"locator":..,"lat":{"hemi":"N","decimal":48.64597,...
        auto axis = [&](const char* key) {
            // Both axes contain the same inner keys, so the searches for "hemi" and "decimal"
            // start from the axis's own key. Without that, "lon" would pick up the values of the
            // latitude.
            const std::size_t at = decoded.out.find(std::string("\"") + key + "\":{");
            const std::size_t hemi = decoded.out.find("\"hemi\":\"", at) + 8;
            const std::size_t value = decoded.out.find("\"decimal\":", at) + 10;
            const std::size_t end = decoded.out.find(',', value);
            // The number followed by its letter, such as 48.64597N, is a form that locate accepts.
            return decoded.out.substr(value, end - value) + decoded.out[hemi];
        };
        const CliRun located = RunCli({"locate", axis("lat"), axis("lon")});
        EXPECT_EQ(located.status, 0) << locator;
        // The whole line is compared, so the cell, the decimals and the degrees, minutes and
        // seconds must all survive the trip.
        EXPECT_EQ(located.out, decoded.out) << locator;
    }
}

TEST(OrvalenCli, HelpAndUnknownCommands) {
    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* command :
         {"decode LOCATOR", "encode LATDEG", "locate LAT LON", "bearing FROM TO"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    // No arguments at all is an error with status 2, unlike --help, which ends with 0.
    Check({{}, 2, "", "orvalen-cli: "});
    Check({{"nonsense"}, 2, "", "orvalen-cli: "});
    // ORVALEN_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    Check({{"--version"}, 0, "orvalen-cli " ORVALEN_VERSION "\n", ""});

    // Each command's own usage, wherever --help stands, before any argument is read.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"decode", "--help"},
             {"encode", "-h"},
             {"locate", "--help"},
             {"bearing", "JN18AP", "--help"},
             {"nmea", "--help"},  // would otherwise wait on standard input
             {"point", "--help"},
             {"park", "--help"},
             {"position", "--help"},
             {"call", "--help"},
             {"card", "JN18AP", "-o", "/nonexistent/x.emf", "--help"},
             {"sun", "--help"},
             {"track", "--help"},
             {"passes", "--help"}}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(run.err, "") << args[0];
        // The space after the command's name makes the whole name match, not just its beginning.
        EXPECT_TRUE(run.out.starts_with("usage: orvalen-cli " + args[0] + " ")) << run.out;
        // Everything after the program's name must stand word for word in the general help, line
        // breaks included. A change to one command's usage therefore has to appear in both texts.
        EXPECT_NE(help.out.find(run.out.substr(std::string("usage: orvalen-cli ").size())),
                  std::string::npos)
            << args[0];
    }
}

// Dates and moments that do not exist are refused before anything is computed.
TEST(OrvalenCli, SunRefusesBadDatesAndMoments) {
    // 2027 is not a leap year, so February 29 does not exist. The other rows miss a value, a
    // leading zero, the T or the final Z, give a time where only a date is taken, use hour 24 or
    // name a second station.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sun"},
             {"sun", "JN18AP", "--date"},
             {"sun", "JN18AP", "--date", "2027-02-29"},
             {"sun", "JN18AP", "--date", "2027-6-21"},
             {"sun", "JN18AP", "--date", "2027-06-21T00:00:00Z"},
             {"sun", "JN18AP", "--at", "2027-06-21T24:00:00Z"},
             {"sun", "JN18AP", "--at", "2027-06-21 12:00:00Z"},
             {"sun", "JN18AP", "--at", "2027-06-21T12:00:00"},
             {"sun", "JN18AP", "JN18AQ"},
         }) {
        Check({args, 2, "", "orvalen-cli: "});
    }
    // A locator that cannot be read gives status 1 here too: Z lies beyond X, the last letter of a
    // subsquare.
    Check({{"sun", "JN18ZZ"}, 1, "", "The QRA"});
    // The date defaults to the one of --at.
    const CliRun r = RunCli({"sun", "JN18AP", "--at", "2027-06-21T23:59:59Z"});
    EXPECT_EQ(r.status, 0);
    // The last second of the day in UTC: a date taken from a local time ahead of UTC would already
    // be June 22.
    EXPECT_EQ(r.out.rfind("{\"date\":\"2027-06-21\",", 0), 0u) << r.out;
}

// Whatever an argument holds, a message stays one line without raw controls.
TEST(OrvalenCli, ControlCharactersInArgumentsAreEscaped) {
    const CliRun unknown = RunCli({"no\nsuch\x1b[2J"});
    EXPECT_EQ(unknown.status, 2);
    // Each control character becomes a backslash, an x and two capital hex digits, so the newline
    // reads \x0A; the printable [2J after the escape character stays as it is.
    EXPECT_EQ(unknown.err,
              "orvalen-cli: unknown command 'no\\x0Asuch\\x1B[2J' (see orvalen-cli --help)\n");
    // The same rule for a message from another place, a refused position with a carriage return
    // inside it. The wording is left open here, only the absence of raw controls and the single
    // line are checked.
    const CliRun station = RunCli({"bearing", "1:2:3N,\r4:5:6E", "JN08WV"});
    EXPECT_EQ(station.status, 2);
    EXPECT_EQ(station.err.find_first_of("\r\x1b"), std::string::npos);
    EXPECT_EQ(station.err.find('\n'), station.err.size() - 1) << station.err;
}

// The numbers keep their full stop whatever locale the caller runs in.
TEST(OrvalenCli, OutputIgnoresTheLocale) {
    // The strings stay in this vector while env holds pointers into them, so vars must outlive the
    // run and must not grow once the pointers are taken.
    std::vector<std::string> vars{"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8"};
    std::vector<char*> env;
    env.reserve(vars.size() + 1);
    for (auto& v : vars) {
        env.push_back(v.data());
    }
    // An environment array has no length of its own; the null pointer marks its end.
    env.push_back(nullptr);
    const CliRun r = RunCli({"bearing", "JN18AP", "JN08WV"}, env.data());
    // The same text as the first row of the Bearing test. Numbers formatted by the French locale
    // would read 30,3, and the comma would break the JSON.
    EXPECT_EQ(r.out,
              "{\"distance\":30.3,\"unit\":\"km\",\"true\":336,\"relative\":336,\"reverse\":156,"
              "\"rotator\":146,\"long_path\":{\"distance\":39978.7,\"true\":156}}\n");
}

}  // namespace
