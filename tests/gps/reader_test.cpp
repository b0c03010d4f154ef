// The reader thread end to end over pseudo-terminals.
#include "gps/reader.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gps/gps_messages.h"
#include "gps/gps_port_opener.h"
#include "gps/sentence.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/wake_eventfd.h"
#include "tests/gps/gpsfake.h"
#include "tests/gps/nmea_text.h"
#include "tests/gps/pty_helpers.h"

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

struct Posted {
    unsigned message;
    std::uintptr_t wParam;
    std::optional<GpsFix> fix;  // taken from the mailbox as the window would
    bool afterClosing;          // `closing` was already set when it was posted
};

// The window's queue: records messages in order.
class RecordingWindow : public MessageTarget {
  public:
    RecordingWindow(FixMailbox& mailbox, const std::atomic<bool>& closing)
        : m_mailbox(mailbox), m_closing(closing) {}

    void Post(unsigned message, std::uintptr_t wParam) override {
        const bool afterClosing = m_closing.load();
        std::lock_guard lock(m_mutex);
        m_posted.push_back({message, wParam,
                            message == WM_GPS_UPDATE ? m_mailbox.Take() : std::nullopt,
                            afterClosing});
        m_changed.notify_all();
    }
    bool WaitForCount(std::size_t count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_posted.size() >= count; });
    }
    // Waits until a message of this kind has been posted after the first `from`.
    bool WaitForKind(unsigned message, std::size_t from, std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] {
            for (std::size_t i = from; i < m_posted.size(); ++i) {
                if (m_posted[i].message == message) {
                    return true;
                }
            }
            return false;
        });
    }
    std::vector<Posted> Messages() {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }

  private:
    FixMailbox& m_mailbox;
    const std::atomic<bool>& m_closing;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Posted> m_posted;
};

const std::string kFirst =
    Sentence("GNRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A");
const std::string kSecond =
    Sentence("GPRMC,235959.50,A,3356.9921,S,07040.4567,W,0.00,359.7,311299,,");
const GpsFix kFirstFix{
    .position = {{{45, 23, 27, 0}, {6, 12, 59, 0}}, 4539083 * 0.00001, 621639 * 0.00001},
    .course = 188,
    .speedKnots = 3.2,
    .timeOfDay = 35112.0};
const GpsFix kSecondFix{
    .position = {{{33, 57, 0, 1}, {70, 40, 27, 1}}, 3395000 * 0.00001, 7067417 * 0.00001},
    .course = 360,
    .speedKnots = 0.0,
    .timeOfDay = 86399.5};

// The window's side: the shared state and the reader thread.
class ReaderTest : public testing::Test {
  protected:
    void Start(int comNumber, std::chrono::milliseconds staleLimit = 10s,
               std::chrono::milliseconds silentLimit = kSilentSourceLimit) {
        m_gpsPort = comNumber;
        m_opener.emplace(m_store);
        m_ports.emplace(m_store, *m_opener, m_tcp);
        m_links.emplace(GpsReaderLinks{.closing = m_closing,
                                       .gpsEnabled = m_gpsEnabled,
                                       .gpsPort = m_gpsPort,
                                       .mailbox = m_mailbox,
                                       .wake = m_wake,
                                       .ports = *m_ports,
                                       .window = m_window,
                                       .staleLimit = staleLimit,
                                       .baud = m_baud,
                                       .silentLimit = silentLimit,
                                       .fixPace = m_fixPace});
        m_thread = std::thread([this] {
            m_readerTid = gettid();
            m_result = GpsReaderThread(*m_links);
        });
    }
    void ChangePort(int comNumber) {
        m_gpsPort = comNumber;
        m_wake.Signal();
    }
    // As the window's destruction does it.
    std::chrono::steady_clock::duration Stop() {
        const auto start = std::chrono::steady_clock::now();
        m_closing = true;
        m_wake.Signal();
        m_thread.join();
        return std::chrono::steady_clock::now() - start;
    }
    void TearDown() override {
        if (m_thread.joinable()) {
            Stop();
        }
    }
    // CPU time the reader thread has used so far.
    std::chrono::nanoseconds ReaderCpuTime() {
        clockid_t clock{};
        timespec used{};
        if (pthread_getcpuclockid(m_thread.native_handle(), &clock) != 0 ||
            clock_gettime(clock, &used) != 0) {
            ADD_FAILURE() << "no CPU clock for the reader";
        }
        return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    }
    // COM1 on the terminal, and its first fix handed over.
    void StartWithOneFix(Pty& pty, std::chrono::milliseconds staleLimit) {
        ASSERT_TRUE(pty.Ok());
        m_store.Map(1, pty.SlavePath());
        Start(1, staleLimit);
        ASSERT_TRUE(pty.WaitUntilOpenedRaw());
        ASSERT_TRUE(pty.Write(kFirst));
        ASSERT_TRUE(m_window.WaitForCount(1));
    }
    std::vector<unsigned> MessageKinds() {
        std::vector<unsigned> kinds;
        for (const Posted& p : m_window.Messages()) {
            kinds.push_back(p.message);
        }
        return kinds;
    }

