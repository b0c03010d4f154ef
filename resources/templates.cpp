/*
 * Describes the program's three dialogs as data: size, font, frame flags and a list of controls
 * with their position, style, list items and picture. Each function builds its template on the
 * first call and then returns the same constant object, so a caller may keep the reference but
 * must hold any changing state elsewhere. The order of the controls carries meaning: a label or
 * group box with a mnemonic stands before the field it leads to, and a control with kGroup opens a
 * group that runs until the next one.
 */
#include "resources/templates.h"

#include <string>

#include "platform/build_info.h"
#include "platform/dialog.h"
#include "resources/resource_ids.h"

namespace orvalen {

namespace {

using K = ControlKind;
using namespace ctl;

// Edits of the main window take Tab and scroll sideways unless said otherwise.
constexpr unsigned kEdit = kBorder | kTabStop | kAutoHScroll;
// Right-aligned, so that the digits end beside the mark that follows the field, such as the degree
// sign.
constexpr unsigned kNumberEdit = kEdit | kRightAlign;
// Built without kEdit because it must not carry kTabStop: Tab passes over the computed fields and
// stops only where the user can type or choose.
constexpr unsigned kResultEdit = kBorder | kAutoHScroll | kRightAlign | kReadOnly;

}  // namespace

// The version goes through std::string because it is joined to a literal, which is why the
// template is built at run time. The empty braces in the icon's row stand for the list items, so
// that IDR_MAINFRAME lands in the picture field after them. OK is the only button.
const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate t{
        IDD_ABOUTBOX,
        "A propos de Orvalen",
        217,
        66,
        "MS Sans Serif",
        8,
        dlg::kSystemMenu,
        {
            {K::Icon, kNoId, "", 11, 14, 20, 20, 0, {}, IDR_MAINFRAME},
            {K::Label, kNoId, "Orvalen version " + std::string(kOrvalenVersion), 40, 10, 119, 8,
             kNoPrefix},
            {K::Label, kNoId, "Azimuts et distance entre deux QRA", 40, 25, 133, 8},
            {K::DefPushButton, IDOK, "OK", 178, 15, 32, 14, kTabStop},
            {K::Label, kNoId,
             "Ligne de commande : local=AANNAA pour spécifier le QRA local, Dest=AANNAA pour "
             "spécifier le QRA du correspondant.",
             7, 40, 203, 20, kCentre | kSunken},
        },
    };
    return t;
}

