// The command line of a run: it only chooses the two locators.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalen {

struct CommandLineChoice {
    std::optional<std::string> localLocator;  // the last "local=" token, as typed
    std::optional<std::string> corrLocator;   // the last "dest=" token, as typed
    std::vector<std::string> unknownTokens;   // in the order of the line
};

// Only the blank (code 32) separates tokens; the keys are compared without
// regard to ASCII case over their own length, and nothing is checked here.
CommandLineChoice ParseCommandLine(std::string_view line);

}  // namespace orvalen