    PortMapStore m_store;
    std::optional<TermiosPortOpener> m_opener;
    TcpStreamConnector m_tcp;
    std::optional<GpsPortOpener> m_ports;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_gpsEnabled{true};
    std::atomic<int> m_gpsPort{0};
    int m_baud = kNmeaBaud;
    // Every fix posted at once unless a test paces them as the window does.
    std::chrono::milliseconds m_fixPace{0};
    FixMailbox m_mailbox;
    EventfdWakeEvent m_wake;
    RecordingWindow m_window{m_mailbox, m_closing};
    std::optional<GpsReaderLinks> m_links;
    std::thread m_thread;
    std::atomic<pid_t> m_readerTid{0};
    int m_result = -1;
};

TEST_F(ReaderTest, FixesArriveWholeAndInOrder) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    // Noise, two sentences in one write, then one cut in the middle.
    ASSERT_TRUE(pty.Write("$GPGSV,3,1,12*7A\r\n" + kFirst + kSecond + kFirst.substr(0, 30)));
    ASSERT_TRUE(m_window.WaitForCount(2));
    ASSERT_TRUE(pty.Write(kFirst.substr(30)));
    ASSERT_TRUE(m_window.WaitForCount(3));

    const std::vector<Posted> posted = m_window.Messages();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].fix, kFirstFix);
    EXPECT_EQ(posted[1].fix, kSecondFix);
    EXPECT_EQ(posted[2].fix, kFirstFix);
    for (const Posted& p : posted) {
        EXPECT_EQ(p.message, WM_GPS_UPDATE);
    }
    EXPECT_LT(Stop(), 1s);
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(m_window.Messages().size(), 3u);  // no reset when the window closes
    EXPECT_TRUE(pty.WaitUntilSlaveClosed());
}

// The receiver's height comes with the fixes after its GGA: above the
// ellipsoid, the height above sea level plus the geoid's separation.
TEST_F(ReaderTest, TheHeightOfAGgaGoesWithTheFixesAfterIt) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    ASSERT_TRUE(pty.Write(kFirst));
    ASSERT_TRUE(m_window.WaitForCount(1));
    ASSERT_TRUE(pty.Write(
        Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,47.0,M,,") + kSecond));
    ASSERT_TRUE(m_window.WaitForCount(2));
    const std::vector<Posted> posted = m_window.Messages();
    ASSERT_TRUE(posted[0].fix && posted[1].fix);
    EXPECT_EQ(posted[0].fix->ellipsoidHeightM, std::nullopt);
    ASSERT_TRUE(posted[1].fix->ellipsoidHeightM);
    EXPECT_DOUBLE_EQ(*posted[1].fix->ellipsoidHeightM, 592.4);
    EXPECT_EQ(posted[1].fix->position, kSecondFix.position);
    Stop();
}

TEST_F(ReaderTest, PortChangeGivesOneResetThenFixesFromTheNewPort) {
    Pty first, second;
    ASSERT_TRUE(first.Ok() && second.Ok());
    m_store.Map(1, first.SlavePath());
    m_store.Map(2, second.SlavePath());
    m_store.Map(3, "/nonexistent/gps");
    Start(1);
    ASSERT_TRUE(first.WaitUntilOpenedRaw());
    ASSERT_TRUE(first.Write(kFirst + "$GPRMC,0"));  // leaves a rest behind
    ASSERT_TRUE(m_window.WaitForCount(1));

    // Two changes before the reader wakes: only the latest counts.
    m_gpsPort = 3;
    ChangePort(2);
    ASSERT_TRUE(m_window.WaitForCount(2));
    ASSERT_TRUE(second.WaitUntilOpenedRaw());
    EXPECT_TRUE(first.WaitUntilSlaveClosed());
    // The new port starts with an empty buffer: the old rest is not joined to it.
    ASSERT_TRUE(second.Write("00000,A,1,N,1,E,0,0\r\n" + kSecond));
    ASSERT_TRUE(m_window.WaitForCount(3));
    Stop();

    const std::vector<Posted> posted = m_window.Messages();
    ASSERT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_UPDATE, WM_GPS_RESET, WM_GPS_UPDATE}));
    EXPECT_EQ(posted[0].fix, kFirstFix);
    EXPECT_EQ(posted[2].fix, kSecondFix);
}

