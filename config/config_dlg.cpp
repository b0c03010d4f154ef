/*
 * Carries the GPS, rotator, coordinate format and compass image settings from the store to the
 * dialog's controls and back. The constructor reads them into members, DoDataExchange moves them
 * between members and controls, and Save writes the members to the store, so Save has to follow a
 * successful exchange. The chosen rotator port decides which stop and rotation controls are
 * enabled. Two optional callbacks, one naming the device on a port and one telling whether a
 * port's rotator stops by itself, need to be set before the dialog opens to shape its first
 * display.
 */
#include "config/config_dlg.h"

#include <algorithm>
#include <vector>

#include "config/settings.h"
#include "platform/translation.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace orvalen {

namespace {

constexpr unsigned kNorthAzimuth = 0;
constexpr unsigned kSouthAzimuth = 180;
constexpr int kNoRotatorPort = 0;  // item "Aucun" of the parallel-port list
constexpr int kNoSelection = -1;

// The choice is derived, not stored: 0 gives north, 180 south, and anything else, 181 for
// instance, the free entry.
int StopChoiceFor(unsigned azimuth) {
    if (azimuth == kNorthAzimuth) {
        return kStopNorth;
    }
    return azimuth == kSouthAzimuth ? kStopSouth : kStopOther;
}

}  // namespace

const DialogRoute CConfigDlg::kMessageTable[] = {
    Route<&CConfigDlg::OnSelchangeMotorPort>(IDC_MOTOR_PORT, CBN_SELCHANGE),
    Route<&CConfigDlg::OnStopNorth>(IDC_STOP_NORTH, BN_CLICKED),
    Route<&CConfigDlg::OnStopSouth>(IDC_STOP_SOUTH, BN_CLICKED),
    Route<&CConfigDlg::OnStopOther>(IDC_STOP_OTHER, BN_CLICKED),
    Route<&CConfigDlg::OnBrowseCompassImage>(IDC_BROWSE_COMPASS, BN_CLICKED),
};

// Members are initialised in the order the class declares them, so m_stopAzimuth must be declared
// before m_stopChoice, which is computed from it.
CConfigDlg::CConfigDlg(ProfileStore& store, std::function<bool()> rotatorAvailable)
    : Dialog(ConfigDialogTemplate(), kMessageTable),
      m_gpsPort(ReadSetting(store, kGpsPortSetting)),
      m_motorPort(ReadSetting(store, kRotatorPortSetting)),
      m_rotation(ReadSetting(store, kRotatorRotationSetting)),
      // The store keeps 32 bits: a negative one reads as the unsigned one it was.
      m_stopAzimuth(static_cast<unsigned>(ReadSetting(store, kRotatorStopSetting))),
      m_stopChoice(StopChoiceFor(m_stopAzimuth)),
      m_coordFormat(ReadSetting(store, kCoordFormatSetting)),
      m_compassImagePath(ReadSetting(store, kCompassImageSetting)),
      m_store(store),
      m_rotatorAvailable(std::move(rotatorAvailable)) {}

void CConfigDlg::Save() {
    WriteSetting(m_store, kGpsPortSetting, m_gpsPort.load());
    WriteSetting(m_store, kRotatorPortSetting, m_motorPort);
    WriteSetting(m_store, kRotatorRotationSetting, m_rotation);
    // Reverses the constructor's cast, so the stored bits survive: -1 is held as 4294967295 and
    // written as -1 again.
    WriteSetting(m_store, kRotatorStopSetting, static_cast<int>(m_stopAzimuth));
    WriteSetting(m_store, kCoordFormatSetting, m_coordFormat);
    WriteSetting(m_store, kCompassImageSetting, m_compassImagePath);
    WriteMissingSettings(m_store);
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

    dx.ComboIndex(kGpsPortSetting.control, gpsPort);
    dx.ComboIndex(kRotatorPortSetting.control, motorPort);
    dx.Radio(kRotatorRotationSetting.control, rotation);
    dx.Text(kRotatorStopSetting.control, stopAzimuth,
            Within<unsigned>{static_cast<unsigned>(kRotatorStopSetting.minValue),
                             static_cast<unsigned>(kRotatorStopSetting.maxValue)});
    dx.Radio(IDC_STOP_NORTH, stopChoice);
    dx.Text(kCompassImageSetting.control, compassImagePath);
    dx.Radio(kCoordFormatSetting.control, coordFormat);
    // The first test ends a pass that only fills the controls, the second a refused entry. Past
    // this point every value is accepted, so the members change together or not at all.
    if (!dx.SaveAndValidate() || dx.Failed()) {
        return;
    }

    // A list shows no selection only when the store held an index outside
    // it; the stored value then stands rather than an index no user expects.
    if (gpsPort != kNoSelection) {
        // A stored port of 40 in a list of 20 items comes back as -1; the member then keeps 40 and
        // Save writes it again.
        m_gpsPort = gpsPort;
    }
    if (motorPort != kNoSelection) {
        m_motorPort = motorPort;
    }
    m_rotation = rotation;
    m_stopAzimuth = stopAzimuth;
    // Typing 180 under the free entry keeps that choice for this object, but a dialog built later
    // from the store opens on south.
    m_stopChoice = stopChoice;
    m_compassImagePath = std::move(compassImagePath);
    m_coordFormat = coordFormat;
}

