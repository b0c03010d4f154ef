// End-to-end GPS figures on the real window: a pseudo-terminal stands for the
// receiver, the Qt window runs offscreen with the settings of a temporary INI
// file, and the rotator port is ours. The rotator byte is the last step of
// ComputeBearing, so its write stamps the moment the window thread has the
// fix's distance and azimuths; the end of the delivery of the reader's message
// (fields rewritten, needle drawn) is stamped by the application's notify.
// Neither hook polls.
//
// Bytes reach the pseudo-terminal at the line's pace (ten bits a byte); the
// latency runs from the moment the line feed is written.
//
// gpsd runs beside the window on a pseudo-terminal of its own that receives
// the same bytes at the same moments, so that the CPU time per sentence of the
// two can be set side by side in the same run. The busy variant keeps all
// cores but one spinning at normal priority while it measures.
//
// The reference scenarios put a bare Qt dialog fed the same way in the
// window's place: what a window of Qt widgets fed this way spends at the
// least, on the same machine in the same run.
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/window/temp_folder.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/qt/qt_dialog_system.h"
#include "platform/serial_port.h"
#include "resources/pictures.h"
#include "tests/gps/gpsfake.h"
#include "tests/gps/pty_helpers.h"
#include "window/station_dlg.h"

using namespace orvalen;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Scenario {
    const char* name;
    long baud;
    int perSecond;
    int sentences;      // measured, after one that switches the window to GPS driving
    bool moving;        // every fix a new position and heading; else a parked receiver
    bool burst;         // each sentence in one write, as USB receivers hand them over
    bool busy;          // all cores but one spinning meanwhile
    bool bare = false;  // the reference below instead of the window
};
constexpr Scenario kScenarios[] = {
    {"4800 baud, 1 sentence/s, moving", 4800, 1, 20, true, false, false},
    {"115200 baud, 10 sentences/s, moving", 115200, 10, 100, true, false, false},
    {"whole sentences, 1 a second, moving", 115200, 1, 20, true, true, false},
    {"whole sentences, 10 a second, moving", 115200, 10, 100, true, true, false},
    {"whole sentences, 10 a second, parked", 115200, 10, 100, false, true, false},
    {"115200 baud, 10 sentences/s, moving, all cores but one busy", 115200, 10, 100, true, false,
     true},
    {"whole sentences, 10 a second, moving, all cores but one busy", 115200, 10, 100, true, true,
     true},
    {"reference: bare Qt dialog, two fields a sentence, 10 a second", 115200, 10, 100, true, true,
     false, true},
    {"reference: bare Qt dialog, two fields a sentence, 1 a second", 115200, 1, 20, true, true,
     false, true},
};
constexpr auto kSilence = std::chrono::seconds(5);
constexpr long kBitsPerByte = 10;         // start bit, eight data bits, stop bit
constexpr std::size_t kStampRoom = 1024;  // no allocation on the window thread while measuring

// ---- what the window does, as stamped on the window thread ----

struct WindowStamps {
    std::vector<Clock::time_point> computed;  // ComputeBearing reached the rotator
    std::vector<Clock::time_point> handled;   // the event that computed was delivered
    bool handledPending = false;
};

// Stamps the end of every outermost event delivery that ran a computation.
class StampingApplication : public QApplication {
  public:
    using QApplication::QApplication;
    void Watch(WindowStamps* stamps) { m_stamps = stamps; }
    bool notify(QObject* receiver, QEvent* event) override {
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        if (--m_depth == 0 && m_stamps != nullptr && m_stamps->handledPending) {
            m_stamps->handled.push_back(Clock::now());
            m_stamps->handledPending = false;
        }
        return result;
    }

  private:
    WindowStamps* m_stamps = nullptr;
    int m_depth = 0;
};

class StampingPort : public ParallelPort {
  public:
    explicit StampingPort(WindowStamps& stamps) : m_stamps(stamps) {}
    int WriteData(std::uint8_t) override {
        m_stamps.computed.push_back(Clock::now());
        m_stamps.handledPending = true;
        return 0;
    }

  private:
    WindowStamps& m_stamps;
};

class StampingPortOpener : public ParallelPortOpener {
  public:
    explicit StampingPortOpener(WindowStamps& stamps) : m_stamps(stamps) {}
    std::unique_ptr<ParallelPort> Open(int, int&) override {
        return std::make_unique<StampingPort>(m_stamps);
    }
    bool CanOpenForWriting(int) const override { return true; }

