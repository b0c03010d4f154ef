// Callsigns in the correspondent's field, looked up in Debian's country file,
// and the locators of 4, 8 and 10 characters both fields take.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "country/country_source.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;

// Must equal the window's own text to the letter: Settle compares with it, and on a difference
// would return before the lookup had finished.
constexpr const char* kWaiting = "Recherche de l'indicatif dans le fichier des pays…";

// The fixture names the country file that Debian installs, so the expected positions and zones
// depend on that file's contents as well as on the program. Leave is the usual step: type, Tab out
// of the field so that the window reads it, then Settle until the country line is no longer the
// waiting text.
class Callsigns : public StationWindow {
  protected:
    Callsigns() { m_store.Set("Pays", "Fichier", std::string(kDebianCountryFile)); }

    // The file is read on a thread of its own: a lookup that came first
    // waits for its message.
    void Settle(FakeHost& h) {
        // At most 50 waits of 100 ms, about 5 s without messages. If the file still hasn't come,
        // the loop ends quietly and it is the caller's next expectation that fails.
        for (int i = 0; i < 50 && h.GetText(IDC_CORR_COUNTRY) == kWaiting; ++i) {
            if (h.WaitForMessage(100ms)) {
                h.PumpMessages();
            }
        }
    }
    void Leave(FakeHost& h, int field, std::string_view text) {
        ASSERT_TRUE(h.Type(field, text));
        h.Tab();
        Settle(h);
    }
};

TEST_F(Callsigns, ACallsignGivesItsCountrysPositionAndTheLineSaysSo) {
    // One point stands for the whole country. The degree fields are the decimal ones split up:
    // 138.38 gives 138°, 0.38 × 60 = 22.8 minutes, and 0.8 × 60 = 48 seconds.
    const Shown japan = {
        {IDC_CORR_LOCATOR, "JA1ABC"},
        {IDC_CORR_LAT_DEG, "36"},
        {IDC_CORR_LAT_MIN, "24"},
        {IDC_CORR_LAT_SEC, "0"},
        {IDC_CORR_LAT_DECIMAL, "36,40000"},
        {IDC_CORR_LON_DEG, "138"},
        {IDC_CORR_LON_MIN, "22"},
        {IDC_CORR_LON_SEC, "48"},
        {IDC_CORR_LON_DECIMAL, "138,38000"},
        {IDC_DISTANCE, "9615,4"},
        {IDC_TRUE_AZIMUTH, "34"},
        {IDC_REVERSE_AZIMUTH, "333"},
        {IDC_CORR_COUNTRY, "Japan (JA) — centre du pays, zone CQ 25"},
    };
    Run([&](FakeHost& h) {
        EXPECT_EQ(h.GetText(IDC_CORR_COUNTRY), "");
        const std::string sunBefore = h.GetText(IDC_SUN_CORR);
        Leave(h, IDC_CORR_LOCATOR, "ja1abc");
        ExpectShown(h, japan);
        // The Sun over there is Japan's (night at 12:00 UTC), no longer France's.
        EXPECT_NE(h.GetText(IDC_SUN_CORR), sunBefore);
        EXPECT_EQ(h.GetCurSel(IDC_CORR_LON_HEMI), 0);
        // A locator's shape but not a locator's start: a callsign (Japan too).
        Leave(h, IDC_CORR_LOCATOR, "EA8/W1AW");
        ExpectShown(h, {{IDC_CORR_LAT_DEG, "28"},
                        {IDC_TRUE_AZIMUTH, "221"},
                        {IDC_CORR_COUNTRY, "Canary Islands (EA8) — centre du pays, zone CQ 33"}});
        EXPECT_EQ(h.GetCurSel(IDC_CORR_LON_HEMI), 1);
        // JN opens like a locator, but the fourth character is the letter B where a locator has a
        // digit. The text is looked up, and 34 is the azimuth JA1ABC gave.
        Leave(h, IDC_CORR_LOCATOR, "JN1BAP");
        ExpectShown(h, {{IDC_CORR_LOCATOR, "JN1BAP"}, {IDC_TRUE_AZIMUTH, "34"}});
        Leave(h, IDC_CORR_LOCATOR, "=gb75rd");
        ExpectShown(h, {{IDC_CORR_LOCATOR, "=GB75RD"},
                        {IDC_TRUE_AZIMUTH, "333"},
                        {IDC_CORR_COUNTRY, "England (G) — centre du pays, zone CQ 14"}});
        // Passing through a coordinate without changing it keeps the callsign.
        Leave(h, IDC_CORR_LAT_DEG, "52");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "=GB75RD");
        EXPECT_NE(h.GetText(IDC_CORR_COUNTRY), "");
        // A typed coordinate is the station's own: the line goes.
        Leave(h, IDC_CORR_LAT_DEG, "50");
        EXPECT_EQ(h.GetText(IDC_CORR_COUNTRY), "");
        // The callsign had seven characters with its equals sign; six mean that a locator for the
        // new coordinates has replaced it.
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR).size(), 6u);
        Leave(h, IDC_CORR_LOCATOR, "VK9XX");
        Leave(h, IDC_CORR_LOCATOR, "JN03TJ");
        EXPECT_EQ(h.GetText(IDC_CORR_COUNTRY), "");
        EXPECT_EQ(h.GetText(IDC_TRUE_AZIMUTH), "183");
        EXPECT_TRUE(m_system.Boxes().empty());
    });
    // What was typed is saved, and read back through the same rule.
    EXPECT_EQ(m_store.GetProfileString("Contexte", "Corres", ""), "JN03TJ");
}