bool CConfigDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // An empty callback counts as no rotator, and testing it first avoids the exception that
    // calling it would throw. Member and list are both set to 0 so that they agree.
    if (!m_rotatorAvailable || !m_rotatorAvailable()) {
        m_motorPort = kNoRotatorPort;
        Host().SetCurSel(IDC_MOTOR_PORT, kNoRotatorPort);
        Host().SetEnabled(IDC_MOTOR_PORT, false);
    }
    // Called directly so that the controls match the port shown before the user changes anything;
    // it has to come after the reset above, because it reads the list's selection.
    OnSelchangeMotorPort();
    DescribeGpsPorts();
    Host().SetButtonPicture(IDC_BROWSE_COMPASS, IDB_BROWSE);
    return true;
}

void CConfigDlg::DescribeGpsPorts() {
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
        // For item 3, "COM3", and a device called "GPS mouse", the text is "COM3 — GPS mouse".
        // With no device name an empty text is passed.
        Host().SetOpenItemText(IDC_GPS_PORT, comNumber,
                               device.empty() ? std::string() : list->items[n] + " — " + device);
    }
}

void CConfigDlg::OnSelchangeMotorPort() {
    DialogHost& host = Host();
    // No selection counts as a port.
    const int port = host.GetCurSel(IDC_MOTOR_PORT);
    // Port 0 turns the stop and rotation controls off, and so does a port whose rotator stops by
    // itself. Without that callback, any other port turns them on.
    const bool on = port != kNoRotatorPort && !(m_selfStopping && m_selfStopping(port));
    host.SetEnabled(IDC_STOP_NORTH, on);
    host.SetEnabled(IDC_STOP_SOUTH, on);
    host.SetEnabled(IDC_STOP_OTHER, on);
    // The azimuth can be edited only under the free entry, so an enabled port alone is not enough.
    host.SetEnabled(IDC_STOP_AZIMUTH, on && host.GetCheck(IDC_STOP_OTHER) != 0);
    host.SetEnabled(IDC_ROTATION_CLOCKWISE, on);
    host.SetEnabled(IDC_ROTATION_INVERSE, on);
}

void CConfigDlg::OnStopNorth() {
    // The exchange takes the azimuth from this field, not from the radio buttons, so the field
    // must be written even though it is then disabled.
    Host().SetText(IDC_STOP_AZIMUTH, "0");
    Host().SetEnabled(IDC_STOP_AZIMUTH, false);
}

void CConfigDlg::OnStopSouth() {
    Host().SetText(IDC_STOP_AZIMUTH, "180");
    Host().SetEnabled(IDC_STOP_AZIMUTH, false);
}

void CConfigDlg::OnStopOther() {
    // The field keeps the last azimuth as a starting value.
    Host().SetEnabled(IDC_STOP_AZIMUTH, true);
}

void CConfigDlg::OnBrowseCompassImage() {
    const FileFilter filter{ORV_TR("CConfigDlg", "Enhanced Meta File (*.emf)"), "*.emf"};
    std::string path;
    if (Host().ChooseOpenFile(filter, "emf", path)) {
        // Only the control changes here; the member follows when the exchange accepts the dialog,
        // so cancelling still drops the chosen path.
        Host().SetText(IDC_COMPASS_IMAGE, path);
    }
}

}  // namespace orvalen
