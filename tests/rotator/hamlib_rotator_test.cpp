// The Hamlib binding against our own rotctld, Hamlib's real one and Hamlib's
// dummy rotator in-process.
#include "platform/hamlib/hamlib_rotator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "rotator/rotator_command.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/rotator/real_rotctld.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using orvalen::rotator_test::FakeRotctld;
using orvalen::rotator_test::RealRotctld;

// Drives a HamlibRotator through CommandRotator or its own calls and checks the status returned,
// the French fault text made from it and the lines that reached the server. The target string
// chooses the other end: FakeRotctld gives exact commands and faults on order, while a real daemon
// and the in-process dummy show that Hamlib itself agrees. The rotator returned here is not open
// yet; that is left to CommandRotator or to Open.
HamlibRotator Connect(const FakeRotctld& server) {
    return HamlibRotator(ParseRotatorTarget(server.Url()));
}

// Commands the relatives in turn, each nearest the one before.
std::vector<std::string> CommandPath(HamlibRotator& rotator, FakeRotctld& server,
                                     std::initializer_list<int> relatives) {
    // Both carry over from call to call. Nothing has opened the rotator yet, and with no last
    // azimuth the first command goes by the position reported, if there is one.
    bool open = false;
    std::optional<double> last;
    for (const int relative : relatives) {
        double commanded = 0;
        const RotatorStatus s = CommandRotator(rotator, open, relative, last, commanded);
        EXPECT_TRUE(s.Ok()) << relative << ": " << static_cast<int>(s.error);
        // The azimuth really sent, not the relative one: after 10 has gone out as 370, the next is
        // measured from 370.
        last = commanded;
    }
    return server.CommandTexts();
}

struct PathCase {
    double min, max;
    std::optional<double> reported;
    std::initializer_list<int> relatives;
    std::vector<std::string> sent;
};

