// The window with a rotator through Hamlib: our rotctld on LPT1, the real
// binding, the fake host.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "compass/needle.h"
#include "config/config_dlg.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "platform/linux/serial_termios_port.h"
#include "tests/gps/pty_helpers.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/rotator/real_rotctld.h"
#include "tests/window/pump_until.h"
#include "tests/window/rotator_rig.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using orvalen::rotator_test::FakeRotctld;
using orvalen::rotator_test::RealRotctld;

// The RMC sentences of a recorded log that carry a fix.
std::vector<std::string> FixSentences(const char* name) {
    std::ifstream in(std::string(ORVALEN_GPS_DATA "/") + name, std::ios::binary);
    std::vector<std::string> fixes;
    for (std::string line; std::getline(in, line);) {
        if (line.find("RMC,") != std::string::npos && line.find(",A,") != std::string::npos) {
            fixes.push_back(line + "\n");
        }
    }
    return fixes;
}

// What `rotctl -m 2 -r ADDRESS p` prints first: the azimuth.
std::optional<double> RotctlAzimuth(const std::string& address) {
    const std::string command = "rotctl -m 2 -r " + address + " p 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) {
        return std::nullopt;
    }
    double azimuth = 0;
    const bool read = std::fscanf(out, "%lf", &azimuth) == 1;
    const bool ok = ::pclose(out) == 0 && read;
    return ok ? std::optional(azimuth) : std::nullopt;
}

constexpr double kDegree = 3.14159265358979323846 / 180;

class HamlibRotatorWindow : public StationWindow {
  protected:
    HamlibRotatorWindow() {
        m_rotators = &m_factory;
        m_lptTargets[0] = m_server.Url();
        m_store.Set("Moteur", "Port", "1");
        m_store.Set("Moteur", "Intervalle", "0");
    }

    std::string LastCommand() const {
        const auto texts = m_server.CommandTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    FakeRotctld m_server{-180, 180};
    HamlibRotatorFactory m_factory;
};

TEST_F(HamlibRotatorWindow, TheRelativeAzimuthInTheRotatorsOwnFrame) {
    // The byte's settings play no part: the rotator knows its own stop.
    m_store.Set("Moteur", "Butée", "0");
    m_store.Set("Moteur", "Rotation", "0");
    Run([&](FakeHost& h) {
        // Opening computes twice, first against a correspondent not yet
        // decoded (relative 183): the rotator hears only the second, 336.
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P -24.000000 0.000000"; }));
        EXPECT_EQ(m_server.CommandTexts(), std::vector<std::string>{"P -24.000000 0.000000"});
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));  // relative 246
        h.Enter();
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P -114.000000 0.000000"; }));
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "91"));  // inside the deadband of 2
        h.Enter();
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "250"));  // relative 86
        h.Enter();
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P 86.000000 0.000000"; }));
        const std::vector<std::string> sent = m_server.CommandTexts();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "P -115.000000 0.000000"), 0);
    });
    for (int lpt = 1; lpt <= 3; ++lpt) {
        EXPECT_EQ(m_parallel.Port(lpt).opens, 0);
    }
    EXPECT_TRUE(m_system.Boxes().empty());
}

TEST_F(HamlibRotatorWindow, TheFirstCommandOfARunGoesTheShortWayFromWhereTheRotatorIs) {
    // Opening computes first against a correspondent not yet decoded
    // (relative 183): the antenna must not start towards it. The one command
    // is 336, of which -24 is the short way from 0 with this overlap.
    FakeRotctld overlap(-180, 450);
    overlap.SetReportedPosition(0.0);
    m_lptTargets[0] = overlap.Url();
    m_store.Set("Moteur", "Intervalle", "1000");
    // The map card makes each computation's drawing take a while, as the
    // real window's does: time enough for the worker to take a first order.
    m_store.Set("Compas", "Carte", "1");
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] { return !overlap.CommandTexts().empty(); }));
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(overlap.CommandTexts(), std::vector<std::string>{"P -24.000000 0.000000"});
    });
}

TEST_F(HamlibRotatorWindow, TheDeadbandComesFromTheSettings) {
    m_store.Set("Moteur", "Ecart", "20");
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P -24.000000 0.000000"; }));
        const std::size_t before = m_server.Commands().size();
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "15"));  // relative 321: 15° away
        h.Enter();
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(m_server.Commands().size(), before);
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "25"));  // relative 311
        h.Enter();
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P -49.000000 0.000000"; }));
    });
}

TEST_F(HamlibRotatorWindow, ARefusedCommandGivesOneBoxPerRun) {
    m_server.SetPositionReply(-1);
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] { return !m_system.Boxes().empty(); }));
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P -114.000000 0.000000"; }));
        std::this_thread::sleep_for(50ms);
        h.PumpMessages();
    });
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    const BoxRecord& box = m_system.Boxes()[0];
    EXPECT_EQ(box.caption, "Commande moteur");
    EXPECT_EQ(box.icon, BoxIcon::Warning);
    EXPECT_NE(box.text.find("refusé"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(m_server.Url()), std::string::npos) << box.text;
}