TEST_F(ReaderTest, PortZeroSleepsBelowNormalPriorityUntilWoken) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(4, pty.SlavePath());
    Start(0);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(m_window.Messages().empty());
    EXPECT_LT(ReaderCpuTime(), 20ms);
    EXPECT_GT(getpriority(PRIO_PROCESS, static_cast<id_t>(m_readerTid.load())),
              getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));

    ChangePort(4);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    ASSERT_TRUE(pty.Write(kFirst));
    ASSERT_TRUE(m_window.WaitForCount(2));
    EXPECT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_RESET, WM_GPS_UPDATE}));
}

TEST_F(ReaderTest, MissingPortGivesOneErrorAndIsFollowedOnceItAppears) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvalen-reader-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path device = dir / "gps";
    std::filesystem::remove(device);
    m_store.Map(2, device.string());
    Start(2);
    ASSERT_TRUE(m_window.WaitForCount(1));
    std::this_thread::sleep_for(1500ms);  // a silent retry each second meanwhile
    std::vector<Posted> posted = m_window.Messages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_GPS_PORT_ERROR);
    EXPECT_EQ(posted[0].wParam, std::uintptr_t{ENOENT});
    EXPECT_LT(ReaderCpuTime(), 20ms);

    // The receiver is plugged in: followed without a change of settings.
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    std::filesystem::create_symlink(pty.SlavePath(), device);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    ASSERT_TRUE(pty.Write(kFirst));
    ASSERT_TRUE(m_window.WaitForCount(2));
    EXPECT_LT(Stop(), 1s);
    posted = m_window.Messages();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].message, WM_GPS_UPDATE);
    EXPECT_EQ(posted[1].fix, kFirstFix);
    std::filesystem::remove_all(dir);
}

TEST_F(ReaderTest, ManualModeHandsOverNothing) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    m_gpsEnabled = false;
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    ASSERT_TRUE(pty.Write(kFirst + kSecond));
    // Time to read them; had the wake come first, the sentences would simply go
    // unread and the test prove less, never fail wrongly.
    std::this_thread::sleep_for(100ms);
    ChangePort(0);
    ASSERT_TRUE(m_window.WaitForCount(1));
    EXPECT_EQ(MessageKinds(), std::vector<unsigned>{WM_GPS_RESET});
    EXPECT_EQ(m_mailbox.Take(), std::nullopt);
}

// The mapping names a link, as /dev/serial/by-id does; it goes away with the
// device. (A pseudo-terminal's own number may be taken again at once by
// another program, here by another test.)
class ReplugTest : public ReaderTest {
  protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("orvalen-replug-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_store.Map(1, Link().string());
    }
    void TearDown() override {
        ReaderTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path Link() const { return m_folder / "gps"; }
    void PlugIn(const Pty& device) { std::filesystem::create_symlink(device.SlavePath(), Link()); }
    // The device node goes first, then the line hangs up.
    void Unplug(std::unique_ptr<Pty>& device) {
        std::filesystem::remove(Link());
        device.reset();
    }

    std::filesystem::path m_folder;
};

TEST_F(ReplugTest, HungUpPortIsReportedAndDoesNotSpin) {
    auto pty = std::make_unique<Pty>();
    ASSERT_TRUE(pty->Ok());
    PlugIn(*pty);
    Start(1);
    ASSERT_TRUE(pty->WaitUntilOpenedRaw());
    ASSERT_TRUE(pty->Write(kFirst));
    ASSERT_TRUE(m_window.WaitForCount(1));
    Unplug(pty);

    // The window goes back to awaiting a fix rather than showing the last
    // one as live; the reader then tries the port again, slowly.
    ASSERT_TRUE(m_window.WaitForCount(2));
    const auto before = ReaderCpuTime();
    std::this_thread::sleep_for(2500ms);
    EXPECT_LT(ReaderCpuTime() - before, 30ms);
    EXPECT_LT(Stop(), 200ms);  // the pause ends on the wake
    EXPECT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_UPDATE, WM_GPS_RESET}));
}

TEST_F(ReplugTest, ReceiverPluggedBackInIsFollowedAgain) {
    auto first = std::make_unique<Pty>();
    ASSERT_TRUE(first->Ok());
    PlugIn(*first);
    Start(1);
    ASSERT_TRUE(first->WaitUntilOpenedRaw());
    ASSERT_TRUE(first->Write(kFirst));
    ASSERT_TRUE(m_window.WaitForCount(1));
    Unplug(first);
    ASSERT_TRUE(m_window.WaitForCount(2));

    Pty second;
    ASSERT_TRUE(second.Ok());
    PlugIn(second);
    ASSERT_TRUE(second.WaitUntilOpenedRaw());
    ASSERT_TRUE(second.Write(kSecond));
    ASSERT_TRUE(m_window.WaitForCount(3));
    Stop();

    const std::vector<Posted> posted = m_window.Messages();
    ASSERT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_UPDATE, WM_GPS_RESET, WM_GPS_UPDATE}));
    ASSERT_TRUE(posted[2].fix.has_value());
    EXPECT_EQ(posted[2].fix->position.dms.lat.deg, kSecondFix.position.dms.lat.deg);
    EXPECT_EQ(posted[2].fix->course, kSecondFix.course);
}