TEST(HamlibRotator, CommandsTheAzimuthNearestTheLastInsideTheServersRange) {
    // An azimuth may be sent with 360 added or taken off while it stays in the range. In 0 to 450,
    // after 350, the relative 10 can be 10 or 370, and 370 is only 20 away. Then 80 goes out as
    // 440, 70 from 370 where 80 itself is 290 away. For 100 the other choice, 460, is out of
    // range, so the antenna turns back to 100.
    const PathCase cases[] = {
        {0,
         360,
         std::nullopt,
         {336, 350, 5, 10},
         {"P 336.000000 0.000000", "P 350.000000 0.000000", "P 5.000000 0.000000",
          "P 10.000000 0.000000"}},
        {-180,
         180,
         std::nullopt,
         {170, 190, 336, 10},
         {"P 170.000000 0.000000", "P -170.000000 0.000000", "P -24.000000 0.000000",
          "P 10.000000 0.000000"}},
        {0,
         450,
         std::nullopt,
         {340, 350, 10, 80, 100},
         {"P 340.000000 0.000000", "P 350.000000 0.000000", "P 370.000000 0.000000",
          "P 440.000000 0.000000", "P 100.000000 0.000000"}},
        // The first command goes nearest the position reported.
        {-180, 450, 400.0, {10, 336}, {"P 370.000000 0.000000", "P 336.000000 0.000000"}},
        {-180, 450, 0.0, {336, 300}, {"P -24.000000 0.000000", "P -60.000000 0.000000"}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        FakeRotctld server(c.min, c.max);
        server.SetReportedPosition(c.reported);
        HamlibRotator rotator = Connect(server);
        EXPECT_EQ(CommandPath(rotator, server, c.relatives), c.sent);
        // Asked after the commands, once the rotator is open and the server's \dump_state has
        // given the limits.
        EXPECT_EQ(rotator.Range(), (AzimuthRange{c.min, c.max}));
    }
}

TEST(HamlibRotator, FaultsOfTheServer) {
    FakeRotctld server(0, 360);
    HamlibRotator rotator = Connect(server);
    ASSERT_TRUE(rotator.Open().Ok());

    server.SetPositionReply(-1);
    const RotatorStatus refused = rotator.SetAzimuth(90);
    EXPECT_EQ(refused.error, RotatorError::InvalidParameter);
    EXPECT_NE(RotatorFaultText(refused, ParseRotatorTarget(server.Url())).find("refusé"),
              std::string::npos);

    double position = 0;
    // No position was set, so the server answers RPRT -11, which must come out as a missing
    // ability and not as a lost link.
    EXPECT_EQ(rotator.GetAzimuth(position).error, RotatorError::NotAvailable);

    server.SetPositionReply(0);
    // Last of the faults, as it costs the link: the command is still read, but no reply comes.
    server.SetSilent(true);
    // The limit of 1.8 s below leaves room for one exchange of a second but not for two.
    const auto start = std::chrono::steady_clock::now();
    const RotatorStatus silent = rotator.SetAzimuth(100);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(silent.error, RotatorError::Timeout);
    EXPECT_TRUE(silent.LostLink());
    // One exchange of at most a second, not repeated.
    EXPECT_LT(waited, 1800ms);
    EXPECT_NE(RotatorFaultText(silent, ParseRotatorTarget(server.Url()))
                  .find("Le rotateur ne répond pas"),
              std::string::npos);
}

TEST(HamlibRotator, OpenFailsWithTheReasonNamed) {
    struct Case {
        std::string target;
        RotatorError error;
        const char* named;  // in the French text
    };
    // The port was bound and closed again, so a connection to it is refused at once.
    const int nobody = orvalen::rotator_test::FreeLoopbackPort();
    const Case cases[] = {
        {"rotctld://127.0.0.1:" + std::to_string(nobody), RotatorError::ConnectionRefused,
         "refusée"},
        {"hamlib:99999:/dev/null", RotatorError::UnknownModel, "hamlib:99999:/dev/null"},
        {"hamlib:1?no_such_token=1", RotatorError::BadTarget, "no_such_token"},
        {"hamlib:603", RotatorError::BadTarget, "chemin du périphérique manquant"},
        {"hamlib:603:/nonexistent/ttyUSB9", RotatorError::Io, "/nonexistent/ttyUSB9"},
        {"hamlib:x:/dev/null", RotatorError::BadTarget, "hamlib:x:/dev/null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const RotatorTarget target = ParseRotatorTarget(c.target);
        HamlibRotator rotator(target);
        // Construction gives no status, so even a target with an unreadable model, such as
        // hamlib:x, shows its fault here.
        const RotatorStatus s = rotator.Open();
        EXPECT_EQ(s.error, c.error);
        EXPECT_NE(RotatorFaultText(s, target).find(c.named), std::string::npos)
            << RotatorFaultText(s, target);
    }
}

TEST(HamlibRotator, RealRotctldTurnsAndReportsWhereItPoints) {
    RealRotctld server;
    ASSERT_TRUE(server.Running());
    HamlibRotator rotator(ParseRotatorTarget(server.Url()));
    bool open = false;
    double commanded = 0;
    ASSERT_TRUE(CommandRotator(rotator, open, 8, std::nullopt, commanded).Ok());
    EXPECT_EQ(commanded, 8);
    // Hamlib's dummy turns a few degrees a second.
    double position = 0;
    // The position is asked for every 100 ms until it reaches 8. If ten seconds pass first, the
    // last value read fails the comparison after the loop.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(rotator.GetAzimuth(position).Ok());
        if (position >= 8.0) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_DOUBLE_EQ(position, 8.0);
    // And Hamlib's own client sees the same.
    EXPECT_EQ(orvalen::rotator_test::RunProgram(
                  {"rotctl", "-m", "2", "-r", server.Address(), "P", "30", "0"}),
              0);
    EXPECT_TRUE(rotator.Park().Ok());
}

TEST(HamlibRotator, DummyInProcess) {
    HamlibRotator rotator(ParseRotatorTarget("hamlib:1?min_az=-90&max_az=270"));
    ASSERT_TRUE(rotator.Open().Ok());
    EXPECT_EQ(rotator.Range(), (AzimuthRange{-90, 270}));
    // Open was called above, so CommandRotator starts from an open link.
    bool open = true;
    double commanded = 0;
    ASSERT_TRUE(CommandRotator(rotator, open, 300, std::nullopt, commanded).Ok());
    // 300 lies above the limit of 270; less 360 it is -60, inside -90 to 270.
    EXPECT_EQ(commanded, -60);
    // Starts above 0, so a call that left it untouched would fail the check that follows.
    double position = 1;
    ASSERT_TRUE(rotator.GetAzimuth(position).Ok());
    EXPECT_LE(position, 0.0);  // on its way from 0 towards -60
    // Out of the dummy's range is refused by Hamlib itself.
    EXPECT_EQ(rotator.SetAzimuth(300).error, RotatorError::InvalidParameter);
}

}  // namespace
}  // namespace orvalen
