// The antenna group on the fake host: follow or not, the long path, an
// azimuth by hand, stop (its button and its key), park, the saved states, and
// the parallel rotator's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/hamlib/hamlib_rotator.h"
#include "rotator/rotator_byte.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/window/pump_until.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using orvalen::rotator_test::FakeRotctld;

// The fixture puts a fake rotctld server behind the Hamlib rotator, so a test reads back the text
// lines that the window's orders became. Orders leave on a worker, not inside the call that caused
// them: a test waits with CommandCame or LineCame for an order it expects, and with Settle before
// it claims that none was sent.
class AntennaControls : public StationWindow {
  protected:
    AntennaControls() {
        m_rotators = &m_factory;
        m_lptTargets[0] = m_server.Url();
        // These settings must be in the store before Run opens the window. An interval of 0 leaves
        // no pacing between orders; the stop test puts a long one in its place.
        m_store.Set("Moteur", "Port", "1");
        m_store.Set("Moteur", "Intervalle", "0");
        m_server.SetReportedPosition(0.0);
    }

    // True once the newest order equals the text. An order sent after it would hide it, and one
    // that was already last matches at once, so each call in a test names a different azimuth from
    // the one before.
    bool CommandCame(FakeHost& h, std::string_view text) {
        return PumpUntil(h, [&] {
            const auto sent = m_server.CommandTexts();
            return !sent.empty() && sent.back() == text;
        });
    }
    // Looks through everything received so far, not just the last line, so a line from earlier in
    // the test also matches. It serves for S, which the server keeps in Lines but not in
    // CommandTexts, as the stop test's exact list shows.
    bool LineCame(FakeHost& h, std::string_view text) {
        return PumpUntil(h, [&] {
            const auto lines = m_server.Lines();
            return std::any_of(lines.begin(), lines.end(),
                               [&](const auto& l) { return l.text == text; });
        });
    }
    // Waits a moment for anything more the worker would send.
    void Settle(FakeHost& h) {
        // That nothing was sent can only be shown by letting time pass: 400 ms here, with messages
        // pumped so that the window can still react.
        const auto until = Clock::now() + 400ms;
        while (Clock::now() < until) {
            h.WaitForMessage(20ms);
            h.PumpMessages();
        }
    }

    // With this range, azimuths above 180 go out as negative ones: 295 becomes 295 - 360 = -65.
    FakeRotctld m_server{-180, 180};
    HamlibRotatorFactory m_factory;
};

// JN18AP to JN08WV with heading 0: relative azimuth 336, -24 in this range.
constexpr std::string_view kFollowed = "P -24.000000 0.000000";

TEST_F(AntennaControls, WithoutFollowNothingIsSentButTheResultsMove) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(CommandCame(h, kFollowed));
        EXPECT_EQ(h.GetCheck(IDC_FOLLOW_CHECK), 1);
        ASSERT_TRUE(h.Click(IDC_FOLLOW_CHECK));
        // Counted after the first order has arrived and Follow is off, so that a late start-up
        // order can't disturb the comparison.
        const std::size_t before = m_server.Commands().size();
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "IO91WM"));
        h.Enter();
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "40"));
        h.Enter();
        Settle(h);
        EXPECT_EQ(m_server.Commands().size(), before);
        EXPECT_EQ(h.GetText(IDC_TRUE_AZIMUTH), "335");
        // 335 true less the heading 40 is 295: both fields moved although no order left.
        EXPECT_EQ(h.GetText(IDC_RELATIVE_AZIMUTH), "295");
        // Following again turns the antenna to the computation at once.
        ASSERT_TRUE(h.Click(IDC_FOLLOW_CHECK));
        EXPECT_TRUE(CommandCame(h, "P -65.000000 0.000000"));
    });
    EXPECT_EQ(m_store.GetProfileString("Moteur", "Suivre", ""), "1");
}

