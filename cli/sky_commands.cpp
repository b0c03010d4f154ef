/*
 * Tells where the Moon, the Sun or a satellite stands in a station's sky, and when a satellite
 * passes over it, as lines of JSON. Both commands first turn their arguments into a SkyRequest in
 * which the station, the moment and the element file are settled. A satellite is then looked up in
 * that file and computed through a SatelliteView; the Moon and the Sun need no elements. track can
 * also turn a Hamlib rotator once, and prints its line only after that has worked, while passes
 * prints a line for each pass and commands nothing.
 */
#include "cli/sky_commands.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "astro/moon.h"
#include "cli/geodesy_commands.h"
#include "cli/utc_text.h"
#include "config/settings.h"
#include "geodesy/angle.h"
#include "map/projection.h"
#include "orbit/element_file.h"
#include "orbit/pass_plan.h"
#include "orbit/passes.h"
#include "platform/ascii.h"
#include "platform/data_files.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/translation.h"
#include "rotator/rotator_command.h"
#include "rotator/rotator_target.h"

namespace orvalen {

namespace {

constexpr int kAngleDecimals = 4;
constexpr int kRangeDecimals = 3;
constexpr int kRateDecimals = 6;
// Elements older than this are shown as such.
constexpr double kStaleDays = 14.0;
constexpr double kSecondsPerDayD = 86400.0;
constexpr int kDefaultHours = 24;
constexpr int kMaxHours = 24 * 30;
constexpr int kMaxMinElevation = 89;
constexpr int kRotatorElevationFlip = 180;
constexpr int kRotatorElevationPlain = 90;
constexpr int kFullTurn = 360;
// A rotator's azimuth range lies within these.
constexpr int kMinRangeAzimuth = -360;
constexpr int kMaxRangeAzimuth = 720;
// 360 is accepted as well as 0: CommandSky folds the azimuth into one turn after subtracting the
// heading, so both give the same result.
constexpr int kMaxHeading = 360;
// The next rise and set of the Moon and the Sun are looked for this far on.
constexpr UtcSeconds kPassageSearch = 2 * 86400;

// What either command was asked for, with the defaults already in place. `target` and `rotator`
// are views into the argument texts and must not outlive them; `tlePath` owns its text because it
// may come from FindDataFile instead.
struct SkyRequest {
    std::string_view target;
    orbit::GeodeticStation station{0.0, 0.0, kStationAltitudeSetting.defaultValue};
    UtcSeconds at = 0;
    std::string tlePath;
    int hours = kDefaultHours;
    int minElevation = 0;
    int elevationMax = kRotatorElevationPlain;
    // A rotator's ranges for passes: given when either option is.
    bool forRotator = false;
    // One option alone is enough for a plan, the other keeping its default: --elevation-max 180
    // goes with azimuths 0 to 360, and --azimuth-range with an elevation limit of 90.
    int azimuthMin = 0, azimuthMax = kFullTurn;
    std::optional<std::string_view> rotator;
    int heading = 0;
};

// Fills `req` and returns nothing, or returns the exit code to end with. `passes` selects the
// options that are known as well as the command name in the message. The target and the options
// may come in any order, and a repeated option keeps its last value.
std::optional<int> ParseSkyArguments(CommandArgs args, CommandIo io, bool passes, SkyRequest& req) {
    std::optional<std::string_view> target, from;
    std::optional<UtcSeconds> at;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--")) {
            // One argument without leading dashes is accepted, so a satellite name with spaces
            // must arrive as a single quoted argument.
            if (target) {
                return UsageError(io, UnexpectedArgumentText(arg));
            }
            target = arg;
            continue;
        }
        // An option of the other command is refused here, so the chain below needs no test of
        // `passes`. Its last branch also relies on this: a new option added here needs a branch of
        // its own, or it would be read as an azimuth range.
        const bool known = arg == "--from" || arg == "--at" || arg == "--tle" ||
                           arg == "--height" ||
                           (!passes && (arg == "--rotator" || arg == "--heading")) ||
                           (passes && (arg == "--hours" || arg == "--min-elevation" ||
                                       arg == "--elevation-max" || arg == "--azimuth-range"));
        if (!known) {
            return UsageError(io, UnexpectedArgumentText(arg));
        }
        if (i + 1 == args.size()) {
            return UsageError(io, NeedsValueText(arg));
        }
        const std::string_view value = args[++i];
        const auto bad = [&]() { return UsageError(io, BadValueText(value, arg)); };
        if (arg == "--from") {
            from = value;
        } else if (arg == "--at") {
            // A moment that cannot be read leaves `at` empty and is refused at once; a missing
            // --at is no error and becomes the current time after the loop.
            at = value == "now" ? std::optional(UtcNow()) : ParseUtcMoment(value);
            if (!at) {
                return bad();
            }
        } else if (arg == "--tle") {
            req.tlePath = std::string(value);
        } else if (arg == "--height") {
            const auto h =
                ParseInt(value, kStationAltitudeSetting.minValue, kStationAltitudeSetting.maxValue);
            if (!h) {
                return bad();
            }
            req.station.heightM = *h;
        } else if (arg == "--rotator") {
            req.rotator = value;
        } else if (arg == "--heading") {
            const auto h = ParseInt(value, 0, kMaxHeading);
            if (!h) {
                return bad();
            }
            req.heading = *h;
        } else if (arg == "--hours") {
            const auto h = ParseInt(value, 1, kMaxHours);
            if (!h) {
                return bad();
            }
            req.hours = *h;
        } else if (arg == "--min-elevation") {
            const auto e = ParseInt(value, 0, kMaxMinElevation);
            if (!e) {
                return bad();
            }
            req.minElevation = *e;
        } else if (arg == "--elevation-max") {
            const auto e = ParseInt(value, kRotatorElevationPlain, kRotatorElevationFlip);
            // ParseInt lets the whole span from 90 to 180 through, and this keeps its two ends
            // only: 135 is refused.
            if (!e || (*e != kRotatorElevationPlain && *e != kRotatorElevationFlip)) {
                return bad();
            }
            req.elevationMax = *e;
            req.forRotator = true;
        } else {
            // Only --azimuth-range is left here. The search starts at the second character, so a
            // leading colon is no separator: "-180:540" splits at index 4 into -180 and 540, while
            // ":90" has no separator and is refused.
            const std::size_t colon = value.find(':', 1);
            const auto lo =
                colon == std::string_view::npos
                    ? std::nullopt
                    : ParseInt(value.substr(0, colon), kMinRangeAzimuth, kMaxRangeAzimuth);
            const auto hi =
                colon == std::string_view::npos
                    ? std::nullopt
                    : ParseInt(value.substr(colon + 1), kMinRangeAzimuth, kMaxRangeAzimuth);
            // The upper end must be greater than the lower: 90:90 and 270:90 are refused, and a
            // range through north is written past a full turn, as 270:450.
            if (!lo || !hi || *hi <= *lo) {
                return bad();
            }
            req.azimuthMin = *lo;
            req.azimuthMax = *hi;
            req.forRotator = true;
        }
    }
    if (!target || !from) {
        return UsageError(io, FillText(ORV_TR("orvalen-cli",
                                              "%1 prend une TARGET et --from STATION "
                                              "(voir orvalen-cli --help)"),
                                       {passes ? "passes" : "track"}));
    }
    StationPosition position;
    if (const auto refused = ParseStationArgument(*from, io, position)) {
        return refused;
    }
    const GeoPoint point = GeoPointFromDms(position);
    req.station.latitudeDeg = point.lat;
    req.station.longitudeDeg = point.lon;
    req.target = *target;
    req.at = at.value_or(UtcNow());
    // An empty --tle value counts as none given and leads to the default satellite file too.
    if (req.tlePath.empty()) {
        req.tlePath = FindDataFile(std::string(kSatelliteFileSetting.defaultValue));
    }
    return std::nullopt;
}

