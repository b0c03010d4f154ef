/*
 * Runs the station window on pipes instead of serial ports and checks how GPS sentences take over
 * the local station. A sentence goes from the pipe to the port's reader, which posts a message to
 * the host; the fields change only when the test pumps that message. The window is awaiting a fix
 * (GPS box disabled, fields free), driven by GPS (box checked, fields locked) or in Manual (box
 * enabled but clear). Settings and refused opens are put in place before Run, because the port is
 * opened as the window starts.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system_error_text.h"
#include "tests/gps/nmea_text.h"
#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

// 45° 23' 27" N, 6° 12' 59" E, course 187.6: JN35CJ.
constexpr std::string_view kAlps =
    "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n";
// 33° 57' 0" S, 70° 40' 27" W, course 359.7: FF46PB.
constexpr std::string_view kAndes =
    "$GPRMC,235959.50,A,3356.9921,S,07040.4567,W,0.00,359.7,311299,,*02\r\n";

// The decimals are made from the whole seconds shown, not from the sentence: 23.4567' gives 23'
// 27", and 45 + 23/60 + 27/3600 = 45,39083, where the raw minutes would give 45,39095. The
// relative azimuth is the true one less the heading, 321 - 188 = 133.
const Shown kAlpsShown = {
    {IDC_LOCAL_LAT_DEG, "45"},
    {IDC_LOCAL_LAT_MIN, "23"},
    {IDC_LOCAL_LAT_SEC, "27"},
    {IDC_LOCAL_LON_DEG, "6"},
    {IDC_LOCAL_LON_MIN, "12"},
    {IDC_LOCAL_LON_SEC, "59"},
    {IDC_LOCAL_LAT_DECIMAL, "45,39083"},
    {IDC_LOCAL_LON_DECIMAL, "6,21639"},
    {IDC_LOCAL_LOCATOR, "JN35CJ"},
    {IDC_MOBILE_AZIMUTH, "188"},
    {IDC_DISTANCE, "509,2"},
    {IDC_TRUE_AZIMUTH, "321"},
    {IDC_RELATIVE_AZIMUTH, "133"},
    {IDC_REVERSE_AZIMUTH, "138"},
};

// Standing still (0.00 knots): the heading of the fix before stays.
const Shown kAndesShown = {
    {IDC_LOCAL_LOCATOR, "FF46PB"},
    {IDC_LOCAL_LAT_DECIMAL, "33,95000"},
    {IDC_LOCAL_LON_DECIMAL, "70,67417"},
    {IDC_MOBILE_AZIMUTH, "188"},
};

// Edit fields that lock in two ways at once, disabled and read-only. The hemisphere lists are left
// out because ExpectLocked checks them for the disabled state alone.
constexpr int kLocalFields[] = {IDC_LOCAL_LOCATOR, IDC_LOCAL_LAT_DECIMAL, IDC_LOCAL_LAT_DEG,
                                IDC_LOCAL_LAT_MIN, IDC_LOCAL_LAT_SEC,     IDC_LOCAL_LON_DECIMAL,
                                IDC_LOCAL_LON_DEG, IDC_LOCAL_LON_MIN,     IDC_LOCAL_LON_SEC,
                                IDC_MOBILE_AZIMUTH};

// Holds the two steps the tests share. Both are void functions because ASSERT_TRUE needs that, and
// a failed assertion in Receive leaves Receive only: the test body goes on.
class GpsMode : public StationWindow {
  protected:
    // The receiver on COMn sends a sentence and the window handles what the
    // reader posted.
    static void Receive(FeedSerialOpener& serial, FakeHost& h, int com, std::string_view line) {
        serial.Send(com, line);
        // Fails after five seconds if the sentence posts nothing, so Receive suits only sentences
        // that must produce a message. Tests that expect silence use Send, WaitUntilRead and
        // PumpMessages.
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
    }

    // The box's check mark and the locks must agree, so one flag covers both. It says nothing
    // about whether the box itself is enabled, which differs between awaiting a fix and Manual;
    // tests check that separately.
    static void ExpectLocked(const FakeHost& h, bool locked) {
        EXPECT_EQ(h.GetCheck(IDC_GPS_CHECK), locked ? 1 : 0);
        for (int id : kLocalFields) {
            EXPECT_EQ(h.IsEnabled(id), !locked) << id;
            EXPECT_EQ(h.IsReadOnly(id), locked) << id;
        }
        EXPECT_EQ(h.IsEnabled(IDC_LOCAL_LAT_HEMI), !locked);
        EXPECT_EQ(h.IsEnabled(IDC_LOCAL_LON_HEMI), !locked);
        // The correspondent stays editable in both states.
        EXPECT_TRUE(h.IsEnabled(IDC_CORR_LOCATOR));
    }
};

TEST_F(GpsMode, FirstFixTakesOverTheLocalStation) {
    Run([&](FakeHost& h) {
        ExpectLocked(h, false);
        Receive(m_serial, h, 1, kAlps);
        EXPECT_TRUE(h.IsEnabled(IDC_GPS_CHECK));
        ExpectLocked(h, true);
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);
        ExpectShown(h, kAlpsShown);
        EXPECT_EQ(h.GetCurSel(IDC_LOCAL_LAT_HEMI), 0);
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN08WV");

        // The same fix again: the same texts, and the needle is not redrawn.
        const std::size_t needles = Needles().size();
        // A repeated fix still posts a message, otherwise Receive would fail here; it is the
        // window that finds nothing to redraw.
        Receive(m_serial, h, 1, kAlps);
        ExpectShown(h, kAlpsShown);
        EXPECT_EQ(Needles().size(), needles);

        // 56.9921' is 56' 59.5", which rounds to 60" and must carry into 57' 0": hence 33,95000.
        // South and west show up only as the second entry of the hemisphere lists, the decimals
        // carry no sign.
        Receive(m_serial, h, 1, kAndes);
        ExpectShown(h, kAndesShown);
        EXPECT_EQ(h.GetCurSel(IDC_LOCAL_LAT_HEMI), 1);
        EXPECT_EQ(h.GetCurSel(IDC_LOCAL_LON_HEMI), 1);
        EXPECT_EQ(Needles().size(), needles + 1);
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

// Taking the focus away makes a field's typed text take effect. Here that field belongs to the
// station the fix is about to fill, so JN03TJ must neither survive nor raise a box.
TEST_F(GpsMode, FirstFixWinsOverTheTextOfTheFieldItTakesTheFocusFrom) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_LOCAL_LOCATOR, "JN03TJ"));  // typed, not yet left
        Receive(m_serial, h, 1, kAlps);
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);
        ExpectShown(h, kAlpsShown);
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

TEST_F(GpsMode, FirstFixLetsAnEditOfTheCorrespondentTakeEffectFirst) {
    Run([&](FakeHost& h) {
        // JN08WV is 48° 54' N; typed, not yet left.
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_MIN, "10"));
        Receive(m_serial, h, 1, kAlps);
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);
        EXPECT_EQ(h.GetText(IDC_CORR_LAT_MIN), "10");
        // The sixth character counts steps of 2.5' of latitude from A: 54' is step 21, V, and 10'
        // is step 4, E. The changed letter shows the edit was decoded, not just left standing in
        // its field.
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN08WE");
        ExpectShown(h, {{IDC_LOCAL_LOCATOR, "JN35CJ"}, {IDC_MOBILE_AZIMUTH, "188"}});
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

// The box comes up while the fix is being handled, and the fix must still be applied afterwards. A
// single box also shows that the refusal is not repeated when the focus moves.
TEST_F(GpsMode, FirstFixAfterARefusedCorrespondentEditShowsTheRefusalThenTheFix) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_MIN, "75"));  // minutes up to 59
        Receive(m_serial, h, 1, kAlps);
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        ExpectShown(h, {{IDC_LOCAL_LOCATOR, "JN35CJ"}});
        EXPECT_TRUE(h.IsEnabled(IDC_GPS_CHECK));
    });
}

TEST_F(GpsMode, ClearingTheGpsBoxLetsTheUserDriveUntilItIsCheckedAgain) {
    Run([&](FakeHost& h) {
        Receive(m_serial, h, 1, kAlps);
        ASSERT_TRUE(h.Click(IDC_GPS_CHECK));
        ExpectLocked(h, false);

        m_serial.Send(1, kAndes);
        // Without this wait, an empty message queue could just mean that the reader had not got to
        // the sentence yet. Once it has drained the pipe and waits again, zero messages proves
        // that nothing was posted.
        ASSERT_TRUE(m_serial.WaitUntilRead(1));
        EXPECT_EQ(h.PumpMessages(), 0u);  // no fix is handed over in Manual
        ExpectShown(h, kAlpsShown);

        ASSERT_TRUE(h.Click(IDC_GPS_CHECK));
        ExpectLocked(h, true);
        ExpectShown(h, kAlpsShown);  // until the next fix
        Receive(m_serial, h, 1, kAndes);
        ExpectShown(h, kAndesShown);
    });
}

TEST_F(GpsMode, NewGpsPortReturnsToAwaitingFixUntilItSendsAFix) {
    // Queued before Run because the configuration dialog plays its script during the click on the
    // button, which leaves the test no chance to act in between.
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) {
        ASSERT_TRUE(config.Choose(1028, 3));  // COM3
        config.Click(IDOK);
    });
    Run([&](FakeHost& h) {
        Receive(m_serial, h, 1, kAlps);
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        // The opener counts an open before Open has returned to the reader, so the count alone
        // does not mean that the window has been told. The wait for a message that follows covers
        // this.
        ASSERT_TRUE(m_serial.WaitForOpens(3, 1));
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        EXPECT_FALSE(h.IsEnabled(IDC_GPS_CHECK));
        ExpectLocked(h, false);
        ExpectShown(h, kAlpsShown);

        Receive(m_serial, h, 3, kAndes);
        EXPECT_TRUE(h.IsEnabled(IDC_GPS_CHECK));
        ExpectLocked(h, true);
        ExpectShown(h, kAndesShown);
    });
    // Exactly two opens: accepting the dialog opens COM3 once and does not reopen COM1.
    EXPECT_EQ(m_serial.Opened(), (std::vector<int>{1, 3}));
}

struct PortErrorCase {
    int error;
    const char* advice;  // a piece of the advice the box must give
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in failure
// output, instead of dumping the struct's bytes.
void PrintTo(const PortErrorCase& c, std::ostream* os) {
    *os << "errno " << c.error;
}

// WithParamInterface adds the parameter to a fixture that already derives from a plain test class,
// so the cases keep GpsMode's helpers.
class GpsPortError : public GpsMode, public ::testing::WithParamInterface<PortErrorCase> {};

// The box names the port and its device, then the system's text, then what to do.
TEST_P(GpsPortError, IsReportedWithPortDeviceSystemTextAndAdvice) {
    const PortErrorCase c = GetParam();
    m_store.Set("GPS", "Port", "2");
    m_serial.FailOpen(2, c.error);
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        const BoxRecord& box = m_system.Boxes()[0];
        EXPECT_EQ(box.caption, "Ouverture port GPS");
        EXPECT_EQ(box.icon, BoxIcon::Warning);
        EXPECT_EQ(box.dialog, IDD_STATION_DIALOG);
        // An empty system text would select the window's own wording, and the expected head below
        // would then be wrong for a reason that has nothing to do with the port.
        ASSERT_FALSE(SystemErrorText(c.error).empty());
        const std::string head = "COM2 (/dev/feed2) : " + SystemErrorText(c.error) + ".\n\n";
        EXPECT_EQ(box.text.substr(0, head.size()), head);
        // The search starts after the head, so the advice cannot be matched by the device name or
        // the system's text.
        EXPECT_NE(box.text.find(c.advice, head.size()), std::string::npos) << box.text;
        EXPECT_FALSE(h.IsEnabled(IDC_GPS_CHECK));
    });
}

INSTANTIATE_TEST_SUITE_P(Causes, GpsPortError,
                         ::testing::Values(PortErrorCase{EACCES, "sudo usermod -aG dialout $USER"},
                                           PortErrorCase{EBUSY, "gpsd://"},
                                           PortErrorCase{ENOENT, "branché"},
                                           PortErrorCase{EIO, "câble"}));

TEST_F(GpsMode, MalformedPortTargetIsReportedWithTheOpenersText) {
    m_serial.FailOpen(1, kPortTargetMalformed);
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        // 26 bytes reach just past the "m" of the opener's own text, whose ProblemText gives "COM1
        // mal écrit" for this code.
        EXPECT_EQ(m_system.Boxes()[0].text.substr(0, 26), "COM1 (/dev/feed1) : COM1 m");
        EXPECT_NE(m_system.Boxes()[0].text.find("mal écrit.\n\nCorrigez"), std::string::npos);
        EXPECT_EQ(m_system.Boxes()[0].caption, "Ouverture port GPS");
    });
}

TEST_F(GpsMode, ErrorWithoutASystemTextGetsOurs) {
    constexpr int kUnknownError = 4000;
    // Checks the premise first: neither the system nor the opener's ProblemText has words for
    // 4000, which leaves only the window's fallback.
    ASSERT_TRUE(SystemErrorText(kUnknownError).empty());
    m_serial.FailOpen(1, kUnknownError);
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.WaitForMessage(5s));
        h.PumpMessages();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(m_system.Boxes()[0].text.rfind(
                      "COM1 (/dev/feed1) : ouverture impossible (erreur 4000).\n\n", 0),
                  0u)
            << m_system.Boxes()[0].text;
    });
}

// A file that cannot be opened gives an empty string, not an error; the caller has to check for
// it. Binary mode keeps the line ends as recorded.
std::string ReadLog(const char* name) {
    std::ifstream in(std::string(ORVALEN_GPS_DATA "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log in pieces the pipe takes, handling every message as it comes.
void FeedLog(FeedSerialOpener& serial, FakeHost& h, const std::string& log) {
    // The pipe does not block and Send throws on a short write, so each piece is drained before
    // the next goes in. A cut may fall inside a sentence; the reader has to join the halves.
    constexpr std::size_t kPiece = 1024;
    for (std::size_t at = 0; at < log.size(); at += kPiece) {
        serial.Send(1, std::string_view(log).substr(at, kPiece));
        ASSERT_TRUE(serial.WaitUntilRead(1));
        h.PumpMessages();
    }
}

TEST_F(GpsMode, ReceiverThatStaysPutLeavesTheHeadingAndTheRotatorAlone) {
    for (const char* name : {"parked.nmea", "walking.nmea"}) {
        SCOPED_TRACE(name);
        const std::string log = ReadLog(name);
        ASSERT_FALSE(log.empty());
        m_store = MemoryProfileStore();
        m_store.Set("Moteur", "Port", "1");
        std::vector<std::uint8_t>& written = m_parallel.Port(1).written;
        // The port's record outlives a Run, so the bytes of the previous log are dropped here.
        written.clear();
        Run([&](FakeHost& h) {
            ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "75"));  // typed before the receiver took over
            h.Tab();
            // Taken after the Tab, so the bytes from the opening and from the typed heading stay
            // out of the comparison.
            const std::size_t before = written.size();
            FeedLog(m_serial, h, log);
            EXPECT_TRUE(h.IsEnabled(IDC_GPS_CHECK));  // fixes were taken
            EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN35CJ");
            EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "75");
            // Makes sure the loop below compares a real series of bytes, and that written[before]
            // exists.
            ASSERT_GT(written.size(), before + 20);
            // JN35CJ towards JN08WV with heading 75: one byte throughout.
            for (std::size_t i = before + 1; i < written.size(); ++i) {
                ASSERT_EQ(written[i], written[before]) << "byte " << i;
            }
        });
    }
}

// 3.2 knots x 1.852 = 5.93 km/h: a minimum of 5 lets the course 187.6 through as 188, while 6
// keeps the typed 75. The unreadable "x" must not block the course either. The position is applied
// in every case.
TEST_F(GpsMode, MinimumSpeedDecidesWhetherTheCourseBecomesTheHeading) {
    // kAlps: 3.2 knots, 5.9 km/h.
    const struct {
        const char* minSpeed;
        const char* heading;
    } cases[] = {{"5", "188"}, {"6", "75"}, {"0", "188"}, {"999", "75"}, {"x", "188"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minSpeed);
        m_store = MemoryProfileStore();
        m_store.Set("GPS", "VitesseMin", c.minSpeed);
        Run([&](FakeHost& h) {
            ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "75"));
            h.Tab();
            Receive(m_serial, h, 1, kAlps);
            EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), c.heading);
            EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN35CJ");
        });
    }
}

TEST_F(GpsMode, ParkedWithACompassTheNeedleAndTheRotatorFollowItBetweenFixes) {
    m_store.Set("Moteur", "Port", "1");
    const std::string parked =
        Sentence("GNRMC,080000.00,A,4523.4567,N,00612.9876,E,0.02,,150624,,,A");
    Run([&](FakeHost& h) {
        // Before the first fix nothing is applied; the fix then takes the compass's heading.
        Receive(m_serial, h, 1, Sentence("HEHDT,100.2,T"));
        EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "0");
        Receive(m_serial, h, 1, parked);
        EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "100");
        const std::size_t needles = Needles().size();
        // A reference, not a copy: the bytes written by the later sentences appear in it.
        const std::vector<std::uint8_t>& written = m_parallel.Port(1).written;
        const std::size_t bytes = written.size();
        // The car turns on the spot: each compass sentence turns the needle and the antenna.
        Receive(m_serial, h, 1, Sentence("HEHDT,130.0,T"));
        // The true azimuth stays 321 as the car has not moved, so 321 - 130 = 191.
        ExpectShown(h, {{IDC_MOBILE_AZIMUTH, "130"},
                        {IDC_RELATIVE_AZIMUTH, "191"},
                        {IDC_LOCAL_LOCATOR, "JN35CJ"}});
        Receive(m_serial, h, 1, Sentence("HEHDT,359.7,T"));
        // 359.7 is shown rounded as 360, not wrapped to 0. The relative azimuth does wrap: 321 -
        // 360 = -39, which is 321.
        ExpectShown(h, {{IDC_MOBILE_AZIMUTH, "360"}, {IDC_RELATIVE_AZIMUTH, "321"}});
        EXPECT_EQ(Needles().size(), needles + 2);
        // One byte for each compass sentence. This must be an ASSERT, since the next line indexes
        // both bytes.
        ASSERT_EQ(written.size(), bytes + 2);
        EXPECT_NE(written[bytes], written[bytes + 1]);
        // In Manual the compass changes nothing.
        ASSERT_TRUE(h.Click(IDC_GPS_CHECK));
        m_serial.Send(1, Sentence("HEHDT,10.0,T"));
        ASSERT_TRUE(m_serial.WaitUntilRead(1));
        h.PumpMessages();
        EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "360");
    });
}

TEST_F(GpsMode, CapZeroLeavesTheHeadingToTheCourseRules) {
    m_store.Set("GPS", "Cap", "0");
    Run([&](FakeHost& h) {
        Receive(m_serial, h, 1, kAlps);
        // Sent without Receive, because a compass sentence that is ignored need not post a message
        // to wait for.
        m_serial.Send(1, Sentence("HEHDT,130.0,T"));
        ASSERT_TRUE(m_serial.WaitUntilRead(1));
        h.PumpMessages();
        EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "188");
    });
}

TEST_F(GpsMode, EachAppliedFixDrivesTheRotator) {
    m_store.Set("Moteur", "Port", "1");
    Run([&](FakeHost& h) {
        Receive(m_serial, h, 1, kAlps);
        // Comparing the whole list fixes the count and the order: the window already computes
        // twice while opening, and the single fix adds one byte, the last.
        const std::vector<std::uint8_t> expected = {254, 146, 34};
        EXPECT_EQ(m_parallel.Port(1).written, expected);
    });
}

}  // namespace
