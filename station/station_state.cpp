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

// Each station's coordinate members.
struct AxisMembers {
    int StationState::*deg;
    int StationState::*min;
    int StationState::*sec;
    int StationState::*hemi;
    double StationState::*decimal;
};

struct PositionMembers {
    AxisMembers lat, lon;
};

constexpr PositionMembers kLocalMembers{
    {&StationState::m_localLatDeg, &StationState::m_localLatMin, &StationState::m_localLatSec,
     &StationState::m_localLatHemi, &StationState::m_localLatDecimal},
    {&StationState::m_localLonDeg, &StationState::m_localLonMin, &StationState::m_localLonSec,
     &StationState::m_localLonHemi, &StationState::m_localLonDecimal}};
constexpr PositionMembers kCorrMembers{
    {&StationState::m_corrLatDeg, &StationState::m_corrLatMin, &StationState::m_corrLatSec,
     &StationState::m_corrLatHemi, &StationState::m_corrLatDecimal},
    {&StationState::m_corrLonDeg, &StationState::m_corrLonMin, &StationState::m_corrLonSec,
     &StationState::m_corrLonHemi, &StationState::m_corrLonDecimal}};

const PositionMembers& MembersOf(Station station) {
    return station == Station::Local ? kLocalMembers : kCorrMembers;
}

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
      m_headingSource({ReadHiddenSetting(store, kGpsHeadingSourceSetting) != 0,
                       ParseDeclination(ReadHiddenSetting(store, kGpsDeclinationSetting)),
                       m_minSpeedKmh}),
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

ShownPosition StationState::Position(Station station) const {
    const PositionMembers& m = MembersOf(station);
    const auto axis = [this](const AxisMembers& a) {
        return Coordinate{this->*a.deg, this->*a.min, this->*a.sec, this->*a.hemi};
    };
    return {{axis(m.lat), axis(m.lon)}, this->*m.lat.decimal, this->*m.lon.decimal};
}

void StationState::SetPosition(Station station, const ShownPosition& p) {
    const PositionMembers& m = MembersOf(station);
    const auto set = [this](const AxisMembers& a, const Coordinate& c, double decimal) {
        this->*a.deg = c.deg;
        this->*a.min = c.min;
        this->*a.sec = c.sec;
        this->*a.hemi = c.hemi;
        this->*a.decimal = decimal;
    };
    set(m.lat, p.dms.lat, p.latDecimal);
    set(m.lon, p.dms.lon, p.lonDecimal);
}

std::string& StationState::Locator(Station station) {
    return station == Station::Local ? m_localLocator : m_corrLocator;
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
