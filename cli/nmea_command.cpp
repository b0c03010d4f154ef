#include "cli/nmea_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "cli/geodesy_commands.h"
#include "cli/station_json.h"
#include "config/settings.h"
#include "geodesy/bearing.h"
#include "geodesy/locator.h"
#include "gps/gpsd_address.h"
#include "gps/line_assembly.h"
#include "gps/sentence.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/number_text.h"
#include "platform/system_error_text.h"
#include "platform/translation.h"
#include "rotator/rotator_byte.h"
#include "station/heading_source.h"

namespace orvalen {

namespace {

struct CorrStation {
    StationPosition position;
    unsigned stop;
    int rotation;
};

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
        // Every piece below is written unchecked into the line room, which
        // no line can fill: only the numbers, bounded by that room, vary.
        char* o = m_buffer.data() + m_used;
        const ShownPosition& p = fix.position;
        o = Put(o, "{\"lat\":");
        o = m_lat.Put(o, p.dms.lat.hemi == kHemiSouthOrWest ? 'S' : 'N', p.latDecimal, p.dms.lat);
        o = Put(o, ",\"lon\":");
        o = m_lon.Put(o, p.dms.lon.hemi == kHemiSouthOrWest ? 'O' : 'E', p.lonDecimal, p.dms.lon);
        o = Put(o, ",\"heading\":");
        o = PutInt(o, heading.heading);
        if (heading.held) {
            o = Put(o, ",\"held\":true");
        }
        o = heading.instrument ? Put(o, ",\"heading_source\":\"instrument\"")
                               : Put(o, ",\"heading_source\":\"course\"");
        o = Put(o, ",\"speed\":");
        o = fix.speedKnots ? PutFixed(o, *fix.speedKnots * kKmhPerKnot, kSpeedDecimals)
                           : Put(o, "null");
        o = Put(o, ",\"locator\":");
        if (!m_locator || m_locator->first != p.dms) {
            m_locator.emplace(p.dms, EncodeLocator(p.dms));
        }
        o = PutString(o, m_locator->second);
        if (corr) {
            o = PutBearing(o, fix, heading.heading, *corr);
        }
        o = Put(o, "}\n");
        m_used = static_cast<std::size_t>(o - m_buffer.data());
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
    static constexpr int kAxisDecimals = 5;

    char* PutBearing(char* o, const GpsFix& fix, int heading, const CorrStation& corr) {
        const BearingResult r =
            ComputeBearingValues(BearingInput{fix.position.dms, corr.position, heading});
        constexpr DistanceUnit kUnit = DistanceUnit::Kilometres;
        o = Put(o, ",\"distance\":");
        o = PutFixed(o, ArcLength(r.centralAngle, kUnit), 1);
        o = Put(o, ",\"unit\":\"km\"");
        if (r.coincident) {
            return Put(o, ",\"coincident\":true");
        }
        const LongPath longPath = LongPathOf(r, kUnit);
        o = Put(o, ",\"true\":");
        o = PutInt(o, r.trueAzimuth);
        o = Put(o, ",\"relative\":");
        o = PutInt(o, r.relativeAzimuth);
        o = Put(o, ",\"reverse\":");
        o = PutInt(o, r.reverseAzimuth);
        o = Put(o, ",\"rotator\":");
        o = PutInt(o, RotatorByte(corr.stop, r.relativeAzimuth, corr.rotation));
        o = Put(o, ",\"long_path\":{\"distance\":");
        o = PutFixed(o, longPath.distance, 1);
        o = Put(o, ",\"true\":");
        o = PutInt(o, longPath.trueAzimuth);
        return Put(o, "}");
    }

    // An axis's text depends on its whole seconds only, so it stays the same
    // for several fixes in a row: the last one is kept and copied.
    class AxisText {
      public:
        char* Put(char* o, char hemi, double decimal, const Coordinate& axis) {
            const auto bits = std::bit_cast<std::uint64_t>(decimal);
            if (m_size == 0 || hemi != m_hemi || bits != m_decimalBits || !(axis == m_axis)) {
                char* end = Format(m_text.data(), hemi, decimal, axis);
                m_size = static_cast<std::size_t>(end - m_text.data());
                m_hemi = hemi;
                m_decimalBits = bits;
                m_axis = axis;
            }
            std::memcpy(o, m_text.data(), m_size);
            return o + m_size;
        }

