#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// point FROM TO --rotator TARGET [--long-path] [--heading H] [--stop S] [--rotation R]
int RunPoint(CommandArgs args, CommandIo io);
// park --rotator TARGET [--azimuth A [--stop S] [--rotation R]]
int RunPark(CommandArgs args, CommandIo io);
// stop --rotator TARGET
int RunStop(CommandArgs args, CommandIo io);
// position --rotator TARGET
int RunPosition(CommandArgs args, CommandIo io);

}  // namespace orvalen
