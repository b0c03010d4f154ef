// The operator's hand on the rotator worker: a stop that ends a turn and drops
// what waits, the reversal wait, park and direct orders, a link that drops
// and comes back. Our rotctld shows the exact lines; Hamlib's own rotctld
// shows a dummy rotator that really turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/hamlib/hamlib_rotator.h"
#include "rotator/rotator_worker.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/rotator/real_rotctld.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using orvalen::rotator_test::FakeRotctld;
using orvalen::rotator_test::RealRotctld;
using Clock = std::chrono::steady_clock;

// The worker needs a target for its messages; these tests judge it by what reaches the server, so
// the messages are dropped.
class NoWindow : public MessageTarget {
  public:
    void Post(unsigned, std::uintptr_t) override {}
};

// Without an interval or a reversal wait, an order is held up by neither, so a test names them
// only when it is about them. The deadband is 2 throughout: a followed order one degree from the
// last command is dropped.
RotatorOrder Order(const std::string& url, int relative,
                   RotatorOrderKind kind = RotatorOrderKind::Follow,
                   std::chrono::milliseconds interval = 0ms,
                   std::chrono::milliseconds reversalWait = 0ms) {
    return {.target = ParseRotatorTarget(url),
            .relative = relative,
            .deadband = 2,
            .interval = interval,
            .reversalWait = reversalWait,
            .kind = kind};
}