// Each coordinate has two sets of edits on the same strip: degrees, minutes and seconds from 138
// to 186, and one decimal edit from 139 to 186 (139 + 47). Only one set can be shown at a time,
// and the unit label at 188 serves both, starting as the seconds mark. The mnemonics are all
// different, hence "L&atitude" for the local station but "La&titude" for the correspondent; a new
// label needs a letter still free. In the hemisphere lists N and E are item 0, S and O item 1. The
// GPS box starts disabled.
const DialogTemplate& StationDialogTemplate() {
    static const DialogTemplate t{
        IDD_STATION_DIALOG,
        "Orvalen v" + std::string(kOrvalenVersion),
        330,
        118,
        "MS Sans Serif",
        10,
        dlg::kMinimizeBox | dlg::kSystemMenu | dlg::kTaskbarButton,
        {
            {K::GroupBox, kNoId, "L&ocal :", 2, 3, 210, 46},
            {K::Label, kNoId, "QRA &Locator :", 11, 19, 49, 11, kRightAlign},
            {K::Edit, IDC_LOCAL_LOCATOR, "", 65, 18, 32, 12, kEdit},
            {K::Label, kNoId, "L&atitude :", 100, 19, 35, 11, kRightAlign},
            {K::Edit, IDC_LOCAL_LAT_DEG, "", 138, 18, 16, 12, kNumberEdit},
            {K::Label, IDC_LOCAL_LAT_DEG_MARK, "°", 155, 19, 4, 8},
            {K::Edit, IDC_LOCAL_LAT_MIN, "", 159, 18, 11, 12, kNumberEdit},
            {K::Label, IDC_LOCAL_LAT_MIN_MARK, "'", 171, 19, 4, 8},
            {K::Edit, IDC_LOCAL_LAT_SEC, "", 175, 18, 11, 12, kNumberEdit},
            {K::Edit, IDC_LOCAL_LAT_DECIMAL, "", 139, 18, 47, 12, kNumberEdit},
            {K::Label, IDC_LOCAL_LAT_UNIT, "\"", 188, 19, 4, 8},
            {K::ComboBox, IDC_LOCAL_LAT_HEMI, "", 193, 18, 16, 29, kTabStop, {"N", "S"}},
            {K::CheckBox, IDC_GPS_CHECK, "&GPS", 8, 34, 25, 10, kTabStop | kDisabled},
            {K::Label, kNoId, "Azim &mobile :", 36, 35, 43, 11, kRightAlign},
            {K::Edit, IDC_MOBILE_AZIMUTH, "", 82, 34, 15, 12, kNumberEdit},
            {K::Label, kNoId, "Lo&ngitude :", 100, 34, 35, 11, kRightAlign},
            {K::Edit, IDC_LOCAL_LON_DEG, "", 138, 33, 16, 12, kNumberEdit},
            {K::Label, IDC_LOCAL_LON_DEG_MARK, "°", 155, 34, 4, 8},
            {K::Edit, IDC_LOCAL_LON_MIN, "", 159, 33, 11, 12, kNumberEdit},
            {K::Label, IDC_LOCAL_LON_MIN_MARK, "'", 171, 34, 4, 8},
            {K::Edit, IDC_LOCAL_LON_SEC, "", 175, 33, 11, 12, kNumberEdit},
            {K::Edit, IDC_LOCAL_LON_DECIMAL, "", 139, 33, 47, 12, kNumberEdit},
            {K::Label, IDC_LOCAL_LON_UNIT, "\"", 188, 34, 4, 8},
            {K::ComboBox, IDC_LOCAL_LON_HEMI, "", 193, 33, 16, 29, kTabStop, {"E", "O"}},
            {K::GroupBox, kNoId, "&Correspondant :", 2, 54, 210, 43},
            {K::Label, kNoId, "&QRA Locator :", 11, 66, 49, 11, kRightAlign},
            {K::Edit, IDC_CORR_LOCATOR, "", 64, 65, 33, 12, kEdit},
            {K::Label, kNoId, "La&titude :", 100, 66, 35, 11, kRightAlign},
            {K::Edit, IDC_CORR_LAT_DEG, "", 138, 65, 16, 12, kNumberEdit},
            {K::Label, IDC_CORR_LAT_DEG_MARK, "°", 155, 66, 4, 8},
            {K::Edit, IDC_CORR_LAT_MIN, "", 159, 65, 11, 12, kNumberEdit},
            {K::Label, IDC_CORR_LAT_MIN_MARK, "'", 171, 66, 4, 8},
            {K::Edit, IDC_CORR_LAT_SEC, "", 175, 65, 11, 12, kNumberEdit},
            {K::Edit, IDC_CORR_LAT_DECIMAL, "", 139, 65, 47, 12, kNumberEdit},
            {K::Label, IDC_CORR_LAT_UNIT, "\"", 188, 66, 4, 8},
            {K::ComboBox, IDC_CORR_LAT_HEMI, "", 193, 65, 16, 29, kTabStop, {"N", "S"}},
            {K::Label, kNoId, "&Son azimut :", 14, 81, 65, 11, kRightAlign},
            {K::Edit, IDC_REVERSE_AZIMUTH, "", 82, 80, 15, 12, kResultEdit},
            {K::Label, kNoId, "Longit&ude :", 100, 81, 35, 11, kRightAlign},
            {K::Edit, IDC_CORR_LON_DEG, "", 138, 80, 16, 12, kNumberEdit},
            {K::Label, IDC_CORR_LON_DEG_MARK, "°", 155, 81, 4, 8},
            {K::Edit, IDC_CORR_LON_MIN, "", 159, 80, 11, 12, kNumberEdit},
            {K::Label, IDC_CORR_LON_MIN_MARK, "'", 171, 81, 4, 8},
            {K::Edit, IDC_CORR_LON_SEC, "", 175, 80, 11, 12, kNumberEdit},
            {K::Edit, IDC_CORR_LON_DECIMAL, "", 139, 80, 47, 12, kNumberEdit},
            {K::Label, IDC_CORR_LON_UNIT, "\"", 188, 81, 4, 8},
            {K::ComboBox, IDC_CORR_LON_HEMI, "", 193, 80, 16, 29, kTabStop, {"E", "O"}},
            {K::PushButton, IDC_ABOUT_BUTTON, "", 2, 103, 12, 12, kTabStop, {}, IDB_ABOUT},
            {K::PushButton, IDC_CONFIG_BUTTON, "", 15, 103, 12, 12, kTabStop, {}, IDB_CONFIG},
            {K::Label, kNoId, "Azimut &réel :", 29, 104, 37, 11, kRightAlign},
            {K::Edit, IDC_TRUE_AZIMUTH, "", 68, 103, 15, 12, kResultEdit},
            {K::Label, kNoId, "Az&imut relatif :", 87, 104, 41, 11, kRightAlign},
            {K::Edit, IDC_RELATIVE_AZIMUTH, "", 131, 103, 15, 12, kResultEdit},
            {K::Label, kNoId, "&Distance :", 150, 104, 31, 10, kRightAlign},
            {K::Edit, IDC_DISTANCE, "", 184, 103, 28, 12, kResultEdit},
            {K::PictureBox, IDC_COMPASS_BOX, "Compas", 215, 3, 112, 112},
        },
    };
    return t;
}