  private:
    WindowStamps& m_stamps;
};

// ---- the reference: the least a Qt window fed by a reader thread spends ----

// A plain QDialog of fourteen QLineEdits, the window's number of fields, with
// a thread that reads the pseudo-terminal a line at a time below the window
// thread's priority (as the window's reader does once the speed is known) and
// posts each line; the dialog writes two read-only fields (what a moving fix
// changes in the window) and the focus sits in an editable one, whose caret
// blinks as the window's does. No decoding, no computation, no compass.
constexpr auto kLineEvent = static_cast<QEvent::Type>(QEvent::User + 1);

struct LineEvent : QEvent {
    explicit LineEvent(std::string l) : QEvent(kLineEvent), line(std::move(l)) {}
    std::string line;
};

class BareWindow : public QDialog {
  public:
    explicit BareWindow(WindowStamps& stamps) : m_stamps(stamps) {
        auto* grid = new QGridLayout(this);
        for (int i = 0; i < kFields; ++i) {
            m_fields[i] = new QLineEdit(this);
            m_fields[i]->setReadOnly(i < kChanging);
            grid->addWidget(m_fields[i], i / 2, i % 2);
        }
        m_fields[kChanging]->setFocus();
    }
    bool event(QEvent* e) override {
        if (e->type() != kLineEvent) {
            return QDialog::event(e);
        }
        // The sentence's time and course, as a fix changes two fields.
        const std::string& line = static_cast<LineEvent*>(e)->line;
        const auto part = [&](std::size_t at, std::size_t n) {
            return QString::fromLatin1(line.substr(std::min(at, line.size()), n));
        };
        m_fields[0]->setText(part(7, 9));
        m_fields[1]->setText(part(40, 5));
        m_stamps.computed.push_back(Clock::now());
        m_stamps.handledPending = true;
        return true;
    }

  private:
    static constexpr int kFields = 14;
    static constexpr int kChanging = 2;
    WindowStamps& m_stamps;
    QLineEdit* m_fields[kFields] = {};
};

// Whole lines from COM1 through the window's own port, set up as the
// window's reader sets it once the speed is known, until destroyed.
class BareReader {
  public:
    BareReader(SerialPortOpener& ports, QObject* window) {
        std::promise<void> ready;
        m_thread = std::thread([this, &ports, window, &ready] {
            int error = 0;
            const std::unique_ptr<SerialPort> port = ports.Open(1, m_stop, error);
            if (port) {
                port->SetSpeed(kFeederSpeed);
                port->WakeOncePerLine();
            }
            LowerThreadPriority();
            ready.set_value();  // so that the feeder tells it from Qt's threads
            char buffer[4096];
            while (port && port->WaitForInput(m_stop) && !m_stop.Poll()) {
                const std::ptrdiff_t n = port->Read(buffer, sizeof buffer);
                if (n < 0) {
                    return;
                }
                if (n > 0) {
                    QCoreApplication::postEvent(
                        window, new LineEvent(std::string(buffer, static_cast<std::size_t>(n))));
                }
            }
        });
        ready.get_future().wait();
    }
    ~BareReader() {
        m_stop.Signal();
        m_thread.join();
    }
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;

  private:
    static constexpr int kFeederSpeed = 4800;  // what the feeder waits for
    EventfdWakeEvent m_stop;
    std::thread m_thread;
};

// ---- the reader thread, seen through /proc ----

struct ThreadCpu {
    long long ticks = 0;      // utime + stime, clock ticks
    long long runNs = -1;     // schedstat: time on a CPU, when the kernel keeps it
    long long waitNs = -1;    // schedstat: time runnable but waiting for a CPU
    long long switches = -1;  // voluntary context switches: times it blocked
};

std::string TaskFile(pid_t tid, const char* name) {
    return "/proc/self/task/" + std::to_string(tid) + "/" + name;
}

// Fields of /proc/.../stat behind the command name, which may hold anything.
std::vector<std::string> StatFields(pid_t tid) {
    std::ifstream in(TaskFile(tid, "stat"));
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) {
        return fields;
    }
    std::istringstream rest(line.substr(close + 1));
    for (std::string f; rest >> f;) {
        fields.push_back(f);
    }
    return fields;
}
// stat(5) numbers fields from 1; the list above starts at field 3.
constexpr std::size_t kUtime = 14 - 3, kStime = 15 - 3, kNice = 19 - 3;

