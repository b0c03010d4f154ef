#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// sun STATION [--date YYYY-MM-DD] [--at YYYY-MM-DDTHH:MM:SSZ]
int RunSun(CommandArgs args, CommandIo io);

}  // namespace orvalen
