/*
 * Cuts the line into tokens at blanks and sorts each by its key: the text after a known key
 * replaces the locator found so far, and a non-empty token without one joins the unknown list.
 */
#include "station/command_line.h"

#include "platform/ascii.h"

namespace orvalen {

namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kLocalKey = "local=";
constexpr std::string_view kCorrKey = "dest=";

// Whether the token begins with the key, ignoring case.
bool StartsWithKey(std::string_view token, std::string_view key) {
    return token.size() >= key.size() && EqualsIgnoringAsciiCase(token.substr(0, key.size()), key);
}

}  // namespace

CommandLineChoice ParseCommandLine(std::string_view line) {
    CommandLineChoice choice;
    std::string_view rest = line;
    for (;;) {
        const std::size_t blank = rest.find(kBlank);
        // With no blank left, `blank` is npos and the token is the whole rest; a leading blank
        // gives an empty token, which is dropped.
        const std::string_view token = rest.substr(0, blank);
        if (StartsWithKey(token, kLocalKey)) {
            // A bare "local=" stores an empty string, distinct from the nullopt of an absent key.
            choice.localLocator = std::string(token.substr(kLocalKey.size()));
        } else if (StartsWithKey(token, kCorrKey)) {
            choice.corrLocator = std::string(token.substr(kCorrKey.size()));
        } else if (!token.empty()) {
            choice.unknownTokens.emplace_back(token);
        }
        if (blank == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(blank);
        const std::size_t next = rest.find_first_not_of(kBlank);
        if (next == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(next);
    }
    return choice;
}

}  // namespace orvalen
