/*
 * Turns command-line text into positions, locators and bearings, and prints the results as JSON or
 * as a bare locator. The small parsers at the top return an empty optional for bad input and print
 * nothing; the Run functions and ParseStationArgument turn that into a message and an exit status.
 * Text becomes whole degrees, minutes and seconds with a hemisphere, and the geodesy functions
 * work from that form. Locators of eight or ten characters are decoded in sixteenths of a second,
 * and are rounded to whole seconds when used as a bearing station. BearingJson is kept apart from
 * RunBearing so that another command can reuse its parsing and output.
 */
#include "cli/geodesy_commands.h"

#include <charconv>
#include <optional>
#include <string>

#include "cli/call_command.h"
#include "cli/station_json.h"
#include "country/country_position.h"
#include "country/station_text.h"
#include "geodesy/bearing.h"
#include "geodesy/coordinates.h"
#include "geodesy/locator.h"
#include "platform/ascii.h"
#include "platform/number_text.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

// The ranges the window's fields accept, the degrees extended to what the
// decimal forms reach (90 and 360).
constexpr int kMaxLatDeg = 90;
constexpr int kMaxLonDeg = 360;
constexpr int kMaxMinOrSec = 59;

constexpr int kDefaultHeading = 0;
constexpr int kMaxHeading = 360;  // as the window's heading field accepts

// Selects both the hemisphere letters ParseHemi accepts and the degree limit, 90 or 360, in
// ParseAxis and ParseLocateAxis.
enum class Axis { Lat, Lon };

// N/S for a latitude, E/O/W for a longitude (W is O), or the index 0, 1 or -1.
std::optional<int> ParseHemi(std::string_view text, Axis axis) {
    // Letters are tried when the text is one character long. A letter of the other axis, such as E
    // for a latitude, matches neither test, falls through to ParseInt and is refused there as not
    // being a number.
    if (text.size() == 1) {
        const char c = text[0];
        const bool lat = axis == Axis::Lat;
        if ((lat && (c == 'N' || c == 'n')) || (!lat && (c == 'E' || c == 'e'))) {
            return kHemiNorthOrEast;
        }
        if ((lat && (c == 'S' || c == 's')) ||
            (!lat && (c == 'O' || c == 'o' || c == 'W' || c == 'w'))) {
            return kHemiSouthOrWest;
        }
    }
    // The two constants are the ends of the index range, -1 to 1, so this line breaks if their
    // order changes. A longer text such as "-1" comes straight here.
    return ParseInt(text, kNoHemisphere, kHemiSouthOrWest);
}

// Builds one axis from its four separate texts. The result is empty as soon as one part is
// malformed or out of range, without telling which, so callers word their message for the whole
// axis.
std::optional<Coordinate> ParseAxis(std::string_view deg, std::string_view min,
                                    std::string_view sec, std::string_view hemi, Axis axis) {
    const auto d = ParseInt(deg, 0, axis == Axis::Lat ? kMaxLatDeg : kMaxLonDeg);
    const auto m = ParseInt(min, 0, kMaxMinOrSec);
    const auto s = ParseInt(sec, 0, kMaxMinOrSec);
    const auto h = ParseHemi(hemi, axis);
    if (!d || !m || !s || !h) {
        return std::nullopt;
    }
    // 90° and 360° are the ends of their ranges: nothing beyond them.
    if (*d == (axis == Axis::Lat ? kMaxLatDeg : kMaxLonDeg) && (*m != 0 || *s != 0)) {
        return std::nullopt;
    }
    return Coordinate{*d, *m, *s, *h};
}

// "D:M:S" followed by one hemisphere letter.
std::optional<Coordinate> ParseAxisText(std::string_view text, Axis axis) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The last character is split off before the colons are looked for. This is why the text must
    // not be empty: size() - 1 would wrap round.
    const std::string_view hemi = text.substr(text.size() - 1);
    const std::string_view dms = text.substr(0, text.size() - 1);
    const auto first = dms.find(':');
    // When no first colon exists the search starts at npos and finds nothing, so first + 1 is not
    // computed from npos. For "48:38:45N", first is 2 and second is 5.
    const auto second = dms.find(':', first == dms.npos ? first : first + 1);
    if (first == dms.npos || second == dms.npos) {
        return std::nullopt;
    }
    // A letter is required here: "1" as the last character is a digit of the
    // seconds, not an index.
    if (hemi[0] >= '0' && hemi[0] <= '9') {
        return std::nullopt;
    }
    // With those positions the parts are "48", "38" and "45". A third colon would stay inside the
    // seconds, where ParseInt refuses it, so extra fields need no test here.
    return ParseAxis(dms.substr(0, first), dms.substr(first + 1, second - first - 1),
                     dms.substr(second + 1), hemi, axis);
}

