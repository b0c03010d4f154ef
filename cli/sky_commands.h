#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// track TARGET --from STATION [--at T] [--tle FILE] [--height M]
int RunTrack(CommandArgs args, CommandIo io);
// passes TARGET --from STATION [--at T] [--hours H] [--min-elevation E]
//        [--elevation-max 90|180] [--tle FILE] [--height M]
int RunPasses(CommandArgs args, CommandIo io);

}  // namespace orvalen
