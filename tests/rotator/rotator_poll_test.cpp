// The worker's position polls on a clock of the test's: fast while the
// rotator turns, slow once it stands, and the report that goes stale when
// the rotator stops answering.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "rotator/antenna_report.h"
#include "rotator/rotator_worker.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;

// Time stands until the test moves it. Settle returns once the worker has
// looked at the clock after the last move.
class TestClock : public WorkerClock {
  public:
    PaceClock::time_point Now() const override { return kStart + Elapsed(); }
    void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
              std::optional<PaceClock::time_point>) override {
        {
            std::lock_guard guard(m_mutex);
            ++m_waits;
        }
        m_waited.notify_all();
        // A short real wait, so that a move of this clock is seen soon.
        wake.wait_for(lock, 1ms);
    }

    PaceClock::duration Elapsed() const { return PaceClock::duration(m_elapsed.load()); }
    void Advance(PaceClock::duration d) { m_elapsed += d.count(); }
    // Two waits after the move: the loop that began before it has ended and
    // a whole one ran with the new time.
    bool Settle() {
        std::unique_lock lock(m_mutex);
        const long target = m_waits + 2;
        return m_waited.wait_for(lock, 5s, [&] { return m_waits >= target; });
    }

    static inline const PaceClock::time_point kStart{};

  private:
    std::atomic<PaceClock::rep> m_elapsed{0};
    std::mutex m_mutex;
    std::condition_variable m_waited;
    long m_waits = 0;
};

// A rotator that reports the positions of its script, the last one again
// and again, and records when it was read, by the test's clock.
class ScriptedRotator : public RotatorController {
  public:
    ScriptedRotator(const TestClock& clock, std::vector<double> positions)
        : m_clock(clock), m_positions(std::move(positions)) {}

    RotatorStatus Open() override {
        std::lock_guard lock(m_mutex);
        return m_failure == RotatorError::None || m_failure == RotatorError::Rejected
                   ? RotatorStatus{}
                   : RotatorStatus{RotatorError::ConnectionRefused, 0, {}};
    }
    void Close() override {}
    AzimuthRange Range() const override { return {0, 360}; }
    RotatorStatus SetAzimuth(double) override { return {}; }
    RotatorStatus GetAzimuth(double& azimuth) override {
        std::lock_guard lock(m_mutex);
        m_reads.push_back(m_clock.Elapsed());
        if (m_failure != RotatorError::None) {
            return {m_failure, 0, {}};
        }
        azimuth = m_positions[std::min(m_next++, m_positions.size() - 1)];
        return {};
    }
    RotatorStatus Park() override { return {}; }
    RotatorStatus Stop() override { return {}; }

    // Timeout: a daemon gone; Rejected: one that answers without a position.
    void Fail(RotatorError error) {
        std::lock_guard lock(m_mutex);
        m_failure = error;
    }
    std::vector<PaceClock::duration> Reads() {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }

  private:
    const TestClock& m_clock;
    std::mutex m_mutex;
    std::vector<double> m_positions;
    std::size_t m_next = 0;
    RotatorError m_failure = RotatorError::None;
    std::vector<PaceClock::duration> m_reads;
};

class OneRotator : public RotatorControllerFactory {
  public:
    explicit OneRotator(ScriptedRotator& rotator) : m_rotator(rotator) {}
    std::unique_ptr<RotatorController> Create(const RotatorTarget&) override {
        // The worker owns what it gets: a forwarder to the test's rotator.
        struct Forward : RotatorController {
            explicit Forward(ScriptedRotator& r) : r(r) {}
            RotatorStatus Open() override { return r.Open(); }
            void Close() override { r.Close(); }
            AzimuthRange Range() const override { return r.Range(); }
            RotatorStatus SetAzimuth(double a) override { return r.SetAzimuth(a); }
            RotatorStatus GetAzimuth(double& a) override { return r.GetAzimuth(a); }
            RotatorStatus Park() override { return r.Park(); }
            RotatorStatus Stop() override { return r.Stop(); }
            ScriptedRotator& r;
        };
        return std::make_unique<Forward>(m_rotator);
    }

  private:
    ScriptedRotator& m_rotator;
};

class Posts : public MessageTarget {
  public:
    void Post(unsigned message, std::uintptr_t) override {
        if (message == WM_ROTATOR_FAULT) {
            ++m_faults;
        }
    }
    int Faults() const { return m_faults.load(); }

  private:
    std::atomic<int> m_faults{0};
};

