#include "window/station_dlg.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "compass/card_letters.h"
#include "compass/compass_face.h"
#include "compass/emf.h"
#include "compass/needle.h"
#include "config/settings.h"
#include "country/country_position.h"
#include "country/station_text.h"
#include "dx/dx_grid.h"
#include "geodesy/angle.h"
#include "geodesy/bearing.h"
#include "geodesy/coordinates.h"
#include "geodesy/locator.h"
#include "gps/gps_messages.h"
#include "gps/port_advice.h"
#include "platform/ascii.h"
#include "platform/data_files.h"
#include "platform/number_text.h"
#include "platform/system_error_text.h"
#include "platform/thread_latency.h"
#include "platform/translation.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "rotator/parallel_rotator.h"
#include "rotator/rotator_byte.h"
#include "station/command_line.h"
#include "window/about_dlg.h"
#include "window/station_window.h"

namespace orvalen {

using namespace station_window;

namespace {

// Where the picture of this name is read. The default card, in a language
// whose west is W, is its W twin when that lies beside it (ours, then); any
// other picture is read as named.
std::string CardFile(const std::string& name) {
    std::string path = FindDataFile(name);
    if (name != kCompassImageSetting.defaultValue || ShownWestLetter() != WestLetter::W) {
        return path;
    }
    const std::string twin = FindDataFile(kDefaultCardWithW);
    std::error_code error;
    const bool besideIt =
        std::filesystem::path(twin).parent_path() == std::filesystem::path(path).parent_path() &&
        std::filesystem::exists(twin, error);
    return besideIt ? twin : path;
}

// CheckAnyLocator's refusals and the classes of FindLocatorCharacterFault:
// geodesy/ knows no translation, so they are marked here and translated where
// the box shows them.
constexpr const char* kLocatorRefusals[] = {
    ORV_TR_NOOP("Locator", "Le QRA doit avoir une longueur de 4, 6, 8 ou 10 caractères"),
    ORV_TR_NOOP("Locator", "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA"),
};
[[maybe_unused]] constexpr const char* kLocatorClasses[] = {
    ORV_TR_NOOP("Locator", "lettre de A à S attendue"),
    ORV_TR_NOOP("Locator", "chiffre de 0 à 9 attendu"),
    ORV_TR_NOOP("Locator", "lettre de A à X attendue"),
};

// CheckAnyLocator's refusal in the user's language; for a text of the wrong
// form, a second line names the first character outside its class. Empty for
// a valid locator, `checked` then filled.
std::string LocatorRefusal(std::string_view given, AnyLocator& checked) {
    const char* problem = CheckAnyLocator(given, checked);
    if (problem == nullptr) {
        return {};
    }
    std::string text = Translate("Locator", problem);
    const std::optional<LocatorCharacterFault> fault = FindLocatorCharacterFault(checked.text);
    if (std::string_view(problem) == kLocatorRefusals[1] && fault) {
        text += "\n" + FillText(ORV_TR("Locator", "Caractère %1 %2 : %3"),
                                {std::to_string(fault->position), Quoted(fault->character),
                                 Translate("Locator", fault->expected)});
    }
    return text;
}

// No whole-degree azimuth gives this angle, so the first unforced draw always draws.
constexpr double kNoNeedleYet = 5.0;
// The plain background of the picture box, under a needle drawn without a picture.
constexpr Rgb kCompassBackground{240, 240, 240};

// The controls of each coordinate line: the whole-number edits with their
// marks, shown in the D/M/S form; the decimal edit, shown in the decimal
// form; the unit label after both.
struct CoordinateLine {
    int dms[5];
    int decimal;
    int unit;
};
constexpr CoordinateLine kCoordinateLines[] = {
    {{IDC_LOCAL_LAT_DEG, IDC_LOCAL_LAT_DEG_MARK, IDC_LOCAL_LAT_MIN, IDC_LOCAL_LAT_MIN_MARK,
      IDC_LOCAL_LAT_SEC},
     IDC_LOCAL_LAT_DECIMAL,
     IDC_LOCAL_LAT_UNIT},
    {{IDC_LOCAL_LON_DEG, IDC_LOCAL_LON_DEG_MARK, IDC_LOCAL_LON_MIN, IDC_LOCAL_LON_MIN_MARK,
      IDC_LOCAL_LON_SEC},
     IDC_LOCAL_LON_DECIMAL,
     IDC_LOCAL_LON_UNIT},
    {{IDC_CORR_LAT_DEG, IDC_CORR_LAT_DEG_MARK, IDC_CORR_LAT_MIN, IDC_CORR_LAT_MIN_MARK,
      IDC_CORR_LAT_SEC},
     IDC_CORR_LAT_DECIMAL,
     IDC_CORR_LAT_UNIT},
    {{IDC_CORR_LON_DEG, IDC_CORR_LON_DEG_MARK, IDC_CORR_LON_MIN, IDC_CORR_LON_MIN_MARK,
      IDC_CORR_LON_SEC},
     IDC_CORR_LON_DECIMAL,
     IDC_CORR_LON_UNIT},
};
constexpr std::string_view kSecondsMark = "\"";
constexpr std::string_view kDegreeMark = "°";

// Why the settings file was set aside, in the program's language whatever
// the system's.
std::string RefusalReason(int error) {
    switch (error) {
        case EFBIG:
            return FillText(ORV_TR("CStationDlg",
                                   "il dépasse %1 Mio, bien plus qu'un fichier de "
                                   "réglages ; Orvalen ne le lit pas"),
                            {std::to_string(kMaxProfileFileSize >> 20)});
        case EACCES:
        case EPERM:
            return ORV_TR("CStationDlg",
                          "lecture refusée : les droits du fichier, ou de l'un de ses dossiers, "
                          "ne permettent pas de le lire");
        case EISDIR:
            return ORV_TR("CStationDlg", "c'est un dossier, pas un fichier");
        case EINVAL:
            return ORV_TR("CStationDlg", "ce n'est pas un fichier ordinaire");
        case ELOOP:
            return ORV_TR("CStationDlg",
                          "trop de liens symboliques à suivre (une boucle de liens ?)");
        case ENOTDIR:
            return ORV_TR("CStationDlg", "un élément de son chemin n'est pas un dossier");
        case EIO:
            return ORV_TR("CStationDlg", "erreur d'entrée-sortie en le lisant");
        default: {
            const std::string number =
                FillText(ORV_TR("CStationDlg", "erreur %1"), {std::to_string(error)});
            const std::string system = SystemErrorText(error);
            return system.empty() ? number : system + ", " + number;
        }
    }
}

// The default card, read once from the bytes the program draws.
std::shared_ptr<const EmfPicture> DefaultCardPicture() {
    static const std::shared_ptr<const EmfPicture> card =
        ParseEnhMetaFile(DefaultCompassCard(ShownWestLetter()));
    return card;
}

}  // namespace

namespace {

std::array<RotatorTarget, 3> ParseTargets(const StationServices& services) {
    std::array<RotatorTarget, 3> targets;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        targets[i] = ParseRotatorTarget(services.lptTargets[i]);
    }
    return targets;
}

}  // namespace

