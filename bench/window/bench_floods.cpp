// The real window (offscreen) under floods on the ports it listens to: what a
// flood costs it in CPU and memory, and how soon Escape still ends it.
//
//   wsjtx: valid WSJT-X Status datagrams with alternating grids, as fast as
//   one loopback socket sends them, to the configured [WSJT] Port.
//   gpsd-junk: a "gpsd" on loopback whose every connection sends random bytes
//   (from /dev/urandom) as fast as the reader takes them, with one good RMC
//   sentence a second from the second second on: the reader's CPU, and how
//   long each good sentence takes from its write to the window's bearing.
//   pty-flood: valid RMC sentences, each a new position, written to a
//   pseudo-terminal as fast as it takes them: the CPU of the window's process.
//
// Each try floods for a while (10 s by default), samples the process's
// resident memory every second, then presses Escape with the flood still
// running and times it until the modal run has ended (the listener joined).
// Usage: bench_floods [SCENARIO] [TRIES] [SECONDS]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/window/temp_folder.h"
#include "gps/gps_port_opener.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/udp_socket.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/qt/qt_dialog_system.h"
#include "resources/pictures.h"
#include "tests/dx/status_datagram.h"
#include "tests/dx/udp_helpers.h"
#include "tests/gps/nmea_text.h"
#include "tests/gps/pty_helpers.h"
#include "window/station_dlg.h"

using namespace orvalen;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ---- the process, seen through /proc ----

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Time on a CPU of one thread of this process, in nanoseconds (schedstat).
long long RunNs(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    long long run = 0;
    in >> run;
    return run;
}

// Every thread of this process but the ones named.
long long RunNsOfOthers(const std::vector<pid_t>& except) {
    long long total = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
        const auto tid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
        if (std::find(except.begin(), except.end(), tid) == except.end()) {
            total += RunNs(tid);
        }
    }
    return total;
}

// Counts what the window writes to the rotator: one byte per bearing it
// computed, stamped (the stamps only on the window thread, read after it).
class CountingPort : public ParallelPort {
  public:
    CountingPort(std::atomic<long>& count, std::vector<Clock::time_point>& stamps)
        : m_count(count), m_stamps(stamps) {}
    int WriteData(std::uint8_t) override {
        ++m_count;
        if (m_stamps.size() < m_stamps.capacity()) {
            m_stamps.push_back(Clock::now());
        }
        return 0;
    }

  private:
    std::atomic<long>& m_count;
    std::vector<Clock::time_point>& m_stamps;
};

class CountingPortOpener : public ParallelPortOpener {
  public:
    CountingPortOpener() { stamps.reserve(1 << 16); }
    std::unique_ptr<ParallelPort> Open(int, int&) override {
        return std::make_unique<CountingPort>(writes, stamps);
    }
    bool CanOpenForWriting(int) const override { return true; }
    std::atomic<long> writes{0};
    std::vector<Clock::time_point> stamps;
};

using bench::TempFolder;

// Escape as the keyboard gives it, to whatever has the focus, queued behind
// everything the window was posted before.
void PressEscape() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QWidget* target = QApplication::focusWidget();
            if (target == nullptr) {
                target = QApplication::activeModalWidget();
            }
            if (target == nullptr) {
                return;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        },
        Qt::QueuedConnection);
}

// One line of figures after a label.
void PrintSeries(const char* label, const std::vector<double>& values, const char* format) {
    std::printf("%s", label);
    for (const double v : values) {
        std::printf(format, v);
    }
    std::printf("\n");
}

// ---- WSJT-X ----

struct TryFigures {
    std::vector<double> residentMiB;  // at the start, then every second
    double windowCpu = 0;             // share of one core, over the flood
    double othersCpu = 0;             // the listener and the rest, the flooder left out
    long datagrams = 0;
    long applied = 0;  // grids the window applied (rotator writes)
    double escapeSeconds = 0;
};

