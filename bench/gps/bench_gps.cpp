// GPS figures: decoding throughput beside an offline decoder of gpsd, fix
// latency at the reader over a pseudo-terminal, the reader's cost while silent.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gps/gps_messages.h"
#include "gps/line_assembly.h"
#include "gps/reader.h"
#include "gps/sentence.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/wake_eventfd.h"
#include "tests/gps/pty_helpers.h"

using namespace orvalen;

namespace {

using Clock = std::chrono::steady_clock;
// The path is built by joining string literals, so the macro must expand to a literal. Both
// decoding benchmarks read this same log.
const char* const kDriveLog = ORVALEN_GPS_DATA "/drive.nmea";

// A file that cannot be opened gives an empty string rather than an error, which is the case
// DecodeDriveLog tests for.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each iteration copies the whole log into the assembler's own buffer, in pieces no larger than
// the room it reports, and counts the lines that DecodeRmcFix accepts. ReadRoom() must be above
// zero on each pass: a count of zero would leave `at` where it was and the loop would not end.
void DecodeDriveLog(benchmark::State& state) {
    const std::string log = ReadFile(kDriveLog);
    if (log.empty()) {
        state.SkipWithError("drive log missing");
        return;
    }
    // The assembler outlives the iterations, so whatever it still holds at the end of one pass
    // carries over into the next.
    LineAssembler lines;
    std::size_t fixes = 0;
    for (auto _ : state) {
        // Reset for each pass, so that the counter reports the fixes of one reading of the log and
        // not a sum over the iterations.
        fixes = 0;
        for (std::size_t at = 0; at < log.size();) {
            const std::size_t count = std::min(lines.ReadRoom(), log.size() - at);
            std::memcpy(lines.ReadTarget(), log.data() + at, count);
            lines.Commit(count,
                         [&fixes](const char* text) { fixes += DecodeRmcFix(text).has_value(); });
            at += count;
        }
        benchmark::DoNotOptimize(fixes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
    state.counters["fixes"] = static_cast<double>(fixes);
}
BENCHMARK(DecodeDriveLog)->Unit(benchmark::kMillisecond);

// gpsd's offline decoder on the same log, stdin to /dev/null, as a child process.
void GpsdecodeDriveLog(benchmark::State& state) {
    // Read only for its size, which the throughput figure needs; the child opens the file itself.
    const std::string log = ReadFile(kDriveLog);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The file actions are carried out anew in each child, so each one reads the log from its
    // first byte.
    posix_spawn_file_actions_addopen(&files, 0, kDriveLog, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    char program[] = "gpsdecode";
    char* argv[] = {program, nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        // waitpid is reached only after a successful spawn. A child ended by a signal or with a
        // non-zero status also stops the benchmark, so a failed run is not reported as a fast one.
        if (posix_spawnp(&child, program, &files, nullptr, argv, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("gpsdecode did not run");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
// Real time, because the work is done in a child whose CPU time is not that of this thread. The
// figure includes starting the process.
BENCHMARK(GpsdecodeDriveLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// Receives the reader's posts and stamps each fix's arrival.
class StampingWindow : public MessageTarget {
  public:
    explicit StampingWindow(FixMailbox& mailbox) : m_mailbox(mailbox) {}
    void Post(unsigned message, std::uintptr_t) override {
        // Taken before anything else, so that neither the mailbox nor a wait for the mutex adds to
        // the latency.
        const Clock::time_point now = Clock::now();
        if (message != WM_GPS_UPDATE) {
            return;
        }
        m_mailbox.Take();
        std::lock_guard lock(m_mutex);
        m_stamps.push_back(now);
        m_changed.notify_all();
    }
    // `count` is the total since construction, not the number still to come, so a fix that arrived
    // before the call satisfies it at once. False means five seconds went by without reaching it.
    bool WaitForCount(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_stamps.size() >= count; });
    }
    // `i` must be below a count that WaitForCount has confirmed, as the index is not checked. The
    // lock is needed because a push_back on the reader thread may move the elements.
    Clock::time_point Stamp(std::size_t i) {
        std::lock_guard lock(m_mutex);
        return m_stamps[i];
    }

  private:
    FixMailbox& m_mailbox;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_stamps;
};

// The reader thread on a pseudo-terminal, set up as the window does it.
struct ReaderOnPty {
    Pty pty;
    PortMapStore store;
    // Optional so that Start can build it after the port has been mapped in the store; `links` in
    // turn waits for this one, since it needs a reference to it.
    std::optional<TermiosPortOpener> opener;
    std::atomic<bool> closing{false}, gpsEnabled{true};
    std::atomic<int> gpsPort{1};
    FixMailbox mailbox;
    EventfdWakeEvent wake;
    StampingWindow window{mailbox};
    std::optional<GpsReaderLinks> links;
    std::atomic<pid_t> readerTid{0};
    std::thread thread;

    bool Start() {
        if (!pty.Ok()) {
            return false;
        }
        store.Map(1, pty.SlavePath());
        opener.emplace(store);
        links.emplace(GpsReaderLinks{.closing = closing,
                                     .gpsEnabled = gpsEnabled,
                                     .gpsPort = gpsPort,
                                     .mailbox = mailbox,
                                     .wake = wake,
                                     .ports = *opener,
                                     .window = window});
        thread = std::thread([this] {
            // Only the thread itself can ask for its own id. It is stored before the reader can
            // open the port, so it is set by the time Start returns true.
            readerTid = gettid();
            GpsReaderThread(*links);
        });
        return pty.WaitUntilOpenedRaw();
    }
    // The flag is set before the wake-up, or the reader could wake, find it still false and sleep
    // again. The join comes before the members the thread refers to are destroyed; there is no
    // thread to join if Start gave up early.
    ~ReaderOnPty() {
        closing = true;
        wake.Signal();
        if (thread.joinable()) {
            thread.join();
        }
    }
};

// One sentence a second at 4800 baud, ten at 115200; bytes paced at the line's
// rate (ten bits a byte), the latency taken from the line feed written to the
// fix posted.
void FixLatency(benchmark::State& state) {
    const long baud = state.range(0);
    const long perSecond = state.range(1);
    const long count = state.range(2);
    const std::string rmc =
        "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n";
    // Ten bits a byte: 2,083,333 ns at 4800 baud, 86,805 ns at 115200. The 69 bytes of the
    // sentence thus take about 144 ms or 6 ms, well within the second or the 100 ms between
    // sentences.
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud);
    std::vector<double> latencies;
    for (auto _ : state) {
        ReaderOnPty reader;
        if (!reader.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        Clock::time_point next = Clock::now();
        for (long i = 0; i < count; ++i) {
            const Clock::time_point sentenceStart = next;
            Clock::time_point lineFeedWritten{};
            for (const char c : rmc) {
                // Waiting for an absolute time keeps a late wake-up from pushing back all the
                // bytes after it.
                std::this_thread::sleep_until(next);
                if (c == '\n') {
                    lineFeedWritten = Clock::now();
                }
                reader.pty.Write(std::string_view(&c, 1));
                next += byteTime;
            }
            // Each fix is awaited before the next sentence starts, so stamp i belongs to sentence
            // i.
            if (!reader.window.WaitForCount(static_cast<std::size_t>(i) + 1)) {
                state.SkipWithError("fix lost");
                return;
            }
            latencies.push_back(
                std::chrono::duration<double, std::micro>(
                    reader.window.Stamp(static_cast<std::size_t>(i)) - lineFeedWritten)
                    .count());
            next = sentenceStart + std::chrono::nanoseconds(1'000'000'000LL / perSecond);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_us"] = latencies[latencies.size() / 2];
    // With 100 samples the index is 9899 / 100 = 98, the 99th value; with 30 it is 2969 / 100 =
    // 29, the same as the maximum.
    state.counters["p99_us"] = latencies[(latencies.size() * 99 - 1) / 100];
    state.counters["max_us"] = latencies.back();
}
// One iteration is enough, as the function gathers its own n samples. The arguments are read by
// position, in the order of the names.
BENCHMARK(FixLatency)
    ->ArgNames({"baud", "per_s", "n"})
    ->Args({4800, 1, 30})
    ->Args({115200, 10, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Reads the status file word by word and keeps the number after the key; -1 if the file or the key
// is not there. The kernel counts a voluntary switch when a thread blocks, so the growth of this
// number tells how often the reader woke and slept again.
long VoluntarySwitches(pid_t tid) {
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:") {
            status >> value;
        }
    }
    return value;
}

// The reader on an open, silent port: CPU time and wake-ups over a few seconds.
void SilentReader(benchmark::State& state) {
    for (auto _ : state) {
        ReaderOnPty reader;
        if (!reader.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        clockid_t clock{};
        // The CPU clock of the reader thread alone, so the work of the benchmark's own thread,
        // such as reading /proc, is left out.
        pthread_getcpuclockid(reader.thread.native_handle(), &clock);
        timespec before{}, after{};
        clock_gettime(clock, &before);
        const long switchesBefore = VoluntarySwitches(reader.readerTid);
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        clock_gettime(clock, &after);
        const long switchesAfter = VoluntarySwitches(reader.readerTid);
        // The nanosecond difference may be negative and still add up: from 1 s 999,999,000 ns to 2
        // s 4,000 ns gives 1,000,000 - 999,995 = 5 µs.
        state.counters["cpu_us"] =
            (after.tv_sec - before.tv_sec) * 1e6 + (after.tv_nsec - before.tv_nsec) / 1e3;
        state.counters["wakeups"] = static_cast<double>(switchesAfter - switchesBefore);
    }
}
BENCHMARK(SilentReader)
    ->ArgName("s")
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