const DialogRoute CStationDlg::kMessageTable[] = {
    Route<&CStationDlg::OnKillFocusLocalLocator>(IDC_LOCAL_LOCATOR, EN_KILLFOCUS),
    Route<&CStationDlg::OnKillFocusCorrLocator>(IDC_CORR_LOCATOR, EN_KILLFOCUS),
    Route<&CStationDlg::OnKillFocusMobileAzimuth>(IDC_MOBILE_AZIMUTH, EN_KILLFOCUS),
    Route<&CStationDlg::OnAboutButton>(IDC_ABOUT_BUTTON, BN_CLICKED),
    Route<&CStationDlg::OnMapButton>(IDC_MAP_BUTTON, BN_CLICKED),
    Route<&CStationDlg::OnMapButton>(IDC_COMPASS_BOX, STN_DBLCLK),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LAT_DEG, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LAT_MIN, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LAT_SEC, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LON_DEG, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LON_MIN, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LON_SEC, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LAT_HEMI, CBN_SELCHANGE),
    Route<&CStationDlg::OnLocalDmsChanged>(IDC_LOCAL_LON_HEMI, CBN_SELCHANGE),
    Route<&CStationDlg::OnLocalDecimalChanged>(IDC_LOCAL_LAT_DECIMAL, EN_KILLFOCUS),
    Route<&CStationDlg::OnLocalDecimalChanged>(IDC_LOCAL_LON_DECIMAL, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LAT_DEG, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LAT_MIN, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LAT_SEC, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LON_DEG, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LON_MIN, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LON_SEC, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LAT_HEMI, CBN_SELCHANGE),
    Route<&CStationDlg::OnCorrDmsChanged>(IDC_CORR_LON_HEMI, CBN_SELCHANGE),
    Route<&CStationDlg::OnCorrDecimalChanged>(IDC_CORR_LAT_DECIMAL, EN_KILLFOCUS),
    Route<&CStationDlg::OnCorrDecimalChanged>(IDC_CORR_LON_DECIMAL, EN_KILLFOCUS),
    Route<&CStationDlg::OnGpsCheck>(IDC_GPS_CHECK, BN_CLICKED),
    Route<&CStationDlg::OnConfigButton>(IDC_CONFIG_BUTTON, BN_CLICKED),
    Route<&CStationDlg::OnFollowCheck>(IDC_FOLLOW_CHECK, BN_CLICKED),
    Route<&CStationDlg::OnLongPathCheck>(IDC_LONG_PATH_CHECK, BN_CLICKED),
    Route<&CStationDlg::OnGotoButton>(IDC_GOTO_BUTTON, BN_CLICKED),
    Route<&CStationDlg::OnStopButton>(IDC_STOP_BUTTON, BN_CLICKED),
    Route<&CStationDlg::OnParkButton>(IDC_PARK_BUTTON, BN_CLICKED),
    Route<&CStationDlg::OnTargetChange>(IDC_TARGET_COMBO, CBN_SELCHANGE),
};