TEST_F(AntennaControls, GoToSendsOneAzimuthInTheVehiclesFrameAndStopsFollowing) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(CommandCame(h, kFollowed));
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "30"));
        h.Enter();
        // 336 - 30 = 306, which is -54 in the server's range.
        ASSERT_TRUE(CommandCame(h, "P -54.000000 0.000000"));
        // 45 true with the vehicle heading 30: 15 in the rotator's frame.
        h.PressMnemonic('E');
        ASSERT_EQ(h.GetFocus(), IDC_GOTO_AZIMUTH);
        ASSERT_TRUE(h.Type(IDC_GOTO_AZIMUTH, "45"));
        h.Enter();  // in the field, Enter is its button
        ASSERT_TRUE(CommandCame(h, "P 15.000000 0.000000"));
        EXPECT_EQ(h.GetCheck(IDC_FOLLOW_CHECK), 0);
        // With Follow off, a new heading sends neither the followed azimuth nor the one given by
        // hand again, so the count holds through this entry and the refused 360.
        const std::size_t before = m_server.Commands().size();
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        Settle(h);
        EXPECT_EQ(m_server.Commands().size(), before);
        // Out of range: the usual box, nothing sent, the field to mend.
        ASSERT_TRUE(h.Type(IDC_GOTO_AZIMUTH, "360"));
        ASSERT_TRUE(h.Click(IDC_GOTO_BUTTON));
        Settle(h);
        EXPECT_EQ(m_server.Commands().size(), before);
        EXPECT_EQ(h.GetFocus(), IDC_GOTO_AZIMUTH);
    });
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    EXPECT_NE(m_system.Boxes()[0].text.find("entre 0 et 359"), std::string::npos);
    EXPECT_EQ(m_store.GetProfileString("Moteur", "Suivre", ""), "0");
}

TEST_F(AntennaControls, TheLongPathIsTheOppositeAndShowsItsDistance) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(CommandCame(h, kFollowed));
        EXPECT_EQ(h.ToolTip(IDC_DISTANCE), "");
        ASSERT_TRUE(h.Click(IDC_LONG_PATH_CHECK));
        ASSERT_TRUE(CommandCame(h, "P 156.000000 0.000000"));
        // 40 009 km round our sphere, less the short path's 30.3 km.
        EXPECT_EQ(h.ToolTip(IDC_DISTANCE), "Long chemin : 39978,7 km");
        EXPECT_EQ(h.ToolTip(IDC_TRUE_AZIMUTH), "Long chemin : 156°");
    });
    EXPECT_EQ(m_store.GetProfileString("Moteur", "LongChemin", ""), "1");
}

TEST_F(AntennaControls, TheSavedStatesComeBack) {
    m_store.Set("Moteur", "Suivre", "0");
    m_store.Set("Moteur", "LongChemin", "1");
    Run([&](FakeHost& h) {
        EXPECT_EQ(h.GetCheck(IDC_FOLLOW_CHECK), 0);
        EXPECT_EQ(h.GetCheck(IDC_LONG_PATH_CHECK), 1);
        Settle(h);
        EXPECT_TRUE(m_server.Commands().empty());  // not following: nothing at start
        // Followed or not, the antenna's azimuth is read and shown.
        m_server.SetReportedPosition(123.4);
        // The reading comes from the worker in its own time, hence the explicit 7 s. 123.4 is
        // shown in whole degrees, as 123.
        EXPECT_TRUE(PumpUntil(
            h, [&] { return h.GetText(IDC_ANTENNA_AZIMUTH) == "123"; }, 7s));
    });
}

TEST_F(AntennaControls, StopByButtonOrKeyAndNothingAfterIt) {
    // A long pace interval: the second order waits when the stop comes.
    m_store.Set("Moteur", "Intervalle", "5000");
    Run([&](FakeHost& h) {
        ASSERT_TRUE(CommandCame(h, kFollowed));
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "IO91WM"));
        h.Enter();
        ASSERT_TRUE(h.Click(IDC_STOP_BUTTON));
        ASSERT_TRUE(LineCame(h, "S"));
        EXPECT_EQ(h.GetCheck(IDC_FOLLOW_CHECK), 0);
        Settle(h);
        EXPECT_EQ(m_server.CommandTexts(), std::vector<std::string>{std::string(kFollowed)});
        // The key acts from any field.
        ASSERT_TRUE(h.Focus(IDC_CORR_LOCATOR));
        // An S from the button is already in Lines, so LineCame would succeed without the key.
        // Lines received from this count on are what proves F12.
        const std::size_t lines = m_server.Lines().size();
        ASSERT_TRUE(h.PressShortcut("F12"));
        ASSERT_TRUE(PumpUntil(h, [&] { return !m_server.TextsSince(lines).empty(); }));
        const auto after = m_server.TextsSince(lines);
        EXPECT_NE(std::find(after.begin(), after.end(), "S"), after.end());
    });
}

