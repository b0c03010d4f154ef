/*
 * Drives the configuration dialog without a real window, using an in-memory profile store and a
 * fake dialog system whose scripts act as the user. A test first fills the store, because Load
 * builds the dialog's record from it at that moment. Run then opens the dialog, and the test
 * compares the record with what the script did. The record takes control values on OK, while the
 * store changes only when Save is called, so the tests look at these two steps separately.
 */
#include "config/config_dlg.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/fake/fake_host.h"
#include "resources/resource_ids.h"

using namespace orvalen;

namespace {

// Entries keep their kind, as the store does; every write is logged in order.
class MemoryStore : public ProfileStore {
  public:
    using Value = std::variant<unsigned, std::string>;
    using Key = std::pair<std::string, std::string>;

    // Fills the store without logging, so entries prepared by a test do not appear in Writes. An
    // existing entry is replaced together with its kind.
    void Set(std::string_view section, std::string_view entry, Value value) {
        m_entries[{std::string(section), std::string(entry)}] = std::move(value);
    }
    const std::vector<std::string>& Writes() const { return m_writes; }

    unsigned GetProfileInt(std::string_view section, std::string_view entry,
                           int fallback) override {
        const auto it = m_entries.find({std::string(section), std::string(entry)});
        // An entry of the other kind counts as missing: a text "1" read as a number gives the
        // fallback, not 1.
        if (it == m_entries.end() || !std::holds_alternative<unsigned>(it->second)) {
            return static_cast<unsigned>(fallback);
        }
        return std::get<unsigned>(it->second);
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view fallback) override {
        const auto it = m_entries.find({std::string(section), std::string(entry)});
        if (it == m_entries.end() || !std::holds_alternative<std::string>(it->second)) {
            return std::string(fallback);
        }
        return std::get<std::string>(it->second);
    }
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) override {
        // The number is kept as unsigned, as GetProfileInt returns it, while the log line shows
        // the signed value. Writing -1 therefore stores 4294967295 and logs "-1".
        Set(section, entry, static_cast<unsigned>(value));
        m_writes.push_back(std::string(section) + "/" + std::string(entry) + "=" +
                           std::to_string(value));
        return true;
    }
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override {
        Set(section, entry, std::string(value));
        m_writes.push_back(std::string(section) + "/" + std::string(entry) + "=" +
                           std::string(value));
        return true;
    }

  private:
    std::map<Key, Value> m_entries;
    std::vector<std::string> m_writes;
};

// A plain copy of the dialog's settings that can be compared as a whole, so one check also catches
// a field that changed by mistake.
struct Record {
    int gpsPort;
    int motorPort;
    int rotation;
    unsigned stopAzimuth;
    int stopChoice;
    std::string compassImagePath;
    int coordFormat;
    bool operator==(const Record&) const = default;
};

// The values are matched to Record by position. Several neighbours are of type int, so swapping
// two of them would still compile and would mix up the settings.
Record RecordOf(const CConfigDlg& d) {
    return {d.m_gpsPort.load(), d.m_motorPort,        d.m_rotation,   d.m_stopAzimuth,
            d.m_stopChoice,     d.m_compassImagePath, d.m_coordFormat};
}

// GoogleTest uses this operator to print both records when a comparison fails. Without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "{gps " << r.gpsPort << ", motor " << r.motorPort << ", rotation " << r.rotation
              << ", stop " << r.stopAzimuth << " choice " << r.stopChoice << ", image \""
              << r.compassImagePath << "\", coord " << r.coordFormat << "}";
}

// The order matters: the enabled table in TheRotatorControlsFollowThePortChoice is indexed in
// parallel with this array.
constexpr int kRotatorControls[] = {IDC_STOP_NORTH,   IDC_STOP_SOUTH,         IDC_STOP_OTHER,
                                    IDC_STOP_AZIMUTH, IDC_ROTATION_CLOCKWISE, IDC_ROTATION_INVERSE};