std::optional<long> NiceOf(pid_t tid) {
    const std::vector<std::string> f = StatFields(tid);
    return f.size() > kNice ? std::optional<long>(std::stol(f[kNice])) : std::nullopt;
}

ThreadCpu CpuOf(pid_t tid) {
    ThreadCpu cpu;
    const std::vector<std::string> f = StatFields(tid);
    if (f.size() > kStime) {
        cpu.ticks = std::stoll(f[kUtime]) + std::stoll(f[kStime]);
    }
    std::ifstream schedstat(TaskFile(tid, "schedstat"));
    long long run = 0;
    long long wait = 0;
    if (schedstat >> run >> wait) {
        cpu.runNs = run;
        cpu.waitNs = wait;
    }
    std::ifstream status(TaskFile(tid, "status"));
    for (std::string key; status >> key;) {
        if (key == "voluntary_ctxt_switches:") {
            status >> cpu.switches;
        }
    }
    return cpu;
}

// Time on a CPU of every thread of a process but `except`, in nanoseconds.
long long ProcessRunNs(pid_t pid, pid_t except = 0) {
    long long total = 0;
    std::error_code ec;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& entry : fs::directory_iterator(tasks, ec)) {
        if (entry.path().filename() == std::to_string(except)) {
            continue;
        }
        std::ifstream schedstat(entry.path() / "schedstat");
        long long run = 0;
        if (schedstat >> run) {
            total += run;
        }
    }
    return total;
}

std::set<pid_t> Tasks() {
    std::set<pid_t> tids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
        tids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return tids;
}

// The one thread started by the window that runs below the window thread's priority.
std::optional<pid_t> FindReader(const std::set<pid_t>& before) {
    const std::optional<long> base = NiceOf(getpid());
    std::optional<pid_t> found;
    for (const pid_t tid : Tasks()) {
        if (before.count(tid) == 0 && tid != gettid() && base && NiceOf(tid) > *base) {
            if (found) {
                return std::nullopt;
            }
            found = tid;
        }
    }
    return found;
}

// ---- the receiver ----

std::string RmcSentence(int index, bool moving) {
    // A car driving north-east, turning a little at each fix, so that the
    // needle moves every time; or one parked, whose receiver sends no course.
    const int second = index % 60;
    const int minute = index / 60 % 60;
    const int heading = index * 37 % 360;
    char body[96];
    if (moving) {
        std::snprintf(body, sizeof body,
                      "GPRMC,10%02d%02d.00,A,4838.%04d,N,00202.%04d,E,48.5,%03d.0,221224,,,A",
                      minute, second, 2000 + index, 3000 + index, heading);
    } else {
        std::snprintf(body, sizeof body,
                      "GPRMC,10%02d%02d.00,A,4838.2000,N,00202.3000,E,0.0,,221224,,,A", minute,
                      second);
    }
    unsigned sum = 0;
    for (const char* p = body; *p != '\0'; ++p) {
        sum ^= static_cast<unsigned char>(*p);
    }
    char sentence[112];
    std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, sum);
    return sentence;
}

