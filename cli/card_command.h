#pragma once

#include "cli/cli_support.h"

namespace orvalen {

// card LOCATOR [--to LOCATOR] [--radius KM] [--heading H] [--size MM] [-o FILE]:
// the window's map card as an EMF file, on standard output by default.
int RunCard(CommandArgs args, CommandIo io);

}  // namespace orvalen