      private:
        char* Format(char* o, char hemi, double decimal, const Coordinate& axis) {
            constexpr std::size_t kIntRoom = 11;  // "-2147483648"
            o = FixLineWriter::Put(o, "{\"hemi\":\"");
            *o++ = hemi;
            o = FixLineWriter::Put(o, "\",\"decimal\":");
            // A fix's decimal degrees are below 181: "null" only past any of them.
            o = PutFixed(o, o + kDecimalRoom, decimal, kAxisDecimals);
            o = FixLineWriter::Put(o, ",\"deg\":");
            o = PutInt(o, o + kIntRoom, axis.deg);
            o = FixLineWriter::Put(o, ",\"min\":");
            o = PutInt(o, o + kIntRoom, axis.min);
            o = FixLineWriter::Put(o, ",\"sec\":");
            o = PutInt(o, o + kIntRoom, axis.sec);
            return FixLineWriter::Put(o, "}");
        }

        static constexpr std::size_t kDecimalRoom = 24;
        // 22 + 24 + 3 × (7 + 11) + 1 bytes at most.
        std::array<char, 104> m_text{};
        std::size_t m_size = 0;
        char m_hemi = 0;
        std::uint64_t m_decimalBits = 0;
        Coordinate m_axis;
    };

    char* Limit() { return m_buffer.data() + m_buffer.size(); }

    // A literal, its size known where it is written.
    template <std::size_t N>
    static char* Put(char* o, const char (&text)[N]) {
        std::memcpy(o, text, N - 1);
        return o + (N - 1);
    }
    static char* PutInt(char* o, char* last, long long value) {
        // Degrees, minutes, seconds and azimuths: one to three digits.
        if (value >= 0 && value < 10) {
            *o = static_cast<char>('0' + value);
            return o + 1;
        }
        const auto [end, ec] = std::to_chars(o, last, value);
        return ec == std::errc() ? end : o;
    }
    static char* PutFixed(char* o, char* last, double value, int decimals) {
        if (std::isfinite(value)) {
            if (char* end = WriteFixedFullStop(o, last, value, decimals)) {
                return end;
            }
        }
        return Put(o, "null");
    }
    char* PutInt(char* o, long long value) { return PutInt(o, Limit(), value); }
    char* PutFixed(char* o, double value, int decimals) {
        return PutFixed(o, Limit(), value, decimals);
    }
    // A locator: six letters and digits, else six bytes escaped (at most 38).
    static char* PutString(char* o, std::string_view text) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
        });
        if (!plain) {
            const std::string quoted = JsonString(text);
            return std::copy(quoted.begin(), quoted.end(), o);
        }
        *o++ = '"';
        o = std::copy(text.begin(), text.end(), o);
        *o++ = '"';
        return o;
    }

    std::ostream& m_out;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    AxisText m_lat;
    AxisText m_lon;
    std::optional<std::pair<StationPosition, std::string>> m_locator;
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
        const SentenceReading reading = DecodeSentence(text);
        m_undecoded += std::holds_alternative<std::monostate>(reading);
        if (const auto* fix = std::get_if<GpsFix>(&reading)) {
            const HeadingSource::Choice choice = m_source.OnFix(*fix, m_heading);
            m_heading = choice.heading;
            m_writer.Write(*fix, choice, m_corr);
            ++m_printed;
        } else if (const auto* heading = std::get_if<HeadingReading>(&reading)) {
            m_heading = m_source.OnReading(*heading).value_or(m_heading);
        }
    }
    bool Done() const { return m_limit > 0 && m_printed >= m_limit; }
    void Flush() { m_writer.Flush(); }
    // Lines the decoder did not take: other sentence types, void fixes,
    // damaged or cut lines.
    long long Undecoded() const { return m_undecoded; }

  private:
    FixLineWriter m_writer;
    HeadingSource m_source;
    std::optional<CorrStation> m_corr;
    int m_limit;
    int m_printed = 0;
    int m_heading = 0;  // as the window starts
    long long m_undecoded = 0;
};

