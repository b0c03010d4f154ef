/*
 * Loads the settings from the store into members, lets the dialog edit them and writes them back.
 * The constructor reads; DoDataExchange moves values between members and controls and takes them
 * over once the whole exchange has succeeded; Save does the writing, so an accepted dialog reaches
 * the store only then. OnNotify sends list changes and clicks to handlers that keep the stop and
 * rotation controls in step with the motor port. The owner's callbacks are optional, and each is
 * tested before it is called.
 */
#include "config/config_dlg.h"

#include <algorithm>
#include <vector>

#include "config/hidden_settings.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace orvalen {

namespace {

// Section and entry names are the keys of settings already stored: rename one and its old value is
// no longer found, so the default takes over.
constexpr std::string_view kGpsSection = "GPS";
constexpr std::string_view kMotorSection = "Moteur";
constexpr std::string_view kConfigSection = "Config";
constexpr std::string_view kCompassSection = "Compas";
constexpr std::string_view kPortEntry = "Port";
constexpr std::string_view kRotationEntry = "Rotation";
constexpr std::string_view kStopEntry = "Butée";
constexpr std::string_view kCoordEntry = "Coord";
constexpr std::string_view kImageEntry = "Image";

constexpr int kDefaultGpsPort = 1;             // COM1
constexpr int kDefaultMotorPort = 0;           // "Aucun"
constexpr int kDefaultRotation = 1;            // "Inverse"
constexpr unsigned kDefaultStopAzimuth = 180;  // "Sud"
constexpr int kDefaultCoordFormat = 0;         // degrees, minutes, seconds
constexpr std::string_view kDefaultCompassImage = "mobile.emf";

constexpr unsigned kNorthAzimuth = 0;
constexpr unsigned kSouthAzimuth = 180;
constexpr unsigned kMinStopAzimuth = 0;
constexpr unsigned kMaxStopAzimuth = 359;
constexpr int kNoRotatorPort = 0;  // item "Aucun" of the parallel-port list
constexpr int kNoSelection = -1;

// The choice has no entry of its own in the store and is derived from the azimuth: 0 gives north,
// 180 south and, say, 90 the free field.
int StopChoiceFor(unsigned azimuth) {
    if (azimuth == kNorthAzimuth) {
        return kStopNorth;
    }
    return azimuth == kSouthAzimuth ? kStopSouth : kStopOther;
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// m_stopAzimuth has to stay declared before m_stopChoice, which is computed from it, and the reads
// use `store` because m_store is declared after the settings and is not bound yet.
CConfigDlg::CConfigDlg(ProfileStore& store, std::function<bool()> rotatorAvailable)
    // Stored integers keep their 32 bits in the member's own type.
    : Dialog(ConfigDialogTemplate()),
      m_gpsPort(static_cast<int>(store.GetProfileInt(kGpsSection, kPortEntry, kDefaultGpsPort))),
      m_motorPort(
          static_cast<int>(store.GetProfileInt(kMotorSection, kPortEntry, kDefaultMotorPort))),
      m_rotation(
          static_cast<int>(store.GetProfileInt(kMotorSection, kRotationEntry, kDefaultRotation))),
      m_stopAzimuth(store.GetProfileInt(kMotorSection, kStopEntry, kDefaultStopAzimuth)),
      m_stopChoice(StopChoiceFor(m_stopAzimuth)),
      m_coordFormat(
          static_cast<int>(store.GetProfileInt(kConfigSection, kCoordEntry, kDefaultCoordFormat))),
      m_compassImagePath(
          store.GetProfileString(kCompassSection, kImageEntry, kDefaultCompassImage)),
      m_store(store),
      m_rotatorAvailable(std::move(rotatorAvailable)) {}

void CConfigDlg::Save() {
    m_store.WriteProfileInt(kGpsSection, kPortEntry, m_gpsPort.load());
    m_store.WriteProfileInt(kMotorSection, kPortEntry, m_motorPort);
    m_store.WriteProfileInt(kMotorSection, kRotationEntry, m_rotation);
    m_store.WriteProfileInt(kMotorSection, kStopEntry, static_cast<int>(m_stopAzimuth));
    m_store.WriteProfileInt(kConfigSection, kCoordEntry, m_coordFormat);
    m_store.WriteProfileString(kCompassSection, kImageEntry, m_compassImagePath);
    // Adds just the entries that the store lacks; one already there stays, even if its value is
    // out of range.
    WriteMissingHiddenSettings(m_store);
}

void CConfigDlg::DoDataExchange(DataExchange& dx) {
    // Read into copies: a refused OK leaves the record as it was, so that
    // Annuler after it still changes nothing.
    int gpsPort = m_gpsPort.load();
    int motorPort = m_motorPort;
    int rotation = m_rotation;
    unsigned stopAzimuth = m_stopAzimuth;
    int stopChoice = m_stopChoice;
    std::string compassImagePath = m_compassImagePath;
    int coordFormat = m_coordFormat;

    dx.ComboIndex(IDC_GPS_PORT, gpsPort);
    dx.ComboIndex(IDC_MOTOR_PORT, motorPort);
    dx.Radio(IDC_ROTATION_CLOCKWISE, rotation);
    dx.Text(IDC_STOP_AZIMUTH, stopAzimuth);
    // Has to follow the Text call, so that it tests the number just read and not the copy of the
    // old one; 359 passes, 360 does not.
    dx.MinMaxUInt(stopAzimuth, kMinStopAzimuth, kMaxStopAzimuth);
    dx.Radio(IDC_STOP_NORTH, stopChoice);
    dx.Text(IDC_COMPASS_IMAGE, compassImagePath);
    dx.Radio(IDC_COORD_DMS, coordFormat);
    // Ends the call both when the controls were merely being filled and when a check failed; the
    // members are untouched so far.
    if (!dx.SaveAndValidate() || dx.Failed()) {
        return;
    }

    // A list shows no selection only when the store held an index outside
    // it; the stored value then stands rather than an index no user expects.
    if (gpsPort != kNoSelection) {
        m_gpsPort = gpsPort;
    }
    if (motorPort != kNoSelection) {
        m_motorPort = motorPort;
    }
    m_rotation = rotation;
    // The number comes from the text field even for north and south, which works because
    // OnStopNorth and OnStopSouth write 0 or 180 there.
    m_stopAzimuth = stopAzimuth;
    m_stopChoice = stopChoice;
    m_compassImagePath = std::move(compassImagePath);
    m_coordFormat = coordFormat;
}

bool CConfigDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    if (!m_rotatorAvailable || !m_rotatorAvailable()) {
        // Changes the member as well as the list, so the port is dropped even if the dialog is
        // then cancelled, and Save stores 0.
        m_motorPort = kNoRotatorPort;
        Host().SetCurSel(IDC_MOTOR_PORT, kNoRotatorPort);
        Host().SetEnabled(IDC_MOTOR_PORT, false);
    }
    // Reads the list's selection, so it must come after the list may have been set to "Aucun".
    OnSelchangeMotorPort();
    DescribeGpsPorts();
    Host().SetButtonPicture(IDC_BROWSE_COMPASS, IDB_BROWSE);
    return true;
}

bool CConfigDlg::OnNotify(int id, int code) {
    if (code == CBN_SELCHANGE && id == IDC_MOTOR_PORT) {
        OnSelchangeMotorPort();
        return true;
    }
    // A selection change in another list, such as the GPS ports, ends here as not handled.
    if (code != BN_CLICKED) {
        return false;
    }
    switch (id) {
        case IDC_STOP_NORTH:
            OnStopNorth();
            return true;
        case IDC_STOP_SOUTH:
            OnStopSouth();
            return true;
        case IDC_STOP_OTHER:
            OnStopOther();
            return true;
        case IDC_BROWSE_COMPASS:
            OnBrowseCompassImage();
            return true;
        default:
            return false;
    }
}

void CConfigDlg::DescribeGpsPorts() {
    // Without a describer the list keeps the plain names from the template.
    if (!m_describeGpsPort) {
        return;
    }
    const std::vector<ControlTemplate>& controls = ConfigDialogTemplate().controls;
    const auto list = std::find_if(controls.begin(), controls.end(),
                                   [](const ControlTemplate& c) { return c.id == IDC_GPS_PORT; });
    if (list == controls.end()) {
        return;
    }
    // Item n is COMn; item 0, "Aucun", stands for no device.
    for (std::size_t n = 1; n < list->items.size(); ++n) {
        const int comNumber = static_cast<int>(n);
        const std::string device = m_describeGpsPort(comNumber);
        // For item 3 the text is the template's name, a dash and the device. An empty answer sends
        // an empty text, not a name with a dash and nothing after it.
        Host().SetOpenItemText(IDC_GPS_PORT, comNumber,
                               device.empty() ? std::string() : list->items[n] + " — " + device);
    }
}

void CConfigDlg::OnSelchangeMotorPort() {
    DialogHost& host = Host();
    // No selection counts as a port.
    const int port = host.GetCurSel(IDC_MOTOR_PORT);
    // The port is compared first, so the callback is not asked about "Aucun". While no callback is
    // set, every real port gets the stop and rotation controls.
    const bool on = port != kNoRotatorPort && !(m_selfStopping && m_selfStopping(port));
    host.SetEnabled(IDC_STOP_NORTH, on);
    host.SetEnabled(IDC_STOP_SOUTH, on);
    host.SetEnabled(IDC_STOP_OTHER, on);
    // The field needs both a port that uses the stop and the free choice; with north or south its
    // number is fixed.
    host.SetEnabled(IDC_STOP_AZIMUTH, on && host.GetCheck(IDC_STOP_OTHER) != 0);
    host.SetEnabled(IDC_ROTATION_CLOCKWISE, on);
    host.SetEnabled(IDC_ROTATION_INVERSE, on);
}

void CConfigDlg::OnStopNorth() {
    // The field is disabled but still read on OK, so the azimuth must be written into it; a
    // changed radio button alone would leave the old number.
    Host().SetText(IDC_STOP_AZIMUTH, "0");
    Host().SetEnabled(IDC_STOP_AZIMUTH, false);
}

void CConfigDlg::OnStopSouth() {
    Host().SetText(IDC_STOP_AZIMUTH, "180");
    Host().SetEnabled(IDC_STOP_AZIMUTH, false);
}

void CConfigDlg::OnStopOther() {
    // Leaves the number standing, so after "Sud" the user starts from 180.
    Host().SetEnabled(IDC_STOP_AZIMUTH, true);
}

void CConfigDlg::OnBrowseCompassImage() {
    const FileFilter filter{"Enhanced Meta File (*.emf)", "*.emf"};
    std::string path;
    // A cancelled chooser leaves the field alone. A chosen path goes into the control only, and
    // m_compassImagePath follows when OK is accepted.
    if (Host().ChooseOpenFile(filter, "emf", path)) {
        Host().SetText(IDC_COMPASS_IMAGE, path);
    }
}

}  // namespace orvalen