void SleepUntil(Clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch());
    timespec at{static_cast<time_t>(ns.count() / 1'000'000'000),
                static_cast<long>(ns.count() % 1'000'000'000)};
    // steady_clock is CLOCK_MONOTONIC here.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

// ---- the programs beside the window ----

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void EndProcess(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool HasOpen(pid_t pid, const std::string& path) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        if (fs::read_symlink(fd.path(), ec) == path) {
            return true;
        }
    }
    return false;
}

// gpsd reading its own pseudo-terminal: in the foreground, polling the device
// without waiting for a client, read-only, on a free loopback port.
class Gpsd {
  public:
    explicit Gpsd(const std::string& device) {
        m_pid = Spawn({"gpsd", "-N", "-n", "-b", "-S", std::to_string(FreeLoopbackPort()), device});
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (m_pid > 0 && !HasOpen(m_pid, device) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_pid > 0 && !HasOpen(m_pid, device)) {
            EndProcess(m_pid);
            m_pid = -1;
        }
    }
    ~Gpsd() { EndProcess(m_pid); }
    Gpsd(const Gpsd&) = delete;
    Gpsd& operator=(const Gpsd&) = delete;
    pid_t Pid() const { return m_pid; }

  private:
    pid_t m_pid = -1;
};

// Processes at normal priority that keep all cores but one busy: the cores
// this process may run on (taskset narrows them).
class Spinners {
  public:
    explicit Spinners(bool on) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const int cores = !on ? 1
                          : sched_getaffinity(0, sizeof allowed, &allowed) == 0
                              ? CPU_COUNT(&allowed)
                              : 1;
        for (int i = 1; i < cores; ++i) {
            m_pids.push_back(Spawn({"sh", "-c", "while :; do :; done"}));
        }
    }
    ~Spinners() {
        for (const pid_t pid : m_pids) {
            EndProcess(pid);
        }
    }
    Spinners(const Spinners&) = delete;
    Spinners& operator=(const Spinners&) = delete;
    std::size_t Count() const { return m_pids.size(); }

  private:
    std::vector<pid_t> m_pids;
};

// CPU time of the parties while the sentences stream, nanoseconds.
struct StreamCpu {
    long long window = 0;      // the window thread
    long long windowWait = 0;  // the window thread runnable, waiting for a CPU
    long long process = 0;     // every thread of the window's process but the feeder
    long long gpsd = 0;
};

StreamCpu StreamCpuNow(pid_t gpsd) {
    const ThreadCpu window = CpuOf(getpid());
    return {window.runNs, window.waitNs, ProcessRunNs(getpid(), gettid()),
            gpsd > 0 ? ProcessRunNs(gpsd) : 0};
}

// The whole machine's processor time from /proc/stat, in clock ticks: the
// busy runs leave one core free only if nothing else takes it.
struct MachineCpu {
    long long busy = 0;
    long long all = 0;
};

MachineCpu MachineCpuNow() {
    std::ifstream stat("/proc/stat");
    std::string cpu;
    long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    MachineCpu m;
    if (stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal &&
        cpu == "cpu") {
        m.busy = user + nice + system + irq + softirq + steal;
        m.all = m.busy + idle + iowait;
    }
    return m;
}

struct FeedResult {
    std::string error;
    std::vector<Clock::time_point> lineFeeds;  // warm-up sentence first
    ThreadCpu streamStart, streamEnd, silenceStart, silenceEnd;
    ThreadCpu windowSilenceStart, windowSilenceEnd;  // no sentence: the caret's blinking
    StreamCpu cpuStart, cpuEnd;
    MachineCpu machineStart, machineEnd;
};

void CloseWindows() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) {
                    d->reject();
                }
            }
        },
        Qt::QueuedConnection);
}

