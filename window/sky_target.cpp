/*
 * Answers where the Moon, the Sun or a satellite stands as seen from a station, and when it next
 * rises, sets or passes. Look computes the direction afresh at each call, while Events runs a
 * two-day search and keeps its result until EventsStillHold refuses it. The satellite branches
 * share one view, which View rebuilds when the station changes. DescribeSkyTarget joins a
 * direction the caller already took from Look with the events and the age of the elements.
 */
#include "window/sky_target.h"

#include <cmath>
#include <cstdio>

#include "astro/moon.h"
#include "astro/sun.h"
#include "platform/number_text.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

constexpr double kDaySeconds = 86400.0;
// How far on the next rise and set, or the next pass, are looked for.
constexpr double kSearchSeconds = 2 * kDaySeconds;
// A station that moved more than this (degrees, about 5 km) gets its events again.
constexpr double kMovedDegrees = 0.05;
// Elements older than this are shown as such.
constexpr double kStaleDays = 14.0;
// The Sun's rise and set as almanacs give them: the upper limb with refraction.
constexpr double kSunHorizonDeg = -0.833;

// Rounded to the nearest minute, as the Sun's lines show their times.
std::string ClockText(double unixSeconds) {
    constexpr double kMinute = 60.0;
    // Rounding comes before the split into fields, so a carry reaches the hour and the day:
    // 12:34:30 gives 12:35, and 23:59:40 gives 00:00 rather than 23:60.
    const UtcDateTime t =
        UtcFromSeconds(static_cast<UtcSeconds>(std::llround(unixSeconds / kMinute)) *
                       static_cast<UtcSeconds>(kMinute));
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

std::string Degrees(double value) {
    return FormatInt(std::lround(value)) + "°";
}

}  // namespace

// Negative when the moment lies before the epoch; the Moon and the Sun have no elements and count
// as age 0.
double SkyTarget::ElementAgeDays(double unixSeconds) const {
    if (m_kind != SkyKind::Satellite) {
        return 0.0;
    }
    return orbit::UnixToJulian(unixSeconds) - orbit::EpochJulianDate(m_set.elements);
}

orbit::SatelliteView& SkyTarget::View(const orbit::GeodeticStation& station) {
    // Compared exactly, unlike the tolerance for events: a direction must belong to the very
    // station asked for. The reference returned is good until a call with another station replaces
    // the view.
    const bool same = m_view && m_view->Station().latitudeDeg == station.latitudeDeg &&
                      m_view->Station().longitudeDeg == station.longitudeDeg &&
                      m_view->Station().heightM == station.heightM;
    if (!same) {
        m_view.emplace(m_set.elements, station);
    }
    return *m_view;
}

std::optional<orbit::LookAngles> SkyTarget::Look(const orbit::GeodeticStation& station,
                                                 double unixSeconds) {
    // This is the one branch that can come back empty; the Moon and the Sun always give angles.
    if (m_kind == SkyKind::Satellite) {
        return View(station).At(unixSeconds);
    }
    const Place place{station.latitudeDeg, station.longitudeDeg};
    const TopocentricBody body = m_kind == SkyKind::Moon
                                     ? MoonFrom(place, station.heightM, unixSeconds)
                                     : SunFrom(place, station.heightM, unixSeconds);
    return orbit::LookAngles{body.direction.azimuthDeg, body.direction.elevationDeg, body.rangeKm,
                             body.rangeRateKmS};
}

bool SkyTarget::EventsStillHold(const orbit::GeodeticStation& station, double unixSeconds) const {
    // Going back before the moment of the search also drops the events, since nothing earlier than
    // m_eventsFrom was looked at.
    if (!m_events || std::fabs(station.latitudeDeg - m_eventsStation.latitudeDeg) > kMovedDegrees ||
        std::fabs(station.longitudeDeg - m_eventsStation.longitudeDeg) > kMovedDegrees ||
        unixSeconds < m_eventsFrom) {
        return false;
    }
    if (m_kind == SkyKind::Satellite) {
        // Held until the pass ends, not until it starts, so a pass under way stays on show.
        // Without a pass there is nothing to hold and the search runs again.
        return m_events->pass && unixSeconds <= m_events->pass->end.unixSeconds;
    }
    // Both kept events still to come (a missing one stays missing for the span).
    const auto ahead = [&](const std::optional<UtcSeconds>& t) {
        return !t || static_cast<double>(*t) > unixSeconds;
    };
    // The search reaches two days but is kept for less than one, so an event noted as missing is
    // looked for again while at least a day of the searched span is still ahead.
    return ahead(m_events->rise) && ahead(m_events->set) &&
           unixSeconds < m_eventsFrom + kDaySeconds;
}