// An element file's fault in the program's language (orbit/ knows no
// translation; its own DescribeElementError is the English of these).
std::string ElementErrorText(const orbit::ElementFileError& e) {
    // The cases only pick a marked source text; it is translated once, in the return statement, so
    // a new case needs ORV_TR_NOOP and not ORV_TR.
    const char* what = "";
    switch (e.fault) {
        case orbit::ElementFault::NoSecondLine:
            what = ORV_TR_NOOP("orvalen-cli", "ligne 1 d'éléments sans sa ligne 2");
            break;
        case orbit::ElementFault::NoFirstLine:
            what = ORV_TR_NOOP("orvalen-cli", "ligne 2 d'éléments sans sa ligne 1");
            break;
        case orbit::ElementFault::TooShort:
            what = ORV_TR_NOOP("orvalen-cli", "ligne d'éléments de moins de 69 colonnes");
            break;
        case orbit::ElementFault::Checksum:
            what = ORV_TR_NOOP("orvalen-cli", "le chiffre de contrôle ne correspond pas");
            break;
        case orbit::ElementFault::Column:
            what = ORV_TR_NOOP("orvalen-cli", "champ mal formé");
            break;
        case orbit::ElementFault::CatalogMismatch:
            what = ORV_TR_NOOP("orvalen-cli", "les deux lignes nomment des objets différents");
            break;
        case orbit::ElementFault::VerificationTimes:
            what = ORV_TR_NOOP("orvalen-cli", "heures de début, de fin et pas mal formées");
            break;
    }
    // Without a positive column the place is given by the line alone.
    const std::string where =
        e.column > 0 ? FillText(ORV_TR("orvalen-cli", "ligne %1, colonne %2"),
                                {std::to_string(e.line), std::to_string(e.column)})
                     : FillText(ORV_TR("orvalen-cli", "ligne %1"), {std::to_string(e.line)});
    return FillText(ORV_TR("orvalen-cli", "%1 : %2 ; jeu ignoré"),
                    {where, Translate("orvalen-cli", what)});
}

