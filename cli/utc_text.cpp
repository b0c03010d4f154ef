/*
 * Converts between fixed-width UTC text and a count of seconds. Both parsers share DatePart for
 * the first ten characters, then apply their own exact length test, and formatting a date is
 * formatting a moment and cutting it. Malformed text yields an empty optional.
 */
#include "cli/utc_text.h"

#include <chrono>
#include <cstdio>

#include "platform/ascii.h"

namespace orvalen {

namespace {

// The digits of `text` from `at`, exactly `count` of them.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Short text gives an empty result here, which lets callers ask for digits before they have
    // tested the length.
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsAsciiDigit(text[i])) {
            return std::nullopt;
        }
        // "2024" builds up as 2, 20, 202, 2024.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

constexpr std::size_t kDateLength = 10;    // YYYY-MM-DD
constexpr std::size_t kMomentLength = 20;  // YYYY-MM-DDTHH:MM:SSZ

std::optional<UtcDateTime> DatePart(std::string_view text) {
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // The length test must come first, as it guards the indexing of the separators. Longer text
    // passes, because ParseUtcMoment hands over a whole moment; only the shape is tested, not the
    // range of month or day.
    if (text.size() < kDateLength || text[4] != '-' || text[7] != '-' || !year || !month || !day) {
        return std::nullopt;
    }
    return UtcDateTime{*year, *month, *day, 0, 0, 0};
}

}  // namespace

std::optional<UtcSeconds> ParseUtcDate(std::string_view text) {
    const auto date = DatePart(text);
    // DatePart tolerates trailing characters, so this exact length is what refuses a full moment
    // given as a date.
    if (text.size() != kDateLength || !date) {
        return std::nullopt;
    }
    return SecondsFromUtc(*date);
}

std::optional<UtcSeconds> ParseUtcMoment(std::string_view text) {
    auto moment = DatePart(text);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
               second = Digits(text, 17, 2);
    // The exact length is tested before the separators are indexed, up to position 19, and it also
    // refuses fractions of a second or a numeric offset.
    if (text.size() != kMomentLength || !moment || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z' || !hour || !minute || !second) {
        return std::nullopt;
    }
    moment->hour = *hour;
    moment->minute = *minute;
    moment->second = *second;
    return SecondsFromUtc(*moment);
}

std::string FormatUtcDate(UtcSeconds when) {
    return FormatUtcMoment(when).substr(0, kDateLength);
}

std::string FormatUtcMoment(UtcSeconds when) {
    const UtcDateTime t = UtcFromSeconds(when);
    char text[32];
    // A four-digit year gives 20 characters plus the terminator, within the 32 bytes; the zero
    // padding keeps the widths that the parsers expect.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

UtcSeconds UtcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace orvalen
