/*
 * Drives the station window as an operator would, and checks how leaving a field carries its value
 * on to the other fields, the compass, the rotator port and the saved settings. Each test prepares
 * the fixture's store and scripts, then calls Run, whose callback acts on the window once it is
 * open; what is saved on closing is checked after Run returns. The store, the recorded boxes, the
 * compass drawing and the port bytes belong to the fixture and outlive a Run. A test that opens
 * the window several times therefore resets whatever it is going to count or reopen with.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "geodesy/locator.h"
#include "platform/system_error_text.h"
#include "resources/templates.h"
#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

// Key of the control that follows `id` in the main window's template.
int NextControl(int id, int steps = 1) {
    // Works by position in the template, so it reaches controls such as unit labels from the edit
    // field beside them. The tests rely on the order of a coordinate row: degrees, unit, minutes,
    // unit, seconds, decimal field, unit, hemisphere box. Reordering the template breaks these
    // offsets.
    const DialogTemplate& t = StationDialogTemplate();
    // The steps are added before the cast, so 0 gives `id` itself. The sum must stay a valid
    // index: a negative one would become a huge unsigned value.
    return ControlKey(t, static_cast<std::size_t>(ControlIndex(t, id) + steps));
}

// What the correspondent's half of the window and the results show for JN08WV. The longitude can
// be traced by hand: J0 starts at 0°, W is the 23rd letter and so adds 22 x 5' = 110', and half a
// cell adds 2' 30", which gives 1° 52' 30", or 1,87500. Tests that change nothing compare against
// this table again, so a new default locator means working out every entry anew.
const Shown kStartCorr = {
    {IDC_CORR_LOCATOR, "JN08WV"},       {IDC_CORR_LAT_DEG, "48"},
    {IDC_CORR_LAT_MIN, "53"},           {IDC_CORR_LAT_SEC, "45"},
    {IDC_CORR_LAT_DECIMAL, "48,89597"}, {IDC_CORR_LON_DEG, "1"},
    {IDC_CORR_LON_MIN, "52"},           {IDC_CORR_LON_SEC, "30"},
    {IDC_CORR_LON_DECIMAL, "1,87500"},  {IDC_DISTANCE, "30,3"},
    {IDC_TRUE_AZIMUTH, "336"},          {IDC_RELATIVE_AZIMUTH, "336"},
    {IDC_REVERSE_AZIMUTH, "156"},       {IDC_MOBILE_AZIMUTH, "0"},
};

using EditChain = StationWindow;

TEST_F(EditChain, OpensWithTheSavedLocators) {
    Run([&](FakeHost& h) {
        ExpectShown(h, kStartLocal);
        ExpectShown(h, kStartCorr);
        // Index 0 is north or east, which agrees with both starting locators. Index 1 is south or
        // west, and -1 means that no hemisphere is chosen.
        for (int combo :
             {IDC_LOCAL_LAT_HEMI, IDC_LOCAL_LON_HEMI, IDC_CORR_LAT_HEMI, IDC_CORR_LON_HEMI}) {
            EXPECT_EQ(h.GetCurSel(combo), 0) << combo;
        }
        EXPECT_EQ(h.GetFocus(), IDC_LOCAL_LOCATOR);
        EXPECT_EQ(h.WindowIcon(), IDR_MAINFRAME);
        EXPECT_EQ(h.ButtonPicture(IDC_ABOUT_BUTTON), IDB_ABOUT);
        EXPECT_EQ(h.ButtonPicture(IDC_CONFIG_BUTTON), IDB_CONFIG);
        EXPECT_FALSE(h.IsEnabled(IDC_GPS_CHECK));
        EXPECT_EQ(h.GetCheck(IDC_GPS_CHECK), 0);
        // Degrees, minutes and seconds are the form shown.
        EXPECT_TRUE(h.IsVisible(IDC_LOCAL_LAT_SEC));
        EXPECT_FALSE(h.IsVisible(IDC_LOCAL_LAT_DECIMAL));
        // The label after the decimal field serves both forms: it reads as the seconds mark here
        // and as the degree sign when the decimal form is shown.
        EXPECT_EQ(h.GetText(NextControl(IDC_LOCAL_LAT_DECIMAL)), "\"");
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

TEST_F(EditChain, TypedCorrespondentLocatorIsDecodedWhenLeft) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03tj"));
        h.Tab();
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LAT_DEG);
        // The centre of the cell is shown, not its corner. T adds 19 x 5' = 95' and half a cell 2'
        // 30", so the longitude is 1° 37' 30"; J adds 9 x 2' 30" = 22' 30" and half a cell 1' 15",
        // so the latitude is 43° 23' 45". The text is also put back in capitals, which shows that
        // the handler rewrote the field.
        ExpectShown(h, {
                           {IDC_CORR_LOCATOR, "JN03TJ"},
                           {IDC_CORR_LAT_DEG, "43"},
                           {IDC_CORR_LAT_MIN, "23"},
                           {IDC_CORR_LAT_SEC, "45"},
                           {IDC_CORR_LAT_DECIMAL, "43,39597"},
                           {IDC_CORR_LON_DEG, "1"},
                           {IDC_CORR_LON_MIN, "37"},
                           {IDC_CORR_LON_SEC, "30"},
                           {IDC_CORR_LON_DECIMAL, "1,62500"},
                           {IDC_DISTANCE, "584,3"},
                           {IDC_TRUE_AZIMUTH, "183"},
                           {IDC_RELATIVE_AZIMUTH, "183"},
                           {IDC_REVERSE_AZIMUTH, "3"},
                       });
        // Decoding one station must leave the other one's fields alone.
        ExpectShown(h, kStartLocal);
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

TEST_F(EditChain, LeavingTheLocatorOfThePresentCoordinatesChangesNothing) {
    // With a port chosen, a new computation would send bytes to the rotator. Without it the
    // unchanged byte count below would prove nothing.
    m_store.Set("Moteur", "Port", "1");
    Run([&](FakeHost& h) {
        // Both counts are taken inside the callback because opening the window already draws the
        // compass and may write to the port. What matters is that leaving the field adds nothing
        // to them.
        const std::size_t drawn = Compass().entries.size();
        const std::size_t bytes = m_parallel.Port(1).written.size();
        ASSERT_TRUE(h.Type(IDC_LOCAL_LOCATOR, "jn18ap"));
        h.Tab();
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "jn18ap");  // not even refreshed
        EXPECT_EQ(Compass().entries.size(), drawn);
        EXPECT_EQ(m_parallel.Port(1).written.size(), bytes);
        ExpectShown(h, kStartCorr);
    });
}

TEST_F(EditChain, EnterRunsTheLeftFieldsHandlerAndKeepsTheFocus) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        EXPECT_FALSE(h.Ended());
        EXPECT_EQ(h.GetFocus(), IDC_MOBILE_AZIMUTH);
        // The relative azimuth is the true one less the mobile's heading: 336 - 90 = 246. The true
        // and reverse azimuths depend on the two positions alone and so stay as they were.
        ExpectShown(h, {{IDC_RELATIVE_AZIMUTH, "246"},
                        {IDC_TRUE_AZIMUTH, "336"},
                        {IDC_REVERSE_AZIMUTH, "156"}});
        // Stops the test here if no needle was drawn, since back() on an empty list is undefined.
        ASSERT_FALSE(Needles().empty());
        EXPECT_EQ(Needles().back().x2, 31);
        EXPECT_EQ(Needles().back().y2, 130);
        // Enter on a combo box, which has no kill-focus handler, does nothing.
        ASSERT_TRUE(h.Focus(IDC_CORR_LAT_HEMI));
        // Counted after the focus has moved, so that a drawing caused by leaving the azimuth field
        // is not blamed on the Enter that follows.
        const std::size_t drawn = Compass().entries.size();
        h.Enter();
        EXPECT_FALSE(h.Ended());
        EXPECT_EQ(Compass().entries.size(), drawn);
    });
}

TEST_F(EditChain, RefusedValueOnEnterStopsEverythingElse) {
    Run([&](FakeHost& h) {
        const std::size_t drawn = Compass().entries.size();
        // 75 is beyond the 59 that minutes allow. The refusal has to come before any conversion,
        // drawing or change of results, and it has to leave the operator in the field with the
        // text selected, ready to be typed over.
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_MIN, "75"));
        h.Enter();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_NE(m_system.Boxes()[0].text.find("entre 0 et 59"), std::string::npos);
        EXPECT_EQ(m_system.Boxes()[0].dialog, IDD_STATION_DIALOG);
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LAT_MIN);
        EXPECT_TRUE(h.TextSelected(IDC_CORR_LAT_MIN));
        EXPECT_FALSE(h.Ended());
        EXPECT_EQ(Compass().entries.size(), drawn);
        // These still come from the last accepted coordinates, so the refused minutes reached
        // neither the decimal form nor the results.
        ExpectShown(h, {{IDC_CORR_LAT_DECIMAL, "48,89597"},
                        {IDC_DISTANCE, "30,3"},
                        {IDC_TRUE_AZIMUTH, "336"}});
    });
}

TEST_F(EditChain, EscapeWithARefusedValueShowsNothingAndSavesAllEntries) {
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03tj"));
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_MIN, "75"));  // left the locator field: decoded
        h.Escape();
        EXPECT_TRUE(h.Ended());
        // A platform that reports the focused field's kill-focus while the
        // window goes away: the closing window ignores it.
        h.Window().HandleCommand(IDC_CORR_LAT_MIN, EN_KILLFOCUS);
    });
    // Checked after Run so that it covers both the Escape itself and the late kill-focus notice.
    // The pending 75 must not raise a box in either case.
    EXPECT_TRUE(m_system.Boxes().empty());
    // The comparison is exact: order, count and text of every write matter, so a setting that is
    // added, moved or written twice must be changed here too. The locator is saved as JN03TJ
    // because moving on to the minutes had already decoded it, while the refused minutes have no
    // entry of their own and are dropped.
    const std::vector<MemoryProfileStore::Write> saved = {
        {"Contexte", "Local", "JN18AP"},
        {"Contexte", "Corres", "JN03TJ"},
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
        {"Compas", "Image", ""},  // as the fixture set it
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
    EXPECT_EQ(m_store.Writes(), saved);
}

TEST_F(EditChain, ASaveThatFailsIsReportedOnceWithThePlaceAndTheReason) {
    m_store.FailCommits(ENOSPC);
    Run([&](FakeHost& h) { h.Escape(); });
    // Exactly one box, although closing writes many entries: the failure is reported for the save
    // as a whole and not entry by entry.
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    const BoxRecord& box = m_system.Boxes()[0];
    EXPECT_EQ(box.caption, "Réglages non enregistrés");
    EXPECT_EQ(box.icon, BoxIcon::Warning);
    EXPECT_EQ(box.dialog, 0);  // the window is gone
    EXPECT_NE(box.text.find("/memory/orvalen.ini"), std::string::npos) << box.text;
    // Searching for an empty string succeeds at position 0, so without this check the next line
    // would pass even if the box gave no reason.
    ASSERT_FALSE(SystemErrorText(ENOSPC).empty());
    EXPECT_NE(box.text.find(SystemErrorText(ENOSPC)), std::string::npos) << box.text;
}

TEST_F(EditChain, ASettingsFileThatCannotBeReadIsToldAtStartAndKeptAsItIs) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {EFBIG, "il dépasse 1 Mio"},
        {EACCES, "lecture refusée"},
        {EISDIR, "c'est un dossier"},
        {ENOMEM, "erreur 12"},  // no text of ours: the system's and the number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh store for each error, since the refusal belongs to the store. The boxes are
        // cleared as well, or the count of one inside the callback would fail from the second case
        // on.
        m_store = MemoryProfileStore();
        m_store.RefuseAtStart(c.error);
        m_system.ClearBoxes();
        Run([&](FakeHost& h) {
            ASSERT_EQ(m_system.Boxes().size(), 1u);  // before the window showed
            const BoxRecord& box = m_system.Boxes()[0];
            EXPECT_EQ(box.caption, "Réglages illisibles");
            EXPECT_EQ(box.dialog, 0);
            EXPECT_NE(box.text.find("« /memory/orvalen.ini »"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
            EXPECT_NE(box.text.find("réglages par défaut"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find("ne sera pas réécrit"), std::string::npos) << box.text;
            // A real change is made so that there is something to save. The empty write list below
            // then shows that the unreadable file is left alone even when the settings differ from
            // it.
            ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "IO91WM"));
            h.Tab();
            h.Escape();
        });
        EXPECT_EQ(m_system.Boxes().size(), 1u);  // nothing more at the end
        EXPECT_TRUE(m_store.Writes().empty());
    }
}

TEST_F(EditChain, DmsEditConvertsBothAxesAndReencodes) {
    Run([&](FakeHost& h) {
        // Only a longitude field is left, yet the latitude's decimal form
        // follows its degrees, minutes and seconds too.
        ASSERT_TRUE(h.Type(IDC_LOCAL_LON_SEC, "30"));
        h.Tab();
        // The longitude is 2 + 2/60 + 30/3600 = 2,04167 and the latitude 48 + 38/60 + 45/3600 =
        // 48,64583. The point still lies in the same cell, so encoding it again gives the same
        // locator.
        ExpectShown(h, {{IDC_LOCAL_LAT_DECIMAL, "48,64583"},
                        {IDC_LOCAL_LON_DECIMAL, "2,04167"},
                        {IDC_LOCAL_LOCATOR, "JN18AP"}});
    });
}

TEST_F(EditChain, HemisphereChoicesMoveTheStation) {
    struct Choice {
        int combo, index;
        const char* locator;
    };
    const Choice steps[] = {
        {IDC_LOCAL_LAT_HEMI, 1, "JE11AI"},
        {IDC_LOCAL_LON_HEMI, 1, "IE81XI"},
        {IDC_LOCAL_LAT_HEMI, 0, "IN88XP"},
    };
    Run([&](FakeHost& h) {
        for (const Choice& c : steps) {
            ASSERT_TRUE(h.Choose(c.combo, c.index));
            ExpectShown(h, {{IDC_LOCAL_LOCATOR, c.locator},
                            {IDC_LOCAL_LAT_DECIMAL, "48,64583"},
                            {IDC_LOCAL_LON_DECIMAL, "2,04167"}});
        }
        // The correspondent's own handler: its locator and the results follow.
        ASSERT_TRUE(h.Choose(IDC_LOCAL_LON_HEMI, 0));
        ASSERT_TRUE(h.Choose(IDC_CORR_LON_HEMI, 1));
        // The reverse azimuth is computed from the other end and is not the true one turned by
        // half a circle: 277 - 180 would give 97, but the bearing changes along a great circle and
        // 94 is shown.
        ExpectShown(h, {{IDC_CORR_LOCATOR, "IN98BV"},
                        {IDC_DISTANCE, "288,2"},
                        {IDC_TRUE_AZIMUTH, "277"},
                        {IDC_REVERSE_AZIMUTH, "94"}});
    });
}

TEST_F(EditChain, DecimalEditsGiveDegreesMinutesSeconds) {
    // The decimal form must be in use at opening, because the fields of the form shown are the
    // ones typed into and read.
    m_store.Set("Config", "Coord", "1");
    struct Case {
        int field;
        const char* typed;
        int degField;
        const char *deg, *min, *sec;
        const char* shown;  // the decimal field afterwards: five decimals, as after a fix
    };
    // Seconds are cut, not rounded to the nearest: 0,64583° is 2324,988", which gives 38' 44". A
    // value within a tiny margin of a whole second still goes up to it, so 2,9999999999 becomes 3°
    // 0' 0" and floating-point error cannot turn 2,05 into 2° 2' 59".
    const Case cases[] = {
        {IDC_LOCAL_LAT_DECIMAL, "45,5", IDC_LOCAL_LAT_DEG, "45", "30", "0", "45,50000"},
        {IDC_LOCAL_LON_DECIMAL, "12,99999", IDC_LOCAL_LON_DEG, "12", "59", "59", "12,99999"},
        {IDC_LOCAL_LAT_DECIMAL, "48,64583", IDC_LOCAL_LAT_DEG, "48", "38", "44", "48,64583"},
        {IDC_CORR_LAT_DECIMAL, "0,00028", IDC_CORR_LAT_DEG, "0", "0", "1", "0,00028"},
        // Whole seconds typed in decimals stay whole: 2,05 is 2° 3' 0".
        {IDC_LOCAL_LON_DECIMAL, "2,05", IDC_LOCAL_LON_DEG, "2", "3", "0", "2,05000"},
        {IDC_LOCAL_LAT_DECIMAL, "0,2825", IDC_LOCAL_LAT_DEG, "0", "16", "57", "0,28250"},
        {IDC_CORR_LON_DECIMAL, "2,9999999999", IDC_CORR_LON_DEG, "3", "0", "0", "3,00000"},
    };
    Run([&](FakeHost& h) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            ASSERT_TRUE(h.Type(c.field, c.typed));
            h.Enter();
            // Minutes and seconds are found two and four places after the degrees, with a unit
            // label before each. Cases run one after another in the same window, so each checks
            // just the axis it typed.
            ExpectShown(h, {{c.degField, c.deg},
                            {NextControl(c.degField, 2), c.min},
                            {NextControl(c.degField, 4), c.sec},
                            {c.field, c.shown}});
        }
        EXPECT_TRUE(m_system.Boxes().empty());
    });
}

TEST_F(EditChain, DecimalLatitudeOf90IsRefusedByItsDegreesAtTheNextReading) {
    m_store.Set("Config", "Coord", "1");
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_LOCAL_LAT_DECIMAL, "90"));
        h.Enter();
        EXPECT_EQ(h.GetText(IDC_LOCAL_LAT_DEG), "90");
        // 90° north is (90 + 90) / 10 = 18 fields up, and counting from A as 0 that is S, one
        // letter past the last full field. The first Enter accepts the value and writes 90 in the
        // degrees, and the second one reads those degrees back and refuses them.
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR).substr(1, 1), "S");
        EXPECT_TRUE(m_system.Boxes().empty());
        h.Enter();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_NE(m_system.Boxes()[0].text.find("entre 0 et 89"), std::string::npos);
    });
}

TEST_F(EditChain, DecimalFormShowsOnlyDecimalEditUnitAndHemisphere) {
    // Any stored form but 0 is the decimal one, as the window has no third.
    for (const char* stored : {"1", "2"}) {
        SCOPED_TRACE(stored);
        m_store = MemoryProfileStore();
        m_store.Set("Config", "Coord", stored);
        Run([&](FakeHost& h) {
            for (int first :
                 {IDC_LOCAL_LAT_DEG, IDC_LOCAL_LON_DEG, IDC_CORR_LAT_DEG, IDC_CORR_LON_DEG}) {
                // The five controls hidden are degrees, minutes and seconds with the two unit
                // labels between them.
                for (int i = 0; i < 5; ++i) {
                    EXPECT_FALSE(h.IsVisible(NextControl(first, i))) << first << "+" << i;
                }
                EXPECT_TRUE(h.IsVisible(NextControl(first, 5)));
                EXPECT_TRUE(h.IsVisible(NextControl(first, 6)));
                EXPECT_EQ(h.GetText(NextControl(first, 6)), "°");
                EXPECT_TRUE(h.IsVisible(NextControl(first, 7)));  // the hemisphere box
            }
        });
        // A stored 2 shows the decimal form but is not rewritten as 1. The default of -1 matches
        // neither stored value, so a lost entry fails the test.
        EXPECT_EQ(m_store.GetProfileInt("Config", "Coord", -1),
                  std::stoul(stored));  // kept as read
    }
}

// One opening with at least one locator refused. `focus` and `degField` may belong to different
// stations: when both are refused, the focus goes to the local one while the zeros are checked on
// the correspondent.
struct BadLocatorCase {
    const char* commandLine;
    const char* savedLocal;  // null: the default
    const char* savedCorr;
    std::vector<std::string> boxes;
    int focus;                // the first refused locator's field
    int degField, hemiCombo;  // the refused station keeps zeros, no hemisphere
};

// A locator refused at start-up leaves its station without a position: no
// results, no needle, nothing to the rotator, until it is given one.
TEST_F(EditChain, BadLocatorAtOpeningIsReportedWithItsOriginAndGivesNoPosition) {
    const std::string length = " : Le QRA doit avoir une longueur de 4, 6, 8 ou 10 caractères";
    const std::string form = " : Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA";
    // Length is checked before form, so JN08W is told about its length and 45,5, which has four
    // characters, about its first letter. Command line values are quoted in capitals and saved
    // ones as stored. A tab does not separate parameters, so the text after it becomes part of the
    // local locator and makes it too long.
    const BadLocatorCase cases[] = {
        {"local=JN18A",
         nullptr,
         nullptr,
         {"QRA local de la ligne de commande « JN18A »" + length},
         IDC_LOCAL_LOCATOR,
         IDC_LOCAL_LAT_DEG,
         IDC_LOCAL_LAT_HEMI},
        {"local=",
         nullptr,
         nullptr,
         {"QRA local de la ligne de commande «  »" + length},
         IDC_LOCAL_LOCATOR,
         IDC_LOCAL_LAT_DEG,
         IDC_LOCAL_LAT_HEMI},
        {"local=JN18AP\tdest=JN03TJ",
         nullptr,
         nullptr,
         {"QRA local de la ligne de commande « JN18AP\tDEST=JN03TJ »" + length},
         IDC_LOCAL_LOCATOR,
         IDC_LOCAL_LAT_DEG,
         IDC_LOCAL_LAT_HEMI},
        {"dest=jt18ap",
         nullptr,
         nullptr,
         {"QRA correspondant de la ligne de commande « JT18AP »" + form +
          "\nCaractère 2 « T » : lettre de A à S attendue"},
         IDC_CORR_LOCATOR,
         IDC_CORR_LAT_DEG,
         IDC_CORR_LAT_HEMI},
        {"dest=J-18AP",
         nullptr,
         nullptr,
         {"QRA correspondant de la ligne de commande « J-18AP »" + form +
          "\nCaractère 2 « - » : lettre de A à S attendue"},
         IDC_CORR_LOCATOR,
         IDC_CORR_LAT_DEG,
         IDC_CORR_LAT_HEMI},
        {"",
         "45,5",
         nullptr,
         // Four characters: a square's form.
         {"QRA local enregistré « 45,5 »" + form +
          "\nCaractère 1 « 4 » : lettre de A à S attendue"},
         IDC_LOCAL_LOCATOR,
         IDC_LOCAL_LAT_DEG,
         IDC_LOCAL_LAT_HEMI},
        {"",
         nullptr,
         "JN08W",
         {"QRA correspondant enregistré « JN08W »" + length},
         IDC_CORR_LOCATOR,
         IDC_CORR_LAT_DEG,
         IDC_CORR_LAT_HEMI},
        {"",
         "jj00aa",
         "JJ00A",
         {"QRA correspondant enregistré « JJ00A »" + length},
         IDC_CORR_LOCATOR,
         IDC_CORR_LAT_DEG,
         IDC_CORR_LAT_HEMI},
        // Both: both boxes, the local one first; the command line's text
        // stands for the saved one.
        {"dest=X",
         "45,5",
         nullptr,
         {"QRA local enregistré « 45,5 »" + form + "\nCaractère 1 « 4 » : lettre de A à S attendue",
          "QRA correspondant de la ligne de commande « X »" + length},
         IDC_LOCAL_LOCATOR,
         IDC_CORR_LAT_DEG,
         IDC_CORR_LAT_HEMI},
    };
    for (const BadLocatorCase& c : cases) {
        SCOPED_TRACE(c.commandLine + std::string("/") + (c.savedLocal ? c.savedLocal : "") + "/" +
                     (c.savedCorr ? c.savedCorr : ""));
        m_store = MemoryProfileStore();  // what the previous case saved would open next
        // A port is chosen so that the empty byte list below means that nothing was sent, not that
        // there was nowhere to send it.
        m_store.Set("Moteur", "Port", "1");
        if (c.savedLocal != nullptr) {
            m_store.Set("Contexte", "Local", c.savedLocal);
        }
        if (c.savedCorr != nullptr) {
            m_store.Set("Contexte", "Corres", c.savedCorr);
        }
        // These records live in the fixture and would still hold the previous case's output. They
        // are cleared before Run because the boxes and drawings under test are made while the
        // window opens.
        m_system.ClearBoxes();
        Compass().entries.clear();
        m_parallel.Port(1).written.clear();
        Run(c.commandLine, [&](FakeHost& h) {
            // Must stop the test when the counts differ, as the loop indexes both lists by the
            // expected size.
            ASSERT_EQ(m_system.Boxes().size(), c.boxes.size());
            for (std::size_t i = 0; i < c.boxes.size(); ++i) {
                const BoxRecord& box = m_system.Boxes()[i];
                EXPECT_EQ(box.text, c.boxes[i]);
                EXPECT_EQ(box.caption, "Attention");
                EXPECT_EQ(box.icon, BoxIcon::Exclamation);
                EXPECT_EQ(box.dialog, IDD_STATION_DIALOG);
            }
            EXPECT_EQ(h.GetFocus(), c.focus);
            EXPECT_TRUE(h.TextSelected(c.focus));
            EXPECT_EQ(h.GetText(c.degField), "0");
            EXPECT_EQ(h.GetCurSel(c.hemiCombo), -1);
            ExpectShown(h, {{IDC_DISTANCE, ""},
                            {IDC_TRUE_AZIMUTH, ""},
                            {IDC_RELATIVE_AZIMUTH, ""},
                            {IDC_REVERSE_AZIMUTH, ""}});
            EXPECT_TRUE(Needles().empty());
            EXPECT_TRUE(m_parallel.Port(1).written.empty());
        });
    }
}

// Once given a position, the station computes as any other: a valid
// locator typed over the refused one.
TEST_F(EditChain, StationRefusedAtOpeningComputesOnceGivenALocator) {
    m_store.Set("Moteur", "Port", "1");
    m_store.Set("Contexte", "Local", "45,5");
    Run([&](FakeHost& h) {
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        ASSERT_EQ(h.GetFocus(), IDC_LOCAL_LOCATOR);
        // Leaving the field unchanged refuses it again and comes back to it.
        h.Tab();
        EXPECT_EQ(m_system.Boxes().size(), 2u);
        EXPECT_EQ(h.GetFocus(), IDC_LOCAL_LOCATOR);
        EXPECT_TRUE(Needles().empty());
        // The refused station's fields hold zeros, and the locator of those zeros is the very one
        // typed. The shortcut that ignores a locator matching the present coordinates must not
        // apply here, or the station would never get a position.
        ASSERT_TRUE(h.Type(IDC_LOCAL_LOCATOR, "JJ00AA"));  // also the locator of 0° 0'
        h.Tab();
        EXPECT_EQ(m_system.Boxes().size(), 2u);
        // Half a cell of latitude is 1' 15", so the centre of JJ00AA lies at 0° 1' 15" and no
        // longer at the zeros shown before.
        ExpectShown(
            h, {{IDC_LOCAL_LAT_DEG, "0"}, {IDC_LOCAL_LAT_MIN, "1"}, {IDC_LOCAL_LAT_SEC, "15"}});
        EXPECT_NE(h.GetText(IDC_DISTANCE), "");
        EXPECT_NE(h.GetText(IDC_TRUE_AZIMUTH), "");
        EXPECT_EQ(Needles().size(), 1u);
        EXPECT_EQ(m_parallel.Port(1).written.size(), 1u);
    });
    EXPECT_EQ(m_store.GetProfileString("Contexte", "Local", ""), "JJ00AA");
}

TEST_F(EditChain, ATypedLocatorOfTheWrongFormNamesTheCharacter) {
    Run("", [&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "ZZ99ZZ"));
        h.Tab();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        // A typed locator is reported without the origin that start-up messages put in front, and
        // just the first wrong character is named although the second is wrong too.
        EXPECT_EQ(m_system.Boxes()[0].text,
                  "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA\n"
                  "Caractère 1 « Z » : lettre de A à S attendue");
    });
}

TEST_F(EditChain, ElevenCharacterLocatorStopsEveryReadingUntilShortened) {
    Run("local=JN18AP55AAX", [&](FakeHost& h) {
        // The command line can bring in eleven characters, which typing cannot: the field cuts
        // typed text at ten, as the twelve typed further down show.
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN18AP55AAX");
        // Leaving the field reads it, and the reading sends the focus back.
        EXPECT_FALSE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        // The first box came at opening and the second from trying to leave the field. Type
        // reports failure because the focus went back before the new field could take the text, so
        // the mobile azimuth keeps its 0.
        ASSERT_EQ(m_system.Boxes().size(), 2u);
        EXPECT_NE(m_system.Boxes()[1].text.find("10 caractères"), std::string::npos);
        EXPECT_EQ(h.GetFocus(), IDC_LOCAL_LOCATOR);
        EXPECT_EQ(h.GetText(IDC_MOBILE_AZIMUTH), "0");

        ASSERT_TRUE(h.Type(IDC_LOCAL_LOCATOR, "JN18APXYZXYZ"));
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN18APXYZX");
        h.Tab();  // ten characters, but not a locator
        ASSERT_EQ(m_system.Boxes().size(), 3u);
        EXPECT_EQ(m_system.Boxes()[2].text,
                  "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA\n"
                  "Caractère 7 « X » : chiffre de 0 à 9 attendu");
        ASSERT_TRUE(h.Type(IDC_LOCAL_LOCATOR, "JN18AP"));
        h.Tab();
        ExpectShown(h, kStartLocal);
        EXPECT_EQ(h.GetText(IDC_DISTANCE), "30,3");
        EXPECT_EQ(m_system.Boxes().size(), 3u);
    });
}

TEST_F(EditChain, CommandLineChoosesLocatorsAndReportsOtherTokensFirst) {
    // The parameter name is accepted in capitals and the locator in small letters. Unknown words
    // are reported in their order on the line and do not stop the known ones from being used.
    Run("foo LOCAL=jn18ap bar dest=IO91WM", [&](FakeHost& h) {
        ASSERT_EQ(m_system.Boxes().size(), 2u);
        for (const BoxRecord& box : m_system.Boxes()) {
            EXPECT_EQ(box.caption, "Paramètre inconnu");
            EXPECT_EQ(box.icon, BoxIcon::Warning);
            EXPECT_EQ(box.dialog, 0);
        }
        EXPECT_EQ(m_system.Boxes()[0].text, "foo");
        EXPECT_EQ(m_system.Boxes()[1].text, "bar");
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN18AP");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
    });
    ASSERT_EQ(m_system.Runs().size(), 1u);
    EXPECT_EQ(m_system.Runs()[0].boxesBefore, 2u);  // before the window was made
}

TEST_F(EditChain, ABoxShownByOneHandlerRunsNoOtherHandler) {
    // Boxes take the focus from the field that has it; the field left for
    // the box must not act on it.
    ASSERT_TRUE(m_system.BoxesTakeFocus());
    Run([&](FakeHost& h) {
        const std::size_t drawn = Compass().entries.size();
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03t"));
        h.Tab();  // the latitude degrees have the focus when the box opens
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        // Back to the refused text, which is selected; leaving the degrees
        // for it ran nothing.
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);
        EXPECT_TRUE(h.TextSelected(IDC_CORR_LOCATOR));
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "jn03t");
        // Had the degrees acted on losing the focus to the box, they would have converted and
        // drawn again. The old decimal value and the unchanged drawing count show that they did
        // not.
        EXPECT_EQ(h.GetText(IDC_CORR_LAT_DECIMAL), "48,89597");
        EXPECT_EQ(Compass().entries.size(), drawn);
    });
    m_store = MemoryProfileStore();
    m_system.ClearBoxes();
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03t"));
        h.Enter();  // the locator field itself loses the focus to its own box
        EXPECT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_EQ(h.GetFocus(), IDC_CORR_LOCATOR);
    });
}

TEST_F(EditChain, AboutButtonOpensTheAboutBoxOverTheWindow) {
    // Scripts are queued before Run because a child dialog runs to its end inside the click that
    // opens it. Each opening uses up one script in order, so the first box ends by Enter and the
    // second by Escape.
    m_system.QueueScript(IDD_ABOUTBOX, [](FakeHost& about) { about.Enter(); });
    m_system.QueueScript(IDD_ABOUTBOX, [](FakeHost& about) { about.Escape(); });
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Click(IDC_ABOUT_BUTTON));
        h.Enter();  // Enter on the focused button presses it again
        EXPECT_FALSE(h.Ended());
    });
    // The main window opened first but stands last, since its run ends after the two it contains.
    ASSERT_EQ(m_system.Runs().size(), 3u);
    EXPECT_EQ(m_system.Runs()[0].dialog, IDD_ABOUTBOX);
    EXPECT_EQ(m_system.Runs()[0].owner, IDD_STATION_DIALOG);
    EXPECT_EQ(m_system.Runs()[0].result, IDOK);
    EXPECT_EQ(m_system.Runs()[1].result, IDCANCEL);
    EXPECT_EQ(m_system.Runs()[2].dialog, IDD_STATION_DIALOG);
}

TEST_F(EditChain, ConfigurationOkShowsTheChosenFormWithoutRecomputing) {
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) {
        ASSERT_TRUE(config.Click(1040));  // "Décimales"
        config.Click(IDOK);
    });
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) {
        ASSERT_TRUE(config.Click(1039));  // back to degrees, minutes, seconds, then Annuler
        config.Click(IDCANCEL);
    });
    Run([&](FakeHost& h) {
        const std::size_t drawn = Compass().entries.size();
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        EXPECT_TRUE(h.IsVisible(IDC_LOCAL_LAT_DECIMAL));
        EXPECT_FALSE(h.IsVisible(IDC_LOCAL_LAT_DEG));
        // OK asks for one repaint and no new drawing of the compass, because the choice of form
        // changes what is visible and not the position. The count stays at one after the cancelled
        // second visit.
        ASSERT_EQ(h.Invalidations().size(), 1u);
        EXPECT_EQ(h.Invalidations()[0], std::make_pair(0, true));
        EXPECT_EQ(Compass().entries.size(), drawn);

        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        EXPECT_TRUE(h.IsVisible(IDC_LOCAL_LAT_DECIMAL));
        EXPECT_EQ(h.Invalidations().size(), 1u);
    });
    // 1 is the decimal form confirmed with OK. The return to degrees, minutes and seconds was
    // cancelled and must not reach the store.
    EXPECT_EQ(m_store.GetProfileInt("Config", "Coord", -1), 1u);
}

}  // namespace
