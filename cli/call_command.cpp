/*
 * Looks callsigns up in the country file and writes one JSON line for each, in the order given.
 * The arguments are all read before the file is loaded, so a usage error is reported without
 * touching it. A fault in the file goes to the error stream, and the lookups still run if it left
 * entities to use. CliCountryFile keeps one copy of the default file for the whole process, while
 * RunCall loads its own because --file may name another.
 */
#include "cli/call_command.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "country/country_source.h"
#include "country/station_text.h"
#include "platform/translation.h"

namespace orvalen {
namespace {

// Says what went wrong with the file; true when entities are left to use.
bool ReportFault(const LoadedCountryFile& loaded, CommandIo io) {
    const CountryFile& f = loaded.file;
    if (f.Fault() == CountryFileFault::None) {
        return true;
    }
    std::string where = loaded.path;
    // A fault line of 0 stands for no line; the path is then shown alone.
    if (f.FaultLine() != 0) {
        where = FillText(ORV_TR("orvalen-cli", "%1 : ligne %2"),
                         {loaded.path, std::to_string(f.FaultLine())});
    }
    std::string text = FillText(ORV_TR("orvalen-cli", "orvalen-cli : %1 : %2"),
                                {where, Translate("CountryFile", CountryFaultText(f.Fault()))});
    if (!f.Entities().empty()) {
        text += FillText(ORV_TR("orvalen-cli", " ; les %1 entités qui le précèdent servent"),
                         {std::to_string(f.Entities().size())});
    }
    io.err << text << '\n';
    return !f.Entities().empty();
}

// The shortest text that reads back as the same double: the file's own
// figures (5.75, -3.5) as they are written.
std::string ShortestNumber(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("null");
}

}  // namespace

const CountryFile* CliCountryFile(CommandIo io) {
    // Both statics are set on the first call only, and in this order, as usable is worked out from
    // loaded. A fault is thus reported once, on the first caller's error stream; later calls get
    // the same pointer, or nullptr, in silence.
    static const LoadedCountryFile loaded = LoadCountryFile(FindCountryFile({}));
    static const bool usable = ReportFault(loaded, io);
    return usable ? &loaded.file : nullptr;
}

int RunCall(CommandArgs args, CommandIo io) {
    std::vector<std::string_view> calls;
    std::optional<std::string> path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--file") {
            if (i + 1 == args.size()) {
                return UsageError(io, NeedsValueText("--file"));
            }
            path = std::string(args[++i]);
        } else if (args[i].starts_with("--")) {
            return UsageError(io, UnexpectedArgumentText(args[i]));
        } else {
            calls.push_back(args[i]);
        }
    }
    if (calls.empty()) {
        return UsageError(
            io, ORV_TR("orvalen-cli", "call prend un indicatif ou plus (voir orvalen-cli --help)"));
    }
    const LoadedCountryFile loaded = LoadCountryFile(path ? *path : FindCountryFile({}));
    if (!ReportFault(loaded, io)) {
        return kExitRefused;
    }
    int status = kExitOk;
    for (const std::string_view given : calls) {
        JsonObject json;
        json.AddString("call", given);
        const std::optional<CountryMatch> m = loaded.file.Lookup(CallsignOf(given));
        if (!m) {
            json.AddString("error", "not in the country file");
            io.out << json.Text() << '\n';
            // One miss sets the exit status of the whole run, but the callsigns after it are still
            // looked up: a hit, a miss and a hit give three lines and status 1.
            status = kExitRefused;
            continue;
        }
        json.AddString("entity", m->entity->name)
            .AddString("prefix", m->entity->prefix)
            .AddString("continent", m->continent)
            .AddInt("cq", m->cq)
            .AddInt("itu", m->itu)
            .AddRaw("lat", ShortestNumber(m->lat))
            .AddRaw("lon", ShortestNumber(m->lon))
            .AddRaw("utc_offset", ShortestNumber(m->utcOffset))
            .AddBool("exact", m->exact)
            .AddString("file_date", loaded.date);
        io.out << json.Text() << '\n';
    }
    return status;
}

}  // namespace orvalen