TEST_F(ReaderTest, ShutdownWhileFloodingIsPromptAndQuiet) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_EQ(fcntl(pty.Master(), F_SETFL, O_NONBLOCK), 0);
    m_store.Map(1, pty.SlavePath());
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    std::atomic<bool> flooding{true};
    std::thread receiver([&] {
        const std::string burst = kFirst + kSecond + kFirst + kSecond;
        while (flooding) {
            if (write(pty.Master(), burst.data(), burst.size()) < 0) {
                std::this_thread::yield();  // queue full
            }
        }
    });
    const bool flowing = m_window.WaitForCount(200);
    const auto stopTime = Stop();
    flooding = false;
    receiver.join();
    ASSERT_TRUE(flowing);
    EXPECT_LT(stopTime, 500ms);

    int afterClosing = 0;
    for (const Posted& p : m_window.Messages()) {
        EXPECT_EQ(p.message, WM_GPS_UPDATE);
        afterClosing += p.afterClosing;
    }
    // Only a post already under way when `closing` was set may follow it.
    EXPECT_LE(afterClosing, 1);
}

}  // namespace

namespace {

// The first lines of a recorded log, and the fixes they decode to when fed
// directly.
struct ShortLog {
    std::string path;
    std::vector<GpsFix> fixes;
};

ShortLog WriteShortLog(const std::string& name, std::size_t lineCount) {
    std::ifstream in(ORVALEN_GPS_DATA "/walking.nmea", std::ios::binary);
    ShortLog log{(std::filesystem::temp_directory_path() /
                  ("orvalen-" + name + "-" + std::to_string(getpid()) + ".nmea"))
                     .string(),
                 {}};
    std::ofstream out(log.path, std::ios::binary);
    std::string line;
    for (std::size_t i = 0; i < lineCount && std::getline(in, line); ++i) {
        out << line << '\n';
        line += '\n';
        if (const std::optional<GpsFix> fix = DecodeRmcFix(line.c_str())) {
            log.fixes.push_back(*fix);
        }
    }
    return log;
}

// The fixes posted from `from` on, up to the first reset; without the height
// their GGA gave, which depends on where the daemon's loop starts again (the
// height has a test of its own).
std::vector<GpsFix> FixesFrom(const std::vector<Posted>& posted, std::size_t from) {
    std::vector<GpsFix> fixes;
    for (std::size_t i = from; i < posted.size() && posted[i].message == WM_GPS_UPDATE; ++i) {
        fixes.push_back(*posted[i].fix);
        fixes.back().ellipsoidHeightM.reset();
    }
    return fixes;
}

// Each of `part` is a fix of `whole`, bit for bit, and they follow one another
// as in `whole`, which the daemon plays over and over.
bool IsCyclicRunOf(const std::vector<GpsFix>& part, const std::vector<GpsFix>& whole) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto it = std::find(whole.begin(), whole.end(), part[i]);
        if (it == whole.end()) {
            return false;
        }
        const auto index = static_cast<std::size_t>(it - whole.begin());
        if (i > 0 && index != (at + 1) % whole.size()) {
            return false;
        }
        at = index;
    }
    return !part.empty();
}

}  // namespace

TEST_F(ReaderTest, GpsdGivesTheFixesOfADirectFeedAndIsFollowedAgainAfterARestart) {
    const ShortLog log =
        WriteShortLog(testing::UnitTest::GetInstance()->current_test_info()->name(), 80);
    ASSERT_EQ(log.fixes.size(), 40u);
    const ReservedLoopbackPort reserved;
    const int port = reserved.Port();
    ASSERT_NE(port, 0);
    std::size_t seen = 0;
    {
        GpsFake daemon;
        ASSERT_TRUE(daemon.Start(port, log.path)) << "gpsfake (gpsd-clients) must be installed";
        m_store.Map(1, "gpsd://127.0.0.1:" + std::to_string(port));
        Start(1);
        ASSERT_TRUE(m_window.WaitForCount(20, 10s));
        seen = m_window.Messages().size();
    }  // the daemon stops: one reset
    ASSERT_TRUE(m_window.WaitForKind(WM_GPS_RESET, 0));
    std::this_thread::sleep_for(1200ms);  // silent retries meanwhile
    std::vector<Posted> posted = m_window.Messages();
    const std::vector<GpsFix> first = FixesFrom(posted, 0);
    EXPECT_GE(first.size(), seen);
    EXPECT_TRUE(IsCyclicRunOf(first, log.fixes));
    ASSERT_EQ(posted.size(), first.size() + 1);
    EXPECT_EQ(posted.back().message, WM_GPS_RESET);

    // Started again: followed at the next retry.
    GpsFake again;
    ASSERT_TRUE(again.Start(port, log.path));
    // Within a silent spell and a retry even if the first connection found
    // the daemon without its receiver.
    ASSERT_TRUE(m_window.WaitForKind(WM_GPS_UPDATE, posted.size(), 20s));
    EXPECT_LT(Stop(), 1s);
    const std::vector<Posted> later = m_window.Messages();
    // A start that gpsfake had to make again took a daemon away: its reset
    // may come first.
    const auto followed =
        std::find_if(later.begin() + static_cast<std::ptrdiff_t>(posted.size()), later.end(),
                     [](const Posted& p) { return p.message == WM_GPS_UPDATE; });
    EXPECT_TRUE(IsCyclicRunOf(FixesFrom(later, static_cast<std::size_t>(followed - later.begin())),
                              log.fixes));
    for (const Posted& p : later) {
        EXPECT_NE(p.message, WM_GPS_PORT_ERROR);
    }
    std::filesystem::remove(log.path);
}

