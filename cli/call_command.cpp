#include "cli/call_command.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "country/country_source.h"
#include "country/station_text.h"

namespace orvalen {
namespace {

// Says what went wrong with the file; true when entities are left to use.
bool ReportFault(const LoadedCountryFile& loaded, CommandIo io) {
    const CountryFile& f = loaded.file;
    if (f.Fault() == CountryFileFault::None) {
        return true;
    }
    io.err << "orvalen-cli: " << loaded.path;
    if (f.FaultLine() != 0) {
        io.err << ": line " << f.FaultLine();
    }
    io.err << ": " << CountryFaultText(f.Fault());
    if (!f.Entities().empty()) {
        io.err << "; the " << f.Entities().size() << " entities before it are used";
    }
    io.err << '\n';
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
                return UsageError(io, "--file needs a value");
            }
            path = std::string(args[++i]);
        } else if (args[i].starts_with("--")) {
            return UsageError(io, "unexpected argument '" + std::string(args[i]) + "'");
        } else {
            calls.push_back(args[i]);
        }
    }
    if (calls.empty()) {
        return UsageError(io, "call takes one callsign or more (see orvalen-cli --help)");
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