TEST_F(HamlibRotatorWindow, AMalformedTargetIsNamedAtTheFirstCommand) {
    m_lptTargets[0] = "hamlib:abc:/dev/ttyUSB0";
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] { return !m_system.Boxes().empty(); }));
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        PumpUntil(
            h, [] { return false; }, 100ms);
    });
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    EXPECT_EQ(m_system.Boxes()[0].caption, "Commande moteur");
    EXPECT_NE(m_system.Boxes()[0].text.find("« hamlib:abc:/dev/ttyUSB0 »"), std::string::npos)
        << m_system.Boxes()[0].text;
}

TEST_F(HamlibRotatorWindow, ARotatorThatDoesNotAnswerNeverHoldsTheWindow) {
    m_server.SetSilent(true);
    Clock::duration longest{};
    const auto start = Clock::now();
    Run([&](FakeHost& h) {
        for (const char* heading : {"10", "40", "80", "120", "160"}) {
            const auto before = Clock::now();
            ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, heading));
            h.Enter();
            longest = std::max(longest, Clock::now() - before);
        }
        EXPECT_LT(Clock::now() - start, 500ms);
        ASSERT_TRUE(PumpUntil(h, [&] { return !m_system.Boxes().empty(); }));
        EXPECT_NE(m_system.Boxes()[0].text.find("Le rotateur ne répond pas"), std::string::npos);
    });
    EXPECT_LT(longest, 50ms);
    EXPECT_EQ(m_system.Boxes().size(), 1u);
    // Closing waits for the exchange in flight only.
    EXPECT_LT(Clock::now() - start, 5s);
}

TEST_F(HamlibRotatorWindow, TheReportedPositionIsASecondNeedle) {
    m_server.SetReportedPosition(42.0);
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] {
            const auto lines = Needles();
            return !lines.empty() && lines.back().pen == AntennaNeedlePen();
        }));
        const auto lines = Needles();
        const PaintLog::Line antenna = lines.back();
        const PaintLog::Line needle = lines[lines.size() - 2];
        const PixelSize box = h.ClientSize(IDC_COMPASS_BOX);
        EXPECT_EQ(needle.pen, NeedlePen());
        const NeedlePoint tip = NeedleTip(42 * kDegree, box.cx, box.cy);
        EXPECT_EQ((NeedlePoint{antenna.x2, antenna.y2}), tip);
        const NeedlePoint main = NeedleTip(336 * kDegree, box.cx, box.cy);
        EXPECT_EQ((NeedlePoint{needle.x2, needle.y2}), main);
        // Relative to the heading, as the main needle is: the rotator's frame.
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        EXPECT_EQ((NeedlePoint{Needles().back().x2, Needles().back().y2}), tip);
        // A rotator that reports nothing draws no second needle.
        m_server.SetReportedPosition(std::nullopt);
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "200"));
        h.Enter();
        ASSERT_TRUE(PumpUntil(h, [&] { return Needles().back().pen == NeedlePen(); }));
    });
}

TEST_F(HamlibRotatorWindow, TheDialogOffersThePortAndLeavesStopAndSenseToTheRotator) {
    for (int lpt = 1; lpt <= 3; ++lpt) {
        m_parallel.Port(lpt).available = false;  // no parallel port on this machine
    }
    m_store.Set("Moteur", "Butée", "45");
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) {
        EXPECT_TRUE(config.IsEnabled(IDC_MOTOR_PORT));
        EXPECT_EQ(config.GetCurSel(IDC_MOTOR_PORT), 1);
        for (int id : {IDC_STOP_NORTH, IDC_STOP_SOUTH, IDC_STOP_OTHER, IDC_STOP_AZIMUTH,
                       IDC_ROTATION_CLOCKWISE, IDC_ROTATION_INVERSE}) {
            EXPECT_FALSE(config.IsEnabled(id)) << id;
        }
        // LPT2 has a byte's rotator behind it: its stop and sense apply.
        ASSERT_TRUE(config.Choose(IDC_MOTOR_PORT, 2));
        EXPECT_TRUE(config.IsEnabled(IDC_STOP_NORTH));
        EXPECT_TRUE(config.IsEnabled(IDC_STOP_AZIMUTH));
        EXPECT_TRUE(config.IsEnabled(IDC_ROTATION_INVERSE));
        config.Click(IDOK);
    });
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] { return LastCommand() == "P -24.000000 0.000000"; }));
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        // The port changed: the rotctld connection closes at once.
        ASSERT_TRUE(PumpUntil(h, [&] {
            for (const auto& l : m_server.Lines()) {
                if (l.text == "q") {
                    return true;
                }
            }
            return false;
        }));
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
    });
    EXPECT_EQ(m_parallel.Port(2).written.size(), 1u);
    EXPECT_EQ(m_server.Commands().back().text, "P -24.000000 0.000000");
}