// Meant for a satellite: the Moon and the Sun carry an empty element set, from which no view can
// be made.
orbit::PassPlan SkyTarget::Plan(const orbit::GeodeticStation& station, const orbit::Pass& pass,
                                const orbit::RotatorAxes& axes, double current) {
    return orbit::PlanPass(View(station), pass, axes, current);
}

const SkyEvents& SkyTarget::Events(const orbit::GeodeticStation& station, double unixSeconds) {
    if (EventsStillHold(station, unixSeconds)) {
        return *m_events;
    }
    SkyEvents events;
    const auto from = static_cast<UtcSeconds>(std::floor(unixSeconds));
    const auto to = static_cast<UtcSeconds>(std::floor(unixSeconds + kSearchSeconds));
    const Place place{station.latitudeDeg, station.longitudeDeg};
    if (m_kind == SkyKind::Satellite) {
        const std::vector<orbit::Pass> passes =
            orbit::FindPasses(View(station), unixSeconds, unixSeconds + kSearchSeconds, 0.0);
        if (!passes.empty()) {
            events.pass = passes.front();
        }
    } else if (m_kind == SkyKind::Moon) {
        const MoonPassages p = FirstMoonPassages(place, station.heightM, from, to);
        events.rise = p.rise;
        events.set = p.set;
    } else {
        const SunPassages p = FirstSunPassages(place, kSunHorizonDeg, from, to);
        events.rise = p.rise;
        events.set = p.set;
    }
    // Events, station and start are stored together, as EventsStillHold judges them as one. The
    // reference returned shows the new values after the next search.
    m_events = events;
    m_eventsStation = station;
    m_eventsFrom = unixSeconds;
    return *m_events;
}

std::string DescribeSkyTarget(SkyTarget& target, const orbit::GeodeticStation& station,
                              double unixSeconds, const std::optional<orbit::LookAngles>& look) {
    // Leaves before Events is called, so no pass is searched for with elements the model has just
    // refused.
    if (!look) {
        return ORV_TR("CStationDlg", "orbite hors du modèle (éléments trop anciens ?)");
    }
    std::string text = FillText(ORV_TR("CStationDlg", "az %1, él %2, %3 km"),
                                {Degrees(look->azimuthDeg), Degrees(look->elevationDeg),
                                 FormatInt(std::llround(look->rangeKm))});
    const SkyEvents& events = target.Events(station, unixSeconds);
    if (target.Kind() == SkyKind::Satellite) {
        if (events.pass) {
            const orbit::Pass& p = *events.pass;
            text += FillText(ORV_TR("CStationDlg", " ; passage %1 → %2 UTC, max %3 à %4"),
                             {ClockText(p.start.unixSeconds), ClockText(p.end.unixSeconds),
                              Degrees(p.highest.elevationDeg), ClockText(p.highest.unixSeconds)});
        } else {
            text += ORV_TR("CStationDlg", " ; pas de passage sous 48 h");
        }
        const double age = target.ElementAgeDays(unixSeconds);
        // The limit is tested before rounding: 14.2 days is already shown, as 14, while exactly
        // 14.0 is not.
        if (age > kStaleDays) {
            text += FillText(ORV_TR("CStationDlg", " ; éléments vieux de %1 jours"),
                             {FormatInt(std::llround(age))});
        }
        return text;
    }
    // A rise or set not found within the search is shown as a dash, and the other time still
    // appears.
    const auto at = [](const std::optional<UtcSeconds>& t) {
        return t ? ClockText(static_cast<double>(*t)) : std::string("—");
    };
    return text + FillText(ORV_TR("CStationDlg", " ; lever %1, coucher %2 UTC"),
                           {at(events.rise), at(events.set)});
}

}  // namespace orvalen