// The character at fault as its line of the message.
std::string LocatorFaultLine(const LocatorCharacterFault& fault) {
    // The expected kind of character is kept as source text and translated here, when the message
    // is built. The translated template must keep the order of %1 position, %2 character and %3
    // expectation.
    return FillText(ORV_TR("Locator", "Caractère %1 %2 : %3"),
                    {std::to_string(fault.position), Quoted(fault.character),
                     Translate("Locator", fault.expected)});
}

// Empty when the locator is accepted, otherwise the message to print: for a
// text of the wrong form, a second line names the character.
std::string CheckCliLocator(std::string_view given, AnyLocator& locator) {
    // The locator is an output as well: callers read its text, its six characters and Fine() from
    // it after an empty return. They must not use it for decoding when a message comes back.
    const char* message = CheckAnyLocator(given, locator);
    if (message == nullptr) {
        return {};
    }
    // The translated text goes into a separate variable because the comparison below needs the
    // untranslated message. Comparing the translation would lose the second line in other
    // languages.
    std::string text = Translate("Locator", message);
    // By content: each file may hold its own copy of the literal.
    if (std::string_view(message) == kAnyLocatorFormMessage) {
        // The search may find no single character to name; the message then keeps its one line.
        if (const std::optional<LocatorCharacterFault> fault =
                FindLocatorCharacterFault(locator.text)) {
            text += "\n" + LocatorFaultLine(*fault);
        }
    }
    return text;
}

// Degrees, minutes and seconds of a fine centre's magnitude, and its decimal
// degrees; the seconds keep their fraction.
struct FineAxis {
    double decimal;
    int deg, min;
    double sec;
    int hemi;
};

// Works on the magnitude and keeps the sign in hemi, so a zero counts as north or east. With 16
// units to a second, 2793848 gives 48 degrees, 2910 whole minutes of which 30 remain after % 60,
// and a remainder of 248 units, or 15.5 seconds.
FineAxis SplitFine(std::int64_t sixteenths) {
    constexpr std::int64_t kPerMinute = 60 * kSixteenthsPerSecond;
    constexpr std::int64_t kPerDegree = 3600 * kSixteenthsPerSecond;
    // The sign is removed first because C++ division and remainder keep it: a southern position
    // would otherwise give negative minutes and seconds beside its letter.
    const std::int64_t m = sixteenths < 0 ? -sixteenths : sixteenths;
    return FineAxis{static_cast<double>(m) / kPerDegree, static_cast<int>(m / kPerDegree),
                    static_cast<int>(m / kPerMinute % 60),
                    static_cast<double>(m % kPerMinute) / kSixteenthsPerSecond,
                    sixteenths < 0 ? kHemiSouthOrWest : kHemiNorthOrEast};
}

// The whole seconds nearest a fine centre, half a second up, for the
// computations that work in whole seconds as the window does.
JsonObject FineAxisJson(bool latitude, const FineAxis& a, bool tenCharacters) {
    // Enough digits for the centre of the cell: 15" and 7.5" for eight
    // characters, 0.625" and 0.3125" for ten.
    const int decimals = tenCharacters ? 7 : 6;
    // One decimal holds 7.5 exactly and four hold 0.3125 exactly, so the printed seconds lose
    // nothing.
    const int secondDecimals = tenCharacters ? 4 : 1;
    JsonObject json;
    // West is written O, a letter ParseHemi reads back. The numbers that follow are magnitudes
    // without a sign, so a reader of the JSON needs this field to place the point.
    json.AddString("hemi", latitude ? (a.hemi == kHemiSouthOrWest ? "S" : "N")
                                    : (a.hemi == kHemiSouthOrWest ? "O" : "E"))
        .AddFixed("decimal", a.decimal, decimals)
        .AddInt("deg", a.deg)
        .AddInt("min", a.min)
        .AddFixed("sec", a.sec, secondDecimals);
    return json;
}