// A receiver at 10 Hz: ten fixes a second for two seconds.
TEST_F(HamlibRotatorWindow, TenFixesASecondAreNotTenCommandsASecond) {
    m_store.Set("Moteur", "Intervalle", "1000");
    m_store.Set("GPS", "Port", "1");
    struct Case {
        const char* log;
        std::size_t first;  // the fix to start from
        bool turns;         // the azimuth changes with every fix
    };
    // Parked: the position wanders by metres, the azimuth not at all: one
    // command. Driving: one command a second gets through.
    const Case cases[] = {{"parked.nmea", 100, false}, {"drive.nmea", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        const std::vector<std::string> fixes = FixSentences(c.log);
        ASSERT_GE(fixes.size(), c.first + 20);
        std::size_t opening = 0;
        Clock::duration span{};  // from the opening to the last fix's interval
        Run([&](FakeHost& h) {
            ASSERT_TRUE(PumpUntil(h, [&] { return !m_server.Commands().empty(); }));
            std::this_thread::sleep_for(1100ms);  // the opening's second command, if it waits
            h.PumpMessages();
            opening = m_server.Commands().size();
            const auto from = Clock::now();
            for (std::size_t i = c.first; i < c.first + 20; ++i) {
                m_serial.Send(1, fixes[i]);
                ASSERT_TRUE(m_serial.WaitUntilRead(1));
                PumpUntil(
                    h, [] { return false; }, 100ms);
            }
            span = Clock::now() + 1s - from;
            PumpUntil(
                h, [] { return false; }, 1100ms);  // the last one, once its interval is over
        });
        const std::size_t sent = m_server.Commands().size() - opening;
        std::printf("[ measure  ] %s at 10 Hz for 2 s: %zu commands\n", c.log, sent);
        EXPECT_GE(sent, 1u);
        // A loaded machine stretches the feed: the bound follows the time taken.
        EXPECT_LE(sent, c.turns ? static_cast<std::size_t>(1 + span / 1s) : 1u);
        m_server.SetSilent(false);
        m_store = MemoryProfileStore();
        m_store.Set("Moteur", "Port", "1");
        m_store.Set("Moteur", "Intervalle", "1000");
        m_store.Set("GPS", "Port", "1");
    }
}

// Hamlib's own rotctld, a recorded drive over a pseudo-terminal through the
// real serial port code, and the position read back with Hamlib's rotctl.
TEST(HamlibRotatorEndToEnd, ADriveTurnsTheRealRotctldsDummy) {
    RealRotctld server;
    ASSERT_TRUE(server.Running());
    Pty receiver;
    ASSERT_TRUE(receiver.Ok());
    PortMapStore ports;
    ports.Map(1, receiver.SlavePath());
    TermiosPortOpener serial(ports);
    RotatorRig rig(server.Url());
    rig.store.Set("GPS", "Port", "1");
    rig.store.Set("Moteur", "Intervalle", "200");
    const std::vector<std::string> fixes = FixSentences("drive.nmea");
    ASSERT_GE(fixes.size(), 40u);
    int relative = -1;
    std::optional<double> before, after;
    rig.Run(serial, [&](FakeHost& h) {
        ASSERT_TRUE(receiver.WaitUntilOpenedRaw());
        for (std::size_t i = 0; i < 40; ++i) {
            ASSERT_TRUE(receiver.Write(fixes[i]));
            h.WaitForMessage(50ms);
            h.PumpMessages();
        }
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR).substr(0, 4), "JN35");
        relative = std::stoi(h.GetText(IDC_RELATIVE_AZIMUTH));
        std::this_thread::sleep_for(400ms);  // the last command is out
        before = RotctlAzimuth(server.Address());
        std::this_thread::sleep_for(1500ms);
        after = RotctlAzimuth(server.Address());
        h.PumpMessages();
        // The window has read the position back too: the second needle.
        EXPECT_EQ(rig.system.PaintLogOf(IDD_STATION_DIALOG, IDC_COMPASS_BOX)
                      .All<PaintLog::Line>()
                      .back()
                      .pen,
                  AntennaNeedlePen());
        h.Escape();
    });
    ASSERT_TRUE(before && after) << "rotctl read no position";
    // The dummy turns a few degrees a second towards the commanded azimuth
    // (-180..450: the relative azimuth itself or 360 less).
    const double target = relative > 180 ? relative - 360 : relative;
    EXPECT_LT(std::fabs(*after - target), std::fabs(*before - target)) << *before << " " << *after;
    for (const BoxRecord& box : rig.system.Boxes()) {
        ADD_FAILURE() << box.caption << ": " << box.text;
    }
}

}  // namespace
}  // namespace orvalen
