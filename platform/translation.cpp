/*
 * Keeps one text lookup for the whole process and turns marked source texts into what the user
 * sees. Translate asks the lookup and falls back on the source text; FillText then puts values
 * into the result. The lookup is read without a lock, hence its installation before other threads
 * start.
 */
#include "platform/translation.h"

#include <utility>
#include <vector>

namespace orvalen {

namespace {

TextLookup& InstalledLookup() {
    static TextLookup lookup;
    return lookup;
}

}  // namespace

void SetTextLookup(TextLookup lookup) {
    InstalledLookup() = std::move(lookup);
}

std::string Translate(std::string_view context, std::string_view source) {
    const TextLookup& lookup = InstalledLookup();
    if (lookup) {
        // An empty translation counts as missing, so the source text shows instead of a blank.
        if (std::optional<std::string> found = lookup(context, source); found && !found->empty()) {
            return std::move(*found);
        }
    }
    return std::string(source);
}

// Only the pattern is scanned, so a "%2" inside an argument stays as it is. With one argument "A",
// "%1 %3" gives "A %3".
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9') {
                const auto n = static_cast<std::size_t>(next - '1');
                if (n < values.size()) {
                    out.append(values[n]);
                    ++i;
                    continue;
                }
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return FillText(ORV_TR("Text", "« %1 »"), {text});
}

}  // namespace orvalen
