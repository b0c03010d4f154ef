// Alt + a letter on the fake host, as a keyboard user meets each window: in
// both coordinate forms, while the receiver drives the local station, and in
// the configuration dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

enum class Form { Dms, Decimal, GpsDms, GpsDecimal };

struct Press {
    Form form;
    char letter;
    int focus;  // where the focus must be after it
};

// Each press starts from the correspondent's longitude hemisphere, which no
// letter leads to: a focus that stays there did not move.
constexpr int kStart = IDC_CORR_LON_HEMI;

constexpr Press kPresses[] = {
    {Form::Dms, 'O', IDC_LOCAL_LOCATOR},
    {Form::Dms, 'L', IDC_LOCAL_LOCATOR},
    {Form::Dms, 'A', IDC_LOCAL_LAT_DEG},
    {Form::Dms, 'N', IDC_LOCAL_LON_DEG},
    {Form::Dms, 'M', IDC_MOBILE_AZIMUTH},
    {Form::Dms, 'C', IDC_CORR_LOCATOR},
    {Form::Dms, 'Q', IDC_CORR_LOCATOR},
    {Form::Dms, 'T', IDC_CORR_LAT_DEG},
    {Form::Dms, 'U', IDC_CORR_LON_DEG},
    {Form::Dms, 'S', IDC_REVERSE_AZIMUTH},
    {Form::Dms, 'R', IDC_TRUE_AZIMUTH},
    {Form::Dms, 'I', IDC_RELATIVE_AZIMUTH},
    {Form::Dms, 'D', IDC_DISTANCE},
    {Form::Dms, 'G', kStart},  // disabled until the first fix
    {Form::Dms, 'P', IDC_ABOUT_BUTTON},
    {Form::Dms, 'F', IDC_CONFIG_BUTTON},
    {Form::Dms, 'Z', IDC_ANTENNA_AZIMUTH},
    {Form::Dms, 'E', kStart},  // no rotator port: the azimuth by hand is disabled
    {Form::Dms, 'H', IDC_LONG_PATH_CHECK},
    {Form::Dms, 'X', kStart},
    {Form::Decimal, 'A', IDC_LOCAL_LAT_DECIMAL},
    {Form::Decimal, 'N', IDC_LOCAL_LON_DECIMAL},
    {Form::Decimal, 'T', IDC_CORR_LAT_DECIMAL},
    {Form::Decimal, 'U', IDC_CORR_LON_DECIMAL},
    {Form::Decimal, 'L', IDC_LOCAL_LOCATOR},
    {Form::Decimal, 'S', IDC_REVERSE_AZIMUTH},
    {Form::Decimal, 'D', IDC_DISTANCE},
    // The receiver drives the local station: its fields are disabled.
    {Form::GpsDms, 'O', kStart},
    {Form::GpsDms, 'L', kStart},
    {Form::GpsDms, 'A', kStart},
    {Form::GpsDms, 'N', kStart},
    {Form::GpsDms, 'M', kStart},
    {Form::GpsDms, 'Q', IDC_CORR_LOCATOR},
    {Form::GpsDms, 'T', IDC_CORR_LAT_DEG},
    {Form::GpsDms, 'U', IDC_CORR_LON_DEG},
    {Form::GpsDms, 'R', IDC_TRUE_AZIMUTH},
    {Form::GpsDecimal, 'A', kStart},
    {Form::GpsDecimal, 'N', kStart},
    {Form::GpsDecimal, 'T', IDC_CORR_LAT_DECIMAL},
    {Form::GpsDecimal, 'U', IDC_CORR_LON_DECIMAL},
    {Form::GpsDecimal, 'D', IDC_DISTANCE},
    // Last for its form: it clears the box and gives the fields back.
    {Form::GpsDecimal, 'G', IDC_GPS_CHECK},
};

constexpr std::string_view kFix =
    "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n";