bool FloodWsjtx(std::chrono::seconds length, TryFigures& out) {
    TempFolder folder;
    const int port = test::FreeLoopbackPort();
    if (folder.path.empty() || port == 0) {
        std::printf("  no temporary folder or free port\n");
        return false;
    }
    const fs::path file = folder.path / "orvalen.ini";
    std::ofstream(file) << "[GPS]\nPort=0\n[Moteur]\nPort=1\n[Compas]\nImage=\n"
                        << "[Contexte]\nLocal=JN18AP\nCorres=IO91WM\n"
                        << "[WSJT]\nPort=" << port << "\nAdresse=127.0.0.1\n";
    const std::vector<std::uint8_t> grids[2] = {test::StatusDatagram("JN03TJ"),
                                                test::StatusDatagram("IO91WM")};
    IniProfileStore store(file);
    QtDialogSystem dialogs(&PictureResource);
    TermiosPortOpener serialPorts(store);
    EventfdWakeEvent wake;
    CountingPortOpener rotator;
    UdpSocketOpener sockets;
    EventfdWakeEvent dxWake;
    CStationDlg window(
        StationServices{dialogs, store, serialPorts, wake, rotator, &sockets, &dxWake}, "");
    std::atomic<bool> done{false};
    std::atomic<pid_t> flooderTid{0};
    Clock::time_point escaped;
    std::thread flooder;
    QTimer::singleShot(0, [&] {
        flooder = std::thread([&] {
            flooderTid = gettid();
            const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            const sockaddr_in to = test::Ipv4(INADDR_LOOPBACK, port);
            const auto start = Clock::now();
            const pid_t windowTid = getpid();
            const long long windowStart = RunNs(windowTid);
            const long long othersStart = RunNsOfOthers({windowTid, gettid()});
            auto nextSample = start;
            bool pressed = false;
            for (long i = 0; !done.load(); ++i) {
                const auto& d = grids[i % 2];
                if (sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                           sizeof to) > 0) {
                    ++out.datagrams;
                }
                if ((i & 255) != 0 || pressed) {
                    continue;
                }
                const auto now = Clock::now();
                if (now >= nextSample) {
                    out.residentMiB.push_back(ResidentMiB());
                    nextSample += std::chrono::seconds(1);
                }
                if (now >= start + length) {
                    const double seconds = std::chrono::duration<double>(now - start).count();
                    out.windowCpu =
                        static_cast<double>(RunNs(windowTid) - windowStart) / 1e9 / seconds;
                    out.othersCpu =
                        static_cast<double>(RunNsOfOthers({windowTid, gettid()}) - othersStart) /
                        1e9 / seconds;
                    out.applied = rotator.writes.load();
                    escaped = Clock::now();
                    PressEscape();
                    pressed = true;
                }
            }
            close(fd);
        });
    });
    window.DoModal();
    const auto ended = Clock::now();
    done = true;
    if (flooder.joinable()) {
        flooder.join();
    }
    out.escapeSeconds = std::chrono::duration<double>(ended - escaped).count();
    window.SaveSettings();
    return true;
}

void RunWsjtx(int tries, std::chrono::seconds length) {
    std::printf("wsjtx: Status datagrams with alternating grids over loopback, %lld s a try\n",
                static_cast<long long>(length.count()));
    for (int t = 1; t <= tries; ++t) {
        TryFigures f;
        if (!FloodWsjtx(length, f)) {
            return;
        }
        const double seconds = static_cast<double>(length.count());
        std::printf(
            "  try %d: %.0f datagrams/s sent; window thread %.0f %% of a core, the other "
            "threads (listener) %.0f %%; %.1f grids/s applied; Escape answered after "
            "%.3f s\n",
            t, static_cast<double>(f.datagrams) / seconds, 100 * f.windowCpu, 100 * f.othersCpu,
            static_cast<double>(f.applied) / seconds, f.escapeSeconds);
        std::printf("    resident MiB each second:");
        for (const double m : f.residentMiB) {
            std::printf(" %.0f", m);
        }
        std::printf("\n");
    }
}

// ---- GPS sources ----

// A moving receiver's RMC sentence number `index`.
std::string MovingRmc(long index) {
    char body[128];
    const double minutes = 10.0 + static_cast<double>(index % 5000) * 0.01;
    std::snprintf(body, sizeof body,
                  "GPRMC,120000.00,A,48%07.4f,N,00202.5000,E,30.0,45.0,040127,,,A", minutes);
    return Sentence(body);
}

struct GpsFigures {
    std::vector<double> residentMiB;  // every second
    double windowCpu = 0;             // shares of one core over the run
    double othersCpu = 0;             // the reader and the rest, the feeder left out
    long long bytes = 0;              // fed
    long good = 0;                    // good sentences written
    std::vector<Clock::time_point> goodAt;
    long computed = 0;  // bearings the window computed meanwhile
    double escapeSeconds = 0;
};

// Runs the window with `ini` while `feed` runs on a thread of its own until
// told to stop; samples, then Escape after `length`.
using Feed = std::function<void(std::atomic<bool>& stop, GpsFigures& out)>;

