#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// decode LOCATOR
int RunDecode(CommandArgs args, CommandIo io);
// encode LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI
int RunEncode(CommandArgs args, CommandIo io);
// locate LAT LON: the locator of decimal (or D:M:S) coordinates
int RunLocate(CommandArgs args, CommandIo io);
// bearing FROM TO [--heading H] [--stop S] [--rotation R]
int RunBearing(CommandArgs args, CommandIo io);

}  // namespace orvalen
