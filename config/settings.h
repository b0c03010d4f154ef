// The settings table: every entry of the INI file that the program reads and
// writes, with its default, its range, when it is written and the control
// that shows it. Everything else (the dialogs, the station state, orvalen-cli,
// the README's table test) takes these from here.
//
// An entry a control shows is written at every end of the run with the value
// the program holds. One no control shows is read where it is used and written
// at the end only when the file lacks it, to show its default: a hand edit made
// while the program runs is never undone. The "Ports" section, read and never
// written, is kPortsSection (platform/profile_store.h).
//
// A new setting is one row below (a constant) named in kIntSettings or
// kTextSettings, plus one line in the README's table; the README test fails
// when the two disagree.
#pragma once

#include <climits>
#include <span>
#include <string>
#include <string_view>

#include "platform/profile_store.h"
#include "platform/serial_port.h"
#include "resources/resource_ids.h"

namespace orvalen {

enum class Written {
    Always,       // the held value, at every end of the run
    WhenMissing,  // the default, only when the file lacks the entry
};

// The control id of a setting no control shows.
inline constexpr int kNoControl = 0;

struct IntSetting {
    std::string_view section;
    std::string_view entry;
    int defaultValue;
    int minValue;  // inclusive
    int maxValue;  // inclusive
    // Further rule for values inside the range (a list of speeds); null: any.
    bool (*accepts)(int value) = nullptr;
    int control = kNoControl;  // the dialog control that shows it
    Written written = Written::WhenMissing;
};

struct TextSetting {
    std::string_view section;
    std::string_view entry;
    std::string_view defaultValue;
    int control = kNoControl;
    Written written = Written::WhenMissing;
};

// The stored value, or the default when missing or not an integer. A setting
// no control shows also reads as its default outside its range or refused by
// `accepts`; one a control shows keeps what was stored, for the control to
// show (a list shows no selection) and its own check to refuse.
int ReadSetting(ProfileStore& store, const IntSetting& setting);
// The stored text, or the default when missing.
std::string ReadSetting(ProfileStore& store, const TextSetting& setting);

bool WriteSetting(ProfileStore& store, const IntSetting& setting, int value);
bool WriteSetting(ProfileStore& store, const TextSetting& setting, std::string_view value);

// Writes the default of every listed Written::WhenMissing setting the store
// lacks; entries already in the file, malformed or not, are left as they are.
// False when a write failed.
bool WriteMissingSettings(ProfileStore& store);
bool WriteMissingSettings(ProfileStore& store, std::span<const IntSetting> ints,
                          std::span<const TextSetting> texts);

// --- Shown by the configuration dialog ------------------------------------

// 0 none, n COMn. The list holds COM1 to COM4; a larger n written by hand is COMn.
inline constexpr IntSetting kGpsPortSetting{.section = "GPS",
                                            .entry = "Port",
                                            .defaultValue = 1,
                                            .minValue = 0,
                                            .maxValue = 4,
                                            .control = IDC_GPS_PORT,
                                            .written = Written::Always};
// 0 "Aucun", 1 to 3 LPT1 to LPT3.
inline constexpr IntSetting kRotatorPortSetting{.section = "Moteur",
                                                .entry = "Port",
                                                .defaultValue = 0,
                                                .minValue = 0,
                                                .maxValue = 3,
                                                .control = IDC_MOTOR_PORT,
                                                .written = Written::Always};
// The parallel-port byte's sense: 0 "Montre", 1 "Inverse".
inline constexpr IntSetting kRotatorRotationSetting{.section = "Moteur",
                                                    .entry = "Rotation",
                                                    .defaultValue = 1,
                                                    .minValue = 0,
                                                    .maxValue = 1,
                                                    .control = IDC_ROTATION_CLOCKWISE,
                                                    .written = Written::Always};
// The azimuth of the rotator's end stop; the default is "Sud".
inline constexpr IntSetting kRotatorStopSetting{.section = "Moteur",
                                                .entry = "Butée",
                                                .defaultValue = 180,
                                                .minValue = 0,
                                                .maxValue = 359,
                                                .control = IDC_STOP_AZIMUTH,
                                                .written = Written::Always};
// 0 degrees, minutes, seconds; 1 decimal degrees.
inline constexpr IntSetting kCoordFormatSetting{.section = "Config",
                                                .entry = "Coord",
                                                .defaultValue = 0,
                                                .minValue = 0,
                                                .maxValue = 1,
                                                .control = IDC_COORD_DMS,
                                                .written = Written::Always};
inline constexpr TextSetting kCompassImageSetting{.section = "Compas",
                                                  .entry = "Image",
                                                  .defaultValue = "mobile.emf",
                                                  .control = IDC_COMPASS_IMAGE,
                                                  .written = Written::Always};

// --- Shown by the main window ---------------------------------------------

inline constexpr TextSetting kLocalLocatorSetting{.section = "Contexte",
                                                  .entry = "Local",
                                                  .defaultValue = "JN18AP",
                                                  .control = IDC_LOCAL_LOCATOR,
                                                  .written = Written::Always};
inline constexpr TextSetting kCorrLocatorSetting{.section = "Contexte",
                                                 .entry = "Corres",
                                                 .defaultValue = "JN08WV",
                                                 .control = IDC_CORR_LOCATOR,
                                                 .written = Written::Always};

// --- Shown by no control --------------------------------------------------

// Whole km/h below which a receiver's course is too noisy to be the heading;
// 0 takes the course whenever it is there.
inline constexpr IntSetting kGpsMinSpeedSetting{
    .section = "GPS", .entry = "VitesseMin", .defaultValue = 5, .minValue = 0, .maxValue = 99999};
// The receiver's serial speed; 0 finds it. Any other value reads as the default.
bool IsGpsBaud(int value);
inline constexpr IntSetting kGpsBaudSetting{.section = "GPS",
                                            .entry = "Baud",
                                            .defaultValue = kNmeaBaud,
                                            .minValue = 0,
                                            .maxValue = 115200,
                                            .accepts = &IsGpsBaud};
// 1: an instrument's heading sentence (HDT, THS, HDG, HDM), while fresh, is
// the heading; 0: the course rules alone.
inline constexpr IntSetting kGpsHeadingSourceSetting{
    .section = "GPS", .entry = "Cap", .defaultValue = 1, .minValue = 0, .maxValue = 1};
// The local magnetic declination for a magnetic compass, degrees with the
// full stop, east positive; empty: none.
inline constexpr TextSetting kGpsDeclinationSetting{
    .section = "GPS", .entry = "Declinaison", .defaultValue = ""};
// Following WSJT-X: the UDP port its messages arrive on (0: not listening;
// WSJT-X sends to 2237 unless told otherwise) and the local address or
// multicast group to bind.
inline constexpr IntSetting kWsjtPort{
    .section = "WSJT", .entry = "Port", .defaultValue = 0, .minValue = 0, .maxValue = 65535};
inline constexpr TextSetting kWsjtAddress{
    .section = "WSJT", .entry = "Adresse", .defaultValue = "127.0.0.1"};
// For a multicast group: the interfaces besides the loopback one that may
// bring its datagrams (names separated by commas or blanks); empty: loopback
// alone.
inline constexpr TextSetting kWsjtInterfaces{
    .section = "WSJT", .entry = "Interface", .defaultValue = ""};
// The id of the WSJT-X instance to follow; empty: the first one heard.
inline constexpr TextSetting kWsjtInstance{.section = "WSJT", .entry = "Id", .defaultValue = ""};
// 1: in GPS driving, our locator goes to the followed WSJT-X instance with
// its Location message; 0: nothing is sent.
inline constexpr IntSetting kWsjtLocationSetting{
    .section = "WSJT", .entry = "Position", .defaultValue = 0, .minValue = 0, .maxValue = 1};
// The country file (cty.dat) callsigns are looked up in; empty: the first
// cty.dat of the data folders, else Debian's.
inline constexpr TextSetting kCountryFileSetting{
    .section = "Pays", .entry = "Fichier", .defaultValue = ""};

// The compass card: 0 the picture file, 1 a world map centred on the
// station with north up, 2 the same map turned so that the heading is up.
inline constexpr IntSetting kMapModeSetting{
    .section = "Compas", .entry = "Carte", .defaultValue = 0, .minValue = 0, .maxValue = 2};
// The map's radius in whole km; from the antipode's distance (20,004.5 km)
// up, the whole world.
inline constexpr IntSetting kMapRadiusSetting{.section = "Compas",
                                              .entry = "Rayon",
                                              .defaultValue = 20005,
                                              .minValue = 500,
                                              .maxValue = INT_MAX};
// A Hamlib rotator gets no new command while the new azimuth is less than
// this many whole degrees, around the circle, from the last one (0: every
// change), and at most one command per interval (milliseconds).
inline constexpr IntSetting kRotatorDeadbandSetting{
    .section = "Moteur", .entry = "Ecart", .defaultValue = 2, .minValue = 0, .maxValue = 180};
inline constexpr IntSetting kRotatorIntervalSetting{.section = "Moteur",
                                                    .entry = "Intervalle",
                                                    .defaultValue = 1000,
                                                    .minValue = 0,
                                                    .maxValue = 3600000};

// The language of the texts and numbers: empty follows the system (see
// ChooseLanguage), a shipped code ("fr", "en") chooses it.
inline constexpr TextSetting kLanguageSetting{
    .section = "Config", .entry = "Langue", .defaultValue = ""};

// The antenna group: whether the antenna follows the computation, and the
// long way round; shown by its check boxes and kept from run to run.
inline constexpr IntSetting kRotatorFollowSetting{.section = "Moteur",
                                                  .entry = "Suivre",
                                                  .defaultValue = 1,
                                                  .minValue = 0,
                                                  .maxValue = 1,
                                                  .control = IDC_FOLLOW_CHECK,
                                                  .written = Written::Always};
inline constexpr IntSetting kRotatorLongPathSetting{.section = "Moteur",
                                                    .entry = "LongChemin",
                                                    .defaultValue = 0,
                                                    .minValue = 0,
                                                    .maxValue = 1,
                                                    .control = IDC_LONG_PATH_CHECK,
                                                    .written = Written::Always};
// What the antenna follows: empty the correspondent, "Lune", "Soleil", or
// a satellite of the element file by its name (else its catalogue number).
inline constexpr TextSetting kRotatorTargetSetting{.section = "Moteur",
                                                   .entry = "Cible",
                                                   .defaultValue = "",
                                                   .control = IDC_TARGET_COMBO,
                                                   .written = Written::Always};
// "Parc": empty, the controller's own park position; a whole azimuth 0 to
// 359, that azimuth in the rotator's own frame.
inline constexpr TextSetting kRotatorParkSetting{
    .section = "Moteur", .entry = "Parc", .defaultValue = ""};
// Milliseconds a rotator stands still before it turns the other way (its
// brake); 0: no wait.
inline constexpr IntSetting kRotatorReversalSetting{.section = "Moteur",
                                                    .entry = "Inversion",
                                                    .defaultValue = 1000,
                                                    .minValue = 0,
                                                    .maxValue = 60000};
// 1: closing the program stops a turn under way; 0: the turn goes on.
inline constexpr IntSetting kRotatorStopOnCloseSetting{.section = "Moteur",
                                                       .entry = "ArretFermeture",
                                                       .defaultValue = 0,
                                                       .minValue = 0,
                                                       .maxValue = 1};

// The sky targets: the station's height in whole metres above the WGS84
// ellipsoid, and the satellites' element file (two- or three-line sets; a
// relative name is looked for in the current folder, then in the data
// folders).
inline constexpr IntSetting kStationAltitudeSetting{.section = "Station",
                                                    .entry = "Altitude",
                                                    .defaultValue = 0,
                                                    .minValue = -1000,
                                                    .maxValue = 50000};
inline constexpr TextSetting kSatelliteFileSetting{
    .section = "Satellites", .entry = "Fichier", .defaultValue = "satellites.tle"};

// The map's own window as it was at the end of the last run: its size out of
// full screen, its corner where the platform tells it (X11; a Wayland session
// leaves X and Y as they were), and whether it was full screen. Set by the
// map window, written at the end.
inline constexpr int kMapWindowUnplaced = INT_MIN;  // X and Y: never placed
inline constexpr IntSetting kMapWindowWidthSetting{.section = "Carte",
                                                   .entry = "Largeur",
                                                   .defaultValue = 700,
                                                   .minValue = 200,
                                                   .maxValue = 16384,
                                                   .control = IDC_MAP_BUTTON,
                                                   .written = Written::Always};
inline constexpr IntSetting kMapWindowHeightSetting{.section = "Carte",
                                                    .entry = "Hauteur",
                                                    .defaultValue = 700,
                                                    .minValue = 200,
                                                    .maxValue = 16384,
                                                    .control = IDC_MAP_BUTTON,
                                                    .written = Written::Always};
inline constexpr IntSetting kMapWindowXSetting{.section = "Carte",
                                               .entry = "X",
                                               .defaultValue = kMapWindowUnplaced,
                                               .minValue = kMapWindowUnplaced,
                                               .maxValue = INT_MAX,
                                               .control = IDC_MAP_BUTTON,
                                               .written = Written::Always};
inline constexpr IntSetting kMapWindowYSetting{.section = "Carte",
                                               .entry = "Y",
                                               .defaultValue = kMapWindowUnplaced,
                                               .minValue = kMapWindowUnplaced,
                                               .maxValue = INT_MAX,
                                               .control = IDC_MAP_BUTTON,
                                               .written = Written::Always};
inline constexpr IntSetting kMapWindowFullScreenSetting{.section = "Carte",
                                                        .entry = "PleinEcran",
                                                        .defaultValue = 0,
                                                        .minValue = 0,
                                                        .maxValue = 1,
                                                        .control = IDC_MAP_BUTTON,
                                                        .written = Written::Always};

// --- The table ------------------------------------------------------------

inline constexpr IntSetting kIntSettings[] = {
    kGpsPortSetting,         kRotatorPortSetting,        kRotatorRotationSetting,
    kRotatorStopSetting,     kCoordFormatSetting,        kGpsMinSpeedSetting,
    kGpsBaudSetting,         kGpsHeadingSourceSetting,   kWsjtPort,
    kMapModeSetting,         kMapRadiusSetting,          kRotatorDeadbandSetting,
    kRotatorIntervalSetting, kRotatorFollowSetting,      kRotatorLongPathSetting,
    kRotatorReversalSetting, kRotatorStopOnCloseSetting, kStationAltitudeSetting,
    kWsjtLocationSetting,    kMapWindowWidthSetting,     kMapWindowHeightSetting,
    kMapWindowXSetting,      kMapWindowYSetting,         kMapWindowFullScreenSetting,
};
inline constexpr TextSetting kTextSettings[] = {
    kCompassImageSetting, kLocalLocatorSetting,  kCorrLocatorSetting, kGpsDeclinationSetting,
    kWsjtAddress,         kWsjtInterfaces,       kWsjtInstance,       kLanguageSetting,
    kRotatorParkSetting,  kSatelliteFileSetting, kCountryFileSetting, kRotatorTargetSetting,
};

}  // namespace orvalen