// ---- Construction and destruction ----

CStationDlg::CStationDlg(const StationServices& services, std::string_view commandLine)
    : Dialog(StationDialogTemplate(), kMessageTable),
      StationState(services.store,
                   [&ports = services.parallelPorts, targets = ParseTargets(services)] {
                       // A rotator through Hamlib counts as a port.
                       return RotatorOutputAvailable(ports) ||
                              std::any_of(targets.begin(), targets.end(),
                                          [](const auto& t) { return t.DrivenByHamlib(); });
                   }),
      m_services(services),
      m_rotatorOutput(services.parallelPorts),
      m_rotatorTargets(ParseTargets(services)),
      m_rotatorDeadband(ReadSetting(services.store, kRotatorDeadbandSetting)),
      m_rotatorInterval(ReadSetting(services.store, kRotatorIntervalSetting)),
      m_reversalWait(ReadSetting(services.store, kRotatorReversalSetting)),
      m_stopOnClose(ReadSetting(services.store, kRotatorStopOnCloseSetting) == 1),
      m_stationHeight(ReadSetting(services.store, kStationAltitudeSetting)),
      m_lastNeedleAngle(kNoNeedleYet),
      m_lastAntennaAngle(kNoNeedleYet),
      m_dxPort(ReadSetting(services.store, kWsjtPort)),
      m_dxAddress(*ParseIpv4(kWsjtAddress.defaultValue)) {
    // A malformed address reads as the default, as any malformed setting does.
    if (const std::optional<std::uint32_t> address =
            ParseIpv4(ReadSetting(services.store, kWsjtAddress))) {
        m_dxAddress = *address;
    }
    if (const int refused = services.store.RefusedAtStart(); refused != 0) {
        // The main window does not exist yet: no owner.
        m_services.dialogs.MessageBox(
            FillText(ORV_TR("CStationDlg",
                            "Le fichier de réglages « %1 » ne peut pas être lu : %2.\n\nCette "
                            "session utilise les réglages par défaut. Le fichier est gardé tel "
                            "quel : il ne sera pas réécrit à la fermeture."),
                     {services.store.Location(), RefusalReason(refused)}),
            Tr(kUnreadableSettingsCaption), BoxIcon::Warning);
    }
    // An empty or malformed park azimuth is the controller's own park.
    if (const std::optional<int> park =
            ParseWholeNumber(ReadSetting(services.store, kRotatorParkSetting));
        park && *park >= 0 && *park <= kLastDegree) {
        m_parkAzimuth = *park;
    }
    m_config.SetGpsPortDescriber(
        [&ports = services.serialPorts](int comNumber) { return ports.Describe(comNumber); });
    m_config.SetSelfStoppingPorts([this](int port) {
        return port >= kFirstLpt && port <= kLastLpt &&
               m_rotatorTargets[static_cast<std::size_t>(port - 1)].DrivenByHamlib();
    });
    // The main window does not exist yet: the boxes have no owner.
    const CommandLineChoice choice = ParseCommandLine(commandLine);
    for (const std::string& token : choice.unknownTokens) {
        m_services.dialogs.MessageBox(token, Tr(kCommandLineCaption), BoxIcon::Warning);
    }
    if (choice.localLocator) {
        m_localLocator = *choice.localLocator;
        m_locatorFromCommandLine[0] = true;
    }
    if (choice.corrLocator) {
        m_corrLocator = *choice.corrLocator;
        m_locatorFromCommandLine[1] = true;
    }
    m_gpsEnabled = true;
    ReloadCompassImage();
}

CStationDlg::~CStationDlg() {
    // Only reached with live threads when the window never got destroyed.
    StopGpsReader();
    StopDxListener();
}

void CStationDlg::SaveSettings() {
    if (m_services.store.RefusedAtStart() != 0) {
        return;  // kept as it is, as the box at start said
    }
    const int error = Save();
    if (error == 0) {
        return;
    }
    // Without a word the locators of the run would be lost unnoticed.
    std::string text =
        FillText(ORV_TR("CStationDlg", "Les réglages n'ont pas pu être écrits dans %1"),
                 {m_services.store.Location()});
    const std::string reason = SystemErrorText(error);
    if (!reason.empty()) {
        text += "\n\n";
        text += reason;
    }
    m_services.dialogs.MessageBox(text, Tr(kSettingsCaption), BoxIcon::Warning);
}

// ---- Dialog steps ----

