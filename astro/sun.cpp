#include "astro/sun.h"

#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <cmath>

#include "geodesy/angle.h"

namespace orvalen {

namespace {

// The Sun's elevation has one high and one low a day: ten-minute samples
// leave every stretch between them monotone with room to spare.
constexpr UtcSeconds kSearchStepSeconds = 600;
// Moments beyond a few hundred thousand years are refused rather than fed to
// integer arithmetic that could overflow.
constexpr UtcSeconds kMaxAbsSeconds = UtcSeconds{1} << 43;

bool InRange(UtcSeconds from, UtcSeconds to) {
    return from > -kMaxAbsSeconds && to < kMaxAbsSeconds;
}

constexpr double kJ2000JulianDay = 2451545.0;

// libnova gives the Sun in the equator and equinox of J2000; the hour angle
// needs them of the date, or the Sun runs late by the precession since
// (some 0.4 degree, a minute and a half, in the 2020s).
ln_equ_posn SunEquatorial(UtcSeconds when) {
    const double jd = JulianDay(when);
    ln_equ_posn j2000{};
    ln_get_solar_equ_coords(jd, &j2000);
    ln_equ_posn ofDate{};
    ln_get_equ_prec2(&j2000, kJ2000JulianDay, jd, &ofDate);
    return ofDate;
}

}  // namespace

SkyDirection SunDirection(Place place, UtcSeconds when) {
    ln_equ_posn equ = SunEquatorial(when);
    ln_lnlat_posn observer{place.lonDeg, place.latDeg};
    ln_hrz_posn hrz{};
    ln_get_hrz_from_equ(&equ, &observer, JulianDay(when), &hrz);
    return {AzimuthFromNorth(hrz.az), hrz.alt};
}

Place SubsolarPoint(UtcSeconds when) {
    const ln_equ_posn equ = SunEquatorial(when);
    constexpr double kDegreesPerHour = 15;
    const double siderealDeg = ln_get_apparent_sidereal_time(JulianDay(when)) * kDegreesPerHour;
    return {equ.dec, Normalise180(equ.ra - siderealDeg)};
}

std::vector<LevelCrossing> SunCrossings(Place place, double elevationDeg, UtcSeconds from,
                                        UtcSeconds to) {
    if (!InRange(from, to)) {
        return {};
    }
    return FindLevelCrossings([place](UtcSeconds t) { return SunDirection(place, t).elevationDeg; },
                              elevationDeg, from, to, kSearchStepSeconds);
}

Daylight DaylightAt(double sunElevationDeg) {
    if (sunElevationDeg > kSunriseElevationDeg) {
        return Daylight::Day;
    }
    return sunElevationDeg > kCivilTwilightDeg ? Daylight::CivilTwilight : Daylight::Night;
}

SunPassages FirstSunPassages(Place place, double elevationDeg, UtcSeconds from, UtcSeconds to) {
    SunPassages passages;
    for (const LevelCrossing& c : SunCrossings(place, elevationDeg, from, to)) {
        auto& slot = c.rising ? passages.rise : passages.set;
        if (!slot) {
            slot = c.when;
        }
    }
    if (!passages.rise && !passages.set && InRange(from, to)) {
        passages.polar = SunDirection(place, from).elevationDeg > elevationDeg ? PolarSpell::Day
                                                                               : PolarSpell::Night;
    }
    return passages;
}

}  // namespace orvalen