class Mnemonics : public StationWindow {
  protected:
    void RunForm(Form form) {
        const bool decimal = form == Form::Decimal || form == Form::GpsDecimal;
        const bool gps = form == Form::GpsDms || form == Form::GpsDecimal;
        m_store.Set("Config", "Coord", decimal ? "1" : "0");
        Run([&](FakeHost& h) {
            if (gps) {
                m_serial.Send(1, kFix);
                ASSERT_TRUE(h.WaitForMessage(5s));
                h.PumpMessages();
                ASSERT_EQ(h.GetCheck(IDC_GPS_CHECK), 1);
            }
            for (const Press& p : kPresses) {
                if (p.form != form) {
                    continue;
                }
                ASSERT_TRUE(h.Focus(kStart));
                h.PressMnemonic(p.letter);
                EXPECT_EQ(h.GetFocus(), p.focus) << "Alt+" << p.letter;
            }
            EXPECT_TRUE(m_system.Boxes().empty());
        });
    }
};

TEST_F(Mnemonics, DegreesForm) {
    RunForm(Form::Dms);
    // Alt+P and Alt+F pressed their buttons.
    ASSERT_EQ(m_system.Runs().size(), 3u);
    EXPECT_EQ(m_system.Runs()[0].dialog, IDD_ABOUTBOX);
    EXPECT_EQ(m_system.Runs()[1].dialog, IDD_CONFIG_DIALOG);
}

TEST_F(Mnemonics, DecimalForm) {
    RunForm(Form::Decimal);
}

TEST_F(Mnemonics, GpsDrivingDegreesForm) {
    RunForm(Form::GpsDms);
}

TEST_F(Mnemonics, GpsDrivingDecimalForm) {
    RunForm(Form::GpsDecimal);
}

// What the user types after the letter lands in the field it led to: the
// correspondent's decimal latitude, not the locator that had the focus.
TEST_F(Mnemonics, TypingAfterTheLetterFillsTheFieldItLedTo) {
    m_store.Set("Config", "Coord", "1");
    Run([&](FakeHost& h) {
        ASSERT_EQ(h.GetFocus(), IDC_LOCAL_LOCATOR);
        ASSERT_TRUE(h.PressMnemonic('t'));
        EXPECT_TRUE(h.TextSelected(IDC_CORR_LAT_DECIMAL));  // typing replaces it
        ASSERT_TRUE(h.Type(h.GetFocus(), "45,5"));
        h.Tab();
        EXPECT_TRUE(m_system.Boxes().empty());
        ExpectShown(h, {{IDC_LOCAL_LOCATOR, "JN18AP"},
                        {IDC_CORR_LAT_DECIMAL, "45,50000"},
                        {IDC_CORR_LAT_DEG, "45"},
                        {IDC_CORR_LAT_MIN, "30"}});
    });
}

// The configuration dialog, with a rotator port so that its groups are
// enabled: a group's letter leads to its checked button.
TEST_F(Mnemonics, ConfigurationDialog) {
    m_store.Set("Moteur", "Port", "1");
    std::vector<int> focus;
    m_system.QueueScript(IDD_CONFIG_DIALOG, [&](FakeHost& c) {
        for (const char letter : {'I', 'P', 'B', 'R', 'S'}) {
            ASSERT_TRUE(c.Focus(IDOK));
            c.PressMnemonic(letter);
            focus.push_back(c.GetFocus());
        }
        ASSERT_TRUE(c.Choose(IDC_MOTOR_PORT, 0));  // no rotator: its groups are disabled
        for (const char letter : {'B', 'R'}) {
            ASSERT_TRUE(c.Focus(IDOK));
            c.PressMnemonic(letter);
            focus.push_back(c.GetFocus());
        }
        EXPECT_TRUE(c.PressMnemonic('A'));
        EXPECT_TRUE(c.Ended());
        EXPECT_EQ(c.Result(), IDCANCEL);
    });
    Run([&](FakeHost& h) { ASSERT_TRUE(h.PressMnemonic('F')); });
    const std::vector<int> expected = {IDC_COMPASS_IMAGE,
                                       IDC_MOTOR_PORT,
                                       IDC_STOP_SOUTH,
                                       IDC_ROTATION_INVERSE,
                                       IDC_GPS_PORT,
                                       IDOK,
                                       IDOK};
    EXPECT_EQ(focus, expected);
}

}  // namespace