bool CStationDlg::OnInitDialog() {
    HandlerScope scope(*this);
    Dialog::OnInitDialog();
    Host().SetWindowIcon(IDR_MAINFRAME);
    Host().SetButtonPicture(IDC_ABOUT_BUTTON, IDB_ABOUT);
    Host().SetButtonPicture(IDC_CONFIG_BUTTON, IDB_CONFIG);
    ShowCoordinateFormat();
    ShowAntennaControls();
    // The stop acts from anywhere in the window, and while a box is open.
    Host().SetAppShortcut(kStopKey, IDC_STOP_BUTTON);
    m_mobileAzimuth = 0;
    StartCountryLoad();
    // Both checked first: the local decoding computes against the
    // correspondent, which must not be a refused one's zeros (nor a saved
    // callsign's, which waits for the country file).
    const int refusedField = RefuseStartLocators();
    if (refusedField != 0) {
        UpdateData(false);  // the results go empty
    }
    // The target chosen last: a sky target takes the antenna from the start.
    RestoreTarget();
    m_holdHamlibCommand = true;
    for (const Station station : {Station::Local, Station::Corr}) {
        if (HasPosition(station) || (station == Station::Corr && m_corrAwaitingCountry)) {
            DecodeLocator(station);
        }
    }
    m_holdHamlibCommand = false;
    if (std::exchange(m_hamlibCommandHeld, false)) {
        CommandHamlibRotator(FollowedAzimuth(), RotatorOrderKind::Follow);
    }
    WatchRotator();
    m_skyReady = true;
    UpdateSkyTarget();
    StartElementFile();
    ShowSunTimes();
    m_minuteClock.emplace(Host().Poster());
    if (m_services.mapCardsOffThread) {
        m_mapCompass.MakeCardsOffThread(
            [&poster = Host().Poster()] { poster.Post(WM_MAP_CARD_READY, 0); });
    }
    StartGpsReader();
    StartDxListener();
    if (!m_pictureWarning.empty()) {
        Host().Poster().Post(WM_COMPASS_WARNING, 0);
    }
    if (refusedField == 0) {
        return true;
    }
    // The text to mend, as after a refused locator typed.
    Host().SetFocus(refusedField);
    Host().SelectAllText(refusedField);
    return false;
}

int CStationDlg::RefuseStartLocators() {
    int refusedField = 0;
    for (const Station station : {Station::Local, Station::Corr}) {
        std::string& locator = Locator(station);
        std::transform(locator.begin(), locator.end(), locator.begin(), UpperAscii);
        if (station == Station::Corr && ClassifyStationText(locator) == StationTextKind::Callsign) {
            // No position until it is looked up.
            ClearPosition(station);
            m_corrAwaitingCountry = true;
            continue;
        }
        AnyLocator checked;
        const std::string problem = LocatorRefusal(locator, checked);
        if (problem.empty()) {
            continue;
        }
        ClearPosition(station);
        const bool local = station == Station::Local;
        const bool typed = m_locatorFromCommandLine[local ? 0 : 1];
        const std::string pattern =
            local
                ? (typed ? ORV_TR("CStationDlg", "QRA local de la ligne de commande %1 : %2")
                         : ORV_TR("CStationDlg", "QRA local enregistré %1 : %2"))
                : (typed
                       ? ORV_TR("CStationDlg", "QRA correspondant de la ligne de commande %1 : %2")
                       : ORV_TR("CStationDlg", "QRA correspondant enregistré %1 : %2"));
        Host().MessageBox(FillText(pattern, {Quoted(locator), problem}), Tr(kLocatorCaption),
                          BoxIcon::Exclamation);
        if (refusedField == 0) {
            refusedField = LocatorField(station);
        }
    }
    return refusedField;
}

void CStationDlg::DoDataExchange(DataExchange& dx) {
    ExchangeStationState(dx, *this);
}

bool CStationDlg::OnCommand(int id, int code) {
    if (id != IDOK || code != BN_CLICKED) {
        return Dialog::OnCommand(id, code);
    }
    // Enter: what leaving the focused field would run; the focus stays and
    // the window stays open. In the field of an azimuth by hand, its button.
    if (Host().GetFocus() == IDC_GOTO_AZIMUTH) {
        OnGotoButton();
        return true;
    }
    OnCommand(Host().GetFocus(), EN_KILLFOCUS);
    return true;
}

void CStationDlg::OnCancel() {
    m_closing = true;  // the workers stop sending
    Dialog::OnCancel();
}

void CStationDlg::OnPaint() {
    // Minimised, the window system shows the program's icon.
    if (!Host().IsMinimized()) {
        DrawCompass(true);
    }
}

void CStationDlg::OnDestroy() {
    // Also when the window goes without a cancel, as at logout.
    BeginClosing();
    m_closing = true;
    StopGpsReader();
    StopDxListener();
    StopCountryLoad();
    StopElementFile();
    // The rotator's handle is closed before the window goes; a turn under
    // way goes on to its target unless [Moteur] ArretFermeture says stop.
    if (m_rotatorWorker) {
        m_rotatorWorker->Stop(m_stopOnClose);
    }
    m_minuteClock.reset();
    m_mapCompass.StopMakingCards();
    m_rotatorWorker.reset();
    // The map's window goes with the main one; its place is kept for the next run.
    if (m_mapWindow) {
        m_mapWindowGeometry = m_mapWindow->LastGeometry();
        m_mapWindow.reset();
    }
}