// The target's element set from the file, its faults on the error stream.
std::optional<int> FindElementSet(const SkyRequest& req, CommandIo io, orbit::ElementSet& found) {
    // A file that is unreadable or too large ends the command. Faults inside a file do not: each
    // is reported on the error stream and the search goes on among the sets that were loaded.
    orbit::ElementFile file;
    const orbit::ElementFileLoad load = orbit::LoadElementFile(req.tlePath, file);
    if (load == orbit::ElementFileLoad::Unreadable) {
        io.err << FillText(
            ORV_TR("orvalen-cli", "orvalen-cli : impossible de lire le fichier d'éléments '%1'\n"),
            {req.tlePath});
        return kExitRefused;
    }
    if (load == orbit::ElementFileLoad::TooLarge) {
        io.err << FillText(
            ORV_TR("orvalen-cli", "orvalen-cli : le fichier d'éléments '%1' est trop grand\n"),
            {req.tlePath});
        return kExitRefused;
    }
    for (const orbit::ElementFileError& e : file.errors) {
        io.err << FillText(ORV_TR("orvalen-cli", "%1 : %2"), {req.tlePath, ElementErrorText(e)})
               << '\n';
    }
    // A target that reads as a number from 0 to 99999 is compared with the catalog numbers, but
    // the names are still tried as well. The first match in file order wins, even if a later set
    // has the same number or name.
    const std::optional<int> number = ParseInt(req.target, 0, 99999);
    for (const orbit::ElementSet& set : file.sets) {
        if ((number && set.elements.catalogNumber == *number) ||
            EqualsIgnoringAsciiCase(set.name, req.target)) {
            found = set;
            return std::nullopt;
        }
    }
    io.err << FillText(
        ORV_TR("orvalen-cli", "orvalen-cli : aucun jeu d'éléments pour '%1' dans '%2'\n"),
        {req.target, req.tlePath});
    return kExitRefused;
}

// Gives finished JSON, a quoted moment or a bare null, which is why callers hand it to AddRaw.
std::string MomentJson(const std::optional<UtcSeconds>& when) {
    return when ? JsonString(FormatUtcMoment(*when)) : "null";
}

// Shared by the Moon, the Sun and the satellites so that their lines have the same members and
// decimals.
void AddLook(JsonObject& json, double az, double el, double km, double rate) {
    json.AddFixed("azimuth", az, kAngleDecimals)
        .AddFixed("elevation", el, kAngleDecimals)
        .AddFixed("range_km", km, kRangeDecimals)
        .AddFixed("range_rate_km_s", rate, kRateDecimals);
}

// Rounds to the nearest second where a plain cast would cut off: 99.6 becomes 100, not 99.
UtcSeconds RoundedSecond(double t) {
    return static_cast<UtcSeconds>(std::llround(t));
}

// The time is rounded to a second but the angles are those of the exact moment, so asking again
// for the printed time can give slightly different angles.
JsonObject PointJson(const orbit::PassPoint& p) {
    JsonObject json;
    json.AddString("at", FormatUtcMoment(RoundedSecond(p.unixSeconds)))
        .AddFixed("azimuth", p.azimuthDeg, kAngleDecimals)
        .AddFixed("elevation", p.elevationDeg, kAngleDecimals);
    return json;
}