TEST_F(Callsigns, LocatorAttemptsAreNeverLookedUpAndUnknownCallsAreRefused) {
    // Text taken for a locator gets a locator's error, which names the first character that
    // doesn't fit; the other texts get the unknown country message. JT18AP has two letters and
    // then two digits, so its T is reported instead of being looked up. ABCDEF, without a digit,
    // counts as a locator attempt too.
    const struct {
        const char* text;
        const char* box;
    } cases[] = {
        {"JN18A", "Le QRA doit avoir une longueur de 4, 6, 8 ou 10 caractères"},
        {"JT18AP",
         "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA\n"
         "Caractère 2 « T » : lettre de A à S attendue"},
        {"JN18A9",
         "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA\n"
         "Caractère 6 « 9 » : lettre de A à X attendue"},
        {"W1AW/MM", "Indicatif « W1AW/MM » : pays inconnu du fichier des pays"},
        {"qq9xx", "Indicatif « QQ9XX » : pays inconnu du fichier des pays"},
        {"ABCDEF",
         "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA\n"
         "Caractère 3 « C » : chiffre de 0 à 9 attendu"},
    };
    Run([&](FakeHost& h) {
        Leave(h, IDC_CORR_LOCATOR, "JA1ABC");
        ASSERT_EQ(h.GetText(IDC_CORR_COUNTRY), "Japan (JA) — centre du pays, zone CQ 25");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            m_system.ClearBoxes();
            Leave(h, IDC_CORR_LOCATOR, c.text);
            ASSERT_EQ(m_system.Boxes().size(), 1u);
            EXPECT_EQ(m_system.Boxes()[0].text, c.box);
            EXPECT_EQ(m_system.Boxes()[0].caption, "Attention");
            // The station keeps its last position, and the line says what it is.
            ExpectShown(h, {{IDC_CORR_LAT_DEG, "36"},
                            {IDC_TRUE_AZIMUTH, "34"},
                            {IDC_CORR_COUNTRY, "Japan (JA) — centre du pays, zone CQ 25"}});
        }
        // The local station takes no callsign.
        Leave(h, IDC_CORR_LOCATOR, "JA1ABC");
        // The correspondent's field holds accepted text again and the boxes are cleared, so the
        // one counted next comes from the local field. The same JA1ABC fails there as a locator:
        // its 1 passes as the third character, its A doesn't as the fourth.
        m_system.ClearBoxes();
        Leave(h, IDC_LOCAL_LOCATOR, "JA1ABC");
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_EQ(m_system.Boxes()[0].text,
                  "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA\n"
                  "Caractère 4 « A » : chiffre de 0 à 9 attendu");
        ExpectShown(h, {{IDC_LOCAL_LAT_DEG, "48"}, {IDC_LOCAL_LAT_MIN, "38"}});
    });
}