// Runs on its own thread while the window runs; closes the window at the end.
void Feed(const Scenario& s, Pty& pty, Pty& gpsdPty, pid_t gpsd, const std::set<pid_t>& tasksBefore,
          FeedResult& out) {
    prctl(PR_SET_TIMERSLACK, 1UL);  // the pace of a byte at 115200 baud is 87 µs
    std::optional<pid_t> reader;
    if (!pty.WaitUntilOpenedRaw()) {
        out.error = "the reader did not open the pseudo-terminal";
    } else if (!(reader = FindReader(tasksBefore))) {
        out.error = "no single reader thread found";
    }
    if (!out.error.empty()) {
        CloseWindows();
        return;
    }
    const auto byteTime = std::chrono::nanoseconds(kBitsPerByte * 1'000'000'000LL / s.baud);
    const auto period = std::chrono::nanoseconds(1'000'000'000LL / s.perSecond);
    out.lineFeeds.reserve(static_cast<std::size_t>(s.sentences) + 1);
    Clock::time_point next = Clock::now() + period;
    for (int i = 0; i <= s.sentences && out.error.empty(); ++i) {
        if (i == 1) {
            out.streamStart = CpuOf(*reader);
            out.cpuStart = StreamCpuNow(gpsd);
            out.machineStart = MachineCpuNow();
        }
        const Clock::time_point start = next;
        const std::string sentence = RmcSentence(i, s.moving);
        // Paced: one write a byte at the line's speed; a burst: the whole
        // sentence at once, its line feed written the moment it is stamped.
        const std::size_t piece = s.burst ? sentence.size() : 1;
        for (std::size_t at = 0; at < sentence.size(); at += piece) {
            const std::string_view bytes(sentence.data() + at, piece);
            SleepUntil(next);
            if (bytes.back() == '\n') {
                out.lineFeeds.push_back(Clock::now());
            }
            if (!pty.Write(bytes)) {
                out.error = "write to the pseudo-terminal failed";
            }
            if (gpsd > 0 && !gpsdPty.Write(bytes)) {
                out.error = "write to gpsd's pseudo-terminal failed";
            }
            next += byteTime * static_cast<long>(piece);
        }
        next = start + period;
    }
    SleepUntil(next);  // the last fix's work is well over
    out.streamEnd = CpuOf(*reader);
    out.cpuEnd = StreamCpuNow(gpsd);
    out.machineEnd = MachineCpuNow();
    out.silenceStart = CpuOf(*reader);
    out.windowSilenceStart = CpuOf(getpid());
    std::this_thread::sleep_for(kSilence);
    out.silenceEnd = CpuOf(*reader);
    out.windowSilenceEnd = CpuOf(getpid());
    CloseWindows();
}

// ---- one run of the window ----

using bench::TempFolder;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Nearest rank.
double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

// Ticks in all; CPU time and wake-ups per sentence when there were any.
void PrintCpu(const char* what, const ThreadCpu& a, const ThreadCpu& b, int sentences) {
    const double per = sentences > 0 ? sentences : 1;
    std::printf("  reader %s: %lld ticks of 1/%ld s%s", what, b.ticks - a.ticks,
                sysconf(_SC_CLK_TCK), sentences > 0 ? " in all; per sentence" : ",");
    if (a.runNs >= 0 && b.runNs >= 0) {
        std::printf(" %.1f µs on a CPU, %.1f µs waiting for one,",
                    static_cast<double>(b.runNs - a.runNs) / 1e3 / per,
                    static_cast<double>(b.waitNs - a.waitNs) / 1e3 / per);
    }
    std::printf(" %.1f wake-ups\n", static_cast<double>(b.switches - a.switches) / per);
}

bool Run(const Scenario& s, StampingApplication& app) {
    std::printf("%s\n", s.name);
    Pty pty;
    TempFolder folder;
    if (!pty.Ok() || folder.path.empty()) {
        std::printf("  no pseudo-terminal or temporary folder\n");
        return false;
    }
    const fs::path file = folder.path / "orvalen.ini";
    std::ofstream(file) << "[GPS]\nPort=1\n[Moteur]\nPort=1\nRotation=1\nButée=180\n"
                        << "[Compas]\nImage=" << ORVALEN_COMPASS_PICTURE << "\n"
                        << "[Contexte]\nLocal=JN18AP\nCorres=IO91WM\n"
                        << "[Ports]\nCOM1=" << pty.SlavePath() << "\n";

    Pty gpsdPty;
    const Gpsd gpsd(gpsdPty.SlavePath());
    if (gpsd.Pid() <= 0) {
        std::printf("  gpsd did not start on %s: no comparison\n", gpsdPty.SlavePath().c_str());
    }
    const Spinners spinners(s.busy);

    WindowStamps stamps;
    stamps.computed.reserve(kStampRoom);
    stamps.handled.reserve(kStampRoom);
    FeedResult feed;
    std::size_t atStart = 0;
    {
        IniProfileStore store(file);
        QtDialogSystem dialogs(&PictureResource);
        TermiosPortOpener serialPorts(store);
        EventfdWakeEvent wake;
        StampingPortOpener rotator(stamps);
        const std::set<pid_t> tasksBefore = Tasks();
        std::optional<CStationDlg> window;
        std::optional<BareWindow> bare;
        std::optional<BareReader> bareReader;
        if (s.bare) {
            bare.emplace(stamps);
            bare->show();
            bareReader.emplace(serialPorts, &*bare);
        } else {
            window.emplace(StationServices{dialogs, store, serialPorts, wake, rotator}, "");
        }
        std::thread feeder;
        // Fires once the modal run handles events: the window has opened.
        QTimer::singleShot(0, [&] {
            atStart = stamps.computed.size();
            stamps.handledPending = false;
            app.Watch(&stamps);
            feeder = std::thread([&] { Feed(s, pty, gpsdPty, gpsd.Pid(), tasksBefore, feed); });
        });
        if (bare) {
            bare->exec();
        } else {
            window->DoModal();
        }
        app.Watch(nullptr);
        if (feeder.joinable()) {
            feeder.join();
        }
    }
    if (!feed.error.empty()) {
        std::printf("  %s\n", feed.error.c_str());
        return false;
    }

    const std::size_t fixes = feed.lineFeeds.size();
    if (stamps.computed.size() - atStart != fixes || stamps.handled.size() != fixes) {
        std::printf("  %zu sentences, %zu computations, %zu deliveries: a fix was lost\n", fixes,
                    stamps.computed.size() - atStart, stamps.handled.size());
        return false;
    }
    std::vector<double> computed, handled;
    for (std::size_t i = 0; i < fixes; ++i) {
        const Clock::time_point done = stamps.computed[atStart + i];
        if (done < feed.lineFeeds[i] || (i + 1 < fixes && done > feed.lineFeeds[i + 1])) {
            std::printf("  fix %zu computed outside its own sentence's period\n", i);
            return false;
        }
        if (i > 0) {
            computed.push_back(Micros(done - feed.lineFeeds[i]));
            handled.push_back(Micros(stamps.handled[i] - feed.lineFeeds[i]));
        }
    }
    std::printf("  first fix (enters GPS driving): computed after %.0f µs, handled after %.0f µs\n",
                Micros(stamps.computed[atStart] - feed.lineFeeds[0]),
                Micros(stamps.handled[0] - feed.lineFeeds[0]));
    std::printf(
        "  line feed to ComputeBearing done, %zu fixes: median %.0f µs, p99 %.0f µs, "
        "max %.0f µs\n",
        computed.size(), Percentile(computed, 0.5), Percentile(computed, 0.99),
        Percentile(computed, 1.0));
    std::printf(
        "  line feed to the message handled (fields, needle): median %.0f µs, p99 %.0f µs, "
        "max %.0f µs\n",
        Percentile(handled, 0.5), Percentile(handled, 0.99), Percentile(handled, 1.0));
    PrintCpu("while receiving", feed.streamStart, feed.streamEnd, s.sentences);
    const auto perSentence = [&](long long StreamCpu::*part) {
        return static_cast<double>(feed.cpuEnd.*part - feed.cpuStart.*part) / 1e3 / s.sentences;
    };
    const double process = perSentence(&StreamCpu::process);
    std::printf(
        "  CPU per sentence: window thread %.1f µs (and %.1f µs waiting for a CPU), the "
        "window's process (reader included, feeder excluded) %.1f µs",
        perSentence(&StreamCpu::window), perSentence(&StreamCpu::windowWait), process);
    if (gpsd.Pid() > 0) {
        const double daemon = perSentence(&StreamCpu::gpsd);
        std::printf(", gpsd %.1f µs: %.2f× gpsd", daemon, daemon > 0 ? process / daemon : 0.0);
    }
    std::printf("\n");
    if (spinners.Count() > 0) {
        std::printf("  (%zu spinning processes at normal priority meanwhile)\n", spinners.Count());
    }
    if (const long long all = feed.machineEnd.all - feed.machineStart.all; all > 0) {
        std::printf("  cores of the machine busy meanwhile, all programs: %.1f of %ld\n",
                    static_cast<double>(feed.machineEnd.busy - feed.machineStart.busy) /
                        static_cast<double>(all) *
                        static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN)),
                    sysconf(_SC_NPROCESSORS_ONLN));
    }
    PrintCpu("over 5 s of silence", feed.silenceStart, feed.silenceEnd, 0);
    const double silentSeconds = std::chrono::duration<double>(kSilence).count();
    std::printf(
        "  window thread over 5 s of silence (the focused field's caret blinking): %.1f µs on "
        "a CPU a second, %.1f wake-ups a second\n",
        static_cast<double>(feed.windowSilenceEnd.runNs - feed.windowSilenceStart.runNs) / 1e3 /
            silentSeconds,
        static_cast<double>(feed.windowSilenceEnd.switches - feed.windowSilenceStart.switches) /
            silentSeconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StampingApplication app(argc, argv);
    // An argument runs only the scenarios whose name holds it, or the one
    // whose name it is.
    const std::string only = argc > 1 ? argv[1] : "";
    const bool exact = std::any_of(std::begin(kScenarios), std::end(kScenarios),
                                   [&](const Scenario& s) { return only == s.name; });
    bool ok = true;
    for (const Scenario& s : kScenarios) {
        if (exact ? only == s.name : std::string(s.name).find(only) != std::string::npos) {
            ok = Run(s, app) && ok;
        }
    }
    return ok ? 0 : 1;
}
