// The main window: the station's two positions, the results, the compass
// and the window's side of the GPS receiver.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "compass/compass_image.h"
#include "compass/needle.h"
#include "country/country_source.h"
#include "dx/dx_listener.h"
#include "gps/fix_mailbox.h"
#include "gps/reader.h"
#include "map/map_compass.h"
#include "platform/datagram_socket.h"
#include "platform/dialog.h"
#include "platform/parallel_port.h"
#include "platform/profile_store.h"
#include "platform/serial_port.h"
#include "platform/wake_event.h"
#include "rotator/rotator_output.h"
#include "rotator/rotator_target.h"
#include "rotator/rotator_worker.h"
#include "station/station_state.h"
#include "window/map_window.h"
#include "window/minute_clock.h"
#include "window/sky_target.h"
#include "window/sun_line.h"

namespace orvalen {

// What the window needs from the platform; everything outlives the window.
struct StationServices {
    DialogSystem& dialogs;  // boxes before the window shows, the About and configuration dialogs
    ProfileStore& store;    // the eight persisted entries
    SerialPortOpener& serialPorts;      // used by the GPS reader thread
    WakeEvent& wake;                    // wakes the GPS reader; auto-reset
    ParallelPortOpener& parallelPorts;  // the rotator output
    // Following WSJT-X's DX grid: the UDP sockets and the listener's own wake
    // event; without both the window never listens.
    DatagramSocketOpener* datagramSockets = nullptr;
    WakeEvent* dxWake = nullptr;

    // Rotators through Hamlib, for the LPT ports whose target names one;
    // null: such targets drive nothing.
    RotatorControllerFactory* rotators = nullptr;
    // What LPT1..LPT3 lead to, as the "Ports" section gives them.
    std::array<std::string, 3> lptTargets{};
    // The window takes at most one new WSJT-X grid per this interval.
    std::chrono::milliseconds dxGridPace = kDxGridPace;

    // The time of day for the Sun and the grey line; null: the system's.
    UtcSeconds (*now)() = nullptr;
    LocalTimeOf localTime = nullptr;
    // At most one Location message to WSJT-X per this interval.
    std::chrono::milliseconds locationPace = kLocationPace;
    // The window takes at most one fix per this interval.
    std::chrono::milliseconds gpsFixPace = kFixPace;
    // Map cards made on a thread of their own (the program); tests that
    // count the cards drawn make them inside the draw.
    bool mapCardsOffThread = false;
};

// The element file's satellites wait to be taken (no parameter); the window's
// other messages are numbered beside it in station_dlg.cpp.
inline constexpr unsigned WM_ELEMENT_FILE_READ = 1203;

class CStationDlg : public Dialog, public StationState {
  public:
    // Loads the settings and the saved locators, lets the command line replace
    // the locators (an unknown token is reported in a box without owner) and
    // loads the compass picture.
    CStationDlg(const StationServices& services, std::string_view commandLine);
    ~CStationDlg() override;

    // After the modal run: writes the locators and the settings, and reports
    // in a box without owner when they could not be written.
    void SaveSettings();

    using Dialog::DoModal;
    // The modal run of the whole program: no owner.
    int DoModal() { return Dialog::DoModal(m_services.dialogs, nullptr); }

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnCancel() override;
    void OnPaint() override;
    void OnDestroy() override;
    void OnMessage(unsigned message, std::uintptr_t wParam) override;
    // A grid that waited for another handler is taken now.
    void OnHandlersDone() override;

  private:
    static const DialogRoute kMessageTable[];

    // Edit chain.
    void OnKillFocusLocalLocator();
    void OnKillFocusCorrLocator();
    void OnKillFocusMobileAzimuth();
    void OnLocalDmsChanged();
    void OnLocalDecimalChanged();
    void OnCorrDmsChanged();
    void OnCorrDecimalChanged();
    void OnAboutButton();
    // The map's own window: opened, or brought to the front.
    void OnMapButton();
    void OnConfigButton();
    void OnGpsCheck();