// Reads through `read` (a count, or -1 at the end) until the end or the
// printer's limit; true when the limit ended it. A live source (a daemon, a
// receiver, a pipe) has what it gave shown before any read that may wait
// (`waits` tells, for the room the read asks for); a file's lines go out as
// the buffer fills.
template <class Read, class Waits>
bool PrintFixes(Read read, Waits waits, bool live, FixPrinter& printer, CommandIo io) {
    // Pieces of this size stay in the cache, and a live source's lines are
    // shown before a read that waits for more.
    constexpr std::size_t kPiece = 1024;
    LineAssembler lines(kPiece);
    bool limited = true;
    while (!printer.Done()) {
        const std::ptrdiff_t count = read(lines.ReadTarget(), lines.ReadRoom());
        if (count < 0) {
            limited = false;
            break;
        }
        lines.Commit(static_cast<std::size_t>(count),
                     [&](const char* text) { printer.Line(text); });
        if (live && waits(lines.ReadRoom())) {
            printer.Flush();
            io.out.flush();
        }
    }
    printer.Flush();
    io.out.flush();
    if (printer.Undecoded() > 0) {
        io.err << (printer.Undecoded() == 1
                       ? ORV_TR("orvalen-cli",
                                "orvalen-cli : 1 ligne non décodée (phrase d'un autre type, "
                                "position non valide ou ligne abîmée)\n")
                       : FillText(ORV_TR("orvalen-cli",
                                         "orvalen-cli : %1 lignes non décodées (phrases d'autres "
                                         "types, positions non valides, lignes abîmées)\n"),
                                  {std::to_string(printer.Undecoded())}));
    }
    return limited;
}

// A file or pipe read in large pieces and handed out as a full stream read
// would hand it: every piece as long as asked for, a shorter one only at the
// end, so that the line assembly sees the same pieces whatever the pipe's
// timing.
class BlockReader {
  public:
    explicit BlockReader(int fd) : m_fd(fd), m_buffer(kSize) {}

    // Up to `room` bytes into `target`; -1 at the end with nothing left.
    std::ptrdiff_t Read(char* target, std::size_t room) {
        std::size_t given = 0;
        while (given < room) {
            if (m_begin == m_end && !Fill()) {
                break;
            }
            const std::size_t n = std::min(room - given, m_end - m_begin);
            std::memcpy(target + given, m_buffer.data() + m_begin, n);
            m_begin += n;
            given += n;
        }
        return given > 0 ? static_cast<std::ptrdiff_t>(given) : -1;
    }
    // Whether a Read of `room` bytes goes to the source, and may wait.
    bool MayWait(std::size_t room) const { return m_end - m_begin < room; }
    int Error() const { return m_error; }

  private:
    static constexpr std::size_t kSize = 1 << 16;

    bool Fill() {
        m_begin = m_end = 0;
        for (;;) {
            const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (n >= 0) {
                m_end = static_cast<std::size_t>(n);
                return n > 0;
            }
            if (errno != EINTR) {
                m_error = errno;
                return false;
            }
        }
    }

    int m_fd;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    int m_error = 0;
};

bool IsRegularFile(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The file named on the command line, closed at the end.
class OpenedFile {
  public:
    explicit OpenedFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenedFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Fd() const { return m_fd; }

  private:
    int m_fd;
};

}  // namespace

