// The station state: both stations, the heading, the results and the flags
// shared with the GPS reader, as the main window holds them, and the one
// ordered table that ties them to the window's controls.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "config/config_dlg.h"
#include "geodesy/coordinates.h"
#include "platform/dialog.h"
#include "platform/profile_store.h"

namespace orvalen {

// Controls of the main window.
inline constexpr int IDC_LOCAL_LOCATOR = 1000;
inline constexpr int IDC_GPS_CHECK = 1001;
inline constexpr int IDC_LOCAL_LAT_DEG = 1002;
inline constexpr int IDC_LOCAL_LAT_MIN = 1003;
inline constexpr int IDC_LOCAL_LAT_SEC = 1004;
inline constexpr int IDC_LOCAL_LON_DEG = 1005;
inline constexpr int IDC_LOCAL_LON_MIN = 1006;
inline constexpr int IDC_LOCAL_LON_SEC = 1007;
inline constexpr int IDC_CORR_LOCATOR = 1008;
inline constexpr int IDC_DISTANCE = 1009;
inline constexpr int IDC_CORR_LAT_DEG = 1010;
inline constexpr int IDC_CORR_LAT_MIN = 1011;
inline constexpr int IDC_CORR_LAT_SEC = 1012;
inline constexpr int IDC_CORR_LON_DEG = 1013;
inline constexpr int IDC_CORR_LON_MIN = 1014;
inline constexpr int IDC_CORR_LON_SEC = 1015;
inline constexpr int IDC_RELATIVE_AZIMUTH = 1016;
inline constexpr int IDC_MOBILE_AZIMUTH = 1017;
inline constexpr int IDC_REVERSE_AZIMUTH = 1018;
inline constexpr int IDC_COMPASS_BOX = 1019;
inline constexpr int IDC_LOCAL_LAT_HEMI = 1020;
inline constexpr int IDC_LOCAL_LON_HEMI = 1021;
inline constexpr int IDC_CORR_LAT_HEMI = 1022;
inline constexpr int IDC_CORR_LON_HEMI = 1023;
inline constexpr int IDC_TRUE_AZIMUTH = 1024;
inline constexpr int IDC_ABOUT_BUTTON = 1025;
inline constexpr int IDC_CONFIG_BUTTON = 1026;
inline constexpr int IDC_LOCAL_LAT_DECIMAL = 1027;
inline constexpr int IDC_LOCAL_LON_DECIMAL = 1041;
inline constexpr int IDC_CORR_LAT_DECIMAL = 1042;
inline constexpr int IDC_CORR_LON_DECIMAL = 1043;

// A locator holds six characters.
inline constexpr int kLocatorLength = 6;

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
    void SetPosition(Station station, const ShownPosition& position);
    std::string& Locator(Station station);

    ControlRef m_compassBox;
    ControlRef m_configButton;
    ControlRef m_aboutButton;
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

  private:
    ProfileStore& m_store;
};

// The main window's exchange, step by step in the order of the table; both
// directions.
void ExchangeStationState(DataExchange& dx, StationState& state);

}  // namespace orvalen