    // The guard and the reading of the controls that every edit handler
    // starts with; `body` runs when both pass.
    template <typename Body>
    void RunEditHandler(Body body);
    // Shows the start-up box for each refused locator, naming the station and
    // where the text came from, and leaves that station without a position.
    // The first refused locator's field, or 0.
    int RefuseStartLocators();
    static int LocatorField(Station station) {
        return station == Station::Local ? IDC_LOCAL_LOCATOR : IDC_CORR_LOCATOR;
    }
    void DecodeLocator(Station station);
    void DmsToDecimalForm(Station station);
    void DecimalToDmsForm(Station station);
    void ApplyCoordinates(Station station);
    void ComputeBearing();
    void DriveRotator();
    void CommandHamlibRotator(int azimuth, RotatorOrderKind kind,
                              std::optional<double> elevation = std::nullopt,
                              std::optional<double> nearAzimuth = std::nullopt);
    void DrawCompass(bool force);
    void ShowCoordinateFormat();
    // Loads the picture, a relative name from the current folder or else the
    // data folders; a picture that cannot be shown is reported once per name.
    void ReloadCompassImage();
    // The map card to draw in place of the picture; none with [Compas] Carte=0.
    std::optional<MapView> CurrentMapView() const;
    void ShowPictureWarning();

    // What the map's own window shows now.
    MapScene CurrentMapScene() const;
    void UpdateMapWindow();

    // Each station's Sun, when its position or the minute changed.
    void ShowSunTimes();
    void OnClockMinute();
    UtcSeconds Now() const;

    // GPS mode.
    void StartGpsReader();
    void StopGpsReader();
    void SetGpsMode(bool on);
    void ApplyGpsFix();
    void OnGpsUpdate();
    void ResetGpsState();
    void LeaveCorrField();
    void OnGpsHeading();
    void ShowPortError(std::uintptr_t error);

    // Following WSJT-X.
    void StartDxListener();
    void StopDxListener();
    void OnDxGrid();
    void TakeWaitingGrid();
    bool EditingCorrLocator() const;
    void ShowDxBindError(std::uintptr_t error);
    // The box about the WSJT-X settings that waits for the window to show.
    void ShowDxSettingsWarning();

    // Callsigns and the country file, read on a thread of its own.
    void StartCountryLoad();
    void StopCountryLoad();
    void OnCountryFileRead();
    void TakeWaitingCountry();
    // The correspondent's text is a callsign: its country's position, or a
    // box when the file does not know it.
    void LookUpCorrespondent();
    void ShowCountryLine(std::string text);
    // The file's fault, for a box that names an unknown callsign; empty
    // when the file was read whole.
    std::string CountryFileFaultText() const;
    std::string AboutCountryFileLine();
    // Moves the file read to the window thread's side; false while it is
    // still being read (`wanted`: then post WM_COUNTRY_FILE once it is).
    bool TakeCountryFile(bool wanted);

    // The rotator.
    const RotatorTarget& MotorTarget() const;
    void ShowRotatorFault();
    void OnRotatorPosition();

    // The antenna group (station_antenna.cpp).
    void OnFollowCheck();
    void OnLongPathCheck();
    void OnGotoButton();
    void OnStopButton();
    void OnParkButton();
    // The azimuth the antenna follows: the relative one, or its opposite on
    // the long path.
    int FollowedAzimuth() const;
    // One command in the rotator's own frame, to the Hamlib worker or as
    // the parallel byte; a sky target adds its elevation and the azimuth its
    // pass's turns stay near.
    void SendRotatorCommand(int azimuth, RotatorOrderKind kind,
                            std::optional<double> elevation = std::nullopt,
                            std::optional<double> nearAzimuth = std::nullopt);
    // The antenna no longer follows the computation, until "Suivre" again.
    void StopFollowing();
    // Which controls of the group act for the rotator port chosen, and why not.
    void ShowAntennaControls();
    void ShowAntennaAzimuth();
    // The Hamlib rotator's thread, made at its first use; m_services.rotators set.
    void EnsureRotatorWorker();
    // A Hamlib rotator's position is read from the start, followed or not.
    void WatchRotator();

    // The sky as a target (station_sky.cpp).
    void StartElementFile();
    void StopElementFile();
    void OnElementFile();
    void ShowTargetChoices();
    // The target saved at the end of the last run; a satellite waits for its file.
    void RestoreTarget();
    void OnTargetChange();
    void ChooseTarget(int choice);
    void UpdateSkyTarget();
    void SendSkyCommand(double azimuth, double elevation);
    // Chooses, once before each pass, whether the rotator flies it over the top.
    void PlanSatellitePass(const orbit::GeodeticStation& station, const orbit::Pass& pass);
    // The sky's clock: the wall's, faster under ORVALEN_TIME_SCALE.
    double SkyNow() const;
    void ShowLongPathResults();

