// The rotator worker against our rotctld: pace and deadband, faults, a server
// that stops answering or goes away, the position read back, a port change.
#include "rotator/rotator_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/hamlib/hamlib_rotator.h"
#include "tests/rotator/fake_rotctld.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using orvalen::rotator_test::FakeRotctld;
using Clock = std::chrono::steady_clock;

// Counts what the worker posts; any thread.
class PostCounter : public MessageTarget {
  public:
    void Post(unsigned message, std::uintptr_t) override {
        std::lock_guard lock(m_mutex);
        ++m_posted[message];
        m_changed.notify_all();
    }
    int Count(unsigned message) {
        std::lock_guard lock(m_mutex);
        return m_posted[message];
    }
    bool WaitFor(unsigned message, int count, std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_posted[message] >= count; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<unsigned, int> m_posted;
};

class RotatorWorkerTest : public ::testing::Test {
  protected:
    RotatorOrder Order(int relative, int deadband = 2, std::chrono::milliseconds interval = 0ms) {
        return {ParseRotatorTarget(m_server.Url()), relative, deadband, interval};
    }

    FakeRotctld m_server{0, 450};
    HamlibRotatorFactory m_factory;
    PostCounter m_window;
    RotatorWorker m_worker{m_factory, m_window};
};

TEST_F(RotatorWorkerTest, NewestWinsAndTheLastIsSentOnceItsIntervalHasPassed) {
    // A 10 Hz receiver: ten targets in a second, one command per 300 ms.
    const auto start = Clock::now();
    for (int i = 1; i <= 10; ++i) {
        m_worker.Command(Order(10 * i, 2, 300ms));
        std::this_thread::sleep_for(30ms);
    }
    // A loaded machine stretches the sleeps: the bounds follow the time taken.
    const auto lastOrder = Clock::now();
    const auto deadline = lastOrder + 5s;
    while (m_server.CommandTexts().empty() ||
           m_server.CommandTexts().back() != "P 100.000000 0.000000") {
        ASSERT_LT(Clock::now(), deadline) << "the newest target was never sent";
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(400ms);  // nothing more is to come
    const auto commands = m_server.Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_LE(commands.size(), static_cast<std::size_t>(2 + (lastOrder - start) / 300ms));
    EXPECT_EQ(commands.front().text, "P 10.000000 0.000000");
    EXPECT_EQ(commands.back().text, "P 100.000000 0.000000");
    for (std::size_t i = 1; i < commands.size(); ++i) {
        EXPECT_GE(commands[i].at - commands[i - 1].at, 300ms);
    }
    // Due 300 ms after the one before it at the latest; the rest is slack for load.
    EXPECT_LT(commands.back().at - lastOrder, 1s);
}

TEST_F(RotatorWorkerTest, DeadbandAroundNorth) {
    struct Step {
        int relative;
        const char* sent;  // nullptr: nothing
    };
    // From 359 the overlap takes the short way: 361, not 1.
    const Step steps[] = {{359, "P 359.000000 0.000000"},
                          {0, nullptr},
                          {358, nullptr},
                          {1, "P 361.000000 0.000000"},
                          {359, "P 359.000000 0.000000"}};
    std::size_t expected = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.relative);
        m_worker.Command(Order(s.relative));
        if (s.sent != nullptr) {
            ++expected;
            ASSERT_TRUE(m_server.WaitForCommands(expected, 2s));
            EXPECT_EQ(m_server.CommandTexts().back(), s.sent);
        } else {
            std::this_thread::sleep_for(100ms);
            EXPECT_EQ(m_server.Commands().size(), expected);
        }
    }
}