// Digits, optionally a full stop and more digits: "48", "48.8566".
std::optional<double> ParseUnsignedDecimal(std::string_view text) {
    // Without a full stop, point is npos and substr(0, npos) takes the whole text as the integer
    // part. The fraction is then empty, which the test below tells apart from a trailing stop such
    // as "48.".
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == text.npos ? "" : text.substr(point + 1);
    const auto allDigits = [](std::string_view t) {
        for (const char c : t) {
            if (!IsAsciiDigit(c)) {
                return false;
            }
        }
        return true;
    };
    // from_chars would also read a minus sign, an exponent, "inf" or "nan", so the text is limited
    // to digits beforehand. Both sides of the stop need a digit: ".5" and "48." are refused.
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction) ||
        (point != text.npos && fraction.empty())) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Digits alone can still be too many for a double; from_chars then reports an error and the
    // text is refused. It ignores the locale, so a full stop is read the same way under a French
    // one.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// One axis for locate: decimal degrees with a hemisphere letter ("48.8566N",
// "72.7W"), a signed decimal ("-72.7" is south or west), or D:M:S with its
// letter. The decimal forms go the way of the window's decimal fields;
// `decimal` receives the decimal degrees shown beside the axis.
std::optional<Coordinate> ParseLocateAxis(std::string_view text, Axis axis, double& decimal) {
    // A colon decides for the D:M:S form, with no second attempt as a decimal. In both forms
    // `decimal` is written only when the axis is accepted.
    if (text.find(':') != text.npos) {
        const auto dms = ParseAxisText(text, axis);
        if (dms) {
            decimal = DmsToDecimal(*dms);
        }
        return dms;
    }
    // back() and front() below need at least one character.
    if (text.empty()) {
        return std::nullopt;
    }
    int hemi = kHemiNorthOrEast;
    std::string_view number = text;
    // A digit at the end means there is no letter, so ParseHemi is reached here with letters and
    // signs but not with the indexes 0 and 1. "48." stops here too, as its last character is no
    // hemisphere.
    if (!IsAsciiDigit(number.back())) {
        const auto letter = ParseHemi(number.substr(number.size() - 1), axis);
        if (!letter) {
            return std::nullopt;
        }
        hemi = *letter;
        number.remove_suffix(1);
    } else if (number.front() == '-') {
        hemi = kHemiSouthOrWest;
        number.remove_prefix(1);
    }
    const auto value = ParseUnsignedDecimal(number);
    // The limit is inclusive: 90 passes and 90.5 does not. The value has no sign at this point, so
    // no lower bound is needed.
    if (!value || *value > (axis == Axis::Lat ? kMaxLatDeg : kMaxLonDeg)) {
        return std::nullopt;
    }
    // The magnitude is stored as typed, before the conversion to whole seconds. For "-72.7" it is
    // 72.7, with the west or south side carried by the Coordinate.
    decimal = *value;
    return DecimalToDms(*value, hemi);
}

}  // namespace

std::string LocatorRefusalText(std::string& text) {
    const char* problem = CheckLocator(text);
    if (problem == nullptr) {
        return {};
    }
    std::string message = Translate("Locator", problem);
    // Six characters of the wrong form: a second line names the one at fault.
    if (CharacterCount(text) == static_cast<std::size_t>(kLocatorLength)) {
        if (const std::optional<LocatorCharacterFault> fault = FindLocatorCharacterFault(text)) {
            message += "\n" + LocatorFaultLine(*fault);
        }
    }
    return message;
}