class ConfigDialogTest : public ::testing::Test {
  protected:
    // A record loaded from the store with a rotator output that is available.
    CConfigDlg& Load() {
        // emplace destroys an earlier dialog and builds a new one from the store as it is now,
        // which imitates a restart of the program. References from an earlier Load are invalid
        // afterwards. The lambda reads m_rotatorAvailable when it is called, not when it is
        // created.
        m_dialog.emplace(m_store, [this] { return m_rotatorAvailable; });
        return *m_dialog;
    }
    // Takes effect at the next Load; a dialog that already exists keeps the record it has read.
    // The values are stored as unsigned because a text would be read as missing.
    void StoreRotator(unsigned port, unsigned stop) {
        m_store.Set("Moteur", "Port", port);
        m_store.Set("Moteur", "Butée", stop);
    }
    // Runs the dialog once with the script acting as the user.
    int Run(FakeScript script) {
        // The script has to be queued first, since DoModal returns only with the dialog's result.
        // Load must have run before, or m_dialog is empty.
        m_system.QueueScript(IDD_CONFIG_DIALOG, std::move(script));
        return m_dialog->DoModal(m_system, nullptr);
    }

    // Declared before m_dialog and so destroyed after it, which keeps the store alive as long as
    // the dialog that was built on it.
    MemoryStore m_store;
    FakeDialogSystem m_system;
    bool m_rotatorAvailable = true;
    std::optional<CConfigDlg> m_dialog;
};

}  // namespace

TEST_F(ConfigDialogTest, AnEmptyStoreGivesThePresetsAndAllSixAreSavedInOrder) {
    EXPECT_EQ(RecordOf(Load()), (Record{1, 0, 1, 180, kStopSouth, "mobile.emf", 0}));
    m_dialog->Save();
    // The whole list is compared, so a missing, extra or reordered write fails the test. A new
    // setting that Save writes needs its line here, at the position where it is written.
    const std::vector<std::string> expected = {"GPS/Port=1",
                                               "Moteur/Port=0",
                                               "Moteur/Rotation=1",
                                               "Moteur/Butée=180",
                                               "Config/Coord=0",
                                               "Compas/Image=mobile.emf",
                                               "GPS/VitesseMin=5",
                                               "GPS/Baud=4800",
                                               "GPS/Cap=1",
                                               "WSJT/Port=0",
                                               "Compas/Carte=0",
                                               "Compas/Rayon=20005",
                                               "Moteur/Ecart=2",
                                               "Moteur/Intervalle=1000",
                                               "Moteur/Inversion=1000",
                                               "Moteur/ArretFermeture=0",
                                               "Station/Altitude=0",
                                               "WSJT/Position=0",
                                               "GPS/Declinaison=",
                                               "WSJT/Adresse=127.0.0.1",
                                               "WSJT/Interface=",
                                               "WSJT/Id=",
                                               "Config/Langue=",
                                               "Moteur/Parc=",
                                               "Satellites/Fichier=satellites.tle",
                                               "Pays/Fichier="};
    EXPECT_EQ(m_store.Writes(), expected);
}

