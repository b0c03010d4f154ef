/*
 * Feeds raw command lines to ParseCommandLine and compares the two locators and the leftover
 * tokens with a table. Keys match in either letter case, values keep the case they were typed in.
 */
#include "station/command_line.h"

#include <gtest/gtest.h>

using namespace orvalen;

namespace {

struct LineCase {
    const char* line;
    // nullopt means the key was absent, unlike "local=", which gives an empty string.
    std::optional<std::string> local;
    std::optional<std::string> corr;
    std::vector<std::string> unknown;
};

TEST(CommandLine, ChoosesTheLocatorsOfTheRun) {
    const std::nullopt_t none = std::nullopt;
    // A tab doesn't split tokens, so it stays inside the value of local. A repeated key keeps its
    // last value.
    const LineCase cases[] = {
        {"", none, none, {}},
        {"LOCAL=jn18ap dest=IO91WM", "jn18ap", "IO91WM", {}},
        {"LoCaL=a DeSt=b", "a", "b", {}},
        {"   local=JN18AP    dest=JN03TJ   ", "JN18AP", "JN03TJ", {}},
        {"local=JN18AP\tdest=JN03TJ", "JN18AP\tdest=JN03TJ", none, {}},
        {"local=JN18AP local=JN03TJ", "JN03TJ", none, {}},
        {"destination=JN08WV", none, none, {"destination=JN08WV"}},
        {"local=", "", none, {}},
        {"local", none, none, {"local"}},
        {"\"local=JN18AP\"", none, none, {"\"local=JN18AP\""}},
        {"foo local=JN18AP bar", "JN18AP", none, {"foo", "bar"}},
        {"dest=x=y", none, "x=y", {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLineChoice choice = ParseCommandLine(c.line);
        EXPECT_EQ(choice.localLocator, c.local);
        EXPECT_EQ(choice.corrLocator, c.corr);
        EXPECT_EQ(choice.unknownTokens, c.unknown);
    }
}

}  // namespace
