/*
 * Drives the station state through the main window's template on a fake dialog system, then alone
 * against an in-memory store. The exchange tests go through Run, which opens a new dialog and
 * plays the test's body as a script while the window is up. There UpdateData(true) reads the
 * controls into the members and UpdateData(false) shows the members in the controls. The store and
 * the dialog system belong to the fixture, so warning boxes outlast the dialog that raised them.
 * The last tests pin the defaults, the order of the saved writes and what wins when the store
 * already holds a locator.
 */
#include "station/station_state.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "platform/fake/fake_host.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "tests/station/memory_store.h"

using namespace orvalen;

namespace {

// The station state on the main window's own template, with nothing but its exchange.
class ExchangeDialog : public Dialog, public StationState {
  public:
    explicit ExchangeDialog(ProfileStore& store)
        : Dialog(StationDialogTemplate()), StationState(store, [] { return false; }) {}

  protected:
    // One object is both the window and its data, so the exchange works on the very members that a
    // script sets and checks.
    void DoDataExchange(DataExchange& dx) override { ExchangeStationState(dx, *this); }
};

class StationExchange : public ::testing::Test {
  protected:
    // Opens the window (the exchange towards the controls runs) and hands it to `act`.
    void Run(const std::function<void(FakeHost&, ExchangeDialog&)>& act) {
        // A new dialog for each Run, so members changed by one script can't leak into the next.
        ExchangeDialog dialog(m_store);
        // Queued before DoModal, which plays it. The lambda holds `act` and `dialog` by reference;
        // both live until Run returns, after the window has closed.
        m_system.QueueScript(IDD_STATION_DIALOG, [&](FakeHost& host) { act(host, dialog); });
        dialog.DoModal(m_system);
        EXPECT_TRUE(m_system.UnknownKeys().empty());
    }

