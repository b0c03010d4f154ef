// Dates and moments on the command line: ISO 8601 in UTC, to the second.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "astro/sky.h"

namespace orvalen {

// YYYY-MM-DD: the moment the date begins.
std::optional<UtcSeconds> ParseUtcDate(std::string_view text);
// YYYY-MM-DDTHH:MM:SSZ.
std::optional<UtcSeconds> ParseUtcMoment(std::string_view text);

std::string FormatUtcDate(UtcSeconds when);
std::string FormatUtcMoment(UtcSeconds when);

// The system clock, to the second.
UtcSeconds UtcNow();

}  // namespace orvalen
