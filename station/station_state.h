// The station state: both stations, the heading, the results and the flags
// shared with the GPS reader, as the main window holds them, and the one
// ordered table that ties them to the window's controls.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <span>
#include <string>

#include "config/config_dlg.h"
#include "geodesy/coordinates.h"
#include "geodesy/locator.h"
#include "platform/dialog.h"
#include "platform/profile_store.h"
#include "resources/resource_ids.h"
#include "station/heading_source.h"

namespace orvalen {

enum class Station { Local, Corr };

struct StationState {
    // Loads the six settings (m_config), then the two saved locators.
    StationState(ProfileStore& store, std::function<bool()> rotatorAvailable);
    // The end of the run: the two locators, then m_config's settings, as one
    // batch of the store. 0, or the errno of the failed write.
    int Save();
    StationState(const StationState&) = delete;
    StationState& operator=(const StationState&) = delete;

    // The one place where a station's coordinate members turn into a
    // position and back.
    ShownPosition Position(Station station) const;
    // Also gives a station without a position its position.
    void SetPosition(Station station, const ShownPosition& position);
    std::string& Locator(Station station);

    // A station whose locator was refused at start-up has no position until
    // it is given one (SetPosition): nothing is computed for it, the results
    // show empty and the rotator is not driven.
    bool HasPosition(Station station) const { return m_placed[Index(station)]; }
    void ClearPosition(Station station) { m_placed[Index(station)] = false; }
    bool HasResults() const { return HasPosition(Station::Local) && HasPosition(Station::Corr); }

    ControlRef m_compassBox;
    ControlRef m_gpsCheck;
    int m_localLatSec = 0;
    int m_localLatMin = 0;
    int m_localLonMin = 0;
    int m_localLonSec = 0;
    std::string m_localLocator;
    int m_mobileAzimuth = 0;
    std::string m_corrLocator;
    int m_corrLatMin = 0;
    int m_corrLatSec = 0;
    int m_corrLonMin = 0;
    int m_corrLonSec = 0;
    int m_relativeAzimuth = 0;
    int m_reverseAzimuth = 0;
    int m_localLonHemi = kNoHemisphere;
    int m_localLatHemi = kNoHemisphere;
    int m_corrLatHemi = kNoHemisphere;
    int m_corrLonHemi = kNoHemisphere;
    double m_distance = 0.0;
    int m_trueAzimuth = 0;
    int m_localLatDeg = 0;
    int m_localLonDeg = 0;
    int m_corrLatDeg = 0;
    int m_corrLonDeg = 0;
    double m_corrLatDecimal = 0.0;
    double m_corrLonDecimal = 0.0;
    double m_localLatDecimal = 0.0;
    double m_localLonDecimal = 0.0;

    // Read by the GPS reader thread.
    std::atomic<bool> m_closing = false;
    bool m_gpsSeen = false;
    std::atomic<bool> m_gpsEnabled = true;

    CConfigDlg m_config;
    // [GPS] VitesseMin: the course becomes the heading from this speed on.
    int m_minSpeedKmh;
    // [GPS] Baud: the receiver's serial speed, 0 to find it.
    int m_gpsBaud;
    // Which heading fixes and instrument sentences leave: [GPS] VitesseMin,
    // Cap and Declinaison.
    HeadingSource m_headingSource;
    // The antenna group's check boxes, [Moteur] Suivre and LongChemin.
    bool m_follow;
    bool m_longPath;
    // [Carte]: the map's own window, as it was last closed.
    CanvasGeometry m_mapWindowGeometry;
    // What the antenna follows, [Moteur] Cible: empty for the correspondent.
    std::string m_skyTargetName;

  private:
    static std::size_t Index(Station station) { return station == Station::Local ? 0 : 1; }

    ProfileStore& m_store;
    std::array<bool, 2> m_placed{true, true};
};

// What a field of the main window holds.
enum class FieldKind {
    Locator,     // a locator (the correspondent's: or a callsign), at most `max` characters
    Whole,       // whole number
    Number,      // decimal number, with the comma
    Hemisphere,  // the selection of a hemisphere list
};

// Whose value a field shows. A GPS receiver drives the local station and the
// heading: their fields are locked while it does and, with the results,
// written after each fix.
enum class FieldGroup { Local, Heading, Corr, Result };

inline constexpr double kNoRange = -1;

// One field of the main window, described once: its control, its kind, its
// member (the one of `whole`, `number` or `text` that the kind uses), the
// top of its range (the bottom is 0; for a text its length) and, for a decimal
// number, the decimals it is shown with, whoever shows it.
struct StationField {
    int id;
    FieldKind kind;
    FieldGroup group;
    int StationState::*whole = nullptr;
    double StationState::*number = nullptr;
    std::string StationState::*text = nullptr;
    double max = kNoRange;
    int decimals = 0;

    bool GpsDriven() const { return group == FieldGroup::Local || group == FieldGroup::Heading; }
};

// In the order of the main window's exchange.
std::span<const StationField> StationFields();

// The main window's exchange, field by field in the order of the table; both
// directions. With `only`, just the fields it accepts (the refresh after a fix).
void ExchangeStationState(DataExchange& dx, StationState& state,
                          bool (*only)(const StationField&) = nullptr);

}  // namespace orvalen