    MemoryProfileStore m_store;
    FakeDialogSystem m_system;
};

using Member = double (*)(const StationState&);

// One row types a text into one control and reads one member back. A refused row can end in two
// ways: a number out of range is in the member all the same (60 seconds), while a text that is no
// valid number leaves 0, as in a new dialog.
struct ReadCase {
    const char* name;
    int id;
    const char* text;
    bool accepted;
    Member member;
    double expected;          // the member after the read, accepted or not
    const char* messagePart;  // in the warning when refused
};

TEST_F(StationExchange, ReadsEachKindWithItsChecks) {
    // Without captures these lambdas convert to the plain function pointer Member. That conversion
    // needs the exact return type, hence the explicit double for the whole-number members; one
    // table can then hold both kinds.
    const Member latSec = [](const StationState& s) -> double { return s.m_localLatSec; };
    const Member latMin = [](const StationState& s) -> double { return s.m_localLatMin; };
    const Member latDeg = [](const StationState& s) -> double { return s.m_localLatDeg; };
    const Member lonDeg = [](const StationState& s) -> double { return s.m_localLonDeg; };
    const Member heading = [](const StationState& s) -> double { return s.m_mobileAzimuth; };
    const Member corrLatMin = [](const StationState& s) -> double { return s.m_corrLatMin; };
    const Member latDecimal = [](const StationState& s) { return s.m_localLatDecimal; };
    const Member lonDecimal = [](const StationState& s) { return s.m_localLonDecimal; };
    const Member corrLatDecimal = [](const StationState& s) { return s.m_corrLatDecimal; };
    const Member relative = [](const StationState& s) -> double { return s.m_relativeAzimuth; };
    const Member distance = [](const StationState& s) { return s.m_distance; };

    // The bounds are inclusive and differ by field: 59 for minutes and seconds, 89 and 359 for
    // whole degrees, but 90 and 360 for decimal degrees and 360 for the heading. -1 in the minutes
    // parses and fails on the range; 7,5 in the degrees fails as a whole number.
    const ReadCase cases[] = {
        {"seconds at the top", IDC_LOCAL_LAT_SEC, "59", true, latSec, 59, ""},
        {"seconds above: stored, then refused", IDC_LOCAL_LAT_SEC, "60", false, latSec, 60,
         "entre 0 et 59"},
        {"negative minutes", IDC_LOCAL_LAT_MIN, "-1", false, latMin, -1, "entre 0 et 59"},
        {"signed minutes", IDC_CORR_LAT_MIN, "+5", true, corrLatMin, 5, ""},
        {"latitude degrees 89", IDC_LOCAL_LAT_DEG, "89", true, latDeg, 89, ""},
        {"latitude degrees 90", IDC_LOCAL_LAT_DEG, "90", false, latDeg, 90, "entre 0 et 89"},
        {"longitude degrees 359", IDC_LOCAL_LON_DEG, "359", true, lonDeg, 359, ""},
        {"longitude degrees 360", IDC_LOCAL_LON_DEG, "360", false, lonDeg, 360, "entre 0 et 359"},
        {"heading 360", IDC_MOBILE_AZIMUTH, "360", true, heading, 360, ""},
        {"heading 361", IDC_MOBILE_AZIMUTH, "361", false, heading, 361, "entre 0 et 360"},
        {"blanks and tabs around", IDC_LOCAL_LAT_DEG, " 7\t", true, latDeg, 7, ""},
        {"empty whole number", IDC_LOCAL_LAT_DEG, "", false, latDeg, 0, "nombre entier"},
        {"fraction in a whole number", IDC_LOCAL_LAT_DEG, "7,5", false, latDeg, 0, "nombre entier"},
        {"decimal latitude 90", IDC_LOCAL_LAT_DECIMAL, "90", true, latDecimal, 90, ""},
        {"decimal latitude above 90", IDC_CORR_LAT_DECIMAL, "90,00001", false, corrLatDecimal,
         90.00001, "entre 0 et 90"},
        {"decimal longitude 360", IDC_LOCAL_LON_DECIMAL, "360", true, lonDecimal, 360, ""},
        {"decimal comma", IDC_LOCAL_LAT_DECIMAL, "7,5", true, latDecimal, 7.5, ""},
        {"full stop is no number", IDC_LOCAL_LAT_DECIMAL, "7.5", false, latDecimal, 0, "nombre"},
        {"result without range", IDC_RELATIVE_AZIMUTH, "-5", true, relative, -5, ""},
        {"distance without range", IDC_DISTANCE, "12345,6", true, distance, 12345.6, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes pile up in the fixture's dialog system; without this, one refused row would
        // break the box counts of the rows after it.
        m_system.ClearBoxes();
        Run([&](FakeHost& host, ExchangeDialog& dialog) {
            host.SetText(c.id, c.text);
            EXPECT_EQ(dialog.UpdateData(true), c.accepted);
            // Checked before the branch below, so refused rows must leave the expected value too.
            EXPECT_DOUBLE_EQ(c.member(dialog), c.expected);
            if (c.accepted) {
                EXPECT_TRUE(m_system.Boxes().empty());
                // Leaves the script, not the loop: the next row still runs. The ASSERT below also
                // returns from the lambda only.
                return;
            }
            ASSERT_EQ(m_system.Boxes().size(), 1u);
            // Only a part of the warning is compared, enough to tell a range refusal, which names
            // its bounds, from a text that is no number.
            EXPECT_NE(m_system.Boxes()[0].text.find(c.messagePart), std::string::npos)
                << m_system.Boxes()[0].text;
            EXPECT_EQ(m_system.Boxes()[0].caption, Dialog::kValidationCaption);
            // A refusal leaves the user in the field at fault with its text selected, ready to be
            // typed over.
            EXPECT_EQ(host.GetFocus(), c.id);
            EXPECT_TRUE(host.TextSelected(c.id));
        });
    }
}

TEST_F(StationExchange, ShowsEachKindTowardsTheControls) {
    Run([](FakeHost& host, ExchangeDialog& s) {
        // As constructed: the locators, zeros, no hemisphere chosen.
        EXPECT_EQ(host.GetText(IDC_LOCAL_LOCATOR), "JN18AP");
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "JN08WV");
        // Each number with its decimals, the same on every path.
        const std::pair<int, const char*> zeros[] = {{IDC_LOCAL_LAT_DEG, "0"},
                                                     {IDC_CORR_LON_SEC, "0"},
                                                     {IDC_DISTANCE, "0,0"},
                                                     {IDC_LOCAL_LAT_DECIMAL, "0,00000"}};
        for (const auto& [id, text] : zeros) {
            EXPECT_EQ(host.GetText(id), text) << id;
        }
        // -1 is a list with no selection, so a hemisphere nobody chose isn't shown as the first
        // entry.
        for (int id :
             {IDC_LOCAL_LAT_HEMI, IDC_LOCAL_LON_HEMI, IDC_CORR_LAT_HEMI, IDC_CORR_LON_HEMI}) {
            EXPECT_EQ(host.GetCurSel(id), -1) << id;
        }
        // A ten-character locator; the correspondent's also a callsign.
        EXPECT_EQ(host.TextLimit(IDC_LOCAL_LOCATOR), 10);
        EXPECT_EQ(host.TextLimit(IDC_CORR_LOCATOR), 15);
        // By the time the script runs, the opening exchange is over and these members carry the
        // ids of their controls.
        EXPECT_EQ(s.m_compassBox.key, IDC_COMPASS_BOX);
        EXPECT_EQ(s.m_gpsCheck.key, IDC_GPS_CHECK);

        s.m_localLatDecimal = 48.5;
        // The smallest value that five decimals can show: one decimal fewer and it would read as
        // zero.
        s.m_corrLonDecimal = 0.00001;
        s.m_distance = 30.3;
        s.m_relativeAzimuth = -5;
        s.m_localLatHemi = 1;
        s.m_corrLocator = "jn03tj";
        // Setting a member doesn't touch its control; this call carries all the values over at
        // once.
        s.UpdateData(false);
        EXPECT_EQ(host.GetText(IDC_LOCAL_LAT_DECIMAL), "48,50000");
        EXPECT_EQ(host.GetText(IDC_CORR_LON_DECIMAL), "0,00001");
        EXPECT_EQ(host.GetText(IDC_DISTANCE), "30,3");
        EXPECT_EQ(host.GetText(IDC_RELATIVE_AZIMUTH), "-5");
        EXPECT_EQ(host.GetCurSel(IDC_LOCAL_LAT_HEMI), 1);
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "jn03tj");

        // What the window showed reads back to the same values.
        s.m_localLatDecimal = 0;
        s.m_distance = 0;
        // Latitude and distance were zeroed just before, so 48.5 and 30.3 can come only from the
        // controls. The comparisons are exact: "48,50000" must parse to the same double as the
        // literal.
        EXPECT_TRUE(s.UpdateData(true));
        EXPECT_EQ(s.m_localLatDecimal, 48.5);
        EXPECT_EQ(s.m_corrLonDecimal, 0.00001);
        EXPECT_EQ(s.m_distance, 30.3);
        EXPECT_EQ(s.m_corrLocator, "jn03tj");  // no case change when read
    });
}

