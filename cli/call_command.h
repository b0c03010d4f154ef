#pragma once

#include <optional>
#include <string_view>

#include "cli/cli_support.h"
#include "country/country_file.h"

namespace orvalen {

// call CALLSIGN... [--file PATH]
int RunCall(CommandArgs args, CommandIo io);

// The country file the stations of bearing, point and card are looked up in,
// read at its first use; nullptr (and why, on the error stream) when it
// cannot be read or holds no entity.
const CountryFile* CliCountryFile(CommandIo io);

}  // namespace orvalen
