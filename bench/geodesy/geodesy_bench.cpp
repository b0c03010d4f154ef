// Locator decoding and encoding and the bearing computation, beside the
// equivalent routines of Hamlib run on the same inputs. Hamlib's routines are
// timed as a program calls them: each call also runs Hamlib's debug-message
// bookkeeping, which stays on with its debug output off and which takes most
// of their time (perf on Hamlib 4.5.4: add2debugmsgsave with its memset and
// strcat, some 85 % of decode and encode, 65 % of the bearing). So the ratios say how much
// sooner a caller has its answer, not whose arithmetic is faster: that part
// alone cannot be timed without Hamlib's code copied or changed.

#include <benchmark/benchmark.h>
#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <random>
#include <string>
#include <vector>

#include "geodesy/bearing.h"
#include "geodesy/locator.h"

using namespace orvalen;

namespace {

constexpr std::size_t kInputs = 4096;  // a power of two, for the index mask

struct Inputs {
    std::vector<std::string> locators;
    std::vector<StationPosition> positions;
    // The same positions as signed decimal degrees, east and north positive.
    std::vector<double> lon, lat;
};

double Signed(const Coordinate& a, double decimal) {
    return a.hemi == kHemiSouthOrWest ? -decimal : decimal;
}

const Inputs& SharedInputs() {
    static const Inputs inputs = [] {
        Inputs in;
        std::mt19937 random(42);
        auto letter = [&random](char first, char last) {
            return static_cast<char>(std::uniform_int_distribution<int>(first, last)(random));
        };
        for (std::size_t i = 0; i < kInputs; ++i) {
            const std::string text{letter('A', 'R'), letter('A', 'R'), letter('0', '9'),
                                   letter('0', '9'), letter('a', 'x'), letter('a', 'x')};
            const ShownPosition p = DecodeLocatorPosition(text);
            in.locators.push_back(text);
            in.positions.push_back(p.dms);
            in.lon.push_back(Signed(p.dms.lon, p.lonDecimal));
            in.lat.push_back(Signed(p.dms.lat, p.latDecimal));
        }
        return in;
    }();
    return inputs;
}

void OrvalenDecode(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = in.locators[i++ & (kInputs - 1)];
        const char* refused = CheckLocator(text);
        benchmark::DoNotOptimize(refused);
        benchmark::DoNotOptimize(DecodeLocatorPosition(text));
    }
}

void HamlibDecode(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        double lon = 0, lat = 0;
        benchmark::DoNotOptimize(
            locator2longlat(&lon, &lat, in.locators[i++ & (kInputs - 1)].c_str()));
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(lat);
    }
}

void OrvalenEncode(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeLocator(in.positions[i++ & (kInputs - 1)]));
    }
}

void HamlibEncode(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    constexpr int kPairs = 3;  // six characters
    std::size_t i = 0;
    for (auto _ : state) {
        char locator[2 * kPairs + 1];
        const std::size_t k = i++ & (kInputs - 1);
        benchmark::DoNotOptimize(longlat2locator(in.lon[k], in.lat[k], locator, kPairs));
        benchmark::DoNotOptimize(locator);
    }
}

void OrvalenBearing(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const StationPosition& a = in.positions[i & (kInputs - 1)];
        const StationPosition& b = in.positions[(i + 1) & (kInputs - 1)];
        ++i;
        benchmark::DoNotOptimize(ComputeBearingValues(BearingInput{a, b, 0}));
    }
}

void HamlibBearing(benchmark::State& state) {
    const Inputs& in = SharedInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t a = i & (kInputs - 1);
        const std::size_t b = (i + 1) & (kInputs - 1);
        ++i;
        double distance = 0, azimuth = 0;
        benchmark::DoNotOptimize(
            qrb(in.lon[a], in.lat[a], in.lon[b], in.lat[b], &distance, &azimuth));
        benchmark::DoNotOptimize(distance);
        benchmark::DoNotOptimize(azimuth);
    }
}

constexpr const char* kAsCalled = "/as_called_including_debug_bookkeeping";

BENCHMARK(OrvalenDecode);
BENCHMARK(HamlibDecode)->Name(std::string("HamlibDecode") + kAsCalled);
BENCHMARK(OrvalenEncode);
BENCHMARK(HamlibEncode)->Name(std::string("HamlibEncode") + kAsCalled);
BENCHMARK(OrvalenBearing);
BENCHMARK(HamlibBearing)->Name(std::string("HamlibBearing") + kAsCalled);

}  // namespace

int main(int argc, char** argv) {
    // Hamlib traces every call on standard error unless told otherwise.
    rig_set_debug(RIG_DEBUG_NONE);
    benchmark::AddCustomContext(
        "Hamlib",
        "timed as called: each call includes Hamlib's debug-message bookkeeping, most of its "
        "time; the ratio is the caller's wait, not the arithmetic's speed");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
