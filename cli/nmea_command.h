#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// nmea [FILE | --gpsd gpsd://HOST[:PORT][/DEVICE] [--count N]] [--dest LOCATOR] [--stop S]
//      [--rotation R] [--min-speed KMH] [--heading-source auto|course] [--declination D]
int RunNmeaCommand(CommandArgs args, CommandIo io);

}  // namespace orvalen
