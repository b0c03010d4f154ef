// What a station field's text is taken for: a locator, a callsign to look up
// in the country file, or neither.
#pragma once

#include <string>
#include <string_view>

namespace orvalen {

enum class StationTextKind {
    Locator,   // two letters then two digits: decoded as a locator, never looked up
    Callsign,  // letters and digits with a digit, '/' parts, 3 to 15 characters
    Neither,
};

inline constexpr std::size_t kMinCallsignLength = 3;
inline constexpr std::size_t kMaxCallsignLength = 15;
// Written before a callsign that has a locator's shape (=GB75RD).
inline constexpr char kCallsignMark = '=';

StationTextKind ClassifyStationText(std::string_view text);

// The callsign to look up: upper case, without the leading '='.
std::string CallsignOf(std::string_view text);

}  // namespace orvalen
