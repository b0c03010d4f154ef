// Reading Debian's country file, and 100,000 lookups of callsigns made from
// the file's own entries: each exact callsign as it is, each prefix with a
// number and a suffix after it, some of them portable (a prefix before the
// call, /P, /MM).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "country/country_file.h"
#include "country/country_source.h"

using namespace orvalen;

namespace {

constexpr int kLookups = 100000;

const LoadedCountryFile& Debian() {
    static const LoadedCountryFile loaded = LoadCountryFile(std::string(kDebianCountryFile));
    return loaded;
}

std::vector<std::string> Calls() {
    const std::vector<std::string> aliases = Debian().file.AliasTexts();
    std::mt19937 random(20270104);
    std::vector<std::string> calls;
    calls.reserve(kLookups);
    const char* const tails[] = {"1ABC", "2XY", "/P", "7Z/QRP"};
    while (calls.size() < static_cast<std::size_t>(kLookups)) {
        const std::string& a = aliases[random() % aliases.size()];
        switch (random() % 6) {
            case 0:
                calls.push_back(a);  // an exact callsign as it is, or a bare prefix
                break;
            case 1:
                calls.push_back(a + "/MM");
                break;
            case 2:
                calls.push_back(a + "/W1AW");  // a prefix before or after a call
                break;
            default:
                calls.push_back(a + tails[random() % 4]);
        }
    }
    return calls;
}

void BM_LoadDebianFile(benchmark::State& state) {
    for (auto _ : state) {
        LoadedCountryFile loaded = LoadCountryFile(std::string(kDebianCountryFile));
        benchmark::DoNotOptimize(loaded.file.Entities().size());
    }
    state.counters["entities"] = static_cast<double>(Debian().file.Entities().size());
    state.counters["aliases"] = static_cast<double>(Debian().file.AliasCount());
}
BENCHMARK(BM_LoadDebianFile)->Unit(benchmark::kMillisecond);

void BM_HundredThousandLookups(benchmark::State& state) {
    const std::vector<std::string> calls = Calls();
    const CountryFile& file = Debian().file;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& call : calls) {
            found += file.Lookup(call).has_value() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["per_lookup_ns"] = benchmark::Counter(
        static_cast<double>(kLookups),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HundredThousandLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