    StationServices m_services;
    std::array<bool, 2> m_locatorFromCommandLine{};  // local, correspondent
    RotatorOutput m_rotatorOutput;
    bool m_rotatorWarned = false;  // one box per run for refused rotator writes
    std::array<RotatorTarget, 3> m_rotatorTargets;
    int m_rotatorDeadband;
    std::chrono::milliseconds m_rotatorInterval;
    std::optional<RotatorWorker> m_rotatorWorker;  // from the first Hamlib command on
    // While the window opens, the first computation pairs the local station
    // with a correspondent not yet decoded: a Hamlib rotator would start
    // turning towards it. Its command waits for both stations.
    bool m_holdHamlibCommand = false;
    bool m_hamlibCommandHeld = false;
    // As the rotator reports it; none while the report is stale (AntennaReport):
    // what every view of the antenna azimuth shows.
    std::optional<double> m_antennaAzimuth;
    std::optional<int> m_parkAzimuth;  // [Moteur] Parc; none: the controller's park
    std::chrono::milliseconds m_reversalWait;
    bool m_stopOnClose;
    // The sky: the element file's satellites (read on a thread of its own),
    // the target chosen, and the clock that shows it each second.
    std::vector<orbit::ElementSet> m_satellites;
    std::optional<SkyTarget> m_skyTarget;
    std::optional<MinuteClock> m_secondClock;
    std::thread m_elementThread;
    std::mutex m_elementMutex;
    std::optional<std::vector<orbit::ElementSet>> m_elementHandover;  // under m_elementMutex
    bool m_elementsPending = false;  // a saved satellite waits for the file
    double m_stationHeight;          // [Station] Altitude, metres above the ellipsoid
    double m_skyEpoch = 0.0;
    double m_timeScale = 1.0;
    std::optional<double> m_prepositionedPass;  // the pass whose rise was commanded
    std::optional<double> m_plannedPass;        // the pass whose plan was chosen
    bool m_passFlipped = false;                 // that pass is flown over the top
    std::optional<double> m_passTrackMiddle;    // its track's middle, rotator's frame
    bool m_skyReady = false;                    // the stations are decoded at opening
    CompassImage m_compassImage;
    MapMode m_mapMode = MapMode::Picture;
    double m_mapRadiusKm = kAntipodeKm;
    MapCompass m_mapCompass;
    std::set<std::string> m_warnedPictures;
    std::string m_pictureWarning;  // waits for the window to show
    double m_lastNeedleAngle;
    double m_lastAntennaAngle;
    // The needles' tips as last drawn over a picture or the plain box.
    struct NeedleSet {
        PixelSize box;
        NeedlePoint main;
        std::optional<NeedlePoint> antenna;
    };
    std::optional<NeedleSet> m_drawnNeedles;

    std::unique_ptr<MapWindow> m_mapWindow;  // from its first opening on
    std::optional<MinuteClock> m_minuteClock;
    // What the Sun's lines were last made for: the minute and both places.
    struct SunLineInputs {
        UtcSeconds minute;
        std::optional<Place> local, corr;
        bool operator==(const SunLineInputs&) const;
    };
    std::optional<SunLineInputs> m_sunShownFor;

    FixMailbox m_mailbox;
    HeadingMailbox m_headingMailbox;
    std::optional<GpsReaderLinks> m_readerLinks;
    std::thread m_readerThread;

    int m_dxPort;  // 0: not listening
    std::uint32_t m_dxAddress;
    std::string m_dxWarning;  // waits for the window to show
    DxGridMailbox m_dxMailbox;
    // [WSJT] Position=1: the receiver's locator for the listener to send.
    bool m_sendLocation = false;
    LocalGridSlot m_localGridSlot;
    std::optional<DxListenerLinks> m_dxLinks;
    std::thread m_dxThread;
    // A new grid not yet taken: the user is editing the correspondent's
    // locator, or another handler runs.
    std::optional<std::string> m_waitingGrid;
    bool m_retryGridAfterHandler = false;

    std::string m_countryPath;  // [Pays] Fichier, or the file found for it
    std::thread m_countryThread;
    std::mutex m_countryMutex;
    std::unique_ptr<LoadedCountryFile> m_countryHandover;  // from the loading thread
    bool m_countryWanted = false;                          // under m_countryMutex
    std::unique_ptr<const LoadedCountryFile> m_countries;  // once read
    // The correspondent's callsign waits for the file: no position, no
    // results, no rotator command until it is read.
    bool m_corrAwaitingCountry = false;
    bool m_retryCountryAfterHandler = false;
    std::string m_countryLine;  // what IDC_CORR_COUNTRY shows
    // Where each station's text (locator or callsign) put it, until its
    // coordinates are changed by hand; indexed by Station.
    std::array<std::optional<StationPosition>, 2> m_textPosition;
};

}  // namespace orvalen