// A daemon restarted before it has its receiver: the first client is greeted
// and then hears nothing more on that connection; the next one gets sentences.
TEST_F(ReaderTest, DaemonThatGreetsAndFallsSilentIsReconnectedQuietly) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string greeting =
        "{\"class\":\"VERSION\",\"release\":\"3.25\",\"proto_major\":3}\r\n"
        "{\"class\":\"DEVICES\",\"devices\":[]}\r\n"
        "{\"class\":\"WATCH\",\"enable\":true,\"nmea\":true}\r\n";
    const auto greet = [&](int fd) {
        char request[256];
        return recv(fd, request, sizeof request, 0) > 0 &&
               send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(greeting.size());
    };
    // A reader that never comes back fails the test instead of hanging it.
    const auto accepted = [&] {
        pollfd waiting{listener, POLLIN, 0};
        return poll(&waiting, 1, 5000) == 1 ? accept(listener, nullptr, nullptr) : -1;
    };
    m_store.Map(1, "gpsd://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    Start(1, 10s, 400ms);
    const int silent = accepted();
    ASSERT_GE(silent, 0);
    ASSERT_TRUE(greet(silent));
    const auto greeted = std::chrono::steady_clock::now();
    const int served = accepted();
    const auto reconnected = std::chrono::steady_clock::now();
    ASSERT_GE(served, 0);
    ASSERT_TRUE(greet(served));
    ASSERT_EQ(send(served, kFirst.data(), kFirst.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(kFirst.size()));
    ASSERT_TRUE(m_window.WaitForCount(1));
    // Given up only after the silence, then at the reconnect pace.
    EXPECT_GE(reconnected - greeted, 1000ms);
    const std::vector<Posted> posted = m_window.Messages();
    ASSERT_EQ(posted.size(), 1u);  // no reset, no box for a link that showed nothing
    EXPECT_EQ(posted[0].message, WM_GPS_UPDATE);
    EXPECT_EQ(posted[0].fix, kFirstFix);

    // Silent after a fix: the fix is withdrawn once, and the daemon asked again.
    const int third = accepted();
    ASSERT_GE(third, 0);
    EXPECT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_UPDATE, WM_GPS_RESET}));
    EXPECT_LT(Stop(), 1s);
    close(third);
    close(served);
    close(silent);
    close(listener);
}

TEST_F(ReaderTest, UnreachableDaemonIsReportedOnceWithTheSystemsReason) {
    const ReservedLoopbackPort reserved;
    const int port = reserved.Port();
    // COM9, the last port of the range, goes through gpsd as the first does.
    m_store.Map(9, "gpsd://127.0.0.1:" + std::to_string(port));
    Start(9);
    ASSERT_TRUE(m_window.WaitForCount(1));
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(MessageKinds(), std::vector<unsigned>{WM_GPS_PORT_ERROR});
    EXPECT_EQ(m_window.Messages()[0].wParam, std::uintptr_t{ECONNREFUSED});
    EXPECT_LT(Stop(), 200ms);
}

TEST_F(ReaderTest, MalformedDaemonAddressIsReportedOnce) {
    m_store.Map(1, "gpsd://localhost:99999");
    Start(1);
    ASSERT_TRUE(m_window.WaitForCount(1));
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(MessageKinds(), std::vector<unsigned>{WM_GPS_PORT_ERROR});
    EXPECT_EQ(m_window.Messages()[0].wParam, std::uintptr_t{kPortTargetMalformed});
    EXPECT_EQ(m_ports->ProblemText(1, kPortTargetMalformed),
              "adresse gpsd incorrecte, le port de « gpsd://localhost:99999 » doit être un "
              "nombre entier de 1 à 65535");
}