// The age is negative when the asked moment lies before the epoch, and the stale test takes its
// size: 20 days after and 20 days before are both stale, exactly 14 days is not.
void AddElementsAge(JsonObject& json, const orbit::ElementSet& set, UtcSeconds at) {
    const double epoch = orbit::JulianToUnix(orbit::EpochJulianDate(set.elements));
    const double ageDays = (static_cast<double>(at) - epoch) / kSecondsPerDayD;
    json.AddString("epoch", FormatUtcMoment(RoundedSecond(epoch)))
        .AddFixed("elements_age_days", ageDays, 2)
        .AddBool("stale", std::fabs(ageDays) > kStaleDays);
}

// Turns a Hamlib rotator once towards a target above the horizon: the
// azimuth relative to the heading, the elevation as it is on a rotator with
// that axis. Below the horizon nothing is sent.
std::optional<int> CommandSky(const SkyRequest& req, double azimuth, double elevation, CommandIo io,
                              JsonObject& json) {
    // No rotator was asked for, so the JSON gets no "commanded" member at all. An empty return
    // means that the caller goes on and prints, not that something was sent.
    if (!req.rotator) {
        return std::nullopt;
    }
    const RotatorTarget target = ParseRotatorTarget(*req.rotator);
    // Tested before the elevation, so an unsuited target is refused even while the body is below
    // the horizon.
    if (!target.DrivenByHamlib()) {
        io.err << ORV_TR("orvalen-cli",
                         "orvalen-cli : track ne commande qu'un rotor rotctld ou Hamlib\n");
        return kExitRefused;
    }
    // An elevation of exactly 0 is still sent; below it the null tells the reader that a rotator
    // was named but not turned.
    if (elevation < 0.0) {
        json.AddRaw("commanded", "null");
        return std::nullopt;
    }
    // Azimuth 10 with heading 30 gives -20, which folds to 340. Rounding can reach the full turn
    // again, 359.7 becoming 360, hence the second fold, to 0.
    const int relative =
        Normalise360(std::int64_t{std::lround(Normalise360(azimuth - req.heading))});
    HamlibRotator controller(target);
    bool open = false;
    double commanded = 0.0;
    std::optional<double> commandedElevation;
    const RotatorStatus status = CommandRotatorAzEl(controller, open, relative, elevation,
                                                    std::nullopt, commanded, commandedElevation);
    if (!status.Ok()) {
        io.err << RotatorFaultText(status, target) << '\n';
        return kExitRefused;
    }
    JsonObject sent;
    sent.AddFixed("azimuth", commanded, 1);
    // Without a commanded elevation the member is written as null, so the object has the same
    // members either way.
    if (commandedElevation) {
        sent.AddFixed("elevation", *commandedElevation, 1);
    } else {
        sent.AddRaw("elevation", "null");
    }
    json.AddObject("commanded", sent);
    return std::nullopt;
}

}  // namespace

