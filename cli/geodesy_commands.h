#pragma once

#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "geodesy/bearing.h"

namespace orvalen {

// decode LOCATOR
int RunDecode(CommandArgs args, CommandIo io);
// encode LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI
int RunEncode(CommandArgs args, CommandIo io);
// locate LAT LON: the locator of decimal (or D:M:S) coordinates
int RunLocate(CommandArgs args, CommandIo io);
// bearing FROM TO [--heading H] [--stop S] [--rotation R] [--km | --mi]
int RunBearing(CommandArgs args, CommandIo io);

// CheckLocator's refusal of a six-character locator in the program's
// language, with the character at fault for a text of the wrong form; empty
// when valid (the text comes back upper-cased).
std::string LocatorRefusalText(std::string& text);

// A station as `bearing` takes it (a locator or D:M:S{N|S},D:M:S{E|O|W}), in
// the whole degrees, minutes and seconds the bearing reads; when refused,
// writes why and returns the exit status.
std::optional<int> ParseStationArgument(std::string_view text, CommandIo io,
                                        StationPosition& position);

// What `bearing` computes and prints for its arguments, as an object that a
// caller may extend; the exit status when the arguments are refused.
struct BearingCommand {
    BearingResult result;
    int stop;      // end stop of the rotator byte
    int rotation;  // its sense
    int heading;
    DistanceUnit unit;  // of the distances printed; LongPathOf gives the other way round
};
std::optional<int> BearingJson(CommandArgs args, CommandIo io, JsonObject& json,
                               BearingCommand& command);

}  // namespace orvalen