TEST_F(ConfigDialogTest, StoredValuesAreKeptBitForBitAndTheStopChoiceIsDerived) {
    const struct {
        // The choice depends on the exact number: 0 is north and 180 is south. 360 is the same
        // direction as 0 but still counts as "other", because the value is not reduced to the
        // range of a circle.
        unsigned stop;
        int choice;
    } cases[] = {{0, kStopNorth}, {180, kStopSouth}, {90, kStopOther}, {360, kStopOther}};
    for (const auto& c : cases) {
        MemoryStore store;
        store.Set("Moteur", "Butée", c.stop);
        // The record is read during construction, so a temporary dialog is enough to see the
        // derived choice.
        EXPECT_EQ(CConfigDlg(store, {}).m_stopChoice, c.choice) << c.stop;
    }

    // The same bits are seen in two ways: the GPS port is an int and becomes -1, while the stop
    // azimuth is unsigned and stays 4294967295.
    m_store.Set("GPS", "Port", 0xFFFFFFFFu);
    m_store.Set("Moteur", "Butée", 0xFFFFFFFFu);
    m_store.Set("Config", "Coord", std::string("1"));  // a text: the default
    // An empty text is a stored value and not a missing one, so the preset "mobile.emf" must not
    // replace it.
    m_store.Set("Compas", "Image", std::string(""));
    EXPECT_EQ(RecordOf(Load()), (Record{-1, 0, 1, 0xFFFFFFFFu, kStopOther, "", 0}));
    m_dialog->Save();
    // The positions 0, 3 and 5 follow the order in which Save writes, as fixed by the test of the
    // empty store.
    EXPECT_EQ(m_store.Writes()[0], "GPS/Port=-1");
    EXPECT_EQ(m_store.Writes()[3], "Moteur/Butée=-1");
    EXPECT_EQ(m_store.Writes()[5], "Compas/Image=");
}

TEST_F(ConfigDialogTest, OpeningShowsTheRecord) {
    m_store.Set("GPS", "Port", 2u);
    StoreRotator(2, 45);
    // Rotation 0 is the clockwise button and 1, the preset, is the inverse one.
    m_store.Set("Moteur", "Rotation", 0u);
    m_store.Set("Config", "Coord", 1u);
    m_store.Set("Compas", "Image", std::string("/home/u/rose.emf"));
    Load();
    Run([](FakeHost& h) {
        // Position 0 of the list is "Aucun", so the selected position equals the stored port
        // number.
        EXPECT_EQ(h.GetCurSel(IDC_GPS_PORT), 2);
        EXPECT_EQ(h.GetCurSel(IDC_MOTOR_PORT), 2);
        EXPECT_EQ(h.GetCheck(IDC_ROTATION_CLOCKWISE), 1);
        EXPECT_EQ(h.GetCheck(IDC_ROTATION_INVERSE), 0);
        EXPECT_EQ(h.GetCheck(IDC_STOP_OTHER), 1);
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "45");
        EXPECT_EQ(h.GetText(IDC_COMPASS_IMAGE), "/home/u/rose.emf");
        EXPECT_EQ(h.GetCheck(IDC_COORD_DECIMAL), 1);
        EXPECT_EQ(h.ButtonPicture(IDC_BROWSE_COMPASS), IDB_BROWSE);
        EXPECT_EQ(h.GetFocus(), IDC_BROWSE_COMPASS);
    });
    EXPECT_TRUE(m_system.UnknownKeys().empty());
}

TEST_F(ConfigDialogTest, TheRotatorControlsFollowThePortChoice) {
    const struct {
        unsigned port;
        unsigned stop;
        // The fourth value, the azimuth field, needs both a port and the "other" choice. Port 1
        // with stop 180 leaves it disabled because the choice is south, and port 2 with stop 45
        // enables it. The remaining controls depend on the port alone.
        bool enabled[6];  // in the order of kRotatorControls
    } cases[] = {
        {0, 180, {false, false, false, false, false, false}},
        {1, 180, {true, true, true, false, true, true}},
        {2, 45, {true, true, true, true, true, true}},
        {3, 0, {true, true, true, false, true, true}},
    };
    for (const auto& c : cases) {
        m_dialog.reset();
        StoreRotator(c.port, c.stop);
        Load();
        Run([&](FakeHost& h) {
            for (std::size_t i = 0; i < std::size(kRotatorControls); ++i) {
                EXPECT_EQ(h.IsEnabled(kRotatorControls[i]), c.enabled[i])
                    << "port " << c.port << " stop " << c.stop << " control "
                    << kRotatorControls[i];
            }
            // The stop is shown even when port 0 has disabled the field.
            EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), std::to_string(c.stop));
            EXPECT_TRUE(h.IsEnabled(IDC_MOTOR_PORT));
        });
    }
}

