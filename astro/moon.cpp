#include "astro/moon.h"

#include <libnova/earth.h>
#include <libnova/lunar.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <cmath>
#include <numbers>

#include "geodesy/angle.h"
#include "orbit/topocentric.h"

namespace orvalen {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kKmPerAu = 149597870.7;
constexpr double kJ2000JulianDay = 2451545.0;
constexpr double kUnixEpochJulian = 2440587.5;
constexpr double kSecondsPerDayD = 86400.0;
constexpr double kDegreesPerHour = 15.0;
// The Moon's elevation has one high and one low a lunar day (24 h 50 min):
// ten-minute samples leave each stretch between them monotone.
constexpr UtcSeconds kMoonSearchStep = 600;
// Half the span of the centred difference that gives the range rate.
constexpr double kRateHalfSpanS = 0.5;

double Julian(double unixSeconds) {
    return unixSeconds / kSecondsPerDayD + kUnixEpochJulian;
}

struct Geocentric {
    ln_equ_posn equ;  // of date, degrees
    double km;
};

Geocentric MoonGeocentric(double jd) {
    // Like the Sun's, libnova's Moon is in the equator of J2000.
    ln_equ_posn j2000{};
    ln_get_lunar_equ_coords(jd, &j2000);
    Geocentric g{};
    ln_get_equ_prec2(&j2000, kJ2000JulianDay, jd, &g.equ);
    g.km = ln_get_lunar_earth_dist(jd);
    return g;
}

Geocentric SunGeocentric(double jd) {
    // libnova gives the Sun in the equator of J2000; the hour angle needs
    // the equator of the date.
    ln_equ_posn j2000{};
    ln_get_solar_equ_coords(jd, &j2000);
    Geocentric g{};
    ln_get_equ_prec2(&j2000, kJ2000JulianDay, jd, &g.equ);
    g.km = ln_get_earth_solar_dist(jd) * kKmPerAu;
    return g;
}

struct Seen {
    SkyDirection direction;
    double km;
};

// Moves the body from the Earth's centre to the station: both as vectors in
// the equator of date, the station turned by the sidereal time.
Seen Topocentric(Geocentric (*body)(double), Place place, double heightM, double jd) {
    const Geocentric g = body(jd);
    const double ra = g.equ.ra * kDegToRad, dec = g.equ.dec * kDegToRad;
    const double bx = g.km * std::cos(dec) * std::cos(ra);
    const double by = g.km * std::cos(dec) * std::sin(ra);
    const double bz = g.km * std::sin(dec);

    const orbit::Vector3 site = orbit::StationEarthFixed({place.latDeg, place.lonDeg, heightM});
    const double theta = ln_get_apparent_sidereal_time(jd) * kDegreesPerHour * kDegToRad;
    const double sx = std::cos(theta) * site[0] - std::sin(theta) * site[1];
    const double sy = std::sin(theta) * site[0] + std::cos(theta) * site[1];
    const double sz = site[2];

    const double x = bx - sx, y = by - sy, z = bz - sz;
    const double km = std::sqrt(x * x + y * y + z * z);
    ln_equ_posn topo{};
    topo.ra = Normalise360(std::atan2(y, x) / kDegToRad);
    topo.dec = std::asin(z / km) / kDegToRad;
    ln_lnlat_posn observer{place.lonDeg, place.latDeg};
    ln_hrz_posn hrz{};
    ln_get_hrz_from_equ(&topo, &observer, jd, &hrz);
    return {{AzimuthFromNorth(hrz.az), hrz.alt}, km};
}

TopocentricBody BodyFrom(Geocentric (*body)(double), Place place, double heightM, double t) {
    const Seen now = Topocentric(body, place, heightM, Julian(t));
    const Seen before = Topocentric(body, place, heightM, Julian(t - kRateHalfSpanS));
    const Seen after = Topocentric(body, place, heightM, Julian(t + kRateHalfSpanS));
    return {now.direction, now.km, (after.km - before.km) / (2.0 * kRateHalfSpanS)};
}

}  // namespace

TopocentricBody MoonFrom(Place place, double heightM, double unixSeconds) {
    return BodyFrom(MoonGeocentric, place, heightM, unixSeconds);
}

TopocentricBody SunFrom(Place place, double heightM, double unixSeconds) {
    return BodyFrom(SunGeocentric, place, heightM, unixSeconds);
}

MoonPassages FirstMoonPassages(Place place, double heightM, UtcSeconds from, UtcSeconds to) {
    const auto elevation = [&](UtcSeconds t) {
        return Topocentric(MoonGeocentric, place, heightM, Julian(static_cast<double>(t)))
            .direction.elevationDeg;
    };
    MoonPassages passages;
    for (const LevelCrossing& c : FindLevelCrossings(elevation, 0.0, from, to, kMoonSearchStep)) {
        std::optional<UtcSeconds>& slot = c.rising ? passages.rise : passages.set;
        if (!slot) {
            slot = c.when;
        }
    }
    return passages;
}

}  // namespace orvalen
