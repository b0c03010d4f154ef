/*
 * Drives the main window with simulated WSJT-X Status datagrams and checks when a reported DX grid
 * becomes the correspondent, and when it is held back or ignored. Settings go into the profile
 * store first, then Run hands the test body a window, and each report is sent, read by the
 * listener and pumped through the message queue before anything is checked. Effects are observed
 * through the window's controls, the bytes written to the rotator port, the needles drawn, the
 * recorded binds and the message boxes. Further tests cover the listener's settings, bind
 * failures, multicast interfaces and calls that come without a grid.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "country/country_source.h"
#include "dx/dx_listener.h"
#include "platform/system_error_text.h"
#include "tests/dx/status_datagram.h"
#include "tests/window/pump_until.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using test::StatusDatagram;

// Every control the main window shows a value in.
constexpr int kValueControls[] = {
    IDC_LOCAL_LOCATOR,     IDC_LOCAL_LAT_DEG,    IDC_LOCAL_LAT_MIN,    IDC_LOCAL_LAT_SEC,
    IDC_LOCAL_LON_DEG,     IDC_LOCAL_LON_MIN,    IDC_LOCAL_LON_SEC,    IDC_LOCAL_LAT_DECIMAL,
    IDC_LOCAL_LON_DECIMAL, IDC_MOBILE_AZIMUTH,   IDC_CORR_LOCATOR,     IDC_CORR_LAT_DEG,
    IDC_CORR_LAT_MIN,      IDC_CORR_LAT_SEC,     IDC_CORR_LON_DEG,     IDC_CORR_LON_MIN,
    IDC_CORR_LON_SEC,      IDC_CORR_LAT_DECIMAL, IDC_CORR_LON_DECIMAL, IDC_DISTANCE,
    IDC_TRUE_AZIMUTH,      IDC_RELATIVE_AZIMUTH, IDC_REVERSE_AZIMUTH};

// Flattens what the window shows into one list, so that a single comparison catches a change in
// any of these controls. The correspondent's hemispheres are selections, not texts, so their
// indices are appended at the end.
std::vector<std::string> ShownValues(const FakeHost& h) {
    std::vector<std::string> texts;
    for (const int id : kValueControls) {
        texts.push_back(h.GetText(id));
    }
    texts.push_back(std::to_string(h.GetCurSel(IDC_CORR_LAT_HEMI)));
    texts.push_back(std::to_string(h.GetCurSel(IDC_CORR_LON_HEMI)));
    return texts;
}

constexpr std::uint32_t kLoopback = 0x7F000001;

// 45° 23' 27" N, 6° 12' 59" E, course 187.6: JN35CJ.
constexpr std::string_view kAlps =
    "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n";

// GoogleTest builds a new fixture for each test, so the constructor's settings are in place before
// the first Run. A test that calls Run more than once and needs a clean start must call
// FreshSettings again in between.
class DxFollow : public StationWindow {
  protected:
    DxFollow() { FreshSettings(); }

    // Listening on 2237, the rotator on LPT1, the saved locators as at first start.
    void FreshSettings() {
        // Replacing the whole store also drops keys a test has added, so extra settings must be
        // set after this call.
        m_store = MemoryProfileStore();
        m_store.Set("WSJT", "Port", "2237");
        m_store.Set("Moteur", "Port", "1");
        // Without this, the bytes of an earlier run would stay in front of the next run's, and the
        // two could not be compared.
        m_parallel.Port(1).written.clear();
    }

    // WSJT-X reports this DX grid and the window handles what the listener posted.
    void Report(FakeHost& h, std::string_view grid) {
        // The order matters: the listener must have read the datagram before the queue is pumped,
        // or there may be nothing to handle yet. A failing ASSERT leaves only this helper, and the
        // test goes on after the call.
        m_datagrams.Send(StatusDatagram(grid));
        ASSERT_TRUE(m_datagrams.WaitUntilRead());
        h.PumpMessages();
    }

    // A reference to the live buffer, which grows as the window writes; a test that wants a before
    // and after must copy the bytes or the size first.
    const std::vector<std::uint8_t>& Rotator() { return m_parallel.Port(1).written; }
};

// Runs the same locator twice, once by keyboard and once by datagram, and demands identical fields
// and rotator bytes. The typed run is the yardstick, so no expected coordinates are written out
// here.
TEST_F(DxFollow, AGridIsTakenAsIfTypedAndLeft) {
    std::vector<std::string> typed;
    std::vector<std::uint8_t> typedRotator;
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "io91wm"));
        h.Tab();
        typed = ShownValues(h);
        typedRotator = Rotator();
    });
    // Puts the locators and the rotator buffer back to their start, so that the second run begins
    // where the first did.
    FreshSettings();

    Run([&](FakeHost& h) {
        // Counted once the window is up, so that only needles drawn because of the report make the
        // difference.
        const std::size_t needles = Needles().size();
        Report(h, "io91wm");
        EXPECT_EQ(ShownValues(h), typed);
        EXPECT_EQ(Rotator(), typedRotator);
        EXPECT_EQ(Needles().size(), needles + 1);
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
        EXPECT_EQ(h.GetFocus(), IDC_LOCAL_LOCATOR);  // the focus stays where it was
    });
    EXPECT_TRUE(m_system.Boxes().empty());
    // One bind for each Run: the listener opens its port in the typed run too, although no
    // datagram is sent there.
    ASSERT_EQ(m_datagrams.Binds().size(), 2u);
    EXPECT_EQ(m_datagrams.Binds()[0].port, 2237);
    EXPECT_EQ(m_datagrams.Binds()[0].address, kLoopback);
}

TEST_F(DxFollow, OnlyAGridThatChangesChangesAnything) {
    Run([&](FakeHost& h) {
        Report(h, "IO91");
        // A four-character grid is completed with LL, a subsquare in the middle of the square.
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91LL");
        const std::vector<std::string> shown = ShownValues(h);
        const std::size_t writes = Rotator().size();
        const std::size_t needles = Needles().size();
        // None of these may move the correspondent: the same grid, an empty one, the completed
        // form in lower case, one that is too short, and one whose last pair is out of range,
        // since subsquare letters end at X.
        for (const std::string_view same : {"IO91", "", "io91ll", "IO9", "JN18ZZ"}) {
            Report(h, same);
            EXPECT_EQ(ShownValues(h), shown) << same;
        }
        EXPECT_EQ(Rotator().size(), writes);
        EXPECT_EQ(Needles().size(), needles);

        // The user types another correspondent: the same grid again does not undo it.
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "JN03TJ"));
        h.Tab();
        // The window shows JN03TJ now, yet IO91 is still ignored: a report counts as new against
        // the last grid taken from WSJT-X, not against what the field shows.
        Report(h, "IO91");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN03TJ");
        Report(h, "JN18EU");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN18EU");
        // One write for the typed JN03TJ and one for JN18EU; the repeated IO91 adds none.
        EXPECT_EQ(Rotator().size(), writes + 2);
    });
}

TEST_F(DxFollow, AGridWaitsWhileTheUserEditsTheFieldAndTheUserWins) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03t"));  // typing, not yet left
        const std::size_t writes = Rotator().size();
        Report(h, "IO91WM");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "jn03t");
        // The derived fields still belong to the last accepted locator: N gives 40 and the digit 8
        // adds 8, hence 48.
        EXPECT_EQ(h.GetText(IDC_CORR_LAT_DEG), "48");  // still JN08WV
        EXPECT_EQ(Rotator().size(), writes);

        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03tj"));
        h.Tab();
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN03TJ");
        h.PumpMessages();
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN03TJ");  // the waiting grid was dropped
        Report(h, "IO91WM");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN03TJ");  // nor does it come back
        // The one write comes from the user's own entry; the held grid never reached the rotator.
        EXPECT_EQ(Rotator().size(), writes + 1);

        // With the focus in the field and nothing typed, a grid is taken at once.
        ASSERT_TRUE(h.Focus(IDC_CORR_LOCATOR));
        const std::size_t focused = Rotator().size();
        Report(h, "JN18");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN18LL");
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);
        h.Tab();  // leaving it changes nothing more
        // Only the grid's own write is counted. Tabbing out of a field the user has not edited
        // must not submit the locator a second time.
        EXPECT_EQ(Rotator().size(), focused + 1);
    });
    EXPECT_TRUE(m_system.Boxes().empty());
}

TEST_F(DxFollow, AGridArrivingWhileADialogIsOpenIsTakenOnceItCloses) {
    // The dialog script is queued before Run provides the host, so it reaches the main window
    // through this pointer, which is set before the click that opens the dialog.
    FakeHost* window = nullptr;
    // The configuration dialog's own event loop delivers the main window's
    // messages too, as a real modal loop does.
    m_system.QueueScript(IDD_CONFIG_DIALOG, [&](FakeHost& config) {
        Report(*window, "IO91WM");
        EXPECT_EQ(window->GetText(IDC_CORR_LOCATOR), "JN08WV");
        config.Escape();
    });
    Run([&](FakeHost& h) {
        window = &h;
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        // Closing the dialog does not apply the grid by itself; it is taken at the next pump of
        // the main window's messages.
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN08WV");
        h.PumpMessages();
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
    });
}

TEST_F(DxFollow, TheReceiverDrivesTheLocalStationAndWsjtXTheCorrespondent) {
    Run([&](FakeHost& h) {
        m_serial.Send(1, kAlps);
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        ASSERT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);  // the first fix moved it there
        ASSERT_FALSE(h.IsEnabled(IDC_LOCAL_LOCATOR));
        // The last byte sent for the fix alone. Calling back() needs a non-empty buffer, so this
        // relies on the window having already written to the rotator.
        const std::uint8_t beforeGrid = Rotator().back();

        Report(h, "IO91WM");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN35CJ");
        // The course of 187.6 in the sentence, rounded to a whole degree.
        EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "188");
        EXPECT_FALSE(h.IsEnabled(IDC_LOCAL_LOCATOR));  // still driven by the receiver
        EXPECT_NE(Rotator().back(), beforeGrid);

        // The next fix keeps the correspondent.
        m_serial.Send(1, kAlps);
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
    });
    EXPECT_TRUE(m_system.Boxes().empty());
}

TEST_F(DxFollow, APortThatCannotBeBoundIsReportedOnceAndTheWindowWorksOn) {
    m_datagrams.FailBind(EADDRINUSE);
    Run([&](FakeHost& h) {
        // The bind failure reaches the window as a posted message, so the test has to wait for it
        // before pumping.
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_EQ(m_system.Boxes()[0].caption, "Suivi WSJT-X");
        EXPECT_NE(m_system.Boxes()[0].text.find(SystemErrorText(EADDRINUSE)), std::string::npos);
        EXPECT_NE(m_system.Boxes()[0].text.find("2237"), std::string::npos);
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "JN03TJ"));
        h.Tab();
        EXPECT_EQ(h.GetText(IDC_CORR_LAT_DEG), "43");
    });
    EXPECT_EQ(m_system.Boxes().size(), 1u);
    // A single bind: the listener does not try the port again after a failure.
    EXPECT_EQ(m_datagrams.Binds().size(), 1u);
}

TEST_F(DxFollow, SettingsChooseWhetherAndWhereToListen) {
    const struct {
        const char* port;
        const char* address;  // nullptr: missing
        std::size_t binds;
        std::uint32_t bound;
    } cases[] = {
        {"0", nullptr, 0, 0},
        {"65536", nullptr, 0, 0},  // out of range: the default, off
        {"-1", nullptr, 0, 0},
        {"2238", nullptr, 1, kLoopback},
        {"2238", "239.255.0.1", 1, 0xEFFF0001},
        {"2238", "192.168.1.20", 1, 0xC0A80114},
        {"2238", "localhost", 1, kLoopback},  // malformed: the default
        {"2238", "127.0.0.256", 1, kLoopback},
        {"2238", "1.2.3", 1, kLoopback},
        {"2238", " 127.0.0.2", 1, kLoopback},
        {"2238", "0.0.0.0", 0, 0},  // refused: any host could steer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + (c.address ? c.address : "(none)"));
        m_store = MemoryProfileStore();
        m_store.Set("WSJT", "Port", c.port);
        if (c.address != nullptr) {
            m_store.Set("WSJT", "Adresse", c.address);
        }
        m_datagrams.ClearBinds();
        Run([](FakeHost&) {});
        // An ASSERT, because indexing the first bind below would be invalid on an empty list.
        ASSERT_EQ(m_datagrams.Binds().size(), c.binds);
        if (c.binds > 0) {
            EXPECT_EQ(m_datagrams.Binds()[0].port, 2238);
            EXPECT_EQ(m_datagrams.Binds()[0].address, c.bound);
        }
    }
}

TEST_F(DxFollow, OnlyTheInstanceNamedInTheSettingsSteers) {
    m_store.Set("WSJT", "Id", "WSJT-X - B");
    Run([&](FakeHost& h) {
        // This datagram is read but ignored, and its grid must not be remembered either: the same
        // IO91WM from the named instance is still taken as new below.
        Report(h, "IO91WM");  // from "WSJT-X", the datagrams' default id
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN08WV");
        test::StatusFields b;
        b.id = "WSJT-X - B";
        b.dxGrid = "IO91WM";
        m_datagrams.Send(StatusDatagram(b));
        ASSERT_TRUE(m_datagrams.WaitUntilRead());
        h.PumpMessages();
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
    });
}

TEST_F(DxFollow, AnAddressThatLetsAnyHostSteerIsRefusedNamingTheSetting) {
    for (const char* address : {"0.0.0.0", "0.1.2.3", "255.255.255.255"}) {
        SCOPED_TRACE(address);
        FreshSettings();
        m_store.Set("WSJT", "Adresse", address);
        m_datagrams.ClearBinds();
        m_system.ClearBoxes();
        Run([](FakeHost& h) { h.PumpMessages(); });
        // These addresses are turned down before any bind is tried, so pumping is enough to bring
        // up the box; the system's own refusal further down has to be waited for.
        EXPECT_TRUE(m_datagrams.Binds().empty());
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_EQ(m_system.Boxes()[0].caption, "Suivi WSJT-X");
        EXPECT_NE(m_system.Boxes()[0].text.find(std::string("[WSJT] Adresse=") + address),
                  std::string::npos);
    }
    // One that the system finds is not this machine's: the same setting named.
    FreshSettings();
    m_store.Set("WSJT", "Adresse", "192.168.1.20");
    m_datagrams.FailBind(EADDRNOTAVAIL);
    m_system.ClearBoxes();
    Run([](FakeHost& h) {
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
    });
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    EXPECT_NE(m_system.Boxes()[0].text.find("[WSJT] Adresse=192.168.1.20"), std::string::npos);
    EXPECT_NE(m_system.Boxes()[0].text.find("n'est pas une adresse de cette machine"),
              std::string::npos);
}

TEST_F(DxFollow, AGroupIsJoinedOnTheInterfacesNamedAndALoopbackWithoutMulticastIsExplained) {
    // Makes the fake socket report that wlan9 could not be used and that the loopback interface lo
    // lacks multicast. Both end up in one box, which must leave out eth0 because nothing was wrong
    // with it.
    m_datagrams.SetInterfaceReport({{"wlan9"}, true, "lo"});
    m_store.Set("WSJT", "Adresse", "239.255.0.1");
    m_store.Set("WSJT", "Interface", "eth0, wlan9");
    Run([](FakeHost& h) { h.PumpMessages(); });
    ASSERT_EQ(m_datagrams.Binds().size(), 1u);
    // The setting is split at the comma and the space after it is dropped.
    EXPECT_EQ(m_datagrams.Binds()[0].interfaces, (std::vector<std::string>{"eth0", "wlan9"}));
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    const std::string& text = m_system.Boxes()[0].text;
    EXPECT_NE(text.find("[WSJT] Interface"), std::string::npos);
    EXPECT_NE(text.find("« wlan9 »"), std::string::npos);
    EXPECT_EQ(text.find("« eth0 »"), std::string::npos);
    EXPECT_NE(text.find("sudo ip link set lo multicast on"), std::string::npos);

    // A unicast address has no group to join: neither the list nor the flag matters.
    FreshSettings();
    m_store.Set("WSJT", "Interface", "eth0");
    m_datagrams.ClearBinds();
    m_system.ClearBoxes();
    Run([](FakeHost& h) { h.PumpMessages(); });
    ASSERT_EQ(m_datagrams.Binds().size(), 1u);
    EXPECT_TRUE(m_datagrams.Binds()[0].interfaces.empty());
    EXPECT_TRUE(m_system.Boxes().empty());
}

TEST_F(DxFollow, ADxCallWithoutAGridIsLookedUpUntilItsGridComes) {
    m_store.Set("Pays", "Fichier", std::string(kDebianCountryFile));
    // Unlike Report, this pumps until a condition holds, because the outcome of a country lookup
    // may come later than the reading of the datagram.
    const auto report = [&](FakeHost& h, std::string_view call, std::string_view grid, auto done) {
        test::StatusFields f;
        f.dxCall = call;
        f.dxGrid = grid;
        m_datagrams.Send(test::StatusDatagram(f));
        ASSERT_TRUE(m_datagrams.WaitUntilRead());
        ASSERT_TRUE(PumpUntil(h, done));
    };
    Run([&](FakeHost& h) {
        const auto shows = [&](const char* text) {
            return [&h, text] { return h.GetText(IDC_CORR_LOCATOR) == text; };
        };
        report(h, "JA1ABC", "", shows("JA1ABC"));
        EXPECT_EQ(h.GetText(IDC_CORR_COUNTRY), "Japan (JA) — centre du pays, zone CQ 25");
        EXPECT_EQ(h.GetText(IDC_TRUE_AZIMUTH), "34");
        // Its grid, later: the grid wins and the country line goes.
        report(h, "JA1ABC", "PM95", shows("PM95LL"));
        EXPECT_EQ(h.GetText(IDC_CORR_COUNTRY), "");
        report(h, "EA8/W1AW", "", shows("EA8/W1AW"));
        // The prefix before the slash decides: EA8 puts the station in the Canary Islands, at
        // latitude 28, whatever country W1AW belongs to.
        EXPECT_EQ(h.GetText(IDC_CORR_LAT_DEG), "28");
        // A call the file does not know changes nothing and says nothing.
        const std::vector<std::string> before = ShownValues(h);
        report(h, "QQ9XX", "", [] { return true; });
        // The condition is never true, so this pumps for the full 300 ms and gives a late answer
        // time to show up. Its result is ignored because running out of time is the expected end.
        PumpUntil(
            h, [] { return false; }, 300ms);
        EXPECT_EQ(ShownValues(h), before);
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

}  // namespace
}  // namespace orvalen
