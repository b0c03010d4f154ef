#include "cli/nmea_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/station_json.h"
#include "geodesy/bearing.h"
#include "geodesy/locator.h"
#include "gps/line_assembly.h"
#include "gps/rmc.h"
#include "rotator/rotator_byte.h"
#include "station/heading_rule.h"

namespace orvalen {

namespace {

struct Destination {
    LocatorPosition position;
    unsigned stop;
    int rotation;
};

constexpr int kDefaultMinSpeedKmh = 5;
constexpr int kMaxMinSpeedKmh = 99999;
constexpr double kKmhPerKnot = 1.852;
constexpr int kSpeedDecimals = 1;

std::string FixJson(const GpsFix& fix, const HeadingChoice& heading,
                    const std::optional<Destination>& dest) {
    JsonObject json;
    json.AddObject("lat",
                   AxisJson(true, fix.latHemi, fix.latDecimal, fix.latDeg, fix.latMin, fix.latSec))
        .AddObject("lon",
                   AxisJson(false, fix.lonHemi, fix.lonDecimal, fix.lonDeg, fix.lonMin, fix.lonSec))
        .AddInt("heading", heading.heading);
    if (heading.held) {
        json.AddBool("held", true);
    }
    if (fix.hasSpeed) {
        json.AddFixed("speed", fix.speedKnots * kKmhPerKnot, kSpeedDecimals);
    } else {
        json.AddRaw("speed", "null");
    }
    json.AddString("locator", EncodeLocator(fix.latDeg, fix.latMin, fix.latSec, fix.latHemi,
                                            fix.lonDeg, fix.lonMin, fix.lonSec, fix.lonHemi));
    if (dest) {
        const AxisPosition& lat = dest->position.lat;
        const AxisPosition& lon = dest->position.lon;
        const BearingResult r = ComputeBearingValues(
            BearingInput{fix.latDeg, fix.latMin, fix.latSec, fix.latHemi, fix.lonDeg, fix.lonMin,
                         fix.lonSec, fix.lonHemi, lat.deg, lat.min, lat.sec, lat.hemi, lon.deg,
                         lon.min, lon.sec, lon.hemi, heading.heading});
        AddBearing(json, r, dest->stop, dest->rotation);
    }
    return json.Text();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int RunNmeaCommand(CommandArgs args, CommandIo io) {
    std::optional<std::string_view> path;
    std::optional<std::string> destLocator;
    int stop = kDefaultStop;
    int rotation = kDefaultRotation;
    int minSpeed = kDefaultMinSpeedKmh;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool takesValue =
            arg == "--dest" || arg == "--stop" || arg == "--rotation" || arg == "--min-speed";
        if (takesValue && i + 1 == args.size()) {
            return UsageError(io, std::string(arg) + " needs a value");
        }
        if (arg == "--dest") {
            destLocator = std::string(args[++i]);
        } else if (arg == "--stop" || arg == "--rotation") {
            const std::string_view value = args[++i];
            const bool isStop = arg == "--stop";
            const std::optional<int> parsed = ParseInt(value, 0, isStop ? kMaxStopAzimuth : 1);
            if (!parsed) {
                return UsageError(io,
                                  "bad value '" + std::string(value) + "' for " + std::string(arg));
            }
            (isStop ? stop : rotation) = *parsed;
        } else if (arg == "--min-speed") {
            const std::string_view value = args[++i];
            const std::optional<int> parsed = ParseInt(value, 0, kMaxMinSpeedKmh);
            if (!parsed) {
                return UsageError(io,
                                  "bad value '" + std::string(value) + "' for " + std::string(arg));
            }
            minSpeed = *parsed;
        } else if (arg.starts_with("--") || path) {
            return UsageError(io, "unexpected argument '" + std::string(arg) + "'");
        } else {
            path = arg;
        }
    }

    std::optional<Destination> dest;
    if (destLocator) {
        if (const char* message = CheckLocator(*destLocator)) {
            io.err << message << '\n';
            return kExitRefused;
        }
        dest =
            Destination{DecodeLocatorPosition(*destLocator), static_cast<unsigned>(stop), rotation};
    }

    std::unique_ptr<std::FILE, FileCloser> file;
    std::FILE* input = stdin;
    if (path && *path != "-") {
        file.reset(std::fopen(std::string(*path).c_str(), "rb"));
        if (!file) {
            return UsageError(io,
                              "cannot read '" + std::string(*path) + "': " + std::strerror(errno));
        }
        input = file.get();
    }

    // Each read fills the room the buffer has, as the reader's reads do while
    // a receiver's burst is waiting.
    LineAssembler lines;
    int heading = 0;  // as the window starts
    std::size_t count = 0;
    while ((count = std::fread(lines.ReadTarget(), 1, lines.ReadRoom(), input)) > 0) {
        lines.Commit(count, [&](const char* text) {
            if (const std::optional<GpsFix> fix = DecodeRmcFix(text)) {
                const HeadingChoice choice =
                    ChooseHeading({fix->hasCourse, fix->heading, fix->hasSpeed, fix->speedKnots},
                                  minSpeed, heading);
                heading = choice.heading;
                io.out << FixJson(*fix, choice, dest) << '\n';
            }
        });
    }
    if (std::ferror(input)) {
        return UsageError(io, std::string("read failed: ") + std::strerror(errno));
    }
    return kExitOk;
}

}  // namespace orvalen