void CStationDlg::OnMessage(unsigned message, std::uintptr_t wParam) {
    if (message == WM_DX_GRID) {
        OnDxGrid();  // runs the edit chain, with its own guards
        return;
    }
    if (message == WM_COUNTRY_FILE) {
        OnCountryFileRead();  // as WM_DX_GRID
        return;
    }
    if (message == WM_GPS_UPDATE && !m_gpsSeen) {
        // The first fix takes the focus to the correspondent's locator. An
        // edit in a correspondent field is the user's, not the receiver's to
        // overwrite: that field's own handler runs first, as at any focus move.
        LeaveCorrField();
    }
    HandlerScope scope(*this);
    switch (message) {
        case WM_GPS_UPDATE:
            ApplyGpsFix();
            OnGpsUpdate();
            break;
        case WM_GPS_HEADING:
            OnGpsHeading();
            break;
        case WM_GPS_RESET:
            ResetGpsState();
            break;
        case WM_GPS_PORT_ERROR:
            ShowPortError(wParam);
            break;
        case WM_COMPASS_WARNING:
            ShowPictureWarning();
            break;
        case WM_DX_BIND_ERROR:
            ShowDxBindError(wParam);
            break;
        case WM_DX_SETTINGS_WARNING:
            ShowDxSettingsWarning();
            break;
        case WM_ROTATOR_FAULT:
            ShowRotatorFault();
            break;
        case WM_ROTATOR_POSITION:
            OnRotatorPosition();
            break;
        case WM_CLOCK_MINUTE:
            OnClockMinute();
            break;
        case WM_MAP_CARD_READY:
            DrawCompass(false);
            if (m_mapWindow) {
                m_mapWindow->CardReady();
            }
            break;
        case WM_CLOCK_SECOND:
            UpdateSkyTarget();
            break;
        case WM_ELEMENT_FILE_READ:
            OnElementFile();
            break;
        default:
            Dialog::OnMessage(message, wParam);
    }
}

// ---- The edit chain ----

void CStationDlg::OnKillFocusLocalLocator() {
    RunEditHandler([this] { DecodeLocator(Station::Local); });
}

void CStationDlg::OnKillFocusCorrLocator() {
    // The user's text wins over a grid that waited for the field to be left.
    m_waitingGrid.reset();
    RunEditHandler([this] { DecodeLocator(Station::Corr); });
}

void CStationDlg::OnKillFocusMobileAzimuth() {
    RunEditHandler([this] {
        ComputeBearing();
        DrawCompass(false);
        ShowSunTimes();
        UpdateData(false);
    });
}

void CStationDlg::OnLocalDmsChanged() {
    RunEditHandler([this] {
        DmsToDecimalForm(Station::Local);
        ApplyCoordinates(Station::Local);
    });
}

void CStationDlg::OnLocalDecimalChanged() {
    RunEditHandler([this] {
        DecimalToDmsForm(Station::Local);
        ApplyCoordinates(Station::Local);
    });
}

void CStationDlg::OnCorrDmsChanged() {
    RunEditHandler([this] {
        DmsToDecimalForm(Station::Corr);
        ApplyCoordinates(Station::Corr);
    });
}

void CStationDlg::OnCorrDecimalChanged() {
    RunEditHandler([this] {
        DecimalToDmsForm(Station::Corr);
        ApplyCoordinates(Station::Corr);
    });
}

void CStationDlg::OnAboutButton() {
    HandlerScope scope(*this);
    CAboutDlg about(AboutCountryFileLine());
    about.DoModal(m_services.dialogs, &Host());
}

void CStationDlg::OnConfigButton() {
    HandlerScope scope(*this);
    const int gpsPortBefore = m_config.m_gpsPort;
    const int motorPortBefore = m_config.m_motorPort;
    if (m_config.DoModal(m_services.dialogs, &Host()) != IDOK) {
        return;
    }
    ReloadCompassImage();
    if (m_config.m_gpsPort != gpsPortBefore) {
        m_services.wake.Signal();
    }
    if (m_config.m_motorPort != motorPortBefore) {
        // The old rotator's handle closes now; the new one opens at the next command.
        if (m_rotatorWorker) {
            m_rotatorWorker->Forget();
        }
        m_antennaAzimuth.reset();
        ShowAntennaAzimuth();
        WatchRotator();
    }
    ShowAntennaControls();
    ShowCoordinateFormat();
    Host().Invalidate(0, true);
}