// kGroup on "Nord" and "Montre" keeps the stop and rotation buttons apart, so that choosing a
// direction does not clear the stop; kGroup on the azimuth edit ends the stop group after "Autre".
// A button added to a group belongs after its first one, without kGroup. The stop and rotation
// controls start disabled, while the motor port list does not. "Aucun" is item 0 of both port
// lists, so an item's index equals its port number as written here: COM3 is item 3. The caption
// "Button1" gives way to the picture, whose name, "Parcourir", becomes the tooltip.
const DialogTemplate& ConfigDialogTemplate() {
    static const DialogTemplate t{
        IDD_CONFIG_DIALOG,
        "Configuration",
        250,
        114,
        "MS Sans Serif",
        8,
        dlg::kSystemMenu,
        {
            {K::GroupBox, kNoId, "&Image compas :", 7, 7, 236, 30},
            {K::Edit, IDC_COMPASS_IMAGE, "", 13, 18, 204, 15, kBorder | kReadOnly | kAutoHScroll},
            {K::PushButton,
             IDC_BROWSE_COMPASS,
             "Button1",
             221,
             18,
             16,
             15,
             kTabStop,
             {},
             IDB_BROWSE},
            {K::GroupBox, kNoId, "Commande moteur", 7, 41, 145, 66},
            {K::Label, kNoId, "Port &parallèle :", 13, 51, 46, 8, kGroup},
            {K::ComboBox,
             IDC_MOTOR_PORT,
             "",
             61,
             50,
             54,
             55,
             kVScroll | kTabStop,
             {"Aucun", "LPT1 (378)", "LPT2 (278)", "LPT3 (3BC)"}},
            {K::GroupBox, kNoId, "&Butée", 14, 64, 75, 39},
            {K::RadioButton, IDC_STOP_NORTH, "Nord", 20, 74, 31, 10, kDisabled | kGroup | kTabStop},
            {K::RadioButton, IDC_STOP_SOUTH, "Sud", 54, 74, 27, 10, kDisabled},
            {K::RadioButton, IDC_STOP_OTHER, "Autre", 20, 86, 30, 10, kDisabled},
            {K::Edit, IDC_STOP_AZIMUTH, "", 53, 85, 29, 14,
             kBorder | kDigitsOnly | kAutoHScroll | kDisabled | kGroup | kTabStop},
            {K::GroupBox, kNoId, "Sens &Rotation", 93, 64, 55, 38},
            {K::RadioButton, IDC_ROTATION_CLOCKWISE, "Montre", 99, 73, 36, 10,
             kDisabled | kGroup | kTabStop},
            {K::RadioButton, IDC_ROTATION_INVERSE, "Inverse", 99, 86, 37, 10, kDisabled},
            {K::GroupBox, kNoId, "GPS", 157, 41, 86, 23, kGroup},
            {K::Label, kNoId, "Port &série :", 165, 50, 34, 8, kGroup},
            {K::ComboBox,
             IDC_GPS_PORT,
             "",
             201,
             48,
             37,
             56,
             kVScroll | kGroup | kTabStop,
             {"Aucun", "COM1", "COM2", "COM3", "COM4"}},
            {K::GroupBox, kNoId, "Coordonnées", 157, 66, 86, 23},
            {K::RadioButton, IDC_COORD_DMS, "° ' \"", 159, 75, 27, 10, kGroup},
            {K::RadioButton, IDC_COORD_DECIMAL, "Décimales", 194, 75, 48, 10},
            {K::DefPushButton, IDOK, "OK", 158, 93, 40, 14, kTabStop},
            {K::PushButton, IDCANCEL, "&Annuler", 203, 93, 40, 14, kTabStop},
        },
    };
    return t;
}

}  // namespace orvalen
