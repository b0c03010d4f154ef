// orvalen-cli: the geodesy and rotator computations of Orvalen for scripts.
// Each command prints one JSON object (or one value) on one line.

#include <iostream>
#include <string_view>
#include <vector>

#include "cli/call_command.h"
#include "cli/card_command.h"
#include "cli/cli_support.h"
#include "cli/geodesy_commands.h"
#include "cli/nmea_command.h"
#include "cli/rotator_commands.h"
#include "cli/sky_commands.h"
#include "cli/sun_command.h"
#include "platform/build_info.h"

namespace orvalen {
namespace {

struct Command {
    std::string_view name;
    CommandFunction run;
    std::string_view usage;  // synopsis line, then explanation lines
};

// One line per subcommand.
const Command kCommands[] = {
    {"decode", RunDecode,
     "decode LOCATOR\n"
     "      the centre of a locator of 4, 6, 8 or 10 characters; six as the window\n"
     "      decodes them, four completed with LL as the window completes a square\n"},
    {"encode", RunEncode,
     "encode LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI\n"
     "      the locator of a position; degrees 0 to 90 and 0 to 360, minutes and\n"
     "      seconds 0 to 59; hemispheres N or S, E or O (W is O), or 0, 1 or -1\n"},
    {"locate", RunLocate,
     "locate LAT LON\n"
     "      the locator and degrees, minutes, seconds of a position in decimal\n"
     "      degrees (48.8566N 2.3522E, 72.7W or 72.7O, or signed: -33.9 -72.7) or\n"
     "      D:M:S with its letter; decimals rounded to five, as the window does\n"},
    {"bearing", RunBearing,
     "bearing FROM TO [--heading H] [--stop S] [--rotation R] [--km | --mi]\n"
     "      distance, the true azimuth (the great-circle heading from FROM),\n"
     "      the relative azimuth, the reverse azimuth (the heading from TO back to\n"
     "      FROM) and the rotator byte; a station is a locator or LAT,LON, each\n"
     "      as locate takes it (48:38:45N,2:2:30E or 48.6459N,2.0417E); heading\n"
     "      H 0 to 360 (default 0), end stop S 0 to 359 (default 180), rotation\n"
     "      R 1 inverse or 0 clockwise (default 1); long_path is the other way\n"
     "      round the great circle; distances in km (default) or with --mi in miles\n"},
    {"nmea", RunNmeaCommand,
     "nmea [FILE | --gpsd gpsd://HOST[:PORT][/DEVICE] [--count N]] [--dest LOCATOR]\n"
     "     [--stop S] [--rotation R] [--min-speed KMH] [--heading-source auto|course]\n"
     "     [--declination D]\n"
     "      one line per RMC fix read from FILE (default standard input); with\n"
     "      --dest also the bearing from the fix to LOCATOR, as bearing gives it;\n"
     "      the course is the heading from KMH on (default 5, 0: whenever sent);\n"
     "      with auto (the default) a fresh HDT, THS, HDG or HDM heading wins, a\n"
     "      magnetic one corrected by RMC's variation or else D (degrees, east +);\n"
     "      --gpsd reads a gpsd daemon until interrupted or N fixes are printed\n"},
    {"point", RunPoint,
     "point FROM TO --rotator TARGET [--long-path] [--heading H] [--stop S] [--rotation R]\n"
     "      what bearing gives, then turns the rotator once towards the relative\n"
     "      azimuth (the opposite one with --long-path) and adds \"commanded\" (the\n"
     "      azimuth sent, in the rotator's own frame); TARGET is rotctld://HOST[:PORT],\n"
     "      hamlib:MODEL[:PATH][?TOKEN=VALUE&..] or a parallel device or file for the\n"
     "      byte (with --stop and --rotation)\n"},
    {"park", RunPark,
     "park --rotator TARGET [--azimuth A [--stop S] [--rotation R]]\n"
     "      sends a rotctld or Hamlib rotator to its park position; with --azimuth,\n"
     "      to azimuth A (0 to 359) in the rotator's own frame instead, which a\n"
     "      parallel device's byte also takes (with --stop and --rotation)\n"},
    {"stop", RunStop,
     "stop --rotator TARGET\n"
     "      stops a rotctld or Hamlib rotator where it stands; a parallel device\n"
     "      has no stop (exit status 2)\n"},
    {"position", RunPosition,
     "position --rotator TARGET\n"
     "      where a rotctld or Hamlib rotator points, in its own frame\n"},
    {"call", RunCall,
     "call CALLSIGN... [--file PATH]\n"
     "      the country of each callsign from the country file (cty.dat; PATH, else\n"
     "      the first data folder's, else Debian's): entity, main prefix, continent,\n"
     "      zones, position and UTC offset (east positive), whether an exact entry\n"
     "      decided, and the file's date\n"},
    {"card", RunCard,
     "card LOCATOR [--to LOCATOR] [--radius KM] [--heading H] [--size MM]\n"
     "     [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [-o FILE]\n"
     "      the map card of [Compas] Carte as an EMF file (standard output by\n"
     "      default): the world in the azimuthal-equidistant projection about\n"
     "      LOCATOR, with the path to --to; radius from 500 km (default the whole\n"
     "      world), turned so that heading H is up (default 0), MM millimetres wide\n"
     "      (default 200); stations as bearing takes them; with --at, night and\n"
     "      civil twilight of that moment shaded and the grey line drawn\n"},
    {"sun", RunSun,
     "sun STATION [--date YYYY-MM-DD] [--at YYYY-MM-DDTHH:MM:SSZ | --at now]\n"
     "      the Sun at STATION (as bearing takes it): the first sunrise and sunset\n"
     "      of that UTC date (default the date of --at; null when it falls on the\n"
     "      next or previous date), \"polar\" day or night when there is neither,\n"
     "      the civil, nautical and astronomical dawn and dusk, and the Sun's\n"
     "      azimuth and elevation at --at (default now); times in UTC\n"},
    {"track", RunTrack,
     "track TARGET --from STATION [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [--tle FILE]\n"
     "      [--height M]\n"
     "      where TARGET stands in the sky of STATION (as bearing takes it, M metres\n"
     "      above the WGS84 ellipsoid, default 0): moon, sun, or a satellite of the\n"
     "      element file (default satellites.tle in the data folders) by name or\n"
     "      catalogue number; azimuth and elevation (degrees, no refraction), range\n"
     "      and range rate (km, km/s; positive receding), the Moon's next rise and\n"
     "      set, a satellite's element epoch and whether it is older than 14 days\n"},
    {"passes", RunPasses,
     "passes SATELLITE --from STATION [--at T] [--hours H] [--min-elevation E]\n"
     "       [--elevation-max 90|180] [--tle FILE] [--height M]\n"
     "      one line per pass over the next H hours (default 24) above E degrees\n"
     "      (default 0): start, highest point and end with their azimuths and\n"
     "      elevations; with --elevation-max 180 a pass whose azimuth would swing\n"
     "      by more than 90 degrees near its top is given flipped (azimuth + 180,\n"
     "      elevation 180 - e)\n"},
};

void PrintHelp(std::ostream& out) {
    out << "usage: orvalen-cli COMMAND ARGUMENTS\n"
           "       orvalen-cli --help | --version\n"
           "\n"
           "Commands:\n";
    for (const Command& c : kCommands) {
        out << "  " << c.usage;
    }
    out << "\n"
           "Numbers are written with a full stop. Exit status: 0 done, 1 a locator,\n"
           "a callsign, a rotator or a sky target refused, a gpsd daemon not reached or gone, or a "
           "card file\n"
           "not written (its message on standard error), 2 a bad argument.\n";
}

int RunCli(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandIo io{std::cout, std::cerr};
    if (args.empty()) {
        return UsageError(io, "no command given (see orvalen-cli --help)");
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "orvalen-cli " << kOrvalenVersion << '\n';
        return kExitOk;
    }
    for (const Command& c : kCommands) {
        if (args[0] == c.name) {
            return c.run(CommandArgs(args).subspan(1), io);
        }
    }
    return UsageError(io,
                      "unknown command '" + std::string(args[0]) + "' (see orvalen-cli --help)");
}

}  // namespace
}  // namespace orvalen

int main(int argc, char** argv) {
    return orvalen::RunCli(argc, argv);
}
