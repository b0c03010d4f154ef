#include "cli/nmea_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/station_json.h"
#include "geodesy/bearing.h"
#include "geodesy/locator.h"
#include "gps/gpsd_address.h"
#include "gps/heading_sentences.h"
#include "gps/line_assembly.h"
#include "gps/rmc.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/number_text.h"
#include "rotator/rotator_byte.h"
#include "station/heading_source.h"

namespace orvalen {

namespace {

struct CorrStation {
    StationPosition position;
    unsigned stop;
    int rotation;
};

constexpr int kDefaultMinSpeedKmh = 5;
constexpr int kMaxMinSpeedKmh = 99999;
constexpr double kKmhPerKnot = 1.852;
constexpr int kSpeedDecimals = 1;
constexpr int kMaxCount = 2147483647;

// Appends each fix's JSON line to one buffer that is reused from line to line
// and handed to the output stream in large pieces: a long log costs one
// allocation, not several per line. The text is the one JsonObject gives.
class FixLineWriter {
  public:
    explicit FixLineWriter(std::ostream& out) : m_out(out), m_buffer(kFlushAt + kLineRoom) {}
    ~FixLineWriter() { Flush(); }
    FixLineWriter(const FixLineWriter&) = delete;
    FixLineWriter& operator=(const FixLineWriter&) = delete;

    void Write(const GpsFix& fix, const HeadingSource::Choice& heading,
               const std::optional<CorrStation>& corr) {
        if (m_used >= kFlushAt) {
            Flush();
        }
        Put("{\"lat\":");
        const ShownPosition& p = fix.position;
        PutAxis(p.dms.lat.hemi == kHemiSouthOrWest ? "S" : "N", p.latDecimal, p.dms.lat);
        Put(",\"lon\":");
        PutAxis(p.dms.lon.hemi == kHemiSouthOrWest ? "O" : "E", p.lonDecimal, p.dms.lon);
        Put(",\"heading\":");
        PutInt(heading.heading);
        if (heading.held) {
            Put(",\"held\":true");
        }
        Put(heading.instrument ? ",\"heading_source\":\"instrument\""
                               : ",\"heading_source\":\"course\"");
        Put(",\"speed\":");
        if (fix.hasSpeed) {
            PutFixed(fix.speedKnots * kKmhPerKnot, kSpeedDecimals);
        } else {
            Put("null");
        }
        Put(",\"locator\":");
        PutString(EncodeLocator(p.dms));
        if (corr) {
            PutBearing(fix, heading.heading, *corr);
        }
        Put("}\n");
    }

    void Flush() {
        if (m_used > 0) {
            m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_used));
            m_used = 0;
        }
    }

  private:
    // A line is at most a few hundred bytes: a speed of the largest double
    // takes 312 characters, everything else together less than 400.
    static constexpr std::size_t kLineRoom = 1024;
    static constexpr std::size_t kFlushAt = 64 * 1024;

    void PutBearing(const GpsFix& fix, int heading, const CorrStation& corr) {
        const BearingResult r =
            ComputeBearingValues(BearingInput{fix.position.dms, corr.position, heading});
        constexpr DistanceUnit kUnit = DistanceUnit::Kilometres;
        Put(",\"distance\":");
        PutFixed(ArcLength(r.centralAngle, kUnit), 1);
        Put(",\"unit\":\"km\"");
        if (r.coincident) {
            Put(",\"coincident\":true");
            return;
        }
        const LongPath longPath = LongPathOf(r, kUnit);
        Put(",\"true\":");
        PutInt(r.trueAzimuth);
        Put(",\"relative\":");
        PutInt(r.relativeAzimuth);
        Put(",\"reverse\":");
        PutInt(r.reverseAzimuth);
        Put(",\"rotator\":");
        PutInt(RotatorByte(corr.stop, r.relativeAzimuth, corr.rotation));
        Put(",\"long_path\":{\"distance\":");
        PutFixed(longPath.distance, 1);
        Put(",\"true\":");
        PutInt(longPath.trueAzimuth);
        Put("}");
    }

    void PutAxis(std::string_view hemi, double decimal, const Coordinate& axis) {
        Put("{\"hemi\":\"");
        Put(hemi);
        Put("\",\"decimal\":");
        PutFixed(decimal, kAxisDecimals);
        Put(",\"deg\":");
        PutInt(axis.deg);
        Put(",\"min\":");
        PutInt(axis.min);
        Put(",\"sec\":");
        PutInt(axis.sec);
        Put("}");
    }

    char* End() { return m_buffer.data() + m_used; }
    char* Limit() { return m_buffer.data() + m_buffer.size(); }

    void Put(std::string_view text) {
        // Past the line room only if a line were far longer than any can be.
        const std::size_t n = std::min(text.size(), m_buffer.size() - m_used);
        std::memcpy(End(), text.data(), n);
        m_used += n;
    }
    void PutInt(long long value) {
        const auto [end, ec] = std::to_chars(End(), Limit(), value);
        if (ec == std::errc()) {
            m_used = static_cast<std::size_t>(end - m_buffer.data());
        }
    }
    void PutFixed(double value, int decimals) {
        if (std::isfinite(value)) {
            if (char* end = WriteFixedFullStop(End(), Limit(), value, decimals)) {
                m_used = static_cast<std::size_t>(end - m_buffer.data());
                return;
            }
        }
        Put("null");
    }
    // A locator is letters and digits; anything else goes through the escaping.
    void PutString(std::string_view text) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
        });
        if (plain) {
            Put("\"");
            Put(text);
            Put("\"");
        } else {
            Put(JsonString(text));
        }
    }

    static constexpr int kAxisDecimals = 5;

    std::ostream& m_out;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