struct ParkCase {
    const char* name;
    const char* setting;  // nullptr: not in the file
    const char* line;     // what the rotator receives
};

class AntennaPark : public AntennaControls, public ::testing::WithParamInterface<ParkCase> {};

// Heading 30 and the long path are both set first, so a correction applied to the park azimuth
// would show: 90 would go out as 60, or as -90. A missing or unreadable setting gives K, which
// leaves the park position to the controller.
TEST_P(AntennaPark, TheControllersOrTheSettingsNeverTurnedByTheHeading) {
    if (GetParam().setting != nullptr) {
        m_store.Set("Moteur", "Parc", GetParam().setting);
    }
    Run([&](FakeHost& h) {
        ASSERT_TRUE(CommandCame(h, kFollowed));
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "30"));
        h.Enter();
        ASSERT_TRUE(h.Click(IDC_LONG_PATH_CHECK));
        ASSERT_TRUE(h.Click(IDC_PARK_BUTTON));
        // The orders before parking ask for -24, -54 and then 126, so none of them can be taken
        // for the expected line.
        EXPECT_TRUE(LineCame(h, GetParam().line));
        EXPECT_EQ(h.GetCheck(IDC_FOLLOW_CHECK), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(AntennaControls, AntennaPark,
                         ::testing::Values(ParkCase{"Controller", nullptr, "K"},
                                           ParkCase{"Malformed", "nord", "K"},
                                           ParkCase{"Azimuth", "90", "P 90.000000 0.000000"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ParallelAntenna : public StationWindow {
  protected:
    ParallelAntenna() { m_store.Set("Moteur", "Port", "2"); }
};

TEST_F(ParallelAntenna, NoStopNoPositionAndAParkOnlyAtAnAzimuth) {
    Run([&](FakeHost& h) {
        EXPECT_FALSE(h.IsEnabled(IDC_STOP_BUTTON));
        EXPECT_NE(h.ToolTip(IDC_STOP_BUTTON).find("pas d'arrêt"), std::string::npos);
        EXPECT_FALSE(h.IsEnabled(IDC_PARK_BUTTON));
        EXPECT_NE(h.ToolTip(IDC_ANTENNA_AZIMUTH).find("n'indique pas"), std::string::npos);
        EXPECT_EQ(h.GetText(IDC_ANTENNA_AZIMUTH), "");
        // The shortcut follows its button: with Stop disabled, the key isn't taken.
        EXPECT_FALSE(h.PressShortcut("F12"));
    });
    // The first run had no park azimuth, and Park was disabled. The second window opens with one,
    // and with the stop and rotation values that the expected byte is computed from.
    m_store.Set("Moteur", "Parc", "90");
    m_store.Set("Moteur", "Butée", "180");
    m_store.Set("Moteur", "Rotation", "1");
    m_store.Set("Moteur", "Suivre", "1");
    Run([&](FakeHost& h) {
        EXPECT_TRUE(h.IsEnabled(IDC_PARK_BUTTON));
        // Start-up with Follow on may have written bytes already; clearing them leaves the park
        // byte alone to count.
        m_parallel.Port(2).written.clear();
        ASSERT_TRUE(h.Click(IDC_PARK_BUTTON));
        ASSERT_EQ(m_parallel.Port(2).written.size(), 1u);
        EXPECT_EQ(m_parallel.Port(2).written[0], RotatorByte(180, 90, 1));
        // No longer following: a new correspondent writes nothing.
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "IO91WM"));
        h.Enter();
        EXPECT_EQ(m_parallel.Port(2).written.size(), 1u);
    });
}

}  // namespace
}  // namespace orvalen