TEST_F(ConfigDialogTest, ChoosingNoPortDisablesTheRotatorControlsButKeepsTheirValues) {
    // Stop 45 starts the dialog with "other" checked, so the azimuth field is enabled and accepts
    // the typing below.
    StoreRotator(2, 45);
    Load();
    const int result = Run([](FakeHost& h) {
        ASSERT_TRUE(h.Click(IDC_ROTATION_CLOCKWISE));
        ASSERT_TRUE(h.Type(IDC_STOP_AZIMUTH, "300"));
        ASSERT_TRUE(h.Choose(IDC_MOTOR_PORT, 0));
        for (const int key : kRotatorControls) {
            EXPECT_FALSE(h.IsEnabled(key)) << key;
        }
        EXPECT_EQ(h.GetCheck(IDC_STOP_OTHER), 1);
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "300");
        ASSERT_TRUE(h.Choose(IDC_MOTOR_PORT, 1));
        EXPECT_TRUE(h.IsEnabled(IDC_STOP_AZIMUTH));  // "Autre" is still checked
        // Back to no port before Enter, so that OK has to read the values from disabled controls.
        ASSERT_TRUE(h.Choose(IDC_MOTOR_PORT, 0));
        h.Enter();
    });
    EXPECT_EQ(result, IDOK);
    // Port 0 is taken together with the clockwise rotation (0) and the stop 300 set earlier.
    // Disabling a control must not drop its value.
    EXPECT_EQ(RecordOf(*m_dialog), (Record{1, 0, 0, 300, kStopOther, "mobile.emf", 0}));
}

TEST_F(ConfigDialogTest, TheStopButtonsSetTheFieldAndOkTakesIt) {
    StoreRotator(1, 180);
    Load();
    const int result = Run([this](FakeHost& h) {
        ASSERT_TRUE(h.Click(IDC_STOP_OTHER));
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "180");  // "Autre" after "Sud" keeps it
        // The typed 45 makes the next step meaningful: the north button has to overwrite it with
        // 0.
        ASSERT_TRUE(h.Type(IDC_STOP_AZIMUTH, "45"));
        ASSERT_TRUE(h.Click(IDC_STOP_NORTH));
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "0");
        EXPECT_FALSE(h.IsEnabled(IDC_STOP_AZIMUTH));
        ASSERT_TRUE(h.Click(IDC_STOP_SOUTH));
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "180");
        EXPECT_FALSE(h.IsEnabled(IDC_STOP_AZIMUTH));
        ASSERT_TRUE(h.Click(IDC_STOP_OTHER));
        EXPECT_TRUE(h.IsEnabled(IDC_STOP_AZIMUTH));
        EXPECT_EQ(m_dialog->m_stopChoice, kStopSouth);  // nothing taken before OK
        ASSERT_TRUE(h.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // "Autre" with 180: the choice comes back as "Sud" at the next start.
    EXPECT_EQ(m_dialog->m_stopAzimuth, 180u);
    EXPECT_EQ(m_dialog->m_stopChoice, kStopOther);
    m_dialog->Save();
    // Save has to come first, since Load replaces the dialog. The choice itself is not written,
    // only the azimuth 180, and from that the new dialog derives south.
    EXPECT_EQ(Load().m_stopChoice, kStopSouth);
}