TEST_F(Callsigns, SquaresAndFineLocatorsInBothFields) {
    Run([&](FakeHost& h) {
        // The decimals are taken from the exact centre, not from the rounded seconds beside them:
        // 2°2'30.625" is 2,04184, while 2°2'31" would be 2,04194.
        Leave(h, IDC_LOCAL_LOCATOR, "jn18ap55aa");
        // The smallest cell's centre, 48°38'45.3125" N 2°2'30.625" E, on the
        // nearest second.
        ExpectShown(h, {{IDC_LOCAL_LOCATOR, "JN18AP55AA"},
                        {IDC_LOCAL_LAT_SEC, "45"},
                        {IDC_LOCAL_LON_SEC, "31"},
                        {IDC_LOCAL_LAT_DECIMAL, "48,64592"},
                        {IDC_LOCAL_LON_DECIMAL, "2,04184"}});
        Leave(h, IDC_CORR_LOCATOR, "JN18");  // completed with LL
        // The field keeps the four characters typed, while the position is the centre of JN18LL.
        // For the latitude, L is 11 steps of 2'30" above 48°, which makes 27'30", and half a step
        // more gives 28'45".
        ExpectShown(h, {{IDC_CORR_LOCATOR, "JN18"},
                        {IDC_CORR_LAT_DEG, "48"},
                        {IDC_CORR_LAT_MIN, "28"},
                        {IDC_CORR_LAT_SEC, "45"},
                        {IDC_CORR_LON_MIN, "57"},
                        {IDC_CORR_LON_SEC, "29"}});
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

TEST_F(Callsigns, ASavedCallsignWaitsForTheFileWithoutDrivingTheRotator) {
    m_store.Set("Contexte", "Corres", "JA1ABC");
    m_store.Set("Moteur", "Port", "1");
    Run([&](FakeHost& h) {
        Settle(h);
        ExpectShown(h, {{IDC_CORR_LAT_DEG, "36"}, {IDC_TRUE_AZIMUTH, "34"}});
        // Every byte sent went towards Japan: none towards a position not yet known.
        const std::vector<std::uint8_t>& bytes = m_parallel.Port(1).written;
        ASSERT_FALSE(bytes.empty());
        // The last byte, written once the position was known, is the reference for the others. The
        // check above matters: with an empty list this loop would compare nothing and pass.
        for (const std::uint8_t b : bytes) {
            EXPECT_EQ(b, bytes.back());
        }
        EXPECT_TRUE(m_system.Boxes().empty());
    });
    // A fresh store drops the saved callsign and the port, so the next window takes its
    // correspondent from the command line. It also drops the constructor's file setting, which has
    // to be set again.
    m_store = MemoryProfileStore();
    m_store.Set("Pays", "Fichier", std::string(kDebianCountryFile));
    Run("dest=vp2e/k1abc", [&](FakeHost& h) {
        Settle(h);
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "VP2E/K1ABC");
        EXPECT_EQ(h.GetText(IDC_CORR_COUNTRY), "Anguilla (VP2E) — centre du pays, zone CQ 8");
    });
}

TEST_F(Callsigns, ADamagedFileIsNamedWithItsLineAndItsOverridesAreUsed) {
    const std::string path = testing::TempDir() + "orvalen_window_cty_" + std::to_string(getpid());
    {
        std::ofstream out(path);
        out << "Testland:  14:  27:  EU:  45.00:  -5.00:  -1.0:  TL:\n"
               "    TL,TL9<12.50/-30.25>(33);\n"
               "Farland:  5:  8:  NA:  -40.00:  75.00:  5.0:  FL:\n"
               "    FL,FM\n";
    }
    m_store.Set("Pays", "Fichier", path);
    // Queued before Run, because the script plays when the About click opens the dialog. The
    // comparison stops before the date, which depends on when the test wrote the file.
    m_system.QueueScript(IDD_ABOUTBOX, [&](FakeHost& about) {
        EXPECT_EQ(about.GetText(IDC_ABOUT_COUNTRY_FILE).rfind("Fichier des pays du ", 0), 0u);
        about.Enter();
    });
    Run([&](FakeHost& h) {
        Leave(h, IDC_CORR_LOCATOR, "TL9AB");
        ExpectShown(h,
                    {{IDC_CORR_LAT_DEG, "12"},
                     {IDC_CORR_LAT_MIN, "30"},
                     {IDC_CORR_LON_DEG, "30"},
                     {IDC_CORR_LON_MIN, "15"},
                     {IDC_CORR_COUNTRY, "Testland (TL) — position donnée pour TL9, zone CQ 33"}});
        EXPECT_EQ(h.GetCurSel(IDC_CORR_LON_HEMI), 0);
        // FL is in the file, but in its damaged part, so the box gives both the unknown callsign
        // and the place where reading stopped.
        Leave(h, IDC_CORR_LOCATOR, "FL1AB");
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_EQ(m_system.Boxes()[0].text,
                  "Indicatif « FL1AB » : pays inconnu du fichier des pays\n\nFichier des pays « " +
                      path +
                      " », ligne 4 : fichier endommagé ; seuls les 1 pays lus avant sont "
                      "connus.");
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);  // back to the text to mend
        Leave(h, IDC_CORR_LOCATOR, "TL1AB");
        ASSERT_TRUE(h.Click(IDC_ABOUT_BUTTON));
    });
    std::remove(path.c_str());
}

TEST_F(Callsigns, TheAboutBoxGivesTheFilesDate) {
    m_system.QueueScript(IDD_ABOUTBOX, [&](FakeHost& about) {
        EXPECT_EQ(about.GetText(IDC_ABOUT_COUNTRY_FILE), "Fichier des pays du 02/05/2023");
        about.Enter();
    });
    Run([&](FakeHost& h) {
        Leave(h, IDC_CORR_LOCATOR, "JA1ABC");
        ASSERT_TRUE(h.Click(IDC_ABOUT_BUTTON));
    });
    EXPECT_EQ(m_store.GetProfileString("Contexte", "Corres", ""), "JA1ABC");
    // The first run saved JA1ABC. Starting again with it would look it up at once and could add a
    // box of its own, so a locator takes its place.
    m_store.Set("Contexte", "Corres", "JN08WV");
    m_store.Set("Pays", "Fichier", "/nonexistent/cty.dat");
    m_system.QueueScript(IDD_ABOUTBOX, [&](FakeHost& about) {
        EXPECT_EQ(about.GetText(IDC_ABOUT_COUNTRY_FILE),
                  "Fichier des pays : illisible (/nonexistent/cty.dat)");
        about.Enter();
    });
    Run([&](FakeHost& h) {
        Leave(h, IDC_CORR_LOCATOR, "JA1ABC");
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_NE(m_system.Boxes()[0].text.find("« /nonexistent/cty.dat » : illisible."),
                  std::string::npos);
        Leave(h, IDC_CORR_LOCATOR, "JN03TJ");
        ASSERT_TRUE(h.Click(IDC_ABOUT_BUTTON));
    });
}

}  // namespace
}  // namespace orvalen
