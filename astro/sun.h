// The Sun seen from a place at a moment, computed with libnova: its
// direction, the point below it, and the moments it rises, sets and passes
// the twilight depths.
#pragma once

#include <optional>
#include <vector>

#include "astro/crossings.h"
#include "astro/sky.h"

namespace orvalen {

// Elevations of the Sun's centre, in degrees. Rise and set as almanacs give
// them: the upper limb on the horizon with standard refraction (34' of
// refraction and a semi-diameter of 16').
inline constexpr double kSunriseElevationDeg = -0.833;
inline constexpr double kCivilTwilightDeg = -6;
inline constexpr double kNauticalTwilightDeg = -12;
inline constexpr double kAstronomicalTwilightDeg = -18;

inline constexpr UtcSeconds kSecondsPerDay = 86400;

SkyDirection SunDirection(Place place, UtcSeconds when);

// The place where the Sun stands at the zenith.
Place SubsolarPoint(UtcSeconds when);

// The Sun's passages through `elevationDeg` in [from, to), in order.
std::vector<LevelCrossing> SunCrossings(Place place, double elevationDeg, UtcSeconds from,
                                        UtcSeconds to);

enum class Daylight { Day, CivilTwilight, Night };
Daylight DaylightAt(double sunElevationDeg);

// Neither a rise nor a set in the span: the Sun stayed up, or down, throughout.
enum class PolarSpell { None, Day, Night };

struct SunPassages {
    std::optional<UtcSeconds> rise, set;
    PolarSpell polar = PolarSpell::None;
};

// The first rise and the first set through `elevationDeg` in [from, to).
SunPassages FirstSunPassages(Place place, double elevationDeg, UtcSeconds from, UtcSeconds to);

}  // namespace orvalen