void CStationDlg::DecodeLocator(Station station) {
    std::string& text = Locator(station);
    std::transform(text.begin(), text.end(), text.begin(), UpperAscii);
    if (station == Station::Corr && ClassifyStationText(text) == StationTextKind::Callsign) {
        LookUpCorrespondent();
        return;
    }
    AnyLocator locator;
    if (const std::string problem = LocatorRefusal(text, locator); !problem.empty()) {
        Host().MessageBox(problem, Tr(kLocatorCaption), BoxIcon::Exclamation);
        // Back to the text to mend, as after a refused number; the field the
        // focus went to runs no handler for this move.
        Host().SetFocus(LocatorField(station));
        Host().SelectAllText(LocatorField(station));
        return;
    }
    const bool wasCallsign = station == Station::Corr && !m_countryLine.empty();
    if (station == Station::Corr) {
        m_corrAwaitingCountry = false;
        ShowCountryLine({});
    }
    // The locator of the present coordinates: they stay where they are.
    if (HasPosition(station) && !locator.Fine() &&
        EncodeLocator(Position(station).dms) == locator.six && !wasCallsign) {
        return;
    }
    SetPosition(station, DecodeAnyLocator(locator));
    m_textPosition[static_cast<std::size_t>(station)] = Position(station).dms;
    ComputeBearing();
    DrawCompass(false);
    ShowSunTimes();
    UpdateData(false);
}

void CStationDlg::DmsToDecimalForm(Station station) {
    ShownPosition p = Position(station);
    p.latDecimal = DmsToDecimal(p.dms.lat);
    p.lonDecimal = DmsToDecimal(p.dms.lon);
    SetPosition(station, p);
}

void CStationDlg::DecimalToDmsForm(Station station) {
    ShownPosition p = Position(station);
    p.dms.lat = DecimalToDms(p.latDecimal, p.dms.lat.hemi);
    p.dms.lon = DecimalToDms(p.lonDecimal, p.dms.lon.hemi);
    SetPosition(station, p);
}

void CStationDlg::ApplyCoordinates(Station station) {
    // Leaving a coordinate unchanged keeps the text that gave the position (a
    // callsign, a locator of 4, 8 or 10 characters) and what the line says.
    std::optional<StationPosition>& fromText = m_textPosition[static_cast<std::size_t>(station)];
    if (!fromText || *fromText != Position(station).dms) {
        fromText.reset();
        Locator(station) = EncodeLocator(Position(station).dms);
        if (station == Station::Corr) {
            // Typed coordinates are the station's own, no longer its country's.
            m_corrAwaitingCountry = false;
            ShowCountryLine({});
        }
    }
    ComputeBearing();
    DrawCompass(false);
    ShowSunTimes();
    UpdateData(false);
}

void CStationDlg::ComputeBearing() {
    if (!HasResults()) {
        return;  // nothing to compute from a station without a position
    }
    const BearingResult r = ComputeBearingValues(
        {Position(Station::Local).dms, Position(Station::Corr).dms, m_mobileAzimuth});
    m_distance = r.distance;
    if (r.coincident) {
        // The azimuths of the previous computation stay, and so does the rotator.
        return;
    }
    m_trueAzimuth = r.trueAzimuth;
    m_relativeAzimuth = r.relativeAzimuth;
    m_reverseAzimuth = r.reverseAzimuth;
    if (m_longPath) {
        ShowLongPathResults();
    }
    DriveRotator();
}

void CStationDlg::CommandHamlibRotator(int azimuth, RotatorOrderKind kind,
                                       std::optional<double> elevation,
                                       std::optional<double> nearAzimuth) {
    // The worker paces the commands and keeps the newest; nothing here waits.
    if (m_services.rotators == nullptr) {
        return;
    }
    EnsureRotatorWorker();
    m_rotatorWorker->Command({.target = MotorTarget(),
                              .relative = azimuth,
                              .deadband = m_rotatorDeadband,
                              .interval = m_rotatorInterval,
                              .reversalWait = m_reversalWait,
                              .kind = kind,
                              .elevation = elevation,
                              .nearAzimuth = nearAzimuth});
}

