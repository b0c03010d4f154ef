#include "cli/nmea_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "cli/station_json.h"
#include "geodesy/bearing.h"
#include "geodesy/locator.h"
#include "gps/gpsd_address.h"
#include "gps/line_assembly.h"
#include "gps/rmc.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/wake_eventfd.h"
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
constexpr int kMaxCount = 2147483647;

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

// Prints one line per fix, carrying the heading from fix to fix as the window
// does; stops after `limit` lines (0: no limit).
class FixPrinter {
  public:
    FixPrinter(int minSpeed, std::optional<Destination> dest, int limit)
        : m_minSpeed(minSpeed), m_dest(std::move(dest)), m_limit(limit) {}

    void Line(const char* text, std::ostream& out) {
        if (Done()) {
            return;
        }
        if (const std::optional<GpsFix> fix = DecodeRmcFix(text)) {
            const HeadingChoice choice =
                ChooseHeading({fix->hasCourse, fix->heading, fix->hasSpeed, fix->speedKnots},
                              m_minSpeed, m_heading);
            m_heading = choice.heading;
            // Flushed: a daemon's fixes are read as they come, until interrupted.
            out << FixJson(*fix, choice, m_dest) << std::endl;
            ++m_printed;
        }
    }
    bool Done() const { return m_limit > 0 && m_printed >= m_limit; }

  private:
    int m_minSpeed;
    std::optional<Destination> m_dest;
    int m_limit;
    int m_printed = 0;
    int m_heading = 0;  // as the window starts
};

// Reads through `read` (a count, or -1 at the end) until the end or the
// printer's limit; true when the limit ended it.
template <class Read>
bool PrintFixes(Read read, FixPrinter& printer, CommandIo io) {
    LineAssembler lines;
    while (!printer.Done()) {
        const std::ptrdiff_t count = read(lines.ReadTarget(), lines.ReadRoom());
        if (count < 0) {
            return false;
        }
        lines.Commit(static_cast<std::size_t>(count),
                     [&](const char* text) { printer.Line(text, io.out); });
    }
    return true;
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
    int countLimit = 0;
    std::optional<std::string> gpsdTarget;
    // The whole-number options: where each goes and its range.
    const struct {
        std::string_view name;
        int* value;
        int low, high;
    } numbers[] = {{"--stop", &stop, 0, kMaxStopAzimuth},
                   {"--rotation", &rotation, 0, 1},
                   {"--min-speed", &minSpeed, 0, kMaxMinSpeedKmh},
                   {"--count", &countLimit, 1, kMaxCount}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto number = std::find_if(std::begin(numbers), std::end(numbers),
                                         [arg](const auto& n) { return n.name == arg; });
        const bool isNumber = number != std::end(numbers);
        const bool takesValue = isNumber || arg == "--dest" || arg == "--gpsd";
        if (takesValue && i + 1 == args.size()) {
            return UsageError(io, std::string(arg) + " needs a value");
        }
        if (isNumber) {
            const std::string_view value = args[++i];
            const std::optional<int> parsed = ParseInt(value, number->low, number->high);
            if (!parsed) {
                return UsageError(io,
                                  "bad value '" + std::string(value) + "' for " + std::string(arg));
            }
            *number->value = *parsed;
        } else if (arg == "--dest") {
            destLocator = std::string(args[++i]);
        } else if (arg == "--gpsd") {
            gpsdTarget = std::string(args[++i]);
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
    FixPrinter printer(minSpeed, dest, countLimit);

    if (gpsdTarget) {
        if (path) {
            return UsageError(io, "--gpsd reads from a daemon, not from a file");
        }
        const std::optional<GpsdAddress> address = ParseGpsdAddress(*gpsdTarget);
        if (!address) {
            return UsageError(
                io, "bad value '" + *gpsdTarget + "' for --gpsd (gpsd://HOST[:PORT][/DEVICE])");
        }
        EventfdWakeEvent wake;  // never signalled: the command ends with the process
        TcpStreamConnector tcp;
        int error = 0;
        const std::unique_ptr<SerialPort> port =
            tcp.Connect(address->host, address->port, GpsdWatchRequest(*address), wake, error);
        if (!port) {
            io.err << "orvalen-cli: cannot reach gpsd at " << *gpsdTarget << ": "
                   << (error == kPortHostUnknown ? "unknown host" : std::strerror(error)) << '\n';
            return kExitRefused;
        }
        const bool ended = PrintFixes(
            [&](char* buffer, std::size_t room) -> std::ptrdiff_t {
                for (;;) {
                    if (!port->WaitForInput(wake)) {
                        return -1;
                    }
                    const std::ptrdiff_t n = port->Read(buffer, room);
                    if (n != 0) {
                        return n;
                    }
                }
            },
            printer, io);
        if (!ended) {
            io.err << "orvalen-cli: gpsd closed the connection\n";
            return kExitRefused;
        }
        return kExitOk;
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
    PrintFixes(
        [&](char* buffer, std::size_t room) -> std::ptrdiff_t {
            const std::size_t n = std::fread(buffer, 1, room, input);
            return n > 0 ? static_cast<std::ptrdiff_t>(n) : -1;
        },
        printer, io);
    if (std::ferror(input)) {
        return UsageError(io, std::string("read failed: ") + std::strerror(errno));
    }
    return kExitOk;
}

}  // namespace orvalen