int RunNmeaCommand(CommandArgs args, CommandIo io) {
    std::optional<std::string_view> path;
    std::optional<std::string> corrLocator;
    int stop = kDefaultStop;
    int rotation = kDefaultRotation;
    int minSpeed = kGpsMinSpeedSetting.defaultValue;
    int countLimit = 0;
    std::optional<std::string> gpsdTarget;
    HeadingSettings heading;
    // The whole-number options: where each goes and its range.
    const struct {
        std::string_view name;
        int* value;
        int low, high;
    } numbers[] = {
        {"--stop", &stop, 0, kMaxStopAzimuth},
        {"--rotation", &rotation, 0, 1},
        {"--min-speed", &minSpeed, kGpsMinSpeedSetting.minValue, kGpsMinSpeedSetting.maxValue},
        {"--count", &countLimit, 1, kMaxCount}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto number = std::find_if(std::begin(numbers), std::end(numbers),
                                         [arg](const auto& n) { return n.name == arg; });
        const bool isNumber = number != std::end(numbers);
        const bool takesValue = isNumber || arg == "--dest" || arg == "--gpsd" ||
                                arg == "--heading-source" || arg == "--declination";
        if (takesValue && i + 1 == args.size()) {
            return UsageError(io, NeedsValueText(arg));
        }
        if (isNumber) {
            const std::string_view value = args[++i];
            const std::optional<int> parsed = ParseInt(value, number->low, number->high);
            if (!parsed) {
                return UsageError(io, BadValueText(value, arg));
            }
            *number->value = *parsed;
        } else if (arg == "--dest") {
            corrLocator = std::string(args[++i]);
        } else if (arg == "--gpsd") {
            gpsdTarget = std::string(args[++i]);
        } else if (arg == "--heading-source") {
            const std::string_view value = args[++i];
            if (value != "auto" && value != "course") {
                return UsageError(io, FillText(ORV_TR("orvalen-cli",
                                                      "valeur '%1' incorrecte pour "
                                                      "--heading-source (auto ou course)"),
                                               {value}));
            }
            heading.useInstrument = value == "auto";
        } else if (arg == "--declination") {
            const std::string_view value = args[++i];
            heading.declination = ParseDeclination(value);
            if (!heading.declination) {
                return UsageError(io, BadValueText(value, "--declination"));
            }
        } else if (arg.starts_with("--") || path) {
            return UsageError(io, UnexpectedArgumentText(arg));
        } else {
            path = arg;
        }
    }

    std::optional<CorrStation> corr;
    if (corrLocator) {
        if (std::string message = LocatorRefusalText(*corrLocator); !message.empty()) {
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
            return UsageError(io, ORV_TR("orvalen-cli", "--gpsd lit un démon, pas un fichier"));
        }
        const std::optional<GpsdAddress> address = ParseGpsdAddress(*gpsdTarget);
        if (!address) {
            return UsageError(io, FillText(ORV_TR("orvalen-cli",
                                                  "valeur '%1' incorrecte pour --gpsd "
                                                  "(gpsd://HOST[:PORT][/DEVICE])"),
                                           {*gpsdTarget}));
        }
        EventfdWakeEvent wake;  // never signalled: the command ends with the process
        TcpStreamConnector tcp;
        int error = 0;
        const std::unique_ptr<SerialPort> port =
            tcp.Connect(address->host, address->port, GpsdWatchRequest(*address), wake, error);
        if (!port) {
            const std::string why = error == kPortHostUnknown
                                        ? ORV_TR("orvalen-cli", "machine inconnue")
                                        : SystemErrorText(error);
            io.err << FillText(ORV_TR("orvalen-cli", "orvalen-cli : gpsd injoignable à %1 : %2"),
                               {*gpsdTarget, why})
                   << '\n';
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
            [](std::size_t /*room*/) { return true; }, true, printer, io);
        if (!ended) {
            io.err << ORV_TR("orvalen-cli", "orvalen-cli : gpsd a fermé la connexion\n");
            return kExitRefused;
        }
        return kExitOk;
    }

    std::optional<OpenedFile> file;
    int input = STDIN_FILENO;
    if (path && *path != "-") {
        input = file.emplace(std::string(*path)).Fd();
        if (input < 0) {
            const int error = errno;
            return UsageError(io, FillText(ORV_TR("orvalen-cli", "impossible de lire '%1' : %2"),
                                           {*path, SystemErrorText(error)}));
        }
    }
    BlockReader reader(input);
    PrintFixes([&](char* buffer, std::size_t room) { return reader.Read(buffer, room); },
               [&](std::size_t room) { return reader.MayWait(room); }, !IsRegularFile(input),
               printer, io);
    if (reader.Error() != 0) {
        return UsageError(io, FillText(ORV_TR("orvalen-cli", "échec de la lecture : %1"),
                                       {SystemErrorText(reader.Error())}));
    }
    return kExitOk;
}

}  // namespace orvalen