namespace {

// A window that handles its messages slowly, on a thread of its own, as a busy
// window thread would: it counts the messages of each kind waiting.
class SlowWindow : public MessageTarget {
  public:
    SlowWindow(FixMailbox& fixes, HeadingMailbox& headings) : m_fixes(fixes), m_headings(headings) {
        m_thread = std::thread([this] { Handle(); });
    }
    ~SlowWindow() override {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void Post(unsigned message, std::uintptr_t) override {
        std::lock_guard lock(m_mutex);
        Kind& k = message == WM_GPS_HEADING ? m_heading : m_fix;
        k.maxWaiting = std::max(k.maxWaiting, ++k.waiting);
        m_queue.push_back(message);
        m_changed.notify_all();
    }
    std::size_t MaxWaiting(unsigned message) {
        std::lock_guard lock(m_mutex);
        return (message == WM_GPS_HEADING ? m_heading : m_fix).maxWaiting;
    }
    std::size_t Applied(unsigned message) {
        std::lock_guard lock(m_mutex);
        return (message == WM_GPS_HEADING ? m_heading : m_fix).applied;
    }

  private:
    struct Kind {
        std::size_t waiting = 0, maxWaiting = 0, applied = 0;
    };
    void Handle() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) {
                continue;
            }
            const unsigned message = m_queue.front();
            m_queue.erase(m_queue.begin());
            Kind& k = message == WM_GPS_HEADING ? m_heading : m_fix;
            --k.waiting;  // taken from the queue; its handler runs
            lock.unlock();
            std::this_thread::sleep_for(20ms);  // a redraw
            const bool took = message == WM_GPS_HEADING ? m_headings.Take().has_value()
                                                        : m_fixes.Take().has_value();
            lock.lock();
            k.applied += took;
        }
    }

    FixMailbox& m_fixes;
    HeadingMailbox& m_headings;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<unsigned> m_queue;
    Kind m_fix, m_heading;
    bool m_stop = false;
    std::thread m_thread;
};

// The race detector keeps a history that grows with every event the flood
// makes (about 100 bytes a sentence here), so under it the resident size says
// nothing about ours; the other builds check it.
#if defined(__SANITIZE_THREAD__)
constexpr bool kResidentSizeIsTheProgramsOwn = false;
#else
constexpr bool kResidentSizeIsTheProgramsOwn = true;
#endif

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

TEST_F(ReaderTest, FloodLeavesAtMostOneUpdateOfEachKindWaitingAndMemoryFlat) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_EQ(fcntl(pty.Master(), F_SETFL, O_NONBLOCK), 0);
    m_store.Map(1, pty.SlavePath());
    HeadingMailbox headings;
    SlowWindow slow(m_mailbox, headings);
    m_opener.emplace(m_store);
    m_ports.emplace(m_store, *m_opener, m_tcp);
    GpsReaderLinks links{.closing = m_closing,
                         .gpsEnabled = m_gpsEnabled,
                         .gpsPort = m_gpsPort,
                         .mailbox = m_mailbox,
                         .wake = m_wake,
                         .ports = *m_ports,
                         .window = slow,
                         .headings = &headings};
    m_gpsPort = 1;
    std::thread reader([&] { GpsReaderThread(links); });
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    const long before = ResidentKilobytes();
    std::atomic<bool> flooding{true};
    std::atomic<long> sentences{0};
    std::thread receiver([&] {
        // A compass at full speed beside the receiver.
        const std::string hdt = Sentence("HEHDT,123.4,T");
        const std::string burst = kFirst + hdt + hdt + kSecond + hdt + hdt;
        while (flooding) {
            if (write(pty.Master(), burst.data(), burst.size()) > 0) {
                sentences += 6;
            } else {
                std::this_thread::yield();
            }
        }
    });
    std::this_thread::sleep_for(1500ms);
    flooding = false;
    receiver.join();
    const long after = ResidentKilobytes();
    m_closing = true;
    m_wake.Signal();
    reader.join();
    EXPECT_GT(sentences.load(), 2000);
    for (const unsigned message : {WM_GPS_UPDATE, WM_GPS_HEADING}) {
        EXPECT_EQ(slow.MaxWaiting(message), 1u) << message;
        EXPECT_GT(slow.Applied(message), 10u) << message;  // the newest, each time
    }
    if (kResidentSizeIsTheProgramsOwn) {
        EXPECT_LT(after - before, 2048) << before << " kB, then " << after << " kB";
    }
}