int RunTrack(CommandArgs args, CommandIo io) {
    SkyRequest req;
    if (const auto refused = ParseSkyArguments(args, io, false, req)) {
        return *refused;
    }
    const Place place{req.station.latitudeDeg, req.station.longitudeDeg};
    const double t = static_cast<double>(req.at);
    JsonObject json;
    json.AddString("target", req.target).AddString("at", FormatUtcMoment(req.at));
    // These two words, in any letter case, are tested before the element file is read, so a set
    // with such a name can be reached only by its catalog number.
    if (EqualsIgnoringAsciiCase(req.target, "moon") || EqualsIgnoringAsciiCase(req.target, "sun")) {
        const bool moon = EqualsIgnoringAsciiCase(req.target, "moon");
        const TopocentricBody b =
            moon ? MoonFrom(place, req.station.heightM, t) : SunFrom(place, req.station.heightM, t);
        AddLook(json, b.direction.azimuthDeg, b.direction.elevationDeg, b.rangeKm, b.rangeRateKmS);
        if (moon) {
            // The Moon rises roughly 50 minutes later each day, so a single day can lack a rise or
            // a set; the search runs for two days from the asked moment. One that is not found is
            // printed as null.
            const MoonPassages p =
                FirstMoonPassages(place, req.station.heightM, req.at, req.at + kPassageSearch);
            json.AddRaw("rise", MomentJson(p.rise)).AddRaw("set", MomentJson(p.set));
        }
        // The rotator is turned before anything is printed, so a refusal or a fault leaves no JSON
        // line on the output.
        if (const auto refused =
                CommandSky(req, b.direction.azimuthDeg, b.direction.elevationDeg, io, json)) {
            return *refused;
        }
        io.out << json.Text() << '\n';
        return kExitOk;
    }
    orbit::ElementSet set;
    if (const auto refused = FindElementSet(req, io, set)) {
        return *refused;
    }
    orbit::SatelliteView view(set.elements, req.station);
    const std::optional<orbit::LookAngles> look = view.At(t);
    // The orbit model may have no answer for these elements at this moment; stopping here keeps
    // the rotator from being sent anywhere.
    if (!look) {
        io.err << FillText(ORV_TR("orvalen-cli",
                                  "orvalen-cli : le modèle d'orbite refuse '%1' à cet "
                                  "instant (éléments périmés ou mal formés)\n"),
                           {req.target});
        return kExitRefused;
    }
    json.AddString("name", set.name).AddInt("catalog_number", set.elements.catalogNumber);
    AddLook(json, look->azimuthDeg, look->elevationDeg, look->rangeKm, look->rangeRateKmS);
    AddElementsAge(json, set, req.at);
    if (const auto refused = CommandSky(req, look->azimuthDeg, look->elevationDeg, io, json)) {
        return *refused;
    }
    io.out << json.Text() << '\n';
    return kExitOk;
}

int RunPasses(CommandArgs args, CommandIo io) {
    SkyRequest req;
    if (const auto refused = ParseSkyArguments(args, io, true, req)) {
        return *refused;
    }
    // Turned away before the element file is loaded, with a pointer to track for the Moon.
    if (EqualsIgnoringAsciiCase(req.target, "moon") || EqualsIgnoringAsciiCase(req.target, "sun")) {
        return UsageError(io, ORV_TR("orvalen-cli",
                                     "passes prend un satellite ; track donne le lever et "
                                     "le coucher de la Lune"));
    }
    orbit::ElementSet set;
    if (const auto refused = FindElementSet(req, io, set)) {
        return *refused;
    }
    orbit::SatelliteView view(set.elements, req.station);
    const double from = static_cast<double>(req.at);
    // The window counts from the asked moment, not from midnight: 24 hours end 86400 seconds after
    // it.
    const double to = from + req.hours * 3600.0;
    const orbit::RotatorAxes axes{static_cast<double>(req.azimuthMin),
                                  static_cast<double>(req.azimuthMax),
                                  static_cast<double>(req.elevationMax)};
    // Each pass is one JSON object on its own line. With no pass in the window nothing is printed,
    // and the exit code is still kExitOk.
    for (const orbit::Pass& p : orbit::FindPasses(view, from, to, req.minElevation)) {
        JsonObject json;
        if (!req.forRotator) {
            json.AddObject("start", PointJson(p.start))
                .AddObject("highest", PointJson(p.highest))
                .AddObject("end", PointJson(p.end));
        } else {
            // As that rotator flies it: the plan that prefers the pass as it
            // is, from where it rises.
            const orbit::PassPlan plan = orbit::PlanPass(view, p, axes, p.start.azimuthDeg);
            // Swaps a point's sky direction for what the rotator would be told at that moment and
            // leaves its time alone. Where the plan gives no command, the sky direction is shown
            // instead.
            const auto flown = [&](const orbit::PassPoint& point) {
                const auto c = orbit::PlannedCommand(view, p, plan, axes, point.unixSeconds);
                orbit::PassPoint shown = point;
                if (c) {
                    shown.azimuthDeg = c->azimuth;
                    shown.elevationDeg = c->elevation;
                }
                return PointJson(shown);
            };
            json.AddObject("start", flown(p.start))
                .AddObject("highest", flown(p.highest))
                .AddObject("end", flown(p.end))
                .AddBool("flipped", plan.flipped)
                .AddBool("fits", plan.fits);
        }
        // Added after the branch because both forms of the line carry them.
        json.AddBool("starts_before", p.startsBefore).AddBool("ends_after", p.endsAfter);
        io.out << json.Text() << '\n';
    }
    return kExitOk;
}

}  // namespace orvalen
