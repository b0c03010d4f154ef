/*
 * Ties the station's dialog controls to StationState members through one table, which
 * ExchangeStationState walks to move values between the two. A second pair of tables maps a
 * Station to its coordinate members, so Position and SetPosition run the same code for both
 * stations. The constructor loads the persisted part from the ProfileStore and Save writes it back
 * as one batch. Of a station's place, Save itself writes the locator and not the coordinates.
 */
#include "station/station_state.h"

#include <utility>

#include "config/settings.h"
#include "country/station_text.h"

namespace orvalen {

namespace {

// Bounds of the coordinate fields; the wider longitude range lets the
// hemisphere choice say east or west.
constexpr int kMaxMinSec = 59;
// The whole-degree bounds stop one short of the decimal ones because minutes and seconds come on
// top: 89 degrees 59 minutes 59 seconds is the largest latitude these three fields can express,
// just under 90.
constexpr int kMaxLatDeg = 89;
constexpr int kMaxLonDeg = 359;
constexpr int kMaxHeading = 360;
constexpr double kMaxLatDecimal = 90.0;
constexpr double kMaxLonDecimal = 360.0;

// Each station's coordinate members.
struct AxisMembers {
    // Pointers to members, not addresses: they name a field of the class and need an object, as in
    // `this->*a.deg`, so one constant table serves whatever StationState is at hand.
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

// Anything other than Station::Local gets the correspondent's members; the reference is to a
// constant with static storage, so callers may keep it.
const PositionMembers& MembersOf(Station station) {
    return station == Station::Local ? kLocalMembers : kCorrMembers;
}

using S = StationState;
using K = FieldKind;
using G = FieldGroup;

// Left at its default, kNoRange makes the exchange skip the range check; the computed azimuths
// rely on that.
constexpr StationField Whole(int id, G group, int S::*member, double max = kNoRange) {
    return {id, K::Whole, group, member, nullptr, nullptr, max};
}

constexpr StationField Number(int id, G group, double S::*member, double max, int decimals) {
    return {id, K::Number, group, nullptr, member, nullptr, max, decimals};
}

// For a locator `max` carries a length in characters, stored as a double because the field is
// shared with the numeric kinds; ExchangeStationState casts it back to int.
constexpr StationField Locator(int id, G group, std::string S::*member, int maxChars) {
    return {id, K::Locator, group, nullptr, nullptr, member, static_cast<double>(maxChars)};
}

// The int member holds the index of the combo box's selected entry, so there is no bound to give.
constexpr StationField Hemisphere(int id, G group, int S::*member) {
    return {id, K::Hemisphere, group, member};
}

// The longest texts of the locator fields: a ten-character locator, and for
// the correspondent a callsign.
constexpr int kFinestLocatorLength = static_cast<int>(kFinestLength);
constexpr int kMaxCorrText = static_cast<int>(kMaxCallsignLength);

// Decimal degrees are held rounded to five decimals and shown with all five;
// the distance is in tenths of a kilometre.
constexpr int kDegreeDecimals = 5;
constexpr int kDistanceDecimals = 1;

// The order of the rows is the order in which the controls are exchanged. A new field needs a row
// here with the group that fits it: the group is what blanks a result, and callers can filter rows
// on it.
constexpr StationField kFields[] = {
    Whole(IDC_LOCAL_LAT_SEC, G::Local, &S::m_localLatSec, kMaxMinSec),
    Whole(IDC_LOCAL_LAT_MIN, G::Local, &S::m_localLatMin, kMaxMinSec),
    Whole(IDC_LOCAL_LON_MIN, G::Local, &S::m_localLonMin, kMaxMinSec),
    Whole(IDC_LOCAL_LON_SEC, G::Local, &S::m_localLonSec, kMaxMinSec),
    Locator(IDC_LOCAL_LOCATOR, G::Local, &S::m_localLocator, kFinestLocatorLength),
    Whole(IDC_MOBILE_AZIMUTH, G::Heading, &S::m_mobileAzimuth, kMaxHeading),
    Locator(IDC_CORR_LOCATOR, G::Corr, &S::m_corrLocator, kMaxCorrText),
    Whole(IDC_CORR_LAT_MIN, G::Corr, &S::m_corrLatMin, kMaxMinSec),
    Whole(IDC_CORR_LAT_SEC, G::Corr, &S::m_corrLatSec, kMaxMinSec),
    Whole(IDC_CORR_LON_MIN, G::Corr, &S::m_corrLonMin, kMaxMinSec),
    Whole(IDC_CORR_LON_SEC, G::Corr, &S::m_corrLonSec, kMaxMinSec),
    Whole(IDC_RELATIVE_AZIMUTH, G::Result, &S::m_relativeAzimuth),
    Whole(IDC_REVERSE_AZIMUTH, G::Result, &S::m_reverseAzimuth),
    Hemisphere(IDC_LOCAL_LON_HEMI, G::Local, &S::m_localLonHemi),
    Hemisphere(IDC_LOCAL_LAT_HEMI, G::Local, &S::m_localLatHemi),
    Hemisphere(IDC_CORR_LAT_HEMI, G::Corr, &S::m_corrLatHemi),
    Hemisphere(IDC_CORR_LON_HEMI, G::Corr, &S::m_corrLonHemi),
    Number(IDC_DISTANCE, G::Result, &S::m_distance, kNoRange, kDistanceDecimals),
    Whole(IDC_TRUE_AZIMUTH, G::Result, &S::m_trueAzimuth),
    Whole(IDC_LOCAL_LAT_DEG, G::Local, &S::m_localLatDeg, kMaxLatDeg),
    Whole(IDC_LOCAL_LON_DEG, G::Local, &S::m_localLonDeg, kMaxLonDeg),
    Whole(IDC_CORR_LAT_DEG, G::Corr, &S::m_corrLatDeg, kMaxLatDeg),
    Whole(IDC_CORR_LON_DEG, G::Corr, &S::m_corrLonDeg, kMaxLonDeg),
    Number(IDC_CORR_LAT_DECIMAL, G::Corr, &S::m_corrLatDecimal, kMaxLatDecimal, kDegreeDecimals),
    Number(IDC_CORR_LON_DECIMAL, G::Corr, &S::m_corrLonDecimal, kMaxLonDecimal, kDegreeDecimals),
    Number(IDC_LOCAL_LAT_DECIMAL, G::Local, &S::m_localLatDecimal, kMaxLatDecimal, kDegreeDecimals),
    Number(IDC_LOCAL_LON_DECIMAL, G::Local, &S::m_localLonDecimal, kMaxLonDecimal, kDegreeDecimals),
};

// A check box's entry: 0 or 1, anything else its default.
bool ReadCheck(ProfileStore& store, const IntSetting& setting) {
    // With a default of 1, a stored 2 reads as checked; with a default of 0 it reads as unchecked.
    const int value = ReadSetting(store, setting);
    return value == 0 || value == 1 ? value == 1 : setting.defaultValue == 1;
}

// An entry of the map window: inside its range, else its default.
int ReadRanged(ProfileStore& store, const IntSetting& setting) {
    // An outlying value is replaced, not clamped: one step past maxValue gives the default rather
    // than maxValue.
    const int value = ReadSetting(store, setting);
    return value < setting.minValue || value > setting.maxValue ? setting.defaultValue : value;
}

CanvasGeometry ReadMapWindow(ProfileStore& store) {
    CanvasGeometry g;
    g.size = {ReadRanged(store, kMapWindowWidthSetting),
              ReadRanged(store, kMapWindowHeightSetting)};
    const int x = ReadRanged(store, kMapWindowXSetting);
    const int y = ReadRanged(store, kMapWindowYSetting);
    // A place needs both coordinates. If either equals kMapWindowUnplaced, `position` stays empty,
    // and Save then leaves both stored entries as they are.
    if (x != kMapWindowUnplaced && y != kMapWindowUnplaced) {
        g.position = ScreenPoint{x, y};
    }
    g.fullScreen = ReadCheck(store, kMapWindowFullScreenSetting);
    return g;
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list, so m_minSpeedKmh
// must stay declared before m_headingSource, which is built from it. The store is kept by
// reference for Save and has to outlive this object.
StationState::StationState(ProfileStore& store, std::function<bool()> rotatorAvailable)
    : m_config(store, std::move(rotatorAvailable)),
      m_minSpeedKmh(ReadSetting(store, kGpsMinSpeedSetting)),
      m_gpsBaud(ReadSetting(store, kGpsBaudSetting)),
      m_headingSource({ReadSetting(store, kGpsHeadingSourceSetting) != 0,
                       ParseDeclination(ReadSetting(store, kGpsDeclinationSetting)),
                       m_minSpeedKmh}),
      m_follow(ReadCheck(store, kRotatorFollowSetting)),
      m_longPath(ReadCheck(store, kRotatorLongPathSetting)),
      m_mapWindowGeometry(ReadMapWindow(store)),
      m_store(store) {
    m_localLocator = ReadSetting(store, kLocalLocatorSetting);
    m_corrLocator = ReadSetting(store, kCorrLocatorSetting);
    m_skyTargetName = ReadSetting(store, kRotatorTargetSetting);
}

// The settings written here and those of m_config, which was built on the same store, fall between
// BeginWrites and CommitWrites; a write placed after the commit would miss the batch. The result
// is whatever CommitWrites returns.
int StationState::Save() {
    m_store.BeginWrites();
    WriteSetting(m_store, kLocalLocatorSetting, m_localLocator);
    WriteSetting(m_store, kCorrLocatorSetting, m_corrLocator);
    WriteSetting(m_store, kRotatorFollowSetting, m_follow ? 1 : 0);
    WriteSetting(m_store, kRotatorLongPathSetting, m_longPath ? 1 : 0);
    WriteSetting(m_store, kRotatorTargetSetting, m_skyTargetName);
    WriteSetting(m_store, kMapWindowWidthSetting, m_mapWindowGeometry.size.cx);
    WriteSetting(m_store, kMapWindowHeightSetting, m_mapWindowGeometry.size.cy);
    // A Wayland session does not tell where the window was: the place kept is
    // the one last known.
    if (m_mapWindowGeometry.position) {
        WriteSetting(m_store, kMapWindowXSetting, m_mapWindowGeometry.position->x);
        WriteSetting(m_store, kMapWindowYSetting, m_mapWindowGeometry.position->y);
    }
    WriteSetting(m_store, kMapWindowFullScreenSetting, m_mapWindowGeometry.fullScreen ? 1 : 0);
    m_config.Save();
    return m_store.CommitWrites();
}

// Degrees, minutes, seconds and the decimal value are read from separate members as they stand;
// nothing is converted or reconciled between the two forms here.
ShownPosition StationState::Position(Station station) const {
    const PositionMembers& m = MembersOf(station);
    const auto axis = [this](const AxisMembers& a) {
        return Coordinate{this->*a.deg, this->*a.min, this->*a.sec, this->*a.hemi};
    };
    return {{axis(m.lat), axis(m.lon)}, this->*m.lat.decimal, this->*m.lon.decimal};
}

// Stores both forms of each axis as given, so the caller must pass a `p` whose decimal values
// already agree with its degrees, minutes and seconds.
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
    // Set only once both axes are stored, and per station: placing one says nothing about the
    // other.
    m_placed[Index(station)] = true;
}

// Hands out the member itself, so a caller can write through it; doing so changes neither the
// coordinates nor m_placed.
std::string& StationState::Locator(Station station) {
    return station == Station::Local ? m_localLocator : m_corrLocator;
}

// The span views a constant table with static storage and stays valid for the whole run.
std::span<const StationField> StationFields() {
    return kFields;
}

// With a null `only` every row is exchanged; otherwise just the rows it accepts. The two check
// boxes ahead of the loop are not in the table, so the filter does not apply to them and they go
// through on each call.
void ExchangeStationState(DataExchange& dx, StationState& s, bool (*only)(const StationField&)) {
    dx.Control(IDC_COMPASS_BOX, s.m_compassBox);
    dx.Control(IDC_GPS_CHECK, s.m_gpsCheck);
    for (const StationField& f : kFields) {
        if (only != nullptr && !only(f)) {
            continue;
        }
        // Tested before the kind, so the distance and the azimuths share this path. It works on a
        // throwaway string, and the numeric members keep their values until HasResults() holds.
        if (f.group == G::Result && !s.HasResults()) {
            // Shown empty; what the field holds is not read back.
            std::string none;
            dx.Text(f.id, none);
            continue;
        }
        switch (f.kind) {
            case FieldKind::Locator:
                dx.Text(f.id, s.*f.text, MaxLength{static_cast<int>(f.max)});
                break;
            case FieldKind::Whole:
                // The exact comparison is sound because kNoRange is copied into the row unchanged,
                // never computed. Where a bound exists the lower end is 0, since the side of the
                // equator or meridian is kept in the hemisphere member and not in a sign.
                if (f.max != kNoRange) {
                    dx.Text(f.id, s.*f.whole, Within<int>{0, static_cast<int>(f.max)});
                } else {
                    dx.Text(f.id, s.*f.whole);
                }
                break;
            case FieldKind::Number:
                if (f.max != kNoRange) {
                    // The row's `decimals` goes along in both calls: five for degrees, one for the
                    // distance.
                    dx.Text(f.id, s.*f.number, f.decimals, Within<double>{0.0, f.max});
                } else {
                    dx.Text(f.id, s.*f.number, f.decimals);
                }
                break;
            case FieldKind::Hemisphere:
                dx.ComboIndex(f.id, s.*f.whole);
                break;
        }
    }
}

}  // namespace orvalen