bool RunGpsWindow(const std::string& ini, std::chrono::seconds length, GpsFigures& out,
                  const Feed& feed, CountingPortOpener& rotator) {
    TempFolder folder;
    if (folder.path.empty()) {
        return false;
    }
    const fs::path file = folder.path / "orvalen.ini";
    std::ofstream(file) << ini;
    IniProfileStore store(file);
    QtDialogSystem dialogs(&PictureResource);
    TermiosPortOpener serialDevices(store);
    TcpStreamConnector streams;
    GpsPortOpener ports(store, serialDevices, streams);
    EventfdWakeEvent wake;
    CStationDlg window(StationServices{dialogs, store, ports, wake, rotator}, "");
    std::atomic<bool> stop{false};
    std::atomic<pid_t> feederTid{0};
    std::thread feeder;
    std::thread watcher;
    Clock::time_point escaped;
    long atStart = 0;
    QTimer::singleShot(0, [&] {
        atStart = rotator.writes.load();
        feeder = std::thread([&] {
            feederTid = gettid();
            feed(stop, out);
        });
        watcher = std::thread([&] {
            while (feederTid.load() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const pid_t windowTid = getpid();
            const std::vector<pid_t> except{windowTid, feederTid.load(),
                                            static_cast<pid_t>(gettid())};
            const auto start = Clock::now();
            const long long windowStart = RunNs(windowTid);
            const long long othersStart = RunNsOfOthers(except);
            for (auto next = start; next <= start + length; next += std::chrono::seconds(1)) {
                std::this_thread::sleep_until(next);
                out.residentMiB.push_back(ResidentMiB());
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            out.windowCpu = static_cast<double>(RunNs(windowTid) - windowStart) / 1e9 / seconds;
            out.othersCpu =
                static_cast<double>(RunNsOfOthers(except) - othersStart) / 1e9 / seconds;
            out.computed = rotator.writes.load() - atStart;
            escaped = Clock::now();
            PressEscape();
        });
    });
    window.DoModal();
    const auto ended = Clock::now();
    stop = true;
    if (watcher.joinable()) {
        watcher.join();
    }
    if (feeder.joinable()) {
        feeder.join();
    }
    out.escapeSeconds = std::chrono::duration<double>(ended - escaped).count();
    return true;
}

void PrintGps(const GpsFigures& f, std::chrono::seconds length) {
    const double seconds = static_cast<double>(length.count());
    std::printf(
        "    %.1f MB/s fed; window thread %.1f %% of a core, the reader and the rest %.1f "
        "%%; %.1f bearings/s; Escape answered after %.3f s\n",
        static_cast<double>(f.bytes) / 1e6 / seconds, 100 * f.windowCpu, 100 * f.othersCpu,
        static_cast<double>(f.computed) / seconds, f.escapeSeconds);
    PrintSeries("    resident MiB each second:", f.residentMiB, " %.0f");
}

// Random bytes as /dev/urandom gives them; a good sentence now and then.
void RunGpsdJunk(int tries, std::chrono::seconds length) {
    std::printf(
        "gpsd-junk: a gpsd link sending /dev/urandom at full speed, a good RMC sentence a "
        "second from 2 s on, %lld s a try\n",
        static_cast<long long>(length.count()));
    std::vector<char> junk(1 << 20);
    std::ifstream("/dev/urandom", std::ios::binary)
        .read(junk.data(), static_cast<std::streamsize>(junk.size()));
    for (int t = 1; t <= tries; ++t) {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = test::Ipv4(INADDR_LOOPBACK, 0);
        socklen_t size = sizeof address;
        if (listener < 0 ||
            bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 4) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            std::printf("  no listening socket\n");
            return;
        }
        const std::string ini =
            "[GPS]\nPort=1\n[Moteur]\nPort=1\n[Compas]\nImage=" ORVALEN_COMPASS_PICTURE
            "\n"
            "[Contexte]\nLocal=JN18AP\nCorres=IO91WM\n[Ports]\nCOM1=gpsd://127.0.0.1:" +
            std::to_string(ntohs(address.sin_port)) + "\n";
        GpsFigures f;
        CountingPortOpener rotator;
        const auto feed = [&](std::atomic<bool>& stop, GpsFigures& out) {
            const auto start = Clock::now();
            auto nextGood = start + std::chrono::seconds(2);
            std::size_t at = 0;
            while (!stop.load()) {
                pollfd incoming{listener, POLLIN, 0};
                if (poll(&incoming, 1, 100) <= 0) {
                    continue;
                }
                const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) {
                    continue;
                }
                for (bool open = true; open && !stop.load();) {
                    pollfd room{fd, POLLOUT, 0};
                    if (poll(&room, 1, 50) <= 0) {
                        open = (room.revents & (POLLERR | POLLHUP)) == 0;
                    } else if (Clock::now() >= nextGood) {
                        const std::string good = "\r\n" + MovingRmc(out.good);
                        open = send(fd, good.data(), good.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(good.size());
                        out.goodAt.push_back(Clock::now());
                        ++out.good;
                        nextGood += std::chrono::seconds(1);
                    } else {
                        const std::size_t piece = std::min<std::size_t>(65536, junk.size() - at);
                        const ssize_t sent =
                            send(fd, junk.data() + at, piece, MSG_NOSIGNAL | MSG_DONTWAIT);
                        open = sent >= 0 || errno == EAGAIN;
                        if (sent > 0) {
                            out.bytes += sent;
                            at = (at + static_cast<std::size_t>(sent)) % junk.size();
                        }
                    }
                }
                close(fd);
            }
        };
        if (!RunGpsWindow(ini, length, f, feed, rotator)) {
            close(listener);
            return;
        }
        close(listener);
        std::printf("  try %d:\n", t);
        PrintGps(f, length);
        // Each good sentence: the first bearing computed after its write.
        std::vector<double> latencies;
        for (const Clock::time_point written : f.goodAt) {
            const auto shown =
                std::upper_bound(rotator.stamps.begin(), rotator.stamps.end(), written);
            if (shown != rotator.stamps.end()) {
                latencies.push_back(std::chrono::duration<double>(*shown - written).count());
            }
        }
        std::printf("    good sentences written %ld, a bearing after each:", f.good);
        PrintSeries("", latencies, " %.3f s");
    }
}

void RunPtyFlood(int tries, std::chrono::seconds length) {
    std::printf(
        "pty-flood: valid RMC sentences, a new position each, into a pseudo-terminal as "
        "fast as it takes them, %lld s a try\n",
        static_cast<long long>(length.count()));
    for (int t = 1; t <= tries; ++t) {
        Pty pty;
        if (!pty.Ok()) {
            std::printf("  no pseudo-terminal\n");
            return;
        }
        const std::string ini =
            "[GPS]\nPort=1\n[Moteur]\nPort=1\n[Compas]\nImage=" ORVALEN_COMPASS_PICTURE
            "\n"
            "[Contexte]\nLocal=JN18AP\nCorres=IO91WM\n[Ports]\nCOM1=" +
            pty.SlavePath() + "\n";
        GpsFigures f;
        CountingPortOpener rotator;
        const auto feed = [&](std::atomic<bool>& stop, GpsFigures& out) {
            if (!pty.WaitUntilOpenedRaw() ||
                fcntl(pty.Master(), F_SETFL, fcntl(pty.Master(), F_GETFL) | O_NONBLOCK) != 0) {
                return;
            }
            std::string batch;
            for (long i = 0; !stop.load(); ++i) {
                batch.clear();
                for (int k = 0; k < 16; ++k) {
                    batch += MovingRmc(i * 16 + k);
                }
                // Non-blocking, so that the end of the run is seen while the line is full.
                for (std::string_view rest = batch; !rest.empty() && !stop.load();) {
                    const ssize_t n = write(pty.Master(), rest.data(), rest.size());
                    if (n > 0) {
                        rest.remove_prefix(static_cast<std::size_t>(n));
                        out.bytes += n;
                        continue;
                    }
                    if (n < 0 && errno != EAGAIN) {
                        return;
                    }
                    pollfd room{pty.Master(), POLLOUT, 0};
                    poll(&room, 1, 50);
                }
                out.good += 16;
            }
        };
        if (!RunGpsWindow(ini, length, f, feed, rotator)) {
            return;
        }
        std::printf("  try %d: %ld sentences written\n", t, f.good);
        PrintGps(f, length);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    const int tries = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::chrono::seconds length(argc > 3 ? std::max(1, std::atoi(argv[3])) : 10);
    if (only.empty() || only == "wsjtx") {
        RunWsjtx(tries, length);
    }
    if (only.empty() || only == "gpsd-junk") {
        RunGpsdJunk(tries, length);
    }
    if (only.empty() || only == "pty-flood") {
        RunPtyFlood(tries, length);
    }
    return 0;
}