TEST_F(ReaderTest, EndlessBytesWithoutLineEndCostLittle) {
    // A port of its own that always has bytes, none of them a line end (as
    // /dev/zero, which another program may hold).
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("orvalen-zero-" + std::to_string(getpid()));
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::atomic<bool> writing{true};
    std::atomic<long> written{0};
    std::thread zeros([&] {
        const std::string junk(4096, 'x');
        while (writing) {
            const ssize_t n = write(writer, junk.data(), junk.size());
            if (n > 0) {
                written += n;
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    });
    m_store.Map(1, fifo.string());
    Start(1);
    std::this_thread::sleep_for(200ms);
    const auto before = ReaderCpuTime();
    std::this_thread::sleep_for(1000ms);
    const auto used = ReaderCpuTime() - before;
    const auto stopTime = Stop();
    writing = false;
    zeros.join();
    close(writer);
    std::filesystem::remove(fifo);
    EXPECT_GT(written.load(), 64 * 1024);
    EXPECT_LT(used, 60ms);
    EXPECT_LT(stopTime, 200ms);
    EXPECT_TRUE(m_window.Messages().empty());
}

TEST_F(ReaderTest, FixGoneStaleSendsTheWindowBackToAwaitingOnce) {
    Pty pty;
    StartWithOneFix(pty, 300ms);
    // The sky is lost: void sentences, then nothing at all.
    const std::string voidFix = Sentence("GPRMC,094513.00,V,,,,,,,150600,,,N");
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pty.Write(voidFix));
        std::this_thread::sleep_for(100ms);
    }
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_UPDATE, WM_GPS_RESET}));
    // Followed again at the next fix.
    ASSERT_TRUE(pty.Write(kSecond));
    ASSERT_TRUE(m_window.WaitForCount(3));
    EXPECT_EQ(m_window.Messages()[2].fix, kSecondFix);
}

// Nothing at all on the line after the first fix: the wait for input itself
// must end at the stale mark.
TEST_F(ReaderTest, SilentLineAfterTheFirstFixSendsTheWindowBackToAwaiting) {
    Pty pty;
    StartWithOneFix(pty, 300ms);
    ASSERT_TRUE(m_window.WaitForCount(2));
    EXPECT_EQ(MessageKinds(), (std::vector<unsigned>{WM_GPS_UPDATE, WM_GPS_RESET}));
}

TEST_F(ReaderTest, NothingGoesStaleInManualMode) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    Start(1, 200ms);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    ASSERT_TRUE(pty.Write(kFirst));
    ASSERT_TRUE(m_window.WaitForCount(1));
    m_gpsEnabled = false;
    ASSERT_TRUE(pty.Write(kSecond));  // wakes the wait that would have gone stale
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(MessageKinds(), std::vector<unsigned>{WM_GPS_UPDATE});
}

namespace {

speed_t LineSpeed(const Pty& pty) {
    termios line{};
    return tcgetattr(pty.Master(), &line) == 0 ? cfgetispeed(&line) : B0;
}

// Whether the line waits for whole lines (canonical input).
bool WholeLines(const Pty& pty) {
    termios line{};
    return tcgetattr(pty.Master(), &line) == 0 && (line.c_lflag & ICANON) != 0;
}

template <class Condition>
bool WaitForLine(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool WaitForLineSpeed(const Pty& pty, speed_t speed, std::chrono::milliseconds limit) {
    return WaitForLine([&] { return LineSpeed(pty) == speed; }, limit);
}

bool WaitForWholeLines(const Pty& pty, std::chrono::milliseconds limit = 2s) {
    return WaitForLine([&] { return WholeLines(pty); }, limit);
}

// A receiver at another speed than the port's: it sends `noise` every 50 ms
// until told to send sentences.
class NoiseThenSentences {
  public:
    NoiseThenSentences(Pty& pty, std::string noise)
        : m_thread([this, &pty, noise = std::move(noise)] {
              while (m_sending) {
                  pty.Write(m_sentences ? kFirst : noise);
                  std::this_thread::sleep_for(50ms);
              }
          }) {}
    ~NoiseThenSentences() { Stop(); }
    NoiseThenSentences(const NoiseThenSentences&) = delete;
    NoiseThenSentences& operator=(const NoiseThenSentences&) = delete;
    void SendSentences() { m_sentences = true; }
    void Stop() {
        m_sending = false;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

  private:
    std::atomic<bool> m_sentences{false};
    std::atomic<bool> m_sending{true};
    std::thread m_thread;  // last: it starts once the flags exist
};

}  // namespace

// A pseudo-terminal passes bytes whatever its speed, so the receiver here
// sends what a receiver at 9600 sounds like at 4800 (bytes that never form a
// sentence that checks) until the reader has moved to 9600, then sentences.
TEST_F(ReaderTest, AutomaticSpeedMovesOnFromNoiseAndStaysWhereSentencesCheck) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    m_baud = 0;
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    NoiseThenSentences receiver(pty, "\x9e\xe0\x1c\xfc\x86\x78$GP\xe6\x18\r\n");
    const bool moved = WaitForLineSpeed(pty, B9600, 4s);
    receiver.SendSentences();
    const bool fixes = m_window.WaitForCount(3);
    std::this_thread::sleep_for(2100ms);  // settled: no further move
    receiver.Stop();
    EXPECT_TRUE(moved);
    EXPECT_TRUE(fixes);
    EXPECT_EQ(LineSpeed(pty), B9600);
}

TEST_F(ReaderTest, FixedSpeedIsSetOnOpen) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    m_baud = 38400;
    Start(1);
    EXPECT_TRUE(WaitForLineSpeed(pty, B38400, 5s));
}

