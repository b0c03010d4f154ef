/*
 * Answers one command with a single JSON line: the sun's passages on one UTC day and its direction
 * at one moment. The argument loop runs first and returns at the first error, then the station
 * text is resolved into a place. That place feeds both the passage searches over the day and the
 * direction lookup. JSON goes to the output only after the whole object is built, so a refused
 * argument leaves no partial line.
 */
#include "cli/sun_command.h"

#include <optional>
#include <string>

#include "astro/sun.h"
#include "cli/geodesy_commands.h"
#include "cli/utc_text.h"
#include "map/projection.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

constexpr int kAngleDecimals = 2;

// The result is inserted with AddRaw, so the quotes must be added here; a missing passage becomes
// a bare null, not the string "null".
std::string MomentJson(const std::optional<UtcSeconds>& when) {
    return when ? JsonString(FormatUtcMoment(*when)) : "null";
}

std::string PolarJson(PolarSpell polar) {
    switch (polar) {
        case PolarSpell::Day:
            return JsonString("day");
        case PolarSpell::Night:
            return JsonString("night");
        case PolarSpell::None:
            break;
    }
    return "null";
}

}  // namespace

int RunSun(CommandArgs args, CommandIo io) {
    std::optional<std::string_view> station;
    std::optional<UtcSeconds> date, at;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--date" || arg == "--at") {
            if (i + 1 == args.size()) {
                return UsageError(io, NeedsValueText(arg));
            }
            // The value is taken whatever it starts with, and stepping the index keeps the loop
            // from reading it again as a station. A repeated option keeps its last value.
            const std::string_view value = args[++i];
            // "now" is accepted for --at alone; after --date it goes to ParseUtcDate and is
            // refused.
            const auto parsed = arg == "--date"  ? ParseUtcDate(value)
                                : value == "now" ? std::optional(UtcNow())
                                                 : ParseUtcMoment(value);
            if (!parsed) {
                return UsageError(io, BadValueText(value, arg));
            }
            (arg == "--date" ? date : at) = parsed;
        } else if (arg.starts_with("-") || station) {
            return UsageError(io, UnexpectedArgumentText(arg));
        } else {
            station = arg;
        }
    }
    if (!station) {
        return UsageError(io,
                          ORV_TR("orvalen-cli", "sun prend une STATION (voir orvalen-cli --help)"));
    }
    StationPosition position;
    if (const auto refused = ParseStationArgument(*station, io, position)) {
        return *refused;
    }
    const GeoPoint point = GeoPointFromDms(position);
    const Place place{point.lat, point.lon};
    const UtcSeconds moment = at.value_or(UtcNow());
    // Without --date, the day is the UTC one that contains the moment: 2024-03-20T15:30:00Z gives
    // a day starting at 2024-03-20T00:00:00Z. With both options the two are independent, so the
    // direction may belong to another day than the passages.
    const UtcSeconds dayStart = date.value_or(*ParseUtcDate(FormatUtcDate(moment)));
    const UtcSeconds dayEnd = dayStart + kSecondsPerDay;

    JsonObject json;
    json.AddString("date", FormatUtcDate(dayStart));
    // "polar" comes from this sunrise search only; the twilight searches below contribute just
    // their two moments.
    const SunPassages sun = FirstSunPassages(place, kSunriseElevationDeg, dayStart, dayEnd);
    json.AddRaw("sunrise", MomentJson(sun.rise));
    json.AddRaw("sunset", MomentJson(sun.set));
    json.AddRaw("polar", PolarJson(sun.polar));
    struct Twilight {
        std::string_view dawn, dusk;
        double elevationDeg;
    };
    const Twilight twilights[] = {
        {"civil_dawn", "civil_dusk", kCivilTwilightDeg},
        {"nautical_dawn", "nautical_dusk", kNauticalTwilightDeg},
        {"astronomical_dawn", "astronomical_dusk", kAstronomicalTwilightDeg},
    };
    for (const Twilight& t : twilights) {
        const SunPassages p = FirstSunPassages(place, t.elevationDeg, dayStart, dayEnd);
        json.AddRaw(t.dawn, MomentJson(p.rise));
        json.AddRaw(t.dusk, MomentJson(p.set));
    }
    const SkyDirection sky = SunDirection(place, moment);
    json.AddString("at", FormatUtcMoment(moment));
    json.AddFixed("azimuth", sky.azimuthDeg, kAngleDecimals);
    json.AddFixed("elevation", sky.elevationDeg, kAngleDecimals);
    io.out << json.Text() << '\n';
    return kExitOk;
}

}  // namespace orvalen