void CStationDlg::DrawCompass(bool force) {
    UpdateMapWindow();
    const PixelSize box = Host().ClientSize(IDC_COMPASS_BOX);
    const std::optional<MapView> map = CurrentMapView();
    // On a north-up map both needles point at true azimuths, so that the beam
    // passes through the correspondent's dot whatever the heading; elsewhere
    // they are the vehicle's, as the relative azimuth and the rotator are.
    const int turn = m_mapMode == MapMode::NorthUp && map ? m_mobileAzimuth : 0;
    const double angle = Normalise360(m_relativeAzimuth + turn) * g_halfPi * kDegreesToQuarterTurns;
    const double antennaAngle = m_antennaAzimuth ? Normalise360(*m_antennaAzimuth + turn) *
                                                       g_halfPi * kDegreesToQuarterTurns
                                                 : kNoNeedleYet;
    // The map also changes with the station, the correspondent and, heading
    // up, the heading, while the needle may stay.
    if (!force && angle == m_lastNeedleAngle && antennaAngle == m_lastAntennaAngle &&
        !(map && m_mapCompass.Differs(*map))) {
        return;
    }
    Host().UpdateNow(IDC_COMPASS_BOX);
    const NeedlePoint centre = NeedleCentre(box.cx, box.cy);
    const NeedlePoint tip = NeedleTip(angle, box.cx, box.cy);
    std::optional<NeedlePoint> antenna;
    if (m_antennaAzimuth) {
        antenna = NeedleTip(antennaAngle, box.cx, box.cy);
    }
    // Over a picture or the plain box only the needles move: the draw is the
    // same, but nothing changes beyond where they were and where they go.
    std::unique_ptr<Painter> painter;
    if (!force && !map && m_drawnNeedles && m_drawnNeedles->box == box) {
        const auto bounds = [&](const NeedleSet& n) {
            PixelRect area = NeedleBounds(centre, n.main, NeedlePen());
            if (n.antenna) {
                area = United(area, NeedleBounds(centre, *n.antenna, AntennaNeedlePen()));
            }
            return area;
        };
        painter = Host().BeginPartialDraw(
            IDC_COMPASS_BOX, United(bounds(*m_drawnNeedles), bounds({box, tip, antenna})));
    } else {
        painter = Host().BeginDraw(IDC_COMPASS_BOX);
    }
    // The picture may leave parts of the box bare, and without one nothing
    // else would remove the previous needle.
    painter->Clear(kCompassBackground);
    if (map) {
        m_mapCompass.Draw(*painter, *map);
    } else if (m_compassImage.HasPicture()) {
        m_compassImage.Draw(*painter);
    }
    if (HasResults()) {
        painter->SetPen(NeedlePen());
        painter->DrawLine(centre.x, centre.y, tip.x, tip.y);
    }
    if (map) {
        m_mapCompass.DrawTarget(*painter, *map);
    }
    m_lastNeedleAngle = angle;
    if (antenna) {
        // Over the main needle, so that it stays visible where the two meet.
        painter->SetPen(AntennaNeedlePen());
        painter->DrawLine(centre.x, centre.y, antenna->x, antenna->y);
    }
    m_lastAntennaAngle = antennaAngle;
    m_drawnNeedles = NeedleSet{box, tip, antenna};
}

void CStationDlg::ShowCoordinateFormat() {
    const bool decimal = m_config.m_coordFormat != 0;
    for (const CoordinateLine& line : kCoordinateLines) {
        for (const int id : line.dms) {
            Host().SetVisible(id, !decimal);
        }
        Host().SetVisible(line.decimal, decimal);
        Host().SetText(line.unit, decimal ? kDegreeMark : kSecondsMark);
    }
}

bool CStationDlg::SunLineInputs::operator==(const SunLineInputs& o) const {
    const auto same = [](const std::optional<Place>& a, const std::optional<Place>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->latDeg == b->latDeg && a->lonDeg == b->lonDeg));
    };
    return minute == o.minute && same(local, o.local) && same(corr, o.corr);
}