// Tries coordinates, then a callsign, then a locator. `position` is written just before a
// successful return, and an empty optional means success. A bad coordinate is a usage error, while
// a callsign or locator that cannot be resolved gives kExitRefused.
std::optional<int> ParseStationArgument(std::string_view text, CommandIo io,
                                        StationPosition& position) {
    if (text.find_first_of(":,") != text.npos) {
        const auto comma = text.find(',');
        // Each axis as locate takes it: D:M:S or decimal degrees.
        double decimal = 0.0;
        // The text is split at its first comma: "48.6459N,2.0417E" gives "48.6459N" and "2.0417E".
        // A lone D:M:S axis has a colon but no comma, so both halves stay empty and the message
        // below is shown. A second comma ends up in the longitude, which refuses it.
        const auto lat = comma == text.npos
                             ? std::nullopt
                             : ParseLocateAxis(text.substr(0, comma), Axis::Lat, decimal);
        const auto lon = comma == text.npos
                             ? std::nullopt
                             : ParseLocateAxis(text.substr(comma + 1), Axis::Lon, decimal);
        if (!lat || !lon) {
            return UsageError(io, FillText(ORV_TR("orvalen-cli",
                                                  "position '%1' incorrecte : "
                                                  "D:M:S{N|S},D:M:S{E|O|W} ou degrés décimaux "
                                                  "comme 48.6459N,2.0417E attendus"),
                                           {text}));
        }
        position = StationPosition{*lat, *lon};
        return std::nullopt;
    }
    if (ClassifyStationText(text) == StationTextKind::Callsign) {
        const CountryFile* file = CliCountryFile(io);
        if (file == nullptr) {
            return kExitRefused;
        }
        // The lookup uses what CallsignOf extracts, while the message quotes the text as it was
        // typed.
        const std::optional<CountryMatch> match = file->Lookup(CallsignOf(text));
        if (!match) {
            io.err << FillText(ORV_TR("orvalen-cli",
                                      "orvalen-cli : l'indicatif '%1' n'est pas dans le fichier "
                                      "des pays\n"),
                               {text});
            return kExitRefused;
        }
        position = CountryPosition(*match).dms;
        return std::nullopt;
    }
    AnyLocator locator;
    if (const std::string message = CheckCliLocator(text, locator); !message.empty()) {
        io.err << message << '\n';
        return kExitRefused;
    }
    // A fine centre can fall on a half second, such as 7.5, and StationPosition holds integers, so
    // it is rounded here. RunDecode prints the same centre unrounded.
    if (locator.Fine()) {
        const FineCentre centre = DecodeFineLocator(locator.text);
        position = StationPosition{WholeSeconds(centre.lat), WholeSeconds(centre.lon)};
        return std::nullopt;
    }
    position = DecodeLocatorPosition(locator.six).dms;
    return std::nullopt;
}

int RunDecode(CommandArgs args, CommandIo io) {
    if (args.size() != 1) {
        return UsageError(
            io, ORV_TR("orvalen-cli", "decode prend un locator (voir orvalen-cli --help)"));
    }
    AnyLocator locator;
    if (const std::string message = CheckCliLocator(args[0], locator); !message.empty()) {
        io.err << message << '\n';
        return kExitRefused;
    }
    JsonObject json;
    json.AddString("locator", locator.text);
    if (locator.Fine()) {
        const FineCentre centre = DecodeFineLocator(locator.text);
        // The ten-character form needs more decimals than the eight-character one; FineAxisJson
        // picks them from this flag.
        const bool ten = locator.text.size() == kFinestLength;
        json.AddObject("lat", FineAxisJson(true, SplitFine(centre.lat), ten))
            .AddObject("lon", FineAxisJson(false, SplitFine(centre.lon), ten));
    } else {
        // Four and six characters share this path through the six-character form, yet the
        // "locator" field above keeps locator.text.
        const ShownPosition p = DecodeLocatorPosition(locator.six);
        json.AddObject("lat", AxisJson(true, p.dms.lat, p.latDecimal))
            .AddObject("lon", AxisJson(false, p.dms.lon, p.lonDecimal));
    }
    io.out << json.Text() << '\n';
    return kExitOk;
}

int RunEncode(CommandArgs args, CommandIo io) {
    if (args.size() != 8) {
        return UsageError(io, ORV_TR("orvalen-cli",
                                     "encode prend LATDEG LATMIN LATSEC LATHEMI "
                                     "LONDEG LONMIN LONSEC LONHEMI"));
    }
    // The axes are checked in turn, so when both are wrong the latitude is the one reported.
    const auto lat = ParseAxis(args[0], args[1], args[2], args[3], Axis::Lat);
    if (!lat) {
        return UsageError(io, ORV_TR("orvalen-cli",
                                     "latitude incorrecte : degrés de 0 à 90, minutes et secondes "
                                     "de 0 à 59, hémisphère N, S, 0, 1 ou -1"));
    }
    const auto lon = ParseAxis(args[4], args[5], args[6], args[7], Axis::Lon);
    if (!lon) {
        return UsageError(io, ORV_TR("orvalen-cli",
                                     "longitude incorrecte : degrés de 0 à 360, minutes et "
                                     "secondes de 0 à 59, hémisphère E, O, W, 0, 1 ou -1"));
    }
    io.out << EncodeLocator({*lat, *lon}) << '\n';
    return kExitOk;
}

