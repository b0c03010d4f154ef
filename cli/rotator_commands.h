#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// point FROM TO --rotator TARGET [--heading H] [--stop S] [--rotation R]
int RunPoint(CommandArgs args, CommandIo io);

}  // namespace orvalen