TEST_F(RotatorWorkerTest, ARefusedCommandIsReportedOnce) {
    m_server.SetPositionReply(-1);
    m_worker.Command(Order(90));
    ASSERT_TRUE(m_window.WaitFor(WM_ROTATOR_FAULT, 1, 2s));
    const std::optional<RotatorFault> fault = m_worker.TakeFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->status.error, RotatorError::InvalidParameter);
    EXPECT_EQ(fault->target.text, m_server.Url());
    m_worker.Command(Order(120));
    ASSERT_TRUE(m_server.WaitForCommands(2, 2s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(m_window.Count(WM_ROTATOR_FAULT), 1);
    EXPECT_FALSE(m_worker.TakeFault());
}

TEST_F(RotatorWorkerTest, ASilentServerNeverHoldsTheCaller) {
    m_worker.Command(Order(10));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    m_server.SetSilent(true);
    auto longest = Clock::duration::zero();
    for (int relative = 20; relative <= 200; relative += 20) {
        const auto before = Clock::now();
        m_worker.Command(Order(relative));
        longest = std::max(longest, Clock::now() - before);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(longest, 20ms);
    ASSERT_TRUE(m_window.WaitFor(WM_ROTATOR_FAULT, 1, 3s));
    EXPECT_EQ(m_worker.TakeFault()->status.error, RotatorError::Timeout);
    // The end waits for the call in flight, at most about its time-out.
    m_worker.Command(Order(300));
    std::this_thread::sleep_for(20ms);
    const auto before = Clock::now();
    m_worker.Stop();
    const auto stopping = Clock::now() - before;
    std::printf("[ measure  ] longest hand-over %.3f ms; end with a call in flight %.0f ms\n",
                std::chrono::duration<double, std::milli>(longest).count(),
                std::chrono::duration<double, std::milli>(stopping).count());
    EXPECT_LT(stopping, 2500ms);
    EXPECT_EQ(m_window.Count(WM_ROTATOR_FAULT), 1);
}

TEST_F(RotatorWorkerTest, AServerThatGoesAwayIsFoundAgainWhenItComesBack) {
    m_worker.Command(Order(10));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    m_server.GoAway();
    m_worker.Command(Order(40));
    ASSERT_TRUE(m_window.WaitFor(WM_ROTATOR_FAULT, 1, 3s));
    EXPECT_TRUE(m_worker.TakeFault()->status.LostLink());
    m_server.ComeBack();
    // Opened again at the next command, at most once a second, silently. An
    // order given while the reopening is under way may follow the first.
    const auto deadline = Clock::now() + 10s;
    for (int i = 0; m_server.Commands().size() < 2 && Clock::now() < deadline; ++i) {
        m_worker.Command(Order(50 + (10 * i) % 300));
        m_server.WaitForCommands(2, 100ms);
    }
    ASSERT_GE(m_server.Commands().size(), 2u);
    EXPECT_EQ(m_window.Count(WM_ROTATOR_FAULT), 1);
    EXPECT_GE(m_server.Connections(), 2);
}

TEST_F(RotatorWorkerTest, ThePositionComesBackAsOnePostedReport) {
    m_server.SetReportedPosition(42.0);
    m_worker.Command(Order(90));
    ASSERT_TRUE(m_window.WaitFor(WM_ROTATOR_POSITION, 1, 2s));
    EXPECT_EQ(m_worker.TakePosition(), std::optional<std::optional<double>>(42.0));
    EXPECT_EQ(m_worker.TakePosition(), std::nullopt);  // nothing new
    // While it moves it is read once a second; one post until taken.
    m_server.SetReportedPosition(60.0);
    ASSERT_TRUE(m_window.WaitFor(WM_ROTATOR_POSITION, 2, 2s));
    m_server.SetReportedPosition(75.0);
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(m_window.Count(WM_ROTATOR_POSITION), 2);
    EXPECT_EQ(m_worker.TakePosition(), std::optional<std::optional<double>>(75.0));
}

TEST_F(RotatorWorkerTest, APortChangeClosesTheHandleAtOnce) {
    m_worker.Command(Order(90));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    m_worker.Forget();
    const auto deadline = Clock::now() + 2s;
    bool closed = false;
    while (!closed && Clock::now() < deadline) {
        for (const auto& l : m_server.Lines()) {
            closed = closed || l.text == "q";
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(closed);
    // Forgotten too: the same azimuth is commanded again on the new handle.
    m_worker.Command(Order(90));
    ASSERT_TRUE(m_server.WaitForCommands(2, 2s));
}

}  // namespace
}  // namespace orvalen
