// The real windows as a keyboard user and a screen reader meet them: radio
// groups, mnemonics, and the names and roles Qt's accessibility interface
// hands to AT-SPI.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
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
        EXPECT_EQ(edits, 29);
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
            {IDC_ANTENNA_AZIMUTH, "Azimut antenne"},
            {IDC_GOTO_AZIMUTH, "Aller à"},
            {IDC_SUN_LOCAL, "Ici"},
            {IDC_SUN_CORR, "Là-bas"},
            {IDC_CORR_COUNTRY, "Pays"},
            {IDC_MAP_BUTTON, "Carte du globe"},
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

// The real widgets follow the dialog layer's rule: a label leads to its
// field as the window shows it now, and not into a disabled one; a picture
// button's letter is its own.
TEST(KeyboardAccess, MnemonicsLeadToTheFieldShownNow) {
    ProbeDialog dialog(StationDialogTemplate(), [&](ProbeDialog& d, QtDialogHost& host) {
        const auto press = [&](Qt::Key key) {
            host.SetFocus(IDC_CORR_LON_HEMI);
            Press(key, Qt::AltModifier);
            return host.GetFocus();
        };
        EXPECT_EQ(press(Qt::Key_Q), IDC_CORR_LOCATOR);
        EXPECT_EQ(press(Qt::Key_T), IDC_CORR_LAT_DEG);
        EXPECT_EQ(press(Qt::Key_C), IDC_CORR_LOCATOR);  // a group box's letter
        EXPECT_EQ(press(Qt::Key_S), IDC_REVERSE_AZIMUTH);
        // Qt presses a button after showing it pressed for a moment.
        press(Qt::Key_F);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.CommandsWith(BN_CLICKED).empty(); }));
        EXPECT_EQ(d.CommandsWith(BN_CLICKED), std::vector<int>{IDC_CONFIG_BUTTON});
        // The decimal form.
        for (const int key : {IDC_CORR_LAT_DEG, IDC_CORR_LAT_MIN, IDC_CORR_LAT_SEC}) {
            host.SetVisible(key, false);
        }
        host.SetVisible(IDC_CORR_LAT_DECIMAL, true);
        host.SetText(IDC_CORR_LAT_DECIMAL, "48,89597");
        EXPECT_EQ(press(Qt::Key_T), IDC_CORR_LAT_DECIMAL);
        // Its text selected, as Tab leaves it: what is typed replaces it.
        QTest::keyClicks(QApplication::focusWidget(), "45,5");
        EXPECT_EQ(host.GetText(IDC_CORR_LAT_DECIMAL), "45,5");
        // Disabled, as while a receiver drives the station.
        host.SetEnabled(IDC_LOCAL_LOCATOR, false);
        EXPECT_EQ(press(Qt::Key_L), IDC_CORR_LON_HEMI);
        EXPECT_EQ(press(Qt::Key_O), IDC_CORR_LON_HEMI);
    });
    dialog.Run();
}

}  // namespace