std::size_t CountOf(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

// Reads the dummy's position through a handle of the test's own.
double DummyPosition(const RealRotctld& server) {
    HamlibRotator probe(ParseRotatorTarget(server.Url()));
    // Stays at -1 when the link cannot be opened, which is no position of the dummy: a loop that
    // waits for a minimum goes on, and a check for more than 0 fails.
    double azimuth = -1.0;
    if (probe.Open().Ok()) {
        probe.GetAzimuth(azimuth);
    }
    probe.Close();
    return azimuth;
}

// The worker comes last because it is built from the factory and the window; members are destroyed
// in reverse, so it also goes first, while the server, factory and window still exist. The range
// up to 450 gives azimuths from 0 to 90 a second value, such as 370 for 10.
class RotatorControl : public ::testing::Test {
  protected:
    FakeRotctld m_server{0, 450};
    HamlibRotatorFactory m_factory;
    NoWindow m_window;
    RotatorWorker m_worker{m_factory, m_window};
};

TEST(RotatorControlReal, AStopEndsATurnUnderWayWhereTheRotatorIs) {
    RealRotctld server;
    ASSERT_TRUE(server.Running());
    HamlibRotatorFactory factory;
    NoWindow window;
    RotatorWorker worker(factory, window);
    worker.Command(Order(server.Url(), 170));
    // Under way, whatever the machine's load.
    const auto deadline = Clock::now() + 20s;
    while (DummyPosition(server) < 5.0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    worker.Halt(ParseRotatorTarget(server.Url()));
    // Stopped: two readings apart find it still.
    double stopped = DummyPosition(server);
    // Starting from -1 forces at least one more reading. The loop ends once two readings 400 ms
    // apart are exactly equal; it shares the deadline of the loop above, so a dummy that never
    // stops cannot hang the test.
    for (double before = -1.0; before != stopped && Clock::now() < deadline;) {
        before = stopped;
        std::this_thread::sleep_for(400ms);
        stopped = DummyPosition(server);
    }
    EXPECT_GT(stopped, 0.0);
    EXPECT_LT(stopped, 170.0);
    // Long enough for a turn that was merely interrupted to show: if the order for 170 were taken
    // up again, the position would have moved on.
    std::this_thread::sleep_for(3s);
    EXPECT_NEAR(DummyPosition(server), stopped, 0.5);
}

TEST(RotatorControlReal, AnAzimuthOutsideTheRangeIsNeverSent) {
    RealRotctld server(1, {"-C", "min_az=0,max_az=180"});
    ASSERT_TRUE(server.Running());
    HamlibRotatorFactory factory;
    NoWindow window;
    RotatorWorker worker(factory, window);
    worker.Command(Order(server.Url(), 270));
    // Neither kind of order may get round the range: 270 is above 180, and its other value, -90,
    // is below 0.
    worker.Command(Order(server.Url(), 270, RotatorOrderKind::Direct));
    std::this_thread::sleep_for(1500ms);
    worker.Stop();
    // The dummy stands where it started: no command reached it.
    EXPECT_NEAR(DummyPosition(server), 0.0, 0.01);
}

TEST_F(RotatorControl, AReversalWhileTurningStopsWaitsThenSendsTheNewest) {
    const std::string url = m_server.Url();
    m_server.SetReportedPosition(0.0);
    m_worker.Command(Order(url, 180, RotatorOrderKind::Follow, 0ms, 800ms));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    // The rotator is seen turning up.
    m_server.SetReportedPosition(20.0);
    // Waits for one more position query after the change, so that the worker has read 20 following
    // 0 and knows the direction before the next order comes.
    ASSERT_TRUE(m_server.WaitForLineCount("p", m_server.LineCount("p") + 1, 5s));
    // From 20 down to 10 is against the turn towards 180, so this order must bring a stop first
    // and then wait 800 ms.
    m_worker.Command(Order(url, 10, RotatorOrderKind::Follow, 0ms, 800ms));
    ASSERT_TRUE(m_server.WaitForLine("S", 2s));
    // Meanwhile a newer order replaces the one that waits.
    m_worker.Command(Order(url, 5, RotatorOrderKind::Follow, 0ms, 800ms));
    ASSERT_TRUE(m_server.WaitForCommands(2, 3s));
    const auto lines = m_server.Lines();
    // The search cannot come back empty, since the wait for "S" above has already succeeded.
    const auto stop = std::find_if(lines.begin(), lines.end(),
                                   [](const FakeRotctld::Line& l) { return l.text == "S"; });
    const auto commands = m_server.Commands();
    // Two commands and no more: 180 and then 5. The order for 10 was replaced during the wait and
    // never reached the server; the size is also needed before commands[1] is read.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].text, "P 5.000000 0.000000");
    // The limit is 50 ms under the 800 ms wait, as the times are those recorded for the lines and
    // not the worker's own.
    EXPECT_GE(commands[1].at - stop->at, 750ms);
    EXPECT_LT(commands[0].at, stop->at);
}

TEST_F(RotatorControl, NoReversalWaitWhenTheTurnGoesOnTheSameWay) {
    const std::string url = m_server.Url();
    m_server.SetReportedPosition(0.0);
    m_worker.Command(Order(url, 180, RotatorOrderKind::Follow, 0ms, 800ms));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    m_server.SetReportedPosition(20.0);
    ASSERT_TRUE(m_server.WaitForLineCount("p", m_server.LineCount("p") + 1, 5s));
    m_worker.Command(Order(url, 90, RotatorOrderKind::Follow, 0ms, 800ms));
    ASSERT_TRUE(m_server.WaitForCommands(2, 2s));
    // This is the check that counts: a reversal wait of 800 ms would still fit into the 2 s
    // allowed above, but it would have put a stop on the line.
    EXPECT_EQ(CountOf(m_server.TextsSince(0), "S"), 0u);
}

TEST_F(RotatorControl, AStopDropsAnOrderThatWaitsForThePaceOrTheBrake) {
    const std::string url = m_server.Url();
    m_server.SetReportedPosition(0.0);
    // One order waits for a long pace interval.
    m_worker.Command(Order(url, 100, RotatorOrderKind::Follow, 2s));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    // Comes within 2 s of the command for 100, so it is still waiting when the stop arrives.
    m_worker.Command(Order(url, 120, RotatorOrderKind::Follow, 2s));
    m_worker.Halt(ParseRotatorTarget(url));
    ASSERT_TRUE(m_server.WaitForLine("S", 2s));
    // Another waits for the brake after a reversal.
    m_server.SetReportedPosition(30.0);
    m_worker.Command(Order(url, 200, RotatorOrderKind::Direct, 0ms, 2s));
    ASSERT_TRUE(m_server.WaitForCommands(2, 2s));
    m_server.SetReportedPosition(40.0);
    ASSERT_TRUE(m_server.WaitForLineCount("p", m_server.LineCount("p") + 1, 5s));
    // Marks where the lines of the second half begin, so that the first stop is not counted again
    // below.
    const std::size_t before = m_server.Lines().size();
    // Back down to 30 (390 would be farther from 200): the other way.
    m_worker.Command(Order(url, 30, RotatorOrderKind::Follow, 0ms, 2s));
    // Time for the worker to see the reversal and send its own stop, yet well inside the 2 s brake
    // wait, so the operator's stop finds the order still waiting.
    std::this_thread::sleep_for(300ms);
    m_worker.Halt(ParseRotatorTarget(url));
    // Outlasts the 2 s brake wait: an order for 30 that had survived the stop would have been sent
    // by now as a third command.
    std::this_thread::sleep_for(2500ms);
    const auto after = m_server.TextsSince(before);
    EXPECT_EQ(CountOf(after, "S"), 2u);  // the reversal's and the operator's
    EXPECT_EQ(m_server.Commands().size(), 2u);
}

TEST_F(RotatorControl, DirectOrdersIgnoreTheDeadbandAndParkUsesTheControllers) {
    const std::string url = m_server.Url();
    m_server.SetReportedPosition(0.0);
    m_worker.Command(Order(url, 45));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    m_worker.Command(Order(url, 46));  // inside the deadband: dropped
    std::this_thread::sleep_for(300ms);
    m_worker.Command(Order(url, 46, RotatorOrderKind::Direct));  // the operator's: sent
    ASSERT_TRUE(m_server.WaitForCommands(2, 2s));
    m_worker.Command(Order(url, 0, RotatorOrderKind::Park));
    ASSERT_TRUE(m_server.WaitForLine("K", 2s));
    // The list still ends at 46: parking went out as "K", not as a turn to azimuth 0.
    EXPECT_EQ(m_server.CommandTexts(),
              (std::vector<std::string>{"P 45.000000 0.000000", "P 46.000000 0.000000"}));
}

TEST_F(RotatorControl, APlannedTrackChoosesTheTurnOfEachCommand) {
    const std::string url = m_server.Url();
    m_server.SetReportedPosition(0.0);
    // Near the antenna, 10 is 10; on a track planned round 400, 370.
    RotatorOrder order = Order(url, 10, RotatorOrderKind::Follow);
    // The reported position of 0 would favour 10. Measured from 400, 370 is 30 away and 10 is 390
    // away, and 370 lies within the range up to 450.
    order.nearAzimuth = 400.0;
    m_worker.Command(order);
    ASSERT_TRUE(m_server.WaitForCommands(1, 5s));
    EXPECT_EQ(m_server.CommandTexts().back(), "P 370.000000 0.000000");
}

// One way for the link to come back: with the order still followed, or after DropFollow while the
// link was down, when nothing may be sent.
struct ResumeCase {
    const char* name;
    bool follow;
    std::size_t commandsAfterReturn;
};

class LinkBack : public RotatorControl, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(LinkBack, TheFollowedCommandIsSentOnceOrNotAtAll) {
    const std::string url = m_server.Url();
    m_server.SetReportedPosition(0.0);
    m_worker.Command(Order(url, 60));
    ASSERT_TRUE(m_server.WaitForCommands(1, 2s));
    m_server.GoAway();
    m_worker.Command(Order(url, 90));  // lost on the way
    // Lets the worker run into the lost link with the order for 90 before following is dropped or
    // the server returns.
    std::this_thread::sleep_for(500ms);
    if (!GetParam().follow) {
        m_worker.DropFollow();
    }
    // Commands are counted from here, so the 60 sent before the break does not pass for a resent
    // one.
    const std::size_t before = m_server.Commands().size();
    m_server.ComeBack();
    if (GetParam().follow) {
        ASSERT_TRUE(m_server.WaitForCommands(before + 1, 15s));
    }
    std::this_thread::sleep_for(2s);  // and nothing more
    const auto commands = m_server.Commands();
    ASSERT_EQ(commands.size() - before, GetParam().commandsAfterReturn);
    if (GetParam().commandsAfterReturn == 1) {
        EXPECT_EQ(commands.back().text, "P 90.000000 0.000000");
    }
}

// The last argument turns each case's name into the test's suffix; GoogleTest wants these unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(RotatorControl, LinkBack,
                         ::testing::Values(ResumeCase{"Following", true, 1},
                                           ResumeCase{"NotFollowing", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RotatorControlReal, AKilledDaemonGetsTheFollowedCommandOnceItIsBack) {
    RealRotctld server;
    ASSERT_TRUE(server.Running());
    HamlibRotatorFactory factory;
    NoWindow window;
    RotatorWorker worker(factory, window);
    worker.Command(Order(server.Url(), 30));
    std::this_thread::sleep_for(500ms);
    server.Kill();
    // Given while no daemon runs, so it can only arrive after the restart. It differs from the
    // earlier 30, and a dummy turned to 30 would never reach the 39.9 awaited below.
    worker.Command(Order(server.Url(), 40));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(server.Restart());
    // The restarted dummy starts at 0 and turns to the command it gets.
    const auto deadline = Clock::now() + 30s;
    double position = 0.0;
    while (Clock::now() < deadline && position < 39.9) {
        std::this_thread::sleep_for(200ms);
        position = DummyPosition(server);
    }
    EXPECT_NEAR(position, 40.0, 0.1);
}

}  // namespace
}  // namespace orvalen