TEST_F(ConfigDialogTest, OkCopiesEveryControlIntoTheRecord) {
    Load();
    // The answer must be waiting before the script clicks the browse button, because the script
    // runs inside Run.
    m_system.QueueOpenFileAnswer("/srv/compas/rose des vents.emf");
    const int result = Run([](FakeHost& h) {
        ASSERT_TRUE(h.Choose(IDC_GPS_PORT, 3));
        ASSERT_TRUE(h.Choose(IDC_MOTOR_PORT, 3));
        ASSERT_TRUE(h.Click(IDC_ROTATION_CLOCKWISE));
        ASSERT_TRUE(h.Click(IDC_STOP_OTHER));
        // Blanks around the number are accepted, and 359 is the highest azimuth allowed.
        ASSERT_TRUE(h.Type(IDC_STOP_AZIMUTH, " 359 "));
        ASSERT_TRUE(h.Click(IDC_BROWSE_COMPASS));
        ASSERT_TRUE(h.Click(IDC_COORD_DECIMAL));
        ASSERT_TRUE(h.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(RecordOf(*m_dialog),
              (Record{3, 3, 0, 359, kStopOther, "/srv/compas/rose des vents.emf", 1}));
    // No message box may appear when the input is valid.
    EXPECT_TRUE(m_system.Boxes().empty());
}

TEST_F(ConfigDialogTest, TheBrowseButtonPutsOnlyAChosenPathInTheField) {
    Load();
    m_system.QueueOpenFileAnswer("/tmp/a.emf");
    // The answers are used in the order they were queued. The empty one stands for a chooser
    // closed without a choice.
    m_system.QueueOpenFileAnswer(std::nullopt);
    Run([](FakeHost& h) {
        // The path field refuses typing, so the browse button is the way to change it.
        EXPECT_FALSE(h.Type(IDC_COMPASS_IMAGE, "typed.emf"));
        ASSERT_TRUE(h.Click(IDC_BROWSE_COMPASS));
        EXPECT_EQ(h.GetText(IDC_COMPASS_IMAGE), "/tmp/a.emf");
        ASSERT_TRUE(h.Click(IDC_BROWSE_COMPASS));  // cancelled
        EXPECT_EQ(h.GetText(IDC_COMPASS_IMAGE), "/tmp/a.emf");
        h.Escape();
    });
    // The cancelled chooser is counted too, since it was opened.
    ASSERT_EQ(m_system.ChooserFilters().size(), 2u);
    EXPECT_EQ(m_system.ChooserFilters()[0].label, "Enhanced Meta File (*.emf)");
    EXPECT_EQ(m_system.ChooserFilters()[0].pattern, "*.emf");
    // Escape discards the path that was shown in the field, and the record keeps its preset.
    EXPECT_EQ(m_dialog->m_compassImagePath, "mobile.emf");
}

TEST_F(ConfigDialogTest, AStopOutsideZeroTo359OrNotANumberIsRefused) {
    // 360 is the first value past the range, and "+5" is refused although it could be read as 5.
    // 4294967296 is 2 to the power of 32: a 32-bit conversion that ignored overflow would turn it
    // into 0 and accept it as north.
    const char* refused[] = {"360", "", "   ", "abc", "-1", "+5", "4294967296"};
    for (const char* text : refused) {
        m_dialog.reset();
        // Stop 90 selects "other", so the azimuth field is enabled and can be typed into.
        StoreRotator(1, 90);
        Load();
        // The fake system lives through the whole loop. Without clearing, the count of one box
        // below would hold only for the first text.
        m_system.ClearBoxes();
        const Record before = RecordOf(*m_dialog);
        const int result = Run([&](FakeHost& h) {
            // A second setting is changed as well, so that the comparison with before would reveal
            // an OK that copied some fields before it refused the stop.
            ASSERT_TRUE(h.Choose(IDC_GPS_PORT, 4));
            ASSERT_TRUE(h.Type(IDC_STOP_AZIMUTH, text));
            h.Enter();
            // The refusal keeps the dialog open and puts the focus on the field to be corrected.
            EXPECT_FALSE(h.Ended()) << '"' << text << '"';
            EXPECT_EQ(h.GetFocus(), IDC_STOP_AZIMUTH) << '"' << text << '"';
            h.Escape();
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(m_system.Boxes().size(), 1u) << '"' << text << '"';
        // text is a char pointer, so the string_view makes this compare characters and not
        // addresses. The message for a number too large has to name the limit.
        if (text == std::string_view("360")) {
            EXPECT_NE(m_system.Boxes()[0].text.find("359"), std::string::npos);
        }
        // Annuler after the refusal leaves the record as it was.
        EXPECT_EQ(RecordOf(*m_dialog), before) << '"' << text << '"';
    }
}

TEST_F(ConfigDialogTest, AStoredStopOf400IsShownAndMustBeBroughtIntoRange) {
    // Loading does not limit the value: 400 is neither 0 nor 180 and so appears under "other". The
    // range is checked only when OK is pressed.
    StoreRotator(1, 400);
    Load();
    const int result = Run([](FakeHost& h) {
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "400");
        EXPECT_EQ(h.GetCheck(IDC_STOP_OTHER), 1);
        EXPECT_TRUE(h.IsEnabled(IDC_STOP_AZIMUTH));
        ASSERT_TRUE(h.Click(IDOK));
        EXPECT_FALSE(h.Ended());
        ASSERT_TRUE(h.Type(IDC_STOP_AZIMUTH, "200"));
        h.Enter();
    });
    EXPECT_EQ(result, IDOK);
    // One box from the refused 400. The second attempt with 200 passes without a message.
    EXPECT_EQ(m_system.Boxes().size(), 1u);
    EXPECT_EQ(m_dialog->m_stopAzimuth, 200u);
}

TEST_F(ConfigDialogTest, AnnulerChangesNothingAndTheNextOpeningShowsTheRecord) {
    StoreRotator(1, 180);
    Load();
    const Record before = RecordOf(*m_dialog);
    m_system.QueueOpenFileAnswer("/tmp/other.emf");
    // The script changes the ports, stop, rotation, image and coordinate format, so a setting that
    // leaks through Cancel shows up in the comparison.
    EXPECT_EQ(Run([](FakeHost& h) {
                  ASSERT_TRUE(h.Choose(IDC_GPS_PORT, 0));
                  ASSERT_TRUE(h.Choose(IDC_MOTOR_PORT, 2));
                  ASSERT_TRUE(h.Click(IDC_STOP_NORTH));
                  ASSERT_TRUE(h.Click(IDC_ROTATION_CLOCKWISE));
                  ASSERT_TRUE(h.Click(IDC_BROWSE_COMPASS));
                  ASSERT_TRUE(h.Click(IDC_COORD_DECIMAL));
                  ASSERT_TRUE(h.Click(IDCANCEL));
              }),
              IDCANCEL);
    EXPECT_EQ(RecordOf(*m_dialog), before);
    // The same dialog object is opened again without Load. Its controls must be filled from the
    // record, not from what the cancelled script left behind.
    Run([](FakeHost& h) {
        EXPECT_EQ(h.GetCurSel(IDC_GPS_PORT), 1);
        EXPECT_EQ(h.GetCurSel(IDC_MOTOR_PORT), 1);
        EXPECT_EQ(h.GetCheck(IDC_STOP_SOUTH), 1);
        EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "180");
        // Rotation and coordinate format were not stored, so their presets 1 (inverse) and 0
        // (degrees, minutes, seconds) are shown.
        EXPECT_EQ(h.GetCheck(IDC_ROTATION_INVERSE), 1);
        EXPECT_EQ(h.GetText(IDC_COMPASS_IMAGE), "mobile.emf");
        EXPECT_EQ(h.GetCheck(IDC_COORD_DMS), 1);
    });
}

TEST_F(ConfigDialogTest, WithoutARotatorOutputTheRecordHoldsNoPort) {
    m_rotatorAvailable = false;
    // Both endings are tried because the port must be 0 after Cancel too, not only when OK copies
    // the controls.
    for (const int ending : {IDOK, IDCANCEL}) {
        m_dialog.reset();
        StoreRotator(2, 45);
        Load();
        const int result = Run([&](FakeHost& h) {
            EXPECT_EQ(h.GetCurSel(IDC_MOTOR_PORT), 0);
            EXPECT_FALSE(h.IsEnabled(IDC_MOTOR_PORT));
            // The fake refuses a choice in a disabled list, as a user would be unable to make one.
            EXPECT_FALSE(h.Choose(IDC_MOTOR_PORT, 1));
            for (const int key : kRotatorControls) {
                EXPECT_FALSE(h.IsEnabled(key)) << key;
            }
            EXPECT_EQ(h.GetText(IDC_STOP_AZIMUTH), "45");
            ASSERT_TRUE(h.Click(ending));
        });
        EXPECT_EQ(result, ending);
        EXPECT_EQ(m_dialog->m_motorPort, 0) << "ending " << ending;
        // Only the port is dropped; the stored stop of 45 survives both endings.
        EXPECT_EQ(m_dialog->m_stopAzimuth, 45u);
    }
}

TEST_F(ConfigDialogTest, AListWithoutSelectionKeepsTheStoredValue) {
    // The GPS list runs from 0 to 4, so port 9 has no entry to select and the list reports -1.
    m_store.Set("GPS", "Port", 9u);
    StoreRotator(7, 180);
    Load();
    const int result = Run([](FakeHost& h) {
        EXPECT_EQ(h.GetCurSel(IDC_GPS_PORT), -1);
        EXPECT_EQ(h.GetCurSel(IDC_MOTOR_PORT), -1);
        EXPECT_TRUE(h.IsEnabled(IDC_STOP_NORTH));  // no selection counts as a port
        ASSERT_TRUE(h.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // The -1 of a list without selection must not reach the record on OK. Otherwise pressing OK
    // without touching anything would lose the stored 9 and 7.
    EXPECT_EQ(m_dialog->m_gpsPort.load(), 9);
    EXPECT_EQ(m_dialog->m_motorPort, 7);
}

// Each opening asks anew what every port stands for: the open list names the
// device after the port, a port without one keeps its name, "Aucun" is never
// asked about, and the closed list still shows the name.
TEST_F(ConfigDialogTest, OpenGpsListNamesTheDeviceBehindEachPort) {
    m_store.Set("GPS", "Port", 2u);
    // The index is the COM number. Position 0 is a filler, and an empty name means that no device
    // is known for that port.
    std::vector<std::string> devices = {"", "u-blox 7 (ttyACM0)", "gpsd localhost", "", "ttyS3"};
    std::vector<int> asked;
    // The lambda keeps references to asked and devices, so both must outlive the openings below,
    // and changes to devices are seen at the next question.
    Load().SetGpsPortDescriber([&](int com) {
        asked.push_back(com);
        return devices.at(static_cast<std::size_t>(com));
    });
    Run([](FakeHost& h) {
        EXPECT_EQ(h.OpenItemTexts(IDC_GPS_PORT),
                  (std::vector<std::string>{"Aucun", "COM1 — u-blox 7 (ttyACM0)",
                                            "COM2 — gpsd localhost", "COM3", "COM4 — ttyS3"}));
        // The longer names are only labels: the selection is still found by its position, 2.
        EXPECT_EQ(h.GetCurSel(IDC_GPS_PORT), 2);
    });
    // Checked before the second opening, which adds its own questions to the list. 0 is absent
    // because "Aucun" stands for no port.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4}));
    devices[1] = "";  // unplugged between two openings
    devices[3] = "u-blox 8 (ttyACM1)";
    Run([](FakeHost& h) {
        // COM1 has lost its device and shows the bare name without a dash, while COM3 has gained
        // one. Names remembered from the first opening would fail here.
        EXPECT_EQ(h.OpenItemTexts(IDC_GPS_PORT),
                  (std::vector<std::string>{"Aucun", "COM1", "COM2 — gpsd localhost",
                                            "COM3 — u-blox 8 (ttyACM1)", "COM4 — ttyS3"}));
    });
}
