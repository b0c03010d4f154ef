// orvalen-cli call, and callsigns as stations of bearing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/run_cli.h"

namespace {

using cli_test::CliRun;
using cli_test::RunCli;

// Runs orvalen-cli and checks its exit status, its JSON lines and its error text when callsigns
// are looked up in a country file. CountryEnvironment builds a private data folder and the
// environment that points to it, so each test decides whether the user has a country file of their
// own. The object must outlive the RunCli call that uses its Env(). Other tests name a file with
// --file instead, one of them a damaged file written on the spot.
const std::string kFixture = ORVALEN_COUNTRY_DATA "/overrides.dat";

// An environment whose data folders hold no country file (Debian's is then
// read), or hold `file` as the user's own cty.dat.
class CountryEnvironment {
  public:
    explicit CountryEnvironment(const std::string& file = {}) {
        // The name depends only on the process and on whether a file was given. Two objects of the
        // same kind alive at once would share a folder, and the first one destroyed would remove
        // it for both.
        m_folder = testing::TempDir() + "orvalen_call_" + std::to_string(getpid()) +
                   (file.empty() ? "_none" : "_own");
        std::filesystem::create_directories(m_folder + "/orvalen");
        if (!file.empty()) {
            std::filesystem::copy_file(file, m_folder + "/orvalen/cty.dat",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The second variable names a folder that is never created, so country files in the
        // system's usual data folders cannot slip in. LANG is fixed because the expected messages
        // are in English.
        m_texts = {"XDG_DATA_HOME=" + m_folder, "XDG_DATA_DIRS=" + m_folder + "/none",
                   "HOME=" + m_folder, "LANG=en_US.UTF-8"};
        // The pointers lead into m_texts, which must therefore be complete before this loop and
        // stay unchanged after it.
        for (std::string& t : m_texts) {
            m_env.push_back(t.data());
        }
        m_env.push_back(nullptr);
    }
    ~CountryEnvironment() { std::filesystem::remove_all(m_folder); }
    char** Env() { return m_env.data(); }

  private:
    std::string m_folder;
    std::vector<std::string> m_texts;
    std::vector<char*> m_env;
};

TEST(OrvalenCliCall, LinesFromDebiansFile) {
    CountryEnvironment env;
    // One line comes out per callsign, in the order given and spelled as typed, so "n2nl/mm" stays
    // in lower case. East is positive for both the longitude and the UTC offset. The expected
    // values and the file date belong to one edition of Debian's file and change with it.
    const CliRun r = RunCli({"call", "JA1ABC", "n2nl/mm", "VK9C/G3ABC"}, env.Env());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"call\":\"JA1ABC\",\"entity\":\"Japan\",\"prefix\":\"JA\",\"continent\":\"AS\","
              "\"cq\":25,\"itu\":45,\"lat\":36.4,\"lon\":138.38,\"utc_offset\":9,\"exact\":false,"
              "\"file_date\":\"2023-05-02\"}\n"
              "{\"call\":\"n2nl/mm\",\"entity\":\"United States of America\",\"prefix\":\"K\","
              "\"continent\":\"NA\",\"cq\":7,\"itu\":8,\"lat\":37.6,\"lon\":-91.87,"
              "\"utc_offset\":-5,\"exact\":true,\"file_date\":\"2023-05-02\"}\n"
              "{\"call\":\"VK9C/G3ABC\",\"entity\":\"Cocos (Keeling) Islands\",\"prefix\":\"VK9C\","
              "\"continent\":\"OC\",\"cq\":29,\"itu\":54,\"lat\":-12.15,\"lon\":96.82,"
              "\"utc_offset\":6.5,\"exact\":false,\"file_date\":\"2023-05-02\"}\n");
}

TEST(OrvalenCliCall, NotFoundIsAnErrorLineAndStatusOne) {
    CountryEnvironment env;
    const CliRun r = RunCli({"call", "W1AW/MM", "JA1ABC"}, env.Env());
    // One unknown callsign is enough for status 1, yet the callsigns after it are still answered.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "{\"call\":\"W1AW/MM\",\"error\":\"not in the country file\"}");
    EXPECT_NE(r.out.find("\"Japan\""), std::string::npos);
}

TEST(OrvalenCliCall, OwnFileWinsAndFileOptionNamesAnother) {
    CountryEnvironment own(kFixture);
    const CliRun fromData = RunCli({"call", "TL9AA"}, own.Env());
    EXPECT_EQ(fromData.status, 0) << fromData.err;
    EXPECT_EQ(fromData.out,
              "{\"call\":\"TL9AA\",\"entity\":\"Testland\",\"prefix\":\"TL\",\"continent\":\"AF\","
              "\"cq\":33,\"itu\":44,\"lat\":12.5,\"lon\":30.25,\"utc_offset\":3.5,\"exact\":false,"
              "\"file_date\":\"2024-01-15\"}\n");
    // JA1ABC is found in Debian's file but not here: the named file replaces that one and is not
    // completed from it.
    const CliRun named =
        RunCli({"call", "--file", std::string(kFixture), "FL1AB", "JA1ABC"}, own.Env());
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.out.find("\"entity\":\"Farland\""), std::string::npos);
    EXPECT_NE(named.out.find("{\"call\":\"JA1ABC\",\"error\""), std::string::npos);
}

TEST(OrvalenCliCall, DamagedFileNamesItsLineAndKeepsWhatCameBefore) {
    const std::string path = testing::TempDir() + "orvalen_damaged_cty_" + std::to_string(getpid());
    {
        // The inner block closes the stream, so the whole text is on disk before the program reads
        // it.
        std::ofstream out(path);
        out << "Alpha:  1:  2:  EU:  10.00:  -20.00:  -1.0:  AA:\n    AA;\n"
               "Bravo:  3:  4:  AS:  30.00:  -40.00:  -2.0:  BB:\n    BB\n";
    }
    const CliRun r = RunCli({"call", "--file", path, "AA1X", "BB1X"});
    std::remove(path.c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orvalen-cli: " + path +
                         ": line 4: the file ends inside an alias list; the 1 entities before it "
                         "are used\n");
    EXPECT_NE(r.out.find("\"call\":\"AA1X\",\"entity\":\"Alpha\""), std::string::npos);
    EXPECT_NE(r.out.find("{\"call\":\"BB1X\",\"error\""), std::string::npos);
    // A file that cannot be opened gives status 1, like a failed lookup; a command without any
    // callsign gives 2.
    EXPECT_EQ(RunCli({"call", "--file", "/nonexistent/cty.dat", "AA1X"}).status, 1);
    EXPECT_EQ(RunCli({"call"}).status, 2);
}

TEST(OrvalenCliCall, BearingTakesACallsignAsAStation) {
    CountryEnvironment env;
    // Japan's centre, 36.4N 138.38E, typed as a position: the same result.
    const CliRun byCall = RunCli({"bearing", "JN18DT", "JA1ABC"}, env.Env());
    // 0.4 degrees are 24 minutes; 0.38 degrees are 22.8 minutes, that is 22 minutes and 48
    // seconds.
    const CliRun byPosition = RunCli({"bearing", "JN18DT", "36:24:0N,138:22:48E"}, env.Env());
    EXPECT_EQ(byCall.status, 0) << byCall.err;
    EXPECT_EQ(byCall.out, byPosition.out);
    // A locator attempt is never looked up; a leading '=' makes one a callsign.
    EXPECT_EQ(RunCli({"bearing", "JN18DT", "JN18A9"}, env.Env()).status, 1);
    // GB75RD also has the form of a locator, two letters, two digits and two letters, so without
    // the '=' it would not be looked up.
    const CliRun england = RunCli({"bearing", "JN18DT", "=GB75RD"}, env.Env());
    EXPECT_EQ(england.status, 0);
    const CliRun unknown = RunCli({"bearing", "JN18DT", "W1AW/MM"}, env.Env());
    EXPECT_EQ(unknown.status, 1);
    // Here the unknown callsign is reported on the error stream, whereas the call command puts it
    // in its JSON output.
    EXPECT_EQ(unknown.err, "orvalen-cli: callsign 'W1AW/MM' is not in the country file\n");
}

}  // namespace
