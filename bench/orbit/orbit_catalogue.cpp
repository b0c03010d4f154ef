// Propagates every set of an element file over a span at a fixed step, as a
// tracker does for a whole catalogue; with --look also the look angles from
// one station. Prints one JSON line with the time taken; run under callgrind
// for the instruction count (bench/orbit/catalogue_propagation.py does both,
// beside PyEphem on the same elements).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orbit/element_file.h"
#include "orbit/passes.h"
#include "orbit/topocentric.h"

using namespace orvalen::orbit;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orbit_catalogue FILE MINUTES STEP [--look | --window]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const double minutes = std::atof(argv[2]);
    const double step = std::atof(argv[3]);
    const bool look = argc > 4 && std::string_view(argv[4]) == "--look";
    if (!(minutes > 0) || !(step > 0)) {
        return 2;
    }

    const ElementFile file = ReadElementFile(text.str());
    if (argc > 4 && std::string_view(argv[4]) == "--window" && !file.sets.empty()) {
        // What the window does once a second for its target: the look
        // angles now, and the next pass over a day.
        const GeodeticStation here{48.85, 2.35, 35.0};
        SatelliteView view(file.sets.front().elements, here);
        const double t0 = JulianToUnix(EpochJulianDate(file.sets.front().elements));
        constexpr int kSeconds = 1000;
        double sink = 0.0;
        const auto a = std::chrono::steady_clock::now();
        for (int i = 0; i < kSeconds; ++i) {
            sink += view.At(t0 + i)->elevationDeg;
        }
        const auto b = std::chrono::steady_clock::now();
        std::size_t passes = 0;
        constexpr int kSearches = 20;
        for (int i = 0; i < kSearches; ++i) {
            passes += FindPasses(view, t0 + i * 60.0, t0 + i * 60.0 + 86400.0, 0.0).size();
        }
        const auto c = std::chrono::steady_clock::now();
        std::printf(
            "{\"look_angles_us\":%.3f,\"day_pass_search_ms\":%.3f,\"passes\":%zu,"
            "\"sink\":%.6g}\n",
            1e6 * std::chrono::duration<double>(b - a).count() / kSeconds,
            1e3 * std::chrono::duration<double>(c - b).count() / kSearches, passes / kSearches,
            sink);
        return 0;
    }
    std::vector<Sgp4> models;
    models.reserve(file.sets.size());
    const auto setUp = std::chrono::steady_clock::now();
    for (const ElementSet& set : file.sets) {
        models.emplace_back(set.elements);
    }
    const GeodeticStation station{48.85, 2.35, 35.0};

    const auto start = std::chrono::steady_clock::now();
    double sink = 0.0;
    long propagations = 0, refused = 0;
    for (Sgp4& model : models) {
        const double epoch = model.EpochJulian();
        for (double t = 0.0; t < minutes; t += step) {
            StateVector s;
            if (model.Propagate(t, s) != Sgp4Error::None) {
                ++refused;
                continue;
            }
            ++propagations;
            if (look) {
                sink += LookAnglesFrom(station, s, epoch + t / 1440.0).elevationDeg;
            } else {
                sink += s.position[0];
            }
        }
    }
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    const double setUpSeconds = std::chrono::duration<double>(start - setUp).count();
    std::printf(
        "{\"objects\":%zu,\"propagations\":%ld,\"refused\":%ld,\"look_angles\":%s,"
        "\"setup_s\":%.4f,\"seconds\":%.3f,\"ns_per_step\":%.1f,\"sink\":%.6g}\n",
        models.size(), propagations, refused, look ? "true" : "false", setUpSeconds, seconds,
        1e9 * seconds / static_cast<double>(propagations + refused), sink);
    return 0;
}