// Bytes at a wrong speed need not hold a line feed: the search hears them as
// they come, and only the speed it stays at waits for whole lines.
TEST_F(ReaderTest, AutomaticSpeedHearsNoiseWithoutLineEndsThenWaitsForWholeLines) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_store.Map(1, pty.SlavePath());
    m_baud = 0;
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    NoiseThenSentences receiver(pty, "\x9e\xe0\x1c\xfc\x86\x78$GP\xe6\x18");
    const bool moved = WaitForLineSpeed(pty, B9600, 4s);
    const bool rawWhileSearching = !WholeLines(pty);
    receiver.SendSentences();
    const bool fixes = m_window.WaitForCount(2);
    const bool wholeLines = WaitForWholeLines(pty);
    receiver.Stop();
    EXPECT_TRUE(moved);
    EXPECT_TRUE(rawWhileSearching);
    EXPECT_TRUE(fixes);
    EXPECT_TRUE(wholeLines);
    EXPECT_EQ(LineSpeed(pty), B9600);
}

// A terminal at a known speed waits for whole lines: a run of bytes with no
// line feed wakes nothing and costs nothing, the shutdown still comes at
// once, and the sentence behind the line feed that ends the run is decoded.
TEST_F(ReaderTest, EndlessBytesWithoutLineEndOnATerminalNeitherSpinNorHang) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_EQ(fcntl(pty.Master(), F_SETFL, O_NONBLOCK), 0);
    m_store.Map(1, pty.SlavePath());
    Start(1);
    ASSERT_TRUE(pty.WaitUntilOpenedRaw());
    ASSERT_TRUE(WaitForWholeLines(pty));
    std::atomic<bool> writing{true};
    std::atomic<long> written{0};
    std::thread junk([&] {
        const std::string x(4096, 'x');
        while (writing) {
            const ssize_t n = write(pty.Master(), x.data(), x.size());
            if (n > 0) {
                written += n;
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    });
    std::this_thread::sleep_for(200ms);
    const auto before = ReaderCpuTime();
    std::this_thread::sleep_for(1000ms);
    const auto used = ReaderCpuTime() - before;
    writing = false;
    junk.join();
    EXPECT_GT(written.load(), 64 * 1024);
    EXPECT_LT(used, 60ms);
    EXPECT_TRUE(m_window.Messages().empty());

    ASSERT_TRUE(pty.Write("\r\n" + kFirst));
    ASSERT_TRUE(m_window.WaitForCount(1));
    EXPECT_EQ(m_window.Messages()[0].fix, kFirstFix);
    ASSERT_TRUE(pty.Write(std::string(3000, 'x')));
    EXPECT_LT(Stop(), 200ms);
    EXPECT_EQ(m_window.Messages().size(), 1u);
}

// The search's speed outlives the port: a receiver plugged in again is heard
// first at the speed found before.
TEST_F(ReplugTest, TheSpeedFoundIsTriedFirstAfterAReplug) {
    m_baud = 0;
    auto first = std::make_unique<Pty>();
    ASSERT_TRUE(first->Ok());
    PlugIn(*first);
    Start(1);
    ASSERT_TRUE(first->WaitUntilOpenedRaw());
    {
        NoiseThenSentences receiver(*first, "\x9e\xe0\x1c\xfc\x86\x78$GP\xe6\x18\r\n");
        ASSERT_TRUE(WaitForLineSpeed(*first, B9600, 4s));
        receiver.SendSentences();
        ASSERT_TRUE(m_window.WaitForCount(2));  // two that check: settled at 9600
    }
    ASSERT_TRUE(WaitForWholeLines(*first));
    const std::size_t before = m_window.Messages().size();
    Unplug(first);
    ASSERT_TRUE(m_window.WaitForKind(WM_GPS_RESET, before));

    Pty second;  // a new terminal starts at 38400
    ASSERT_TRUE(second.Ok());
    PlugIn(second);
    // Opened at 4800, then set at once to the speed found; nothing is sent,
    // so no search can have moved it there.
    EXPECT_TRUE(WaitForLineSpeed(second, B9600, 5s));
    EXPECT_FALSE(second.SlaveClosed());
}
