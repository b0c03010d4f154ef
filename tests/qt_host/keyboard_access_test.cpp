// The real windows as a keyboard user and a screen reader meet them: radio
// groups, mnemonics, and the names and roles Qt's accessibility interface
// hands to AT-SPI.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <set>
#include <string>

#include "config/config_dlg.h"
#include "platform/qt/control_text.h"
#include "probe_dialog.h"
#include "resources/templates.h"
#include "station/station_state.h"

using namespace orvalen;

namespace {

std::string Utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

QAccessibleInterface* Accessible(QtDialogHost& host, int key) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(host.Widget(key));
    EXPECT_NE(a, nullptr) << "control " << key;
    return a;
}

std::string NameOf(QtDialogHost& host, int key) {
    QAccessibleInterface* a = Accessible(host, key);
    return a != nullptr ? Utf8(a->text(QAccessible::Name)) : std::string();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

constexpr int kRotatorRadios[] = {IDC_STOP_NORTH, IDC_STOP_SOUTH, IDC_STOP_OTHER,
                                  IDC_ROTATION_CLOCKWISE, IDC_ROTATION_INVERSE};

// Tab enters each group on its checked button; the arrows move and check
// within the group, round at its ends, and never leave it.
TEST(KeyboardAccess, RadioGroupsKeepTheirArrowKeys) {
    std::vector<int> focus;
    ProbeDialog dialog(ConfigDialogTemplate(), [&](ProbeDialog& d, QtDialogHost& host) {
        for (const int key : kRotatorRadios) {
            host.SetEnabled(key, true);
        }
        host.SetEnabled(IDC_STOP_AZIMUTH, true);
        host.SetCheck(IDC_STOP_SOUTH, 1);
        host.SetCheck(IDC_ROTATION_INVERSE, 1);
        host.SetCheck(IDC_COORD_DECIMAL, 1);
        host.SetFocus(IDC_MOTOR_PORT);
        const auto record = [&] { focus.push_back(host.GetFocus()); };

        Press(Qt::Key_Tab);
        record();  // the checked "Sud"
        Press(Qt::Key_Down);
        record();  // "Autre"
        EXPECT_EQ(host.GetCheck(IDC_STOP_OTHER), 1);
        EXPECT_EQ(host.GetCheck(IDC_STOP_SOUTH), 0);
        Press(Qt::Key_Right);
        record();  // round to "Nord", not on to the stop field
        Press(Qt::Key_Left);
        record();  // back round to "Autre"
        EXPECT_EQ(host.GetCheck(IDC_STOP_OTHER), 1);
        EXPECT_EQ(host.GetCheck(IDC_STOP_NORTH), 0);
        Press(Qt::Key_Tab);
        record();  // the stop field
        Press(Qt::Key_Tab);
        record();  // the checked "Inverse"
        Press(Qt::Key_Up);
        record();  // "Montre"
        Press(Qt::Key_Tab);
        record();  // the GPS port
        Press(Qt::Key_Tab);
        record();  // the checked "Décimales" of the coordinate form
        Press(Qt::Key_Left);
        record();
        EXPECT_EQ(host.GetCheck(IDC_COORD_DMS), 1);
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        record();  // back out of the group
        const std::vector<int> clicked = {IDC_STOP_OTHER, IDC_STOP_NORTH, IDC_STOP_OTHER,
                                          IDC_ROTATION_CLOCKWISE, IDC_COORD_DMS};
        EXPECT_EQ(d.CommandsWith(BN_CLICKED), clicked);
    });
    dialog.Run();
    const std::vector<int> expected = {
        IDC_STOP_SOUTH,         IDC_STOP_OTHER,   IDC_STOP_NORTH,
        IDC_STOP_OTHER,         IDC_STOP_AZIMUTH, IDC_ROTATION_INVERSE,
        IDC_ROTATION_CLOCKWISE, IDC_GPS_PORT,     IDC_COORD_DECIMAL,
        IDC_COORD_DMS,          IDC_GPS_PORT};
    EXPECT_EQ(focus, expected);
}

// Radio buttons are radio buttons to a screen reader; the configuration's
// fields are named after the label or group box before them.
TEST(KeyboardAccess, ConfigurationRolesAndNames) {
    ProbeDialog dialog(ConfigDialogTemplate(), [&](ProbeDialog&, QtDialogHost& host) {
        for (const int key :
             {IDC_STOP_NORTH, IDC_STOP_SOUTH, IDC_STOP_OTHER, IDC_ROTATION_CLOCKWISE,
              IDC_ROTATION_INVERSE, IDC_COORD_DMS, IDC_COORD_DECIMAL}) {
            QAccessibleInterface* a = Accessible(host, key);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::RadioButton) << "control " << key;
        }
        const std::pair<int, const char*> names[] = {
            {IDC_COMPASS_IMAGE, "Image compas"}, {IDC_BROWSE_COMPASS, "Parcourir"},
            {IDC_MOTOR_PORT, "Port parallèle"},  {IDC_STOP_AZIMUTH, "Butée"},
            {IDC_GPS_PORT, "Port série"},        {IDC_STOP_SOUTH, "Sud"},
        };
        for (const auto& [key, name] : names) {
            EXPECT_EQ(NameOf(host, key), name) << "control " << key;
        }
        EXPECT_EQ(Utf8(Accessible(host, IDC_STOP_SOUTH)->text(QAccessible::Description)), "Butée");
    });
    dialog.Run();
}