class RotatorWorkerPoll : public ::testing::Test {
  protected:
    void Start(std::vector<double> positions) {
        m_rotator.emplace(m_clock, std::move(positions));
        m_factory.emplace(*m_rotator);
        m_worker.emplace(*m_factory, m_posts, m_clock);
        m_worker->Command({ParseRotatorTarget("rotctld://localhost"), 90, 2, 0ms});
        ASSERT_TRUE(m_clock.Settle());
    }
    // Moves the clock by whole seconds up to `until`, letting the worker act
    // at each.
    void RunUntil(PaceClock::duration until) {
        while (m_clock.Elapsed() < until) {
            m_clock.Advance(1s);
            ASSERT_TRUE(m_clock.Settle());
        }
    }
    // What the window would show now.
    std::optional<double> Shown() {
        const auto report = m_worker->TakePosition();
        if (report) {
            m_shown = *report;
        }
        return m_shown;
    }

    TestClock m_clock;
    std::optional<ScriptedRotator> m_rotator;
    std::optional<OneRotator> m_factory;
    Posts m_posts;
    std::optional<RotatorWorker> m_worker;
    std::optional<double> m_shown;
};

std::vector<PaceClock::duration> Seconds(std::initializer_list<int> s) {
    std::vector<PaceClock::duration> d;
    for (const int v : s) {
        d.push_back(std::chrono::seconds(v));
    }
    return d;
}

TEST_F(RotatorWorkerPoll, FastWhileTurningThenEveryFiveSecondsOnceItStands) {
    // The command reads the position first (10) and once sent (20); then a
    // read a second until two in a row find it still, then one every 5 s.
    Start({10, 20, 30, 40, 40, 40});
    RunUntil(20s);
    EXPECT_EQ(m_rotator->Reads(), Seconds({0, 0, 1, 2, 3, 4, 9, 14, 19}));
    EXPECT_EQ(Shown(), 40.0);
    EXPECT_EQ(m_posts.Faults(), 0);
}

struct Silence {
    const char* name;
    RotatorError error;
    int hiddenAt;       // seconds
    bool backByItself;  // else at the next order
};

// Standing at 40 from the read at 4 s on, polled at 9, 14, 19 …; the rotator
// stops answering at 10 s and answers again once the needle is gone.
TEST_F(RotatorWorkerPoll, TheNeedleGoesWhenTheRotatorStopsAnsweringAndComesBack) {
    const Silence cases[] = {
        // The link is down at the first failed read; it is looked for again.
        {"daemon gone", RotatorError::Timeout, 14, true},
        // No read has succeeded for 10 s since the one at 9 s.
        {"no position", RotatorError::Rejected, 19, false},
    };
    for (const Silence& c : cases) {
        SCOPED_TRACE(c.name);
        m_worker.reset();
        m_shown.reset();
        m_clock.Advance(-m_clock.Elapsed());
        Start({10, 20, 30, 40});
        RunUntil(10s);
        EXPECT_EQ(Shown(), 40.0);
        m_rotator->Fail(c.error);
        RunUntil(std::chrono::seconds(c.hiddenAt - 1));
        EXPECT_EQ(Shown(), 40.0);
        RunUntil(std::chrono::seconds(c.hiddenAt));
        EXPECT_EQ(Shown(), std::nullopt);
        m_rotator->Fail(RotatorError::None);
        if (!c.backByItself) {
            m_worker->Command({ParseRotatorTarget("rotctld://localhost"), 100, 2, 0ms});
        }
        RunUntil(std::chrono::seconds(c.hiddenAt + 6));
        EXPECT_EQ(Shown(), 40.0);
    }
}

// The rule itself, for whatever shows the antenna's azimuth.
TEST(AntennaReport, StaleWhenTheLinkIsDownOrNoReadSucceededForTenSeconds) {
    const PaceClock::time_point t0{};
    AntennaReport r;
    EXPECT_EQ(r.Shown(t0), std::nullopt);
    r.OnRead(183, t0);
    EXPECT_EQ(r.Shown(t0 + 9999ms), 183.0);
    EXPECT_EQ(r.Shown(t0 + 10s), std::nullopt);
    EXPECT_EQ(r.StaleAt(), t0 + 10s);
    r.OnRead(184, t0 + 8s);
    EXPECT_EQ(r.Shown(t0 + 17s), 184.0);
    r.OnLinkDown();
    EXPECT_EQ(r.Shown(t0 + 8s), std::nullopt);
    EXPECT_EQ(r.StaleAt(), std::nullopt);
    r.OnNoPosition(t0 + 9s);
    EXPECT_EQ(r.Shown(t0 + 9s), std::nullopt);
    r.OnRead(185, t0 + 20s);
    EXPECT_EQ(r.Shown(t0 + 20s), 185.0);
}

}  // namespace
}  // namespace orvalen
