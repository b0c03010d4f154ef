// The reader over a port that hands out a script of reads, one a wait: what
// junk costs it (the pauses it takes between reads) and how often it
// announces fixes, counted rather than timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gps/gps_messages.h"
#include "gps/reader.h"
#include "platform/linux/wake_eventfd.h"
#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

// The reader's junk pause, as the reader asks the wake event for it.
constexpr std::chrono::milliseconds kJunkPause{50};
constexpr std::size_t kJunkLimit = 64 * 1024;

// Counts the junk pauses and takes none, so that the script runs at once.
class PauseCountingWake : public WakeEvent {
  public:
    void Signal() override { m_event.Signal(); }
    bool Poll() override { return m_event.Poll(); }
    void Wait() override { m_event.Wait(); }
    bool WaitFor(std::chrono::milliseconds limit) override {
        if (limit == kJunkPause) {
            ++pauses;
            return m_event.Poll();
        }
        return m_event.WaitFor(limit);
    }
    int PollDescriptor() const override { return m_event.PollDescriptor(); }
    std::atomic<int> pauses{0};

  private:
    EventfdWakeEvent m_event;
};

// One read per wait, in order; once the script is over the port waits for
// the wake event.
class ScriptedPort : public SerialPort {
  public:
    ScriptedPort(const std::vector<std::string>& reads, std::mutex& mutex,
                 std::condition_variable& drained, bool& over)
        : m_reads(reads), m_mutex(mutex), m_drained(drained), m_over(over) {}
    bool WaitForInput(WakeEvent& wake, std::chrono::milliseconds limit) override {
        if (m_next < m_reads.size()) {
            return true;
        }
        {
            std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_drained.notify_all();
        if (wake.WaitFor(limit < 0ms ? 24h : limit)) {
            wake.Signal();  // left for the reader to consume
        }
        return true;
    }
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        if (m_next >= m_reads.size()) {
            return 0;
        }
        const std::string& read = m_reads[m_next++];
        EXPECT_LE(read.size(), capacity);
        const std::size_t n = std::min(read.size(), capacity);
        std::copy_n(read.data(), n, buffer);
        return static_cast<std::ptrdiff_t>(n);
    }

  private:
    const std::vector<std::string>& m_reads;
    std::size_t m_next = 0;
    std::mutex& m_mutex;
    std::condition_variable& m_drained;
    bool& m_over;
};

class ScriptOpener : public SerialPortOpener {
  public:
    std::unique_ptr<SerialPort> Open(int, WakeEvent&, int&) override {
        return std::make_unique<ScriptedPort>(reads, mutex, drained, over);
    }
    std::vector<std::string> reads;
    std::mutex mutex;
    std::condition_variable drained;
    bool over = false;
};

class CountingWindow : public MessageTarget {
  public:
    explicit CountingWindow(FixMailbox& mailbox) : m_mailbox(mailbox) {}
    // Takes the fix as the window would, at once.
    void Post(unsigned message, std::uintptr_t) override {
        if (message == WM_GPS_UPDATE) {
            ++updates;
            std::lock_guard lock(m_mutex);
            taken.push_back(*m_mailbox.Take());
        }
    }
    std::atomic<int> updates{0};
    std::mutex m_mutex;
    std::vector<GpsFix> taken;

  private:
    FixMailbox& m_mailbox;
};

class ScriptedReader : public ::testing::Test {
  protected:
    // Runs the reader over the script until it is over, then ends it.
    void Run(std::chrono::milliseconds fixPace = 0ms) {
        GpsReaderLinks links{.closing = m_closing,
                             .gpsEnabled = m_gpsEnabled,
                             .gpsPort = m_gpsPort,
                             .mailbox = m_mailbox,
                             .wake = m_wake,
                             .ports = m_ports,
                             .window = m_window,
                             .fixPace = fixPace};
        std::thread reader([&] { GpsReaderThread(links); });
        {
            std::unique_lock lock(m_ports.mutex);
            EXPECT_TRUE(m_ports.drained.wait_for(lock, 10s, [&] { return m_ports.over; }));
        }
        m_closing = true;
        m_wake.Signal();
        reader.join();
    }

    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_gpsEnabled{true};
    std::atomic<int> m_gpsPort{1};
    FixMailbox m_mailbox;
    PauseCountingWake m_wake;
    ScriptOpener m_ports;
    CountingWindow m_window{m_mailbox};
};

const std::string kFix =
    Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A");
const std::string kOtherFix =
    Sentence("GPRMC,235959.50,A,3356.9921,S,07040.4567,W,0.00,359.7,311299,,");

// 1,000 bytes of lines the decoder refuses: a sentence of a type it does
// not read (its checksum agrees), a void fix, noise, a line cut by a zero byte.
std::string JunkRead() {
    std::string read =
        Sentence("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00") +
        Sentence("GPRMC,094513.00,V,,,,,,,150600,,,N");
    std::string cut = kFix;
    cut[30] = '\0';
    read += cut;
    read += std::string(1000 - read.size() - 1, 'x') + "\n";
    return read;
}

TEST_F(ScriptedReader, LinesTheDecoderRefusesAreJunkAndAGoodSentenceEndsThePauses) {
    constexpr int kJunkReads = 300;
    for (int i = 0; i < kJunkReads; ++i) {
        m_ports.reads.push_back(JunkRead());
    }
    // A zero byte ahead of the sentence in the same read hides nothing.
    m_ports.reads.push_back(std::string("noise\0noise\n", 12) + kFix);
    for (int i = 0; i < 50; ++i) {
        m_ports.reads.push_back(JunkRead());  // 50,000 bytes: below the limit again
    }
    Run();
    // A pause after every read from the one that brings the junk to 64 KiB.
    const int firstPaused = static_cast<int>((kJunkLimit + 999) / 1000);
    EXPECT_EQ(m_wake.pauses.load(), kJunkReads - firstPaused + 1);
    EXPECT_EQ(m_window.updates.load(), 1);
}

TEST_F(ScriptedReader, FixesAreAnnouncedAtMostOncePerPaceAndTheNewestWaits) {
    const struct {
        std::chrono::milliseconds pace;
        int updates;
    } cases[] = {{0ms, 3}, {std::chrono::hours(1), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace.count());
        m_closing = false;
        m_ports.over = false;
        m_window.updates = 0;
        m_ports.reads = {kFix, kOtherFix, kFix + kOtherFix};
        Run(c.pace);
        EXPECT_EQ(m_window.updates.load(), c.updates);
        if (c.updates == 1) {
            // Left for the next message: the newest one.
            EXPECT_EQ(m_mailbox.Take()->timeOfDay, 86399.5);
        }
        m_mailbox.Take();
    }
}

}  // namespace