// Prints one line per fix, carrying the heading from fix to fix as the window
// does; stops after `limit` lines (0: no limit).
class FixPrinter {
  public:
    FixPrinter(std::ostream& out, const HeadingSettings& heading, std::optional<CorrStation> corr,
               int limit)
        : m_writer(out), m_source(heading), m_corr(corr), m_limit(limit) {}

    // Instrument heading sentences change the heading and print nothing.
    void Line(const char* text) {
        if (Done()) {
            return;
        }
        if (const std::optional<GpsFix> fix = DecodeRmcFix(text)) {
            const HeadingSource::Choice choice = m_source.OnFix(*fix, m_heading);
            m_heading = choice.heading;
            m_writer.Write(*fix, choice, m_corr);
            ++m_printed;
        } else if (const std::optional<HeadingReading> reading = DecodeHeadingSentence(text)) {
            m_heading = m_source.OnReading(*reading).value_or(m_heading);
        }
    }
    bool Done() const { return m_limit > 0 && m_printed >= m_limit; }
    void Flush() { m_writer.Flush(); }

  private:
    FixLineWriter m_writer;
    HeadingSource m_source;
    std::optional<CorrStation> m_corr;
    int m_limit;
    int m_printed = 0;
    int m_heading = 0;  // as the window starts
};

// Reads through `read` (a count, or -1 at the end) until the end or the
// printer's limit; true when the limit ended it. A live source (a daemon, a
// receiver, a pipe) has what it gave shown before the next wait; a file's
// lines go out as the buffer fills.
template <class Read>
bool PrintFixes(Read read, bool live, FixPrinter& printer, CommandIo io) {
    LineAssembler lines;
    bool limited = true;
    while (!printer.Done()) {
        const std::ptrdiff_t count = read(lines.ReadTarget(), lines.ReadRoom());
        if (count < 0) {
            limited = false;
            break;
        }
        lines.Commit(static_cast<std::size_t>(count),
                     [&](const char* text) { printer.Line(text); });
        if (live) {
            printer.Flush();
            io.out.flush();
        }
    }
    printer.Flush();
    io.out.flush();
    return limited;
}

constexpr std::size_t kInputBuffer = 1 << 20;

bool IsRegularFile(std::FILE* file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int RunNmeaCommand(CommandArgs args, CommandIo io) {
    std::optional<std::string_view> path;
    std::optional<std::string> corrLocator;
    int stop = kDefaultStop;
    int rotation = kDefaultRotation;
    int minSpeed = kDefaultMinSpeedKmh;
    int countLimit = 0;
    std::optional<std::string> gpsdTarget;
    HeadingSettings heading;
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
        const bool takesValue = isNumber || arg == "--dest" || arg == "--gpsd" ||
                                arg == "--heading-source" || arg == "--declination";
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
            corrLocator = std::string(args[++i]);
        } else if (arg == "--gpsd") {
            gpsdTarget = std::string(args[++i]);
        } else if (arg == "--heading-source") {
            const std::string_view value = args[++i];
            if (value != "auto" && value != "course") {
                return UsageError(io, "bad value '" + std::string(value) +
                                          "' for --heading-source (auto or course)");
            }
            heading.useInstrument = value == "auto";
        } else if (arg == "--declination") {
            const std::string_view value = args[++i];
            heading.declination = ParseDeclination(value);
            if (!heading.declination) {
                return UsageError(io, "bad value '" + std::string(value) + "' for --declination");
            }
        } else if (arg.starts_with("--") || path) {
            return UsageError(io, "unexpected argument '" + std::string(arg) + "'");
        } else {
            path = arg;
        }
    }

    std::optional<CorrStation> corr;
    if (corrLocator) {
        if (const char* message = CheckLocator(*corrLocator)) {
            io.err << message << '\n';
            return kExitRefused;
        }
        corr = CorrStation{DecodeLocatorPosition(*corrLocator).dms, static_cast<unsigned>(stop),
                           rotation};
    }
    heading.minSpeedKmh = minSpeed;
    FixPrinter printer(io.out, heading, corr, countLimit);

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
            true, printer, io);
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
    // a receiver's burst is waiting; the file is read in large pieces beneath.
    std::setvbuf(input, nullptr, _IOFBF, kInputBuffer);
    PrintFixes(
        [&](char* buffer, std::size_t room) -> std::ptrdiff_t {
            const std::size_t n = std::fread(buffer, 1, room, input);
            return n > 0 ? static_cast<std::ptrdiff_t>(n) : -1;
        },
        !IsRegularFile(input), printer, io);
    if (std::ferror(input)) {
        return UsageError(io, std::string("read failed: ") + std::strerror(errno));
    }
    return kExitOk;
}

}  // namespace orvalen
