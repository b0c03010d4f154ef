// The real window (offscreen) under floods on the ports it listens to: what a
// flood costs it in CPU and memory, and how soon Escape still ends it.
//
//   wsjtx: valid WSJT-X Status datagrams with alternating grids, as fast as
//   one loopback socket sends them, to the configured [WSJT] Port.
//
// Each try floods for a while (10 s by default), samples the process's
// resident memory every second, then presses Escape with the flood still
// running and times it until the modal run has ended (the listener joined).
// Usage: bench_floods [SCENARIO] [TRIES] [SECONDS]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/window/temp_folder.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/udp_socket.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/qt/qt_dialog_system.h"
#include "resources/pictures.h"
#include "tests/dx/status_datagram.h"
#include "tests/dx/udp_helpers.h"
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

// Counts what the window writes to the rotator: one byte per grid it applied.
class CountingPort : public ParallelPort {
  public:
    explicit CountingPort(std::atomic<long>& count) : m_count(count) {}
    int WriteData(std::uint8_t) override {
        ++m_count;
        return 0;
    }

  private:
    std::atomic<long>& m_count;
};

class CountingPortOpener : public ParallelPortOpener {
  public:
    std::unique_ptr<ParallelPort> Open(int, int&) override {
        return std::make_unique<CountingPort>(writes);
    }
    bool CanOpenForWriting(int) const override { return true; }
    std::atomic<long> writes{0};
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
    return 0;
}
