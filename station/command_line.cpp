#include "station/command_line.h"

namespace orvalen {

namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kLocalKey = "local=";
constexpr std::string_view kDestKey = "dest=";

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the token begins with the (lower-case) key, ignoring case.
bool StartsWithKey(std::string_view token, std::string_view key) {
    if (token.size() < key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (LowerAscii(token[i]) != key[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

CommandLineChoice ParseCommandLine(std::string_view line) {
    CommandLineChoice choice;
    std::string_view rest = line;
    for (;;) {
        const std::size_t blank = rest.find(kBlank);
        const std::string_view token = rest.substr(0, blank);
        if (StartsWithKey(token, kLocalKey)) {
            choice.localLocator = std::string(token.substr(kLocalKey.size()));
        } else if (StartsWithKey(token, kDestKey)) {
            choice.corrLocator = std::string(token.substr(kDestKey.size()));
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
