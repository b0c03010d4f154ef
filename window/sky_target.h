// A target in the sky for the antenna: the Moon, the Sun or a satellite of
// the element file, seen from the station (on the WGS84 ellipsoid), with its
// next rise and set or its next pass kept until they are past.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "astro/sky.h"
#include "orbit/element_file.h"
#include "orbit/pass_plan.h"
#include "orbit/passes.h"
#include "orbit/topocentric.h"

namespace orvalen {

enum class SkyKind { Moon, Sun, Satellite };

struct SkyEvents {
    std::optional<UtcSeconds> rise, set;  // the Moon and the Sun
    std::optional<orbit::Pass> pass;      // a satellite: the pass under way or the next
};

class SkyTarget {
  public:
    static SkyTarget Moon() { return SkyTarget(SkyKind::Moon, {}); }
    static SkyTarget Sun() { return SkyTarget(SkyKind::Sun, {}); }
    explicit SkyTarget(orbit::ElementSet satellite)
        : SkyTarget(SkyKind::Satellite, std::move(satellite)) {}

    SkyKind Kind() const { return m_kind; }
    const orbit::ElementSet& Satellite() const { return m_set; }
    // Days from the elements' epoch to `unixSeconds`.
    double ElementAgeDays(double unixSeconds) const;

    // Nothing when the orbit model refuses the moment (an orbit that decayed).
    std::optional<orbit::LookAngles> Look(const orbit::GeodeticStation& station,
                                          double unixSeconds);
    // Looked for again once the ones kept are past, or the station moved.
    const SkyEvents& Events(const orbit::GeodeticStation& station, double unixSeconds);
    // How a rotator with these axes flies a satellite's pass, the antenna
    // at `current`.
    orbit::PassPlan Plan(const orbit::GeodeticStation& station, const orbit::Pass& pass,
                         const orbit::RotatorAxes& axes, double current);

  private:
    SkyTarget(SkyKind kind, orbit::ElementSet set) : m_kind(kind), m_set(std::move(set)) {}
    orbit::SatelliteView& View(const orbit::GeodeticStation& station);
    bool EventsStillHold(const orbit::GeodeticStation& station, double unixSeconds) const;

    SkyKind m_kind;
    orbit::ElementSet m_set;
    std::optional<orbit::SatelliteView> m_view;
    std::optional<SkyEvents> m_events;
    orbit::GeodeticStation m_eventsStation;
    double m_eventsFrom = 0.0;
};

// One line of what the target does now, in the program's language: its
// direction and distance (`look`, as Look gave it for this moment), its next
// rise and set or pass (UTC), and the age of elements older than two weeks.
std::string DescribeSkyTarget(SkyTarget& target, const orbit::GeodeticStation& station,
                              double unixSeconds, const std::optional<orbit::LookAngles>& look);

}  // namespace orvalen
