#include "station/station_state.h"

#include <utility>

#include "config/hidden_settings.h"

namespace orvalen {

namespace {

constexpr const char* kContextSection = "Contexte";
constexpr const char* kLocalEntry = "Local";
constexpr const char* kCorrEntry = "Corres";
constexpr const char* kDefaultLocalLocator = "JN18AP";
constexpr const char* kDefaultCorrLocator = "JN08WV";

// Bounds of the coordinate fields; the wider longitude range lets the
// hemisphere choice say east or west.
constexpr int kMaxMinSec = 59;
constexpr int kMaxLatDeg = 89;
constexpr int kMaxLonDeg = 359;
constexpr int kMaxHeading = 360;
constexpr double kMaxLatDecimal = 90.0;
constexpr double kMaxLonDecimal = 360.0;

void WholeInRange(DataExchange& dx, int id, int& value, int hi) {
    dx.Text(id, value);
    dx.MinMaxInt(value, 0, hi);
}

void NumberInRange(DataExchange& dx, int id, double& value, double hi) {
    dx.Text(id, value);
    dx.MinMaxDouble(value, 0.0, hi);
}

void Locator(DataExchange& dx, int id, std::string& value) {
    dx.Text(id, value);
    dx.MaxChars(value, kLocatorLength);
}

}  // namespace

StationState::StationState(ProfileStore& store, std::function<bool()> rotatorAvailable)
    : m_config(store, std::move(rotatorAvailable)),
      m_minSpeedKmh(ReadHiddenSetting(store, kGpsMinSpeedSetting)),
      m_gpsBaud(ReadHiddenSetting(store, kGpsBaudSetting)),
      m_store(store) {
    m_localLocator = store.GetProfileString(kContextSection, kLocalEntry, kDefaultLocalLocator);
    m_corrLocator = store.GetProfileString(kContextSection, kCorrEntry, kDefaultCorrLocator);
}

int StationState::Save() {
    m_store.BeginWrites();
    m_store.WriteProfileString(kContextSection, kLocalEntry, m_localLocator);
    m_store.WriteProfileString(kContextSection, kCorrEntry, m_corrLocator);
    m_config.Save();
    return m_store.CommitWrites();
}

StationFields StationState::Fields(Station station) {
    if (station == Station::Local) {
        return {m_localLocator, m_localLatDeg,     m_localLatMin,    m_localLatSec,
                m_localLatHemi, m_localLatDecimal, m_localLonDeg,    m_localLonMin,
                m_localLonSec,  m_localLonHemi,    m_localLonDecimal};
    }
    return {m_corrLocator, m_corrLatDeg,     m_corrLatMin,    m_corrLatSec,
            m_corrLatHemi, m_corrLatDecimal, m_corrLonDeg,    m_corrLonMin,
            m_corrLonSec,  m_corrLonHemi,    m_corrLonDecimal};
}

void ExchangeStationState(DataExchange& dx, StationState& s) {
    dx.Control(IDC_COMPASS_BOX, s.m_compassBox);
    dx.Control(IDC_CONFIG_BUTTON, s.m_configButton);
    dx.Control(IDC_ABOUT_BUTTON, s.m_aboutButton);
    dx.Control(IDC_GPS_CHECK, s.m_gpsCheck);
    WholeInRange(dx, IDC_LOCAL_LAT_SEC, s.m_localLatSec, kMaxMinSec);
    WholeInRange(dx, IDC_LOCAL_LAT_MIN, s.m_localLatMin, kMaxMinSec);
    WholeInRange(dx, IDC_LOCAL_LON_MIN, s.m_localLonMin, kMaxMinSec);
    WholeInRange(dx, IDC_LOCAL_LON_SEC, s.m_localLonSec, kMaxMinSec);
    Locator(dx, IDC_LOCAL_LOCATOR, s.m_localLocator);
    WholeInRange(dx, IDC_MOBILE_AZIMUTH, s.m_mobileAzimuth, kMaxHeading);
    Locator(dx, IDC_CORR_LOCATOR, s.m_corrLocator);
    WholeInRange(dx, IDC_CORR_LAT_MIN, s.m_corrLatMin, kMaxMinSec);
    WholeInRange(dx, IDC_CORR_LAT_SEC, s.m_corrLatSec, kMaxMinSec);
    WholeInRange(dx, IDC_CORR_LON_MIN, s.m_corrLonMin, kMaxMinSec);
    WholeInRange(dx, IDC_CORR_LON_SEC, s.m_corrLonSec, kMaxMinSec);
    dx.Text(IDC_RELATIVE_AZIMUTH, s.m_relativeAzimuth);
    dx.Text(IDC_REVERSE_AZIMUTH, s.m_reverseAzimuth);
    dx.ComboIndex(IDC_LOCAL_LON_HEMI, s.m_localLonHemi);
    dx.ComboIndex(IDC_LOCAL_LAT_HEMI, s.m_localLatHemi);
    dx.ComboIndex(IDC_CORR_LAT_HEMI, s.m_corrLatHemi);
    dx.ComboIndex(IDC_CORR_LON_HEMI, s.m_corrLonHemi);
    dx.Text(IDC_DISTANCE, s.m_distance);
    dx.Text(IDC_TRUE_AZIMUTH, s.m_trueAzimuth);
    WholeInRange(dx, IDC_LOCAL_LAT_DEG, s.m_localLatDeg, kMaxLatDeg);
    WholeInRange(dx, IDC_LOCAL_LON_DEG, s.m_localLonDeg, kMaxLonDeg);
    WholeInRange(dx, IDC_CORR_LAT_DEG, s.m_corrLatDeg, kMaxLatDeg);
    WholeInRange(dx, IDC_CORR_LON_DEG, s.m_corrLonDeg, kMaxLonDeg);
    NumberInRange(dx, IDC_CORR_LAT_DECIMAL, s.m_corrLatDecimal, kMaxLatDecimal);
    NumberInRange(dx, IDC_CORR_LON_DECIMAL, s.m_corrLonDecimal, kMaxLonDecimal);
    NumberInRange(dx, IDC_LOCAL_LAT_DECIMAL, s.m_localLatDecimal, kMaxLatDecimal);
    NumberInRange(dx, IDC_LOCAL_LON_DECIMAL, s.m_localLonDecimal, kMaxLonDecimal);
}

}  // namespace orvalen