TEST_F(StationExchange, OnlyTheFirstRefusalInExchangeOrderIsReported) {
    Run([&](FakeHost& host, ExchangeDialog& s) {
        // Degrees (step 24) sit left of the seconds (step 5) on screen.
        host.SetText(IDC_LOCAL_LAT_DEG, "90");
        host.SetText(IDC_LOCAL_LAT_MIN, "12");  // step 6, after the failure: not read
        // Two fields are now out of range, with a valid one between them in exchange order. The
        // read stops at the seconds, so one box appears, and the minutes and degrees keep their 0
        // although their controls say 12 and 90.
        host.SetText(IDC_LOCAL_LAT_SEC, "60");
        EXPECT_FALSE(s.UpdateData(true));
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_NE(m_system.Boxes()[0].text.find("59"), std::string::npos);
        EXPECT_EQ(host.GetFocus(), IDC_LOCAL_LAT_SEC);
        // The value is stored before its range is checked, so the refused 60 is already in the
        // member.
        EXPECT_EQ(s.m_localLatSec, 60);
        EXPECT_EQ(s.m_localLatMin, 0);
        EXPECT_EQ(s.m_localLatDeg, 0);
    });
}

TEST_F(StationExchange, LocatorFieldsTakeTenAndFifteenCharactersOfTyping) {
    Run([&](FakeHost& host, ExchangeDialog& s) {
        // Eleven characters typed into a field of ten: the last is dropped and Type still returns
        // true. The typing replaces the locator shown at opening.
        EXPECT_TRUE(host.Type(IDC_LOCAL_LOCATOR, "jn18ap55aax"));
        EXPECT_EQ(host.GetText(IDC_LOCAL_LOCATOR), "jn18ap55aa");
        EXPECT_TRUE(host.Type(IDC_CORR_LOCATOR, "VP2E/K1ABCDEFGHIJ"));
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "VP2E/K1ABCDEFGH");
        // Sixteen characters, of which fifteen stay. The é takes two bytes in UTF-8, so a limit
        // counted in bytes would also lose the 8.
        EXPECT_TRUE(host.Type(IDC_CORR_LOCATOR, "JN0éTJ012345678X"));  // characters, not bytes
        EXPECT_EQ(host.GetText(IDC_CORR_LOCATOR), "JN0éTJ012345678");
        EXPECT_TRUE(s.UpdateData(true));
        EXPECT_EQ(s.m_corrLocator, "JN0éTJ012345678");

        // A longer text put there by the program stays, and every reading
        // stops at it until the user shortens it.
        host.SetText(IDC_LOCAL_LOCATOR, "JN18AP55AAX");
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_FALSE(s.UpdateData(true));
        }
        // As with the numbers, the refused text is in the member: all eleven characters, not cut
        // to ten.
        EXPECT_EQ(s.m_localLocator, "JN18AP55AAX");
        // One box for each attempt; the accepted read further up added none.
        ASSERT_EQ(m_system.Boxes().size(), 2u);
        EXPECT_NE(m_system.Boxes()[1].text.find("10 caractères"), std::string::npos);
        EXPECT_EQ(host.GetFocus(), IDC_LOCAL_LOCATOR);
    });
}