UtcSeconds CStationDlg::Now() const {
    if (m_services.now != nullptr) {
        return m_services.now();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void CStationDlg::ShowSunTimes() {
    const auto place = [this](Station station) -> std::optional<Place> {
        if (!HasPosition(station)) {
            return std::nullopt;
        }
        const GeoPoint p = GeoPointFromDms(Position(station).dms);
        return Place{p.lat, p.lon};
    };
    constexpr UtcSeconds kMinute = 60;
    const UtcSeconds now = Now();
    // A receiver sends several fixes a second: the Sun is computed again only
    // when a position or the minute changed.
    const SunLineInputs inputs{now - now % kMinute, place(Station::Local), place(Station::Corr)};
    if (m_sunShownFor == inputs) {
        return;
    }
    m_sunShownFor = inputs;
    const LocalTimeOf localTime =
        m_services.localTime != nullptr ? m_services.localTime : SystemLocalTime;
    Host().SetText(IDC_SUN_LOCAL, SunLineText(inputs.local, now, localTime));
    Host().SetText(IDC_SUN_CORR, SunLineText(inputs.corr, now, localTime));
}

void CStationDlg::OnClockMinute() {
    ShowSunTimes();
    // The grey line of the map moves with the minute.
    DrawCompass(false);
}

void CStationDlg::OnMapButton() {
    if (m_mapWindow && m_mapWindow->IsOpen()) {
        m_mapWindow->Raise();
        return;
    }
    const CanvasGeometry geometry = m_mapWindow ? m_mapWindow->LastGeometry() : m_mapWindowGeometry;
    std::function<void()> cardReady;
    if (m_services.mapCardsOffThread) {
        cardReady = [&poster = Host().Poster()] { poster.Post(WM_MAP_CARD_READY, 0); };
    }
    m_mapWindow = std::make_unique<MapWindow>(Host(), ORV_TR("MapWindow", "Carte"), geometry,
                                              std::move(cardReady));
    UpdateMapWindow();
}

MapScene CStationDlg::CurrentMapScene() const {
    MapScene scene;
    if (!HasPosition(Station::Local)) {
        return scene;
    }
    const bool driving = m_gpsSeen && Host().GetCheck(IDC_GPS_CHECK) == 1;
    scene.placed = true;
    scene.view.centre = GeoPointFromDms(Position(Station::Local).dms);
    scene.view.radiusKm = m_mapRadiusKm;
    // Heading up only where the main window's map turns, and only while the
    // receiver drives the heading; north up otherwise.
    if (m_mapMode == MapMode::HeadingUp && driving) {
        scene.view.headingDeg = m_mobileAzimuth;
    }
    constexpr UtcSeconds kMinute = 60;
    const UtcSeconds now = Now();
    scene.view.greyLineMinute = now - now % kMinute;
    scene.centreLabel = m_localLocator;
    if (HasResults() && m_distance > 0) {
        scene.view.target = MapTarget{m_distance, double(m_trueAzimuth)};
        scene.beamDeg = m_longPath ? Opposite(m_trueAzimuth) : m_trueAzimuth;
        scene.targetLabel = m_corrLocator;
        scene.targetDetail =
            FormatFixedComma(m_distance, 1) + " km, " + FormatInt(m_trueAzimuth) + "°";
    }
    if (m_antennaAzimuth) {
        // The rotator turns with the vehicle: its azimuth is the vehicle's.
        scene.antennaDeg = Normalise360(*m_antennaAzimuth + m_mobileAzimuth);
    }
    if (driving) {
        scene.vehicleHeadingDeg = m_mobileAzimuth;
    }
    return scene;
}

void CStationDlg::UpdateMapWindow() {
    if (m_mapWindow && m_mapWindow->IsOpen()) {
        m_mapWindow->Show(CurrentMapScene());
    }
}

std::optional<MapView> CStationDlg::CurrentMapView() const {
    if (m_mapMode == MapMode::Picture || !HasPosition(Station::Local)) {
        return std::nullopt;
    }
    MapView view;
    view.centre = GeoPointFromDms(Position(Station::Local).dms);
    view.radiusKm = m_mapRadiusKm;
    if (m_mapMode == MapMode::HeadingUp) {
        view.headingDeg = m_mobileAzimuth;
    }
    constexpr UtcSeconds kMinute = 60;
    const UtcSeconds now = Now();
    view.greyLineMinute = now - now % kMinute;
    // Before the first computation, and with the two stations in one place,
    // there is no path to draw.
    if (HasResults() && m_distance > 0) {
        view.target = MapTarget{m_distance, double(m_trueAzimuth)};
    }
    return view;
}

void CStationDlg::ReloadCompassImage() {
    // Read again with the picture, so that an edited file takes effect after
    // the configuration dialog's OK.
    m_mapMode = static_cast<MapMode>(ReadSetting(m_services.store, kMapModeSetting));
    m_mapRadiusKm = MapRadiusKm(ReadSetting(m_services.store, kMapRadiusSetting));
    if (m_mapMode != MapMode::Picture) {
        m_compassImage.Reset(nullptr);
        m_drawnNeedles.reset();
        return;
    }
    const std::string& name = m_config.m_compassImagePath;
    const std::string path = CardFile(name);
    const EmfLoad load = ReadEnhMetaFile(path);
    // A picture that cannot be read gives way to the default card, drawn by
    // the program itself; an empty name chooses the plain box.
    m_compassImage.Reset(load.picture || name.empty() ? load.picture : DefaultCardPicture());
    m_drawnNeedles.reset();
    // An empty name chooses no picture; each other name is reported once.
    if (load.picture || name.empty() || !m_warnedPictures.insert(name).second) {
        return;
    }
    std::string why = load.error != 0 ? SystemErrorText(load.error) : Tr(kNotAPicture);
    if (why.empty()) {
        why = FillText(ORV_TR("CStationDlg", "erreur %1"), {std::to_string(load.error)});
    }
    m_pictureWarning =
        FillText(ORV_TR("CStationDlg", "%1 : %2.\n\nLe compas affiche sa rose par défaut."),
                 {Quoted(path), why});
    if (load.error == ENOENT && path == name && !std::filesystem::path(name).is_absolute()) {
        m_pictureWarning +=
            ORV_TR("CStationDlg", " Fichier cherché dans le dossier courant, puis dans :");
        for (const std::string& folder : DataFolders()) {
            m_pictureWarning += "\n" + folder;
        }
    }
    // At start-up the box waits until the window shows (OnInitDialog).
    if (HasWindow()) {
        ShowPictureWarning();
    }
}

void CStationDlg::ShowPictureWarning() {
    if (m_pictureWarning.empty()) {
        return;
    }
    const std::string text = std::move(m_pictureWarning);
    m_pictureWarning.clear();
    Host().MessageBox(text, Tr(kPictureCaption), BoxIcon::Warning);
}

}  // namespace orvalen