int RunLocate(CommandArgs args, CommandIo io) {
    if (args.size() != 2) {
        return UsageError(
            io, ORV_TR("orvalen-cli", "locate prend LAT et LON (voir orvalen-cli --help)"));
    }
    ShownPosition p;
    // The decimal degrees go straight into p through the reference, and the whole seconds follow
    // once both axes are accepted.
    const auto lat = ParseLocateAxis(args[0], Axis::Lat, p.latDecimal);
    if (!lat) {
        return UsageError(io, FillText(ORV_TR("orvalen-cli",
                                              "latitude '%1' incorrecte : de 0 à 90 "
                                              "comme 48.8566N, -33.9 ou D:M:S{N|S}"),
                                       {args[0]}));
    }
    const auto lon = ParseLocateAxis(args[1], Axis::Lon, p.lonDecimal);
    if (!lon) {
        return UsageError(io, FillText(ORV_TR("orvalen-cli",
                                              "longitude '%1' incorrecte : de 0 à 360 comme "
                                              "2.3522E, 72.7W, -72.7 ou D:M:S{E|O|W}"),
                                       {args[1]}));
    }
    p.dms = {*lat, *lon};
    JsonObject json;
    // The locator is computed from the whole seconds, so it agrees with the printed degrees,
    // minutes and seconds and not necessarily with the last decimals typed.
    json.AddString("locator", EncodeLocator(p.dms))
        .AddObject("lat", AxisJson(true, p.dms.lat, p.latDecimal))
        .AddObject("lon", AxisJson(false, p.dms.lon, p.lonDecimal));
    io.out << json.Text() << '\n';
    return kExitOk;
}

int RunBearing(CommandArgs args, CommandIo io) {
    JsonObject json;
    BearingCommand command{};
    // Output waits until the whole command has been accepted, so a refused one leaves standard
    // output empty.
    if (const auto refused = BearingJson(args, io, json, command)) {
        return *refused;
    }
    io.out << json.Text() << '\n';
    return kExitOk;
}

std::optional<int> BearingJson(CommandArgs args, CommandIo io, JsonObject& json,
                               BearingCommand& command) {
    int heading = kDefaultHeading;
    int stop = kDefaultStop;
    int rotation = kDefaultRotation;
    struct Option {
        std::string_view name;
        int low, high;
        int* value;
    };
    // Each row points at the local variable it fills, which already holds its default. A repeated
    // option overwrites the earlier value, so the last one counts.
    const Option options[] = {
        {"--heading", 0, kMaxHeading, &heading},
        {"--stop", 0, kMaxStopAzimuth, &stop},
        {"--rotation", 0, 1, &rotation},
    };
    std::optional<DistanceUnit> unit;
    std::string_view stations[2];
    std::size_t stationCount = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--km" || arg == "--mi") {
            const DistanceUnit chosen =
                arg == "--mi" ? DistanceUnit::Miles : DistanceUnit::Kilometres;
            // Repeating the same unit is harmless; naming both is refused. The optional is what
            // tells an explicit --km from the default.
            if (unit && *unit != chosen) {
                return UsageError(io, ORV_TR("orvalen-cli", "--km et --mi s'excluent"));
            }
            unit = chosen;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& o : options) {
            if (arg == o.name) {
                option = &o;
            }
        }
        if (option != nullptr) {
            if (i + 1 == args.size()) {
                return UsageError(io, NeedsValueText(arg));
            }
            // The next argument is taken as the value whatever it looks like, so "--heading
            // --stop" is reported as a bad value for --heading.
            const std::string_view value = args[++i];
            const auto parsed = ParseInt(value, option->low, option->high);
            if (!parsed) {
                return UsageError(io, BadValueText(value, arg));
            }
            *option->value = *parsed;
        } else if (arg.starts_with("--") || stationCount == 2) {
            return UsageError(io, UnexpectedArgumentText(arg));
        } else {
            stations[stationCount++] = arg;
        }
    }
    if (stationCount != 2) {
        return UsageError(io, ORV_TR("orvalen-cli", "bearing prend deux stations, FROM et TO"));
    }
    BearingInput in{};
    // Stations are resolved after the whole command line has been read, so a mistyped option is
    // reported before the country file is opened for a callsign. FROM becomes the local end and TO
    // the far one.
    if (const auto refused = ParseStationArgument(stations[0], io, in.local)) {
        return *refused;
    }
    if (const auto refused = ParseStationArgument(stations[1], io, in.corr)) {
        return *refused;
    }
    in.mobileAzimuth = heading;
    const BearingResult r = ComputeBearingValues(in);
    const DistanceUnit chosen = unit.value_or(DistanceUnit::Kilometres);
    // The cast cannot wrap, since ParseInt kept stop at 0 or more. json and command are filled
    // from here on, so a refused call leaves both as the caller passed them.
    AddBearing(json, r, static_cast<unsigned>(stop), rotation, chosen);
    command = {r, stop, rotation, heading, chosen};
    return std::nullopt;
}

}  // namespace orvalen
