// How long a computed azimuth takes to reach the rotator: from the edit that
// runs ComputeBearing on the window thread to the command arriving at our
// rotctld (its own time stamp), beside the parallel-port byte's write.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/parallel_port.h"
#include "rotator/parallel_rotator.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/rotator/real_rotctld.h"
#include "tests/window/feed_serial.h"
#include "tests/window/rotator_rig.h"

namespace orvalen {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 400;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Sorts its own copy, so the caller's samples keep their order. The rank is rounded down: with 400
// samples, 0.5 gives index 199, 0.99 gives 395 and 1.0 gives 399, the maximum. No samples give 0.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void Report(const char* what, const std::vector<double>& v) {
    std::printf("  %s, %zu samples: median %.0f µs, p99 %.0f µs, max %.0f µs\n", what, v.size(),
                Percentile(v, 0.5), Percentile(v, 0.99), Percentile(v, 1.0));
}

// Runs the window against the fake server and times each azimuth from Enter to the server's own
// stamp. The first command that arrives late ends the sampling, and the whole path then counts as
// failed.
bool HamlibPath() {
    rotator_test::FakeRotctld server(0, 450);
    RotatorRig rig(server.Url());
    rig.store.Set("Moteur", "Intervalle", "0");
    rig.store.Set("Moteur", "Ecart", "0");
    FeedSerialOpener serial;
    std::vector<double> latencies;
    bool ok = true;
    rig.Run(serial, [&](FakeHost& h) {
        // The command that comes before any edit is awaited first, and the pause lets things
        // settle, so that it is not taken for the first sample's.
        ok = server.WaitForCommands(1, std::chrono::seconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int i = 0; i < kSamples && ok; ++i) {
            // Counted before the edit, so that one more than this can only be reached by a command
            // that came after it.
            const std::size_t before = server.Commands().size();
            // Ten degrees a step: every one is a new command.
            h.Type(IDC_MOBILE_AZIMUTH, std::to_string((i * 10 + 10) % 360));
            // Started after the typing, so only what Enter sets off is timed.
            const Clock::time_point start = Clock::now();
            h.Enter();  // ComputeBearing, then the hand-over
            ok = server.WaitForCommands(before + 1, std::chrono::seconds(2));
            if (ok) {
                // The arrival time comes from the server's record, so a delay in waking this
                // thread after the command is not counted.
                latencies.push_back(Micros(server.Commands().back().at - start));
            }
            h.PumpMessages();
        }
        // Reached after a failure too, so that the window's run is ended either way.
        h.Escape();
    });
    if (!ok) {
        std::printf("  a command did not arrive\n");
        return false;
    }
    Report("rotctld: edit to the command at the server", latencies);
    return true;
}

// Hamlib's own rotctld answers each set_position once its dummy has taken it.
bool RealRotctldRoundTrip() {
    // Timed wholly on this side, unlike HamlibPath: each sample lasts until SetAzimuth returns, so
    // it holds the answer's way back as well. One refused command drops the samples and fails the
    // path.
    rotator_test::RealRotctld server;
    if (!server.Running()) {
        std::printf("  rotctld did not start\n");
        return false;
    }
    HamlibRotator rotator(ParseRotatorTarget(server.Url()));
    if (!rotator.Open().Ok()) {
        std::printf("  rotctld refused the connection\n");
        return false;
    }
    std::vector<double> latencies;
    for (int i = 0; i < kSamples; ++i) {
        const Clock::time_point start = Clock::now();
        if (!rotator.SetAzimuth((i * 10) % 360).Ok()) {
            std::printf("  rotctld refused a command\n");
            return false;
        }
        latencies.push_back(Micros(Clock::now() - start));
    }
    Report("Hamlib's rotctld -m 1: set_position there and back", latencies);
    return true;
}

bool BytePath() {
    // The process id in the name keeps two runs at the same time from sharing a file. The file is
    // created empty before the opener is given its path.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvalen_bench_byte_" + std::to_string(getpid()));
    ::close(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    LinuxParallelPortOpener opener({file.string(), "", ""});
    RotatorOutput output(opener);
    ParallelByteRotator byte(output, 1, 180, 1);
    std::vector<double> latencies;
    // The azimuth moves one degree a sample: 0 to 359, then 0 to 39 for the last forty.
    for (int i = 0; i < kSamples; ++i) {
        const Clock::time_point start = Clock::now();
        if (!byte.SetAzimuth(i % 360).Ok()) {
            std::printf("  the byte was refused\n");
            return false;
        }
        latencies.push_back(Micros(Clock::now() - start));
    }
    std::filesystem::remove(file);
    Report("parallel byte: its write (to a file)", latencies);
    return true;
}

}  // namespace
}  // namespace orvalen

// All three paths run even when an earlier one fails, since their results are stored before they
// are combined. The exit status is 0 only if all succeeded; an exception skips the remaining paths
// and gives 1.
int main() {
    try {
        std::printf("rotator command latency\n");
        const bool hamlib = orvalen::HamlibPath();
        const bool real = orvalen::RealRotctldRoundTrip();
        const bool byte = orvalen::BytePath();
        return hamlib && real && byte ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rotator command latency: %s\n", e.what());
        return 1;
    }
}
