/*
 * Builds a map card centred on one station and writes its bytes to a file or to standard output.
 * Options are parsed first, then the positions; land and grey line are projected after that, from
 * the same centre and radius so that they line up. The card is complete before the output file is
 * opened, so a refused argument leaves an existing file as it was.
 */
#include "cli/card_command.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/geodesy_commands.h"
#include "cli/utc_text.h"
#include "geodesy/bearing.h"
#include "map/map_card.h"
#include "platform/system_error_text.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

constexpr int kMaxHeading = 360;  // as the window's heading field accepts
constexpr int kDefaultSizeMm = 200;
constexpr int kMinSizeMm = 10;
constexpr int kMaxSizeMm = 2000;  // two metres: a wall

int WriteCard(const std::vector<std::uint8_t>& bytes, const std::optional<std::string>& path,
              CommandIo io) {
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = static_cast<std::streamsize>(bytes.size());
    if (!path) {
        io.out.write(data, size);
        io.out.flush();
        return io.out ? kExitOk : kExitRefused;
    }
    // Cleared so that a nonzero value after the write comes from this attempt and not from an
    // earlier call.
    errno = 0;
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file.write(data, size);
    // Closed before the test because buffered bytes may reach the disk only now: a full disk can
    // show up here and not in write.
    file.close();
    if (!file) {
        // Saved before building the message can change errno; 0 gives the message without a
        // reason.
        const int error = errno;
        io.err << (error != 0
                       ? FillText(
                             ORV_TR("orvalen-cli", "orvalen-cli : impossible d'écrire %1 : %2"),
                             {*path, SystemErrorText(error)})
                       : FillText(ORV_TR("orvalen-cli", "orvalen-cli : impossible d'écrire %1"),
                                  {*path}))
               << '\n';
        return kExitRefused;
    }
    return kExitOk;
}

}  // namespace

int RunCard(CommandArgs args, CommandIo io) {
    int radius = static_cast<int>(kAntipodeKm) + 1;
    int heading = 0;
    int size = kDefaultSizeMm;
    struct Option {
        std::string_view name;
        int low, high;
        int* value;
    };
    // Each row points at the local it fills, so another whole-number option needs only a local and
    // a row. Both bounds are accepted: --size takes 10 and 2000 but refuses 9.
    const Option numbers[] = {
        {"--radius", static_cast<int>(kMinMapRadiusKm), INT_MAX, &radius},
        {"--heading", 0, kMaxHeading, &heading},
        {"--size", kMinSizeMm, kMaxSizeMm, &size},
    };
    std::optional<std::string_view> station, to;
    std::optional<std::string> output;
    std::optional<UtcSeconds> at;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool takesText = arg == "--to" || arg == "-o" || arg == "--at";
        const Option* number = nullptr;
        for (const Option& o : numbers) {
            number = arg == o.name ? &o : number;
        }
        if (takesText || number != nullptr) {
            if (i + 1 == args.size()) {
                return UsageError(io, NeedsValueText(arg));
            }
            // Taken as the value whatever it looks like: in "--to --at" the second word is the
            // text for --to. A repeated option overwrites its earlier value.
            const std::string_view value = args[++i];
            if (arg == "--to") {
                to = value;
            } else if (arg == "-o") {
                output = std::string(value);
            } else if (arg == "--at") {
                at = value == "now" ? std::optional(UtcNow()) : ParseUtcMoment(value);
                if (!at) {
                    return UsageError(io, BadValueText(value, "--at"));
                }
            } else if (const auto parsed = ParseInt(value, number->low, number->high)) {
                *number->value = *parsed;
            } else {
                return UsageError(io, BadValueText(value, arg));
            }
        } else if (arg.starts_with("-") || station) {
            return UsageError(io, UnexpectedArgumentText(arg));
        } else {
            station = arg;
        }
    }
    if (!station) {
        return UsageError(
            io,
            ORV_TR("orvalen-cli", "card prend le LOCATOR de la station (voir orvalen-cli --help)"));
    }
    StationPosition local, corr;
    // Holds a value, the exit status to return, only when the text was refused; local is then left
    // unused.
    if (const auto refused = ParseStationArgument(*station, io, local)) {
        return *refused;
    }
    MapCardOptions options;
    options.headingDeg = heading;
    options.sizeMm = size;
    if (to) {
        if (const auto refused = ParseStationArgument(*to, io, corr)) {
            return *refused;
        }
        const BearingResult r = ComputeBearingValues({local, corr, heading});
        // The same place has no path: the card shows the station alone.
        if (!r.coincident) {
            options.target = MapTarget{r.distance, double(r.trueAzimuth)};
        }
    }
    const GeoPoint centre = GeoPointFromDms(local);
    const ProjectedLand land(LandData::Builtin(), centre, radius);
    // Only when asked: a card for [Compas] Image must not keep one moment's night.
    if (at) {
        options.greyLine = ProjectGreyLine(*at, centre, radius);
    }
    return WriteCard(BuildMapCard(land, options), output, io);
}

}  // namespace orvalen
