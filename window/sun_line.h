// The line of each station's Sun under the main window's results: whether it
// is day, civil twilight or night there now, and the next sunrise and sunset
// in UTC and in the computer's local time.
#pragma once

#include <optional>
#include <string>

#include "astro/sky.h"

namespace orvalen {

// A moment in the computer's local time.
using LocalTimeOf = UtcDateTime (*)(UtcSeconds when);
UtcDateTime SystemLocalTime(UtcSeconds when);

// The text for a station at `now`, translated; empty without a position.
std::string SunLineText(const std::optional<Place>& place, UtcSeconds now, LocalTimeOf localTime);

}  // namespace orvalen