TEST(KeyboardAccess, MainWindowNamesEveryFieldAndPicture) {
    const DialogTemplate& t = StationDialogTemplate();
    ProbeDialog dialog(t, [&](ProbeDialog&, QtDialogHost& host) {
        int edits = 0;
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const ControlTemplate& c = t.controls[i];
            if (c.kind == ControlKind::Edit || c.kind == ControlKind::ComboBox) {
                edits += c.kind == ControlKind::Edit ? 1 : 0;
                EXPECT_NE(NameOf(host, c.id), "") << "control " << c.id;
            }
        }
        EXPECT_EQ(edits, 23);
        const std::pair<int, const char*> names[] = {
            {IDC_LOCAL_LOCATOR, "QRA Locator"},
            {IDC_LOCAL_LAT_DEG, "Latitude"},
            {IDC_LOCAL_LAT_MIN, "Latitude, minutes"},
            {IDC_LOCAL_LAT_SEC, "Latitude, secondes"},
            {IDC_LOCAL_LAT_DECIMAL, "Latitude"},
            {IDC_CORR_LON_HEMI, "Longitude, hémisphère"},
            {IDC_MOBILE_AZIMUTH, "Azim mobile"},
            {IDC_RELATIVE_AZIMUTH, "Azimut relatif"},
            {IDC_ABOUT_BUTTON, "À propos"},
            {IDC_CONFIG_BUTTON, "Configuration"},
            {IDC_COMPASS_BOX, "Compas"},
        };
        for (const auto& [key, name] : names) {
            EXPECT_EQ(NameOf(host, key), name) << "control " << key;
        }
        // The two stations' fields differ by their group.
        EXPECT_EQ(Utf8(Accessible(host, IDC_LOCAL_LOCATOR)->text(QAccessible::Description)),
                  "Local");
        EXPECT_EQ(Utf8(Accessible(host, IDC_CORR_LOCATOR)->text(QAccessible::Description)),
                  "Correspondant");
        // A list keeps its name once an item is chosen; the item is its value.
        host.SetCurSel(IDC_LOCAL_LON_HEMI, 1);
        EXPECT_EQ(NameOf(host, IDC_LOCAL_LON_HEMI), "Longitude, hémisphère");
        EXPECT_EQ(Utf8(Accessible(host, IDC_LOCAL_LON_HEMI)->text(QAccessible::Value)), "O");
        EXPECT_EQ(Accessible(host, IDC_LOCAL_LON_HEMI)->role(), QAccessible::ComboBox);
        EXPECT_EQ(Utf8(Accessible(host, IDC_LOCAL_LON_HEMI)->text(QAccessible::Description)),
                  "Local");
        EXPECT_EQ(Utf8(host.Widget(IDC_ABOUT_BUTTON)->toolTip()), "À propos");
        EXPECT_EQ(Utf8(host.Widget(IDC_CONFIG_BUTTON)->toolTip()), "Configuration");
    });
    dialog.Run();
}

// Each mnemonic of the main window is its own and leads to its field.
TEST(KeyboardAccess, MainWindowMnemonicsAreUniqueAndLeadToTheirFields) {
    const DialogTemplate& t = StationDialogTemplate();
    std::multiset<char> letters;
    for (const ControlTemplate& c : t.controls) {
        const std::size_t amp = c.text.find('&');
        if (amp != std::string::npos && amp + 1 < c.text.size()) {
            letters.insert(static_cast<char>(std::tolower(c.text[amp + 1])));
        }
    }
    for (const char letter : letters) {
        EXPECT_EQ(letters.count(letter), 1u) << letter;
    }
    EXPECT_GE(letters.size(), 10u);
    ProbeDialog dialog(t, [&](ProbeDialog&, QtDialogHost& host) {
        const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Q, IDC_CORR_LOCATOR},
                                                {Qt::Key_L, IDC_LOCAL_LOCATOR},
                                                {Qt::Key_M, IDC_MOBILE_AZIMUTH},
                                                {Qt::Key_T, IDC_CORR_LAT_DEG}};
        for (const auto& [key, target] : keys) {
            Press(key, Qt::AltModifier);
            EXPECT_EQ(host.GetFocus(), target) << QKeySequence(key).toString().toStdString();
        }
    });
    dialog.Run();
}

}  // namespace