TEST_F(StationExchange, DecimalCommaWhateverTheProcessLocale) {
    // Copied into a string because setlocale returns a pointer to storage that a later call may
    // overwrite.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Covers both directions, writing and reading, and the refusal of a full stop. It runs
    // unchanged under each locale, so a conversion that followed the C library's decimal point
    // would fail in one of them.
    auto check = [&] {
        Run([](FakeHost& host, ExchangeDialog& s) {
            s.m_corrLatDecimal = 48.89597;
            s.UpdateData(false);
            EXPECT_EQ(host.GetText(IDC_CORR_LAT_DECIMAL), "48,89597");
            host.SetText(IDC_LOCAL_LAT_DECIMAL, "7,5");
            EXPECT_TRUE(s.UpdateData(true));
            EXPECT_EQ(s.m_localLatDecimal, 7.5);
            host.SetText(IDC_LOCAL_LAT_DECIMAL, "7.5");
            EXPECT_FALSE(s.UpdateData(true));
        });
    };
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    check();
    const bool french = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    if (french) {
        check();
    }
    // The locale belongs to the whole process, so it is put back before the skip below, which
    // returns from the test; otherwise the tests that follow would inherit it.
    std::setlocale(LC_ALL, saved.c_str());
    if (!french) {
        GTEST_SKIP() << "fr_FR.UTF-8 is not installed: only the full-stop locale was checked";
    }
}

TEST(StationStateLife, LoadsDefaultsAndSavesLocatorsBeforeTheSettings) {
    // Outlives the state in the block below, so the writes are compared after its destruction and
    // a write made by its destructor would show as well.
    MemoryProfileStore store;
    {
        StationState s(store, [] { return false; });
        EXPECT_EQ(s.m_localLocator, "JN18AP");
        EXPECT_EQ(s.m_corrLocator, "JN08WV");
        EXPECT_EQ(s.m_localLatHemi, kNoHemisphere);
        EXPECT_TRUE(s.m_gpsEnabled);
        EXPECT_FALSE(s.m_closing);
        EXPECT_FALSE(s.m_gpsSeen);
        // Loading the defaults must not write them back; from here on the recorded writes are
        // those of Save.
        EXPECT_TRUE(store.Writes().empty());
        s.m_localLocator = "not a locator";  // saved as it stands
        // 0 is success: this store's CommitWrites returns 0 unless FailCommits has set an error.
        EXPECT_EQ(s.Save(), 0);
    }
    const std::vector<MemoryProfileStore::Write> expected = {
        {"Contexte", "Local", "not a locator"},
        {"Contexte", "Corres", "JN08WV"},
        {"Moteur", "Suivre", "1"},
        {"Moteur", "LongChemin", "0"},
        {"Moteur", "Cible", ""},
        {"Carte", "Largeur", "700"},
        {"Carte", "Hauteur", "700"},
        {"Carte", "PleinEcran", "0"},
        {"GPS", "Port", "1"},
        {"Moteur", "Port", "0"},
        {"Moteur", "Rotation", "1"},
        {"Moteur", "Butée", "180"},
        {"Config", "Coord", "0"},
        {"Compas", "Image", "mobile.emf"},
        {"GPS", "VitesseMin", "5"},
        {"GPS", "Baud", "4800"},
        {"GPS", "Cap", "1"},
        {"WSJT", "Port", "0"},
        {"Compas", "Carte", "0"},
        {"Compas", "Rayon", "20005"},
        {"Moteur", "Ecart", "2"},
        {"Moteur", "Intervalle", "1000"},
        {"Moteur", "Inversion", "1000"},
        {"Moteur", "ArretFermeture", "0"},
        {"Station", "Altitude", "0"},
        {"WSJT", "Position", "0"},
        {"GPS", "Declinaison", ""},
        {"WSJT", "Adresse", "127.0.0.1"},
        {"WSJT", "Interface", ""},
        {"WSJT", "Id", ""},
        {"Config", "Langue", ""},
        {"Moteur", "Parc", ""},
        {"Satellites", "Fichier", "satellites.tle"},
        {"Pays", "Fichier", ""},
    };
    // Compares the whole list in order, so a setting added, dropped, moved or given another
    // default fails here. A new setting needs its row at the place where Save writes it.
    EXPECT_EQ(store.Writes(), expected);
}

TEST(StationStateLife, SavedLocatorsWinOverDefaults) {
    MemoryProfileStore store;
    // Set before the state exists, since its constructor is what reads the store. This store gives
    // the fallback only for an entry that is missing, so any entry present replaces the default.
    store.Set("Contexte", "Local", "");
    store.Set("Contexte", "Corres", "IO91WM");
    StationState s(store, [] { return false; });
    EXPECT_EQ(s.m_localLocator, "");
    EXPECT_EQ(s.m_corrLocator, "IO91WM");
}

}  // namespace
