/*
 * Turns a set of mean orbital elements into position and velocity at a number of minutes from the
 * element epoch. The constructor converts the elements to radians and Earth radii, works out the
 * coefficients that do not depend on time, and ends with a trial run at the epoch. Propagate then
 * applies secular drift and drag, the Sun's and Moon's pull for slow orbits, long-period terms,
 * Kepler's equation and short-period terms, in that order. For resonant orbits it also keeps
 * integrator state in the deep-space struct between calls, so even queries change the object.
 */
#include "orbit/sgp4.h"

#include <cmath>
#include <numbers>

namespace orvalen::orbit {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kTwoThirds = 2.0 / 3.0;
// Revolutions a day to radians a minute.
constexpr double kRevPerDayToRadPerMin = 1440.0 / (2.0 * kPi);

// WGS72, the constants the element sets are fitted with.
constexpr double kMu = 398600.8;             // km³/s²
constexpr double kEarthRadiusKm = 6378.135;  // equatorial
constexpr double kJ2 = 0.001082616;
constexpr double kJ3 = -0.00000253881;
constexpr double kJ4 = -0.00000165597;
constexpr double kJ3OverJ2 = kJ3 / kJ2;
// Earth radii per minute to the 3/2: sqrt(mu) in the model's units.
const double kXke = 60.0 / std::sqrt(kEarthRadiusKm * kEarthRadiusKm * kEarthRadiusKm / kMu);
// Velocity leaves the model in Earth radii per time unit. With kXke near 0.074367 this factor
// comes to about 7.905 km/s.
const double kKmPerSec = kEarthRadiusKm * kXke / 60.0;
// Near a retrograde equatorial orbit the (1 + cos i) divisor is held at this.
constexpr double kSmallDivisor = 1.5e-12;

// The epoch in days since 1949 December 31 0h, the deep-space terms' origin.
constexpr double kJulian1950 = 2433281.5;

double Cube(double x) {
    return x * x * x;
}

// Sidereal time of the historical code: days since 1970 and its own rates.
double HistoricalSiderealTime(double epoch1950) {
    // 7305 days separate 1949 December 31 from 1969 December 31, so ts70 is 1.0 at 1970 January 1
    // 0h.
    const double ts70 = epoch1950 - 7305.0;
    // The nudge makes a midnight epoch that rounding left just under a whole day count as that
    // day. The fraction is then a tiny negative number instead of almost one.
    const double ds70 = std::floor(ts70 + 1.0e-8);
    const double tfrac = ts70 - ds70;
    constexpr double c1 = 1.72027916940703639e-2;
    constexpr double thgr70 = 1.7321343856509374;
    constexpr double fk5r = 5.07551419432269442e-15;
    const double c1p2p = c1 + kTwoPi;
    double gsto = std::fmod(thgr70 + c1 * ds70 + c1p2p * tfrac + ts70 * ts70 * fk5r, kTwoPi);
    // fmod keeps the sign of its first argument, so epochs well before 1970 can arrive here
    // negative.
    if (gsto < 0.0) {
        gsto += kTwoPi;
    }
    return gsto;
}

// Sun and Moon geometry at epoch (the published "dscom").
struct LunarSolarGeometry {
    double snodm, cnodm, sinim, cosim, sinomm, cosomm, day, emsq, rtemsq, betasq, nm, em, gam;
    double s1, s2, s3, s4, s5, s6, s7, ss1, ss2, ss3, ss4, ss5, ss6, ss7;
    double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
    double sz1, sz2, sz3, sz11, sz12, sz13, sz21, sz22, sz23, sz31, sz32, sz33;
};

// Runs the same geometry twice, once for each body. It stores the periodic coefficients and the
// epoch anomalies in ds for LunarSolarPeriodics, and returns the intermediate products that
// DeepSpaceSetup turns into secular rates. It therefore has to run before both of them.
LunarSolarGeometry LunarSolarTerms(double epoch, double ep, double argpp, double tc, double inclp,
                                   double nodep, double np, Sgp4::DeepSpace& ds) {
    constexpr double zes = 0.01675;
    constexpr double zel = 0.05490;
    constexpr double c1ss = 2.9864797e-6;
    constexpr double c1l = 4.7968065e-7;
    constexpr double zsinis = 0.39785416;
    constexpr double zcosis = 0.91744867;
    constexpr double zcosgs = 0.1945905;
    constexpr double zsings = -0.98088458;

    LunarSolarGeometry g{};
    g.nm = np;
    g.em = ep;
    g.snodm = std::sin(nodep);
    g.cnodm = std::cos(nodep);
    g.sinomm = std::sin(argpp);
    g.cosomm = std::cos(argpp);
    g.sinim = std::sin(inclp);
    g.cosim = std::cos(inclp);
    g.emsq = g.em * g.em;
    g.betasq = 1.0 - g.emsq;
    g.rtemsq = std::sqrt(g.betasq);

    // LunarSolarPeriodics subtracts these epoch offsets. Holding them at zero means the periodics
    // apply in full, at the epoch too.
    ds.peo = 0.0;
    ds.pinco = 0.0;
    ds.plo = 0.0;
    ds.pgho = 0.0;
    ds.pho = 0.0;
    // Moves the origin from 1949 December 31 0h to 1899 December 31 noon, Julian date 2415020.0,
    // which the linear expressions below count from. tc is in minutes.
    g.day = epoch + 18261.5 + tc / 1440.0;
    // Longitude of the Moon's ascending node. The rate of −9.2422029e-4 rad a day takes it once
    // round backwards in about 6798 days, or 18.6 years.
    const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * g.day, kTwoPi);
    const double stem = std::sin(xnodce);
    const double ctem = std::cos(xnodce);
    // Cosine of the Moon's inclination to the equator. It swings between about 0.878 and 0.949, or
    // 28.6° and 18.3°, so zsinil stays above 0.31. The divisions by it are then well defined, and
    // zsinhl stays below 0.29, which keeps the next square root real.
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    g.gam = 5.8351514 + 0.0019443680 * g.day;
    double zx = 0.39785416 * stem / zsinil;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    // atan2 picks the right quadrant for the angle from the Moon's equatorial node to its ecliptic
    // node. The next line combines it with the perigee longitude to give the perigee's angle from
    // the equatorial node.
    zx = std::atan2(zx, zy);
    zx = g.gam + zx - xnodce;
    const double zcosgl = std::cos(zx);
    const double zsingl = std::sin(zx);

    // First the Sun, then the Moon.
    double zcosg = zcosgs, zsing = zsings, zcosi = zcosis, zsini = zsinis;
    // The Sun's path has its node at zero longitude, so the satellite's own node serves as the
    // node difference on the first pass.
    double zcosh = g.cnodm, zsinh = g.snodm, cc = c1ss;
    const double xnoi = 1.0 / g.nm;
    for (int body = 0; body < 2; ++body) {
        // a1, a2 and a5 are the components of the body's perigee direction along the satellite's
        // node line, across it in the orbit plane, and along the orbit normal. a3, a4 and a6 are
        // the same for the direction 90° ahead of that perigee.
        const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
        const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
        const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
        const double a8 = zsing * zsini;
        const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
        const double a10 = zcosg * zsini;
        const double a2 = g.cosim * a7 + g.sinim * a8;
        const double a4 = g.cosim * a9 + g.sinim * a10;
        const double a5 = -g.sinim * a7 + g.cosim * a8;
        const double a6 = -g.sinim * a9 + g.cosim * a10;

        // Turns the in-plane components by the argument of perigee, so x1 and x2 lie along the
        // satellite's perigee and x3 and x4 at right angles to it.
        const double x1 = a1 * g.cosomm + a2 * g.sinomm;
        const double x2 = a3 * g.cosomm + a4 * g.sinomm;
        const double x3 = -a1 * g.sinomm + a2 * g.cosomm;
        const double x4 = -a3 * g.sinomm + a4 * g.cosomm;
        const double x5 = a5 * g.sinomm;
        const double x6 = a6 * g.sinomm;
        const double x7 = a5 * g.cosomm;
        const double x8 = a6 * g.cosomm;

        g.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
        g.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
        g.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
        g.z1 = 3.0 * (a1 * a1 + a2 * a2) + g.z31 * g.emsq;
        g.z2 = 6.0 * (a1 * a3 + a2 * a4) + g.z32 * g.emsq;
        g.z3 = 3.0 * (a3 * a3 + a4 * a4) + g.z33 * g.emsq;
        g.z11 = -6.0 * a1 * a5 + g.emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
        g.z12 = -6.0 * (a1 * a6 + a3 * a5) +
                g.emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
        g.z13 = -6.0 * a3 * a6 + g.emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
        g.z21 = 6.0 * a2 * a5 + g.emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
        g.z22 = 6.0 * (a4 * a5 + a2 * a6) +
                g.emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
        g.z23 = 6.0 * a4 * a6 + g.emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
        // Each value is doubled in place and then extended with z31 to z33, so these lines must
        // follow both the first forms of z1 to z3 and the z3x terms.
        g.z1 = g.z1 + g.z1 + g.betasq * g.z31;
        g.z2 = g.z2 + g.z2 + g.betasq * g.z32;
        g.z3 = g.z3 + g.z3 + g.betasq * g.z33;
        g.s3 = cc * xnoi;
        // Divides by sqrt(1 − e²), so the eccentricity must be below one.
        g.s2 = -0.5 * g.s3 / g.rtemsq;
        g.s4 = g.s3 * g.rtemsq;
        g.s1 = -15.0 * g.em * g.s4;
        g.s5 = x1 * x3 + x2 * x4;
        g.s6 = x2 * x3 + x1 * x4;
        g.s7 = x2 * x4 - x1 * x3;

        // The second pass overwrites the s and z fields, so the Sun's results are copied out
        // first. Only then are the orientation, node and strength switched to the Moon's.
        if (body == 0) {
            g.ss1 = g.s1;
            g.ss2 = g.s2;
            g.ss3 = g.s3;
            g.ss4 = g.s4;
            g.ss5 = g.s5;
            g.ss6 = g.s6;
            g.ss7 = g.s7;
            g.sz1 = g.z1;
            g.sz2 = g.z2;
            g.sz3 = g.z3;
            g.sz11 = g.z11;
            g.sz12 = g.z12;
            g.sz13 = g.z13;
            g.sz21 = g.z21;
            g.sz22 = g.z22;
            g.sz23 = g.z23;
            g.sz31 = g.z31;
            g.sz32 = g.z32;
            g.sz33 = g.z33;
            zcosg = zcosgl;
            zsing = zsingl;
            zcosi = zcosil;
            zsini = zsinil;
            // Cosine and, on the next line, sine of the satellite's node minus the Moon's node, by
            // the angle-difference formulas.
            zcosh = zcoshl * g.cnodm + zsinhl * g.snodm;
            zsinh = g.snodm * zcoshl - g.cnodm * zsinhl;
            cc = c1l;
        }
    }

    // Mean anomalies at the epoch, the Moon's first. Its mean longitude advances 0.2299715 rad a
    // day, a turn in about 27.3 days, and the perigee longitude is taken off. The Sun's rate gives
    // a turn in about 365.25 days.
    ds.zmol = std::fmod(4.7199672 + 0.22997150 * g.day - g.gam, kTwoPi);
    ds.zmos = std::fmod(6.2565837 + 0.017201977 * g.day, kTwoPi);

    // Solar coefficients, multiplied later by functions of the Sun's position. The block after
    // them repeats the pattern with the Moon's s and z values and its eccentricity.
    ds.se2 = 2.0 * g.ss1 * g.ss6;
    ds.se3 = 2.0 * g.ss1 * g.ss7;
    ds.si2 = 2.0 * g.ss2 * g.sz12;
    ds.si3 = 2.0 * g.ss2 * (g.sz13 - g.sz11);
    ds.sl2 = -2.0 * g.ss3 * g.sz2;
    ds.sl3 = -2.0 * g.ss3 * (g.sz3 - g.sz1);
    ds.sl4 = -2.0 * g.ss3 * (-21.0 - 9.0 * g.emsq) * zes;
    ds.sgh2 = 2.0 * g.ss4 * g.sz32;
    ds.sgh3 = 2.0 * g.ss4 * (g.sz33 - g.sz31);
    ds.sgh4 = -18.0 * g.ss4 * zes;
    ds.sh2 = -2.0 * g.ss2 * g.sz22;
    ds.sh3 = -2.0 * g.ss2 * (g.sz23 - g.sz21);

    ds.ee2 = 2.0 * g.s1 * g.s6;
    ds.e3 = 2.0 * g.s1 * g.s7;
    ds.xi2 = 2.0 * g.s2 * g.z12;
    ds.xi3 = 2.0 * g.s2 * (g.z13 - g.z11);
    ds.xl2 = -2.0 * g.s3 * g.z2;
    ds.xl3 = -2.0 * g.s3 * (g.z3 - g.z1);
    ds.xl4 = -2.0 * g.s3 * (-21.0 - 9.0 * g.emsq) * zel;
    ds.xgh2 = 2.0 * g.s4 * g.z32;
    ds.xgh3 = 2.0 * g.s4 * (g.z33 - g.z31);
    ds.xgh4 = -18.0 * g.s4 * zel;
    ds.xh2 = -2.0 * g.s2 * g.z22;
    ds.xh3 = -2.0 * g.s2 * (g.z23 - g.z21);
    return g;
}

// The lunar-solar long-period periodics (the published "dpper"), applied to
// the elements at t minutes.
void LunarSolarPeriodics(const Sgp4::DeepSpace& ds, double t, Sgp4Mode mode, double& ep,
                         double& inclp, double& nodep, double& argpp, double& mp) {
    constexpr double zns = 1.19459e-5;
    constexpr double zes = 0.01675;
    constexpr double znl = 1.5835218e-4;
    constexpr double zel = 0.05490;

    double zm = ds.zmos + zns * t;
    // True anomaly to first order in the eccentricity, M + 2e sin M. For the Sun the correction
    // peaks at 0.0335 rad.
    double zf = zm + 2.0 * zes * std::sin(zm);
    double sinzf = std::sin(zf);
    // f2 equals −0.25 cos 2zf and f3 equals −0.25 sin 2zf, so these terms repeat twice in each
    // revolution of the perturbing body. The sl4 and sgh4 terms follow sin zf and repeat once.
    double f2 = 0.5 * sinzf * sinzf - 0.25;
    double f3 = -0.5 * sinzf * std::cos(zf);
    const double ses = ds.se2 * f2 + ds.se3 * f3;
    const double sis = ds.si2 * f2 + ds.si3 * f3;
    const double sls = ds.sl2 * f2 + ds.sl3 * f3 + ds.sl4 * sinzf;
    const double sghs = ds.sgh2 * f2 + ds.sgh3 * f3 + ds.sgh4 * sinzf;
    const double shs = ds.sh2 * f2 + ds.sh3 * f3;
    // The same working variables now serve the Moon. The solar sums above must be complete before
    // this line.
    zm = ds.zmol + znl * t;
    zf = zm + 2.0 * zel * std::sin(zm);
    sinzf = std::sin(zf);
    f2 = 0.5 * sinzf * sinzf - 0.25;
    f3 = -0.5 * sinzf * std::cos(zf);
    const double sel = ds.ee2 * f2 + ds.e3 * f3;
    const double sil = ds.xi2 * f2 + ds.xi3 * f3;
    const double sll = ds.xl2 * f2 + ds.xl3 * f3 + ds.xl4 * sinzf;
    const double sghl = ds.xgh2 * f2 + ds.xgh3 * f3 + ds.xgh4 * sinzf;
    const double shll = ds.xh2 * f2 + ds.xh3 * f3;
    const double pe = ses + sel - ds.peo;
    const double pinc = sis + sil - ds.pinco;
    const double pl = sls + sll - ds.plo;
    double pgh = sghs + sghl - ds.pgho;
    double ph = shs + shll - ds.pho;

    // Inclination and eccentricity change first, because the branch below and its sines and
    // cosines use the perturbed inclination.
    inclp = inclp + pinc;
    ep = ep + pe;
    const double sinip = std::sin(inclp);
    const double cosip = std::cos(inclp);

    // Above 0.2 rad of perturbed inclination the periodics go in directly;
    // below, Lyddane's form keeps the node defined near the equator.
    if (inclp >= 0.2) {
        // ph still carries a factor of sin i, so it must be divided before it is used to correct
        // the perigee and the node. A small inclination would blow this quotient up, hence the
        // other branch.
        ph = ph / sinip;
        pgh = pgh - cosip * ph;
        argpp = argpp + pgh;
        nodep = nodep + ph;
        mp = mp + pl;
    } else {
        const double sinop = std::sin(nodep);
        const double cosop = std::cos(nodep);
        // sin i sin Ω and sin i cos Ω stay finite and smooth as the inclination goes to zero,
        // where Ω itself loses meaning. The perturbation is added to this pair and the node is
        // read back with atan2.
        double alfdp = sinip * sinop;
        double betdp = sinip * cosop;
        const double dalf = ph * cosop + pinc * cosip * sinop;
        const double dbet = -ph * sinop + pinc * cosip * cosop;
        alfdp = alfdp + dalf;
        betdp = betdp + dbet;
        nodep = std::fmod(nodep, kTwoPi);
        if (nodep < 0.0 && mode == Sgp4Mode::Historical) {
            nodep = nodep + kTwoPi;
        }
        // Sums the longitude with the old anomaly, perigee and node, then adds its change. The
        // perigee is later whatever remains of this sum, so large opposite shifts in node and
        // perigee cancel near the equator.
        double xls = mp + argpp + cosip * nodep;
        const double dls = pl + pgh - pinc * nodep * sinip;
        xls = xls + dls;
        const double xnoh = nodep;
        nodep = std::atan2(alfdp, betdp);
        if (nodep < 0.0 && mode == Sgp4Mode::Historical) {
            nodep = nodep + kTwoPi;
        }
        // Keeps the new node on the same turn as the old one. If xnoh is 6.2 and atan2 gives 0.05,
        // the node becomes 6.333. Without this the perigee below would jump by nearly a turn times
        // cos i.
        if (std::fabs(xnoh - nodep) > kPi) {
            if (nodep < xnoh) {
                nodep = nodep + kTwoPi;
            } else {
                nodep = nodep - kTwoPi;
            }
        }
        // The anomaly must be updated before the perigee, because xls already includes pl and the
        // subtraction needs the new mp.
        mp = mp + pl;
        argpp = xls - mp - cosip * nodep;
    }
}

// Deep-space secular rates and resonance set-up (the published "dsinit").
void DeepSpaceSetup(const LunarSolarGeometry& g, double gsto, double mo, double mdot, double no,
                    double nodeo, double nodedot, double argpo, double xpidot, double ecco,
                    double eccsq, double inclm, Sgp4::DeepSpace& ds) {
    constexpr double q22 = 1.7891679e-6;
    constexpr double q31 = 2.1460748e-6;
    constexpr double q33 = 2.2123015e-7;
    constexpr double root22 = 1.7891679e-6;
    constexpr double root44 = 7.3636953e-9;
    constexpr double root54 = 2.1765803e-9;
    constexpr double rptim = 4.37526908801129966e-3;  // Earth's rotation, rad/min
    constexpr double root32 = 3.7393792e-7;
    constexpr double root52 = 1.1428639e-7;
    constexpr double znl = 1.5835218e-4;
    constexpr double zns = 1.19459e-5;
    // Within 3° of the equator the node rates are left out.
    constexpr double kEquatorial = 5.2359877e-2;

    const double nm = g.nm;
    double em = g.em;
    double emsq = g.emsq;
    const double cosim = g.cosim;
    const double sinim = g.sinim;

    ds.irez = 0;
    // The limits correspond to periods between 1200 and 1800 minutes. A geostationary orbit, near
    // 0.004375 rad/min, falls inside.
    if (nm < 0.0052359877 && nm > 0.0034906585) {
        ds.irez = 1;  // one-day period
    }
    // Periods from about 680 to 761 minutes, and only at an eccentricity of 0.5 or more. A nearly
    // circular orbit at 0.00875 rad/min has the right period but stays non-resonant.
    if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) {
        ds.irez = 2;  // half-day, eccentric
    }

    const double ses = g.ss1 * zns * g.ss5;
    const double sis = g.ss2 * zns * (g.sz11 + g.sz13);
    const double sls = -zns * g.ss3 * (g.sz1 + g.sz3 - 14.0 - 6.0 * emsq);
    const double sghs = g.ss4 * zns * (g.sz31 + g.sz33 - 6.0);
    double shs = -zns * g.ss2 * (g.sz21 + g.sz23);
    // The test covers both ends, below 3° and above 177°, because sin i is small near either and
    // the division that follows would magnify the node rate.
    if (inclm < kEquatorial || inclm > kPi - kEquatorial) {
        shs = 0.0;
    }
    // Avoids zero divided by zero at an inclination of exactly zero.
    if (sinim != 0.0) {
        shs = shs / sinim;
    }
    // The node's motion carries the point the perigee is measured from, so its share, cos i times
    // the node rate, is taken out of the perigee rate. The lunar part gets the same correction
    // below.
    const double sgs = sghs - cosim * shs;

    ds.dedt = ses + g.s1 * znl * g.s5;
    ds.didt = sis + g.s2 * znl * (g.z11 + g.z13);
    ds.dmdt = sls - znl * g.s3 * (g.z1 + g.z3 - 14.0 - 6.0 * emsq);
    const double sghl = g.s4 * znl * (g.z31 + g.z33 - 6.0);
    double shll = -znl * g.s2 * (g.z21 + g.z23);
    if (inclm < kEquatorial || inclm > kPi - kEquatorial) {
        shll = 0.0;
    }
    ds.domdt = sgs + sghl;
    ds.dnodt = shs;
    if (sinim != 0.0) {
        ds.domdt = ds.domdt - cosim / sinim * shll;
        ds.dnodt = ds.dnodt + shll / sinim;
    }

    const double theta = std::fmod(gsto, kTwoPi);
    if (ds.irez == 0) {
        return;
    }
    // Inverse of the semi-major axis in Earth radii. At 0.00875 rad/min it is about 0.240, an axis
    // of about 4.16 radii.
    const double aonv = std::pow(nm / kXke, kTwoThirds);

    if (ds.irez == 2) {
        const double cosisq = cosim * cosim;
        const double emo = em;
        em = ecco;
        const double emsqo = emsq;
        emsq = eccsq;
        const double eoc = em * emsq;
        const double g201 = -0.306 - (em - 0.64) * 0.440;
        double g211, g310, g322, g410, g422, g520, g521, g532, g533;
        // The g values are polynomial fits in eccentricity, and the three groups switch at
        // different points. At 0.68 the code takes the upper fits for g211 to g422, the quadratic
        // for g520 and the lower fits for g521, g532 and g533.
        if (em <= 0.65) {
            g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
            g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
            g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
            g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
            g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
            g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
        } else {
            g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
            g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
            g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
            g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
            g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
            if (em > 0.715) {
                g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
            } else {
                g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
            }
        }
        if (em < 0.7) {
            g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
            g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
            g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
        } else {
            g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
            g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
            g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
        }
        const double sini2 = sinim * sinim;
        // The f values depend only on inclination. Each is paired below with a g value of
        // eccentricity and a gravity-field constant to form one resonance coefficient.
        const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
        const double f221 = 1.5 * sini2;
        const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
        const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
        const double f441 = 35.0 * sini2 * f220;
        const double f442 = 39.3750 * sini2 * sini2;
        const double f522 = 9.84375 * sinim *
                            (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                             0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
        const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                     6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
        const double f542 =
            29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
        const double f543 =
            29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
        const double xno2 = nm * nm;
        const double ainv2 = aonv * aonv;
        // temp1 gains one factor of aonv between groups, so the first digit of each coefficient's
        // name equals its power of aonv. The groups must stay in this order.
        double temp1 = 3.0 * xno2 * ainv2;
        double temp = temp1 * root22;
        ds.d2201 = temp * f220 * g201;
        ds.d2211 = temp * f221 * g211;
        temp1 = temp1 * aonv;
        temp = temp1 * root32;
        ds.d3210 = temp * f321 * g310;
        ds.d3222 = temp * f322 * g322;
        temp1 = temp1 * aonv;
        temp = 2.0 * temp1 * root44;
        ds.d4410 = temp * f441 * g410;
        ds.d4422 = temp * f442 * g422;
        temp1 = temp1 * aonv;
        temp = temp1 * root52;
        ds.d5220 = temp * f522 * g520;
        ds.d5232 = temp * f523 * g532;
        temp = 2.0 * temp1 * root54;
        ds.d5421 = temp * f542 * g521;
        ds.d5433 = temp * f543 * g533;
        // The resonance angle is the mean anomaly plus twice the node minus twice the sidereal
        // angle, which drifts slowly when the satellite makes two revolutions a day.
        ds.xlamo = std::fmod(mo + nodeo + nodeo - theta - theta, kTwoPi);
        // Rate of that angle without the mean motion. DeepSpaceSecular adds the integrated mean
        // motion xni to it, so no is subtracted here to avoid counting it twice.
        ds.xfact = mdot + ds.dmdt + 2.0 * (nodedot + ds.dnodt - rptim) - no;
        em = emo;
        emsq = emsqo;
    } else {
        const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
        const double g310 = 1.0 + 2.0 * emsq;
        const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
        const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
        const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
        double f330 = 1.0 + cosim;
        f330 = 1.875 * f330 * f330 * f330;
        // del1 first holds the factor shared by all three terms. del2 and del3 are built from it,
        // so its own final value has to be assigned last.
        ds.del1 = 3.0 * nm * nm * aonv * aonv;
        ds.del2 = 2.0 * ds.del1 * f220 * g200 * q22;
        ds.del3 = 3.0 * ds.del1 * f330 * g300 * q33 * aonv;
        ds.del1 = ds.del1 * f311 * g310 * q31 * aonv;
        // For the one-day resonance the angle is the mean longitude measured from the rotating
        // Earth, which hardly moves for a geostationary satellite.
        ds.xlamo = std::fmod(mo + nodeo + argpo - theta, kTwoPi);
        ds.xfact = mdot + xpidot - rptim + ds.dmdt + ds.domdt + ds.dnodt - no;
    }
    // Integrator state at the epoch: angle, mean motion and elapsed minutes. DeepSpaceSecular
    // carries it on from here and comes back to it when it restarts.
    ds.xli = ds.xlamo;
    ds.xni = no;
    ds.atime = 0.0;
}

// Deep-space secular effects and the resonance integration (the published
// "dspace"): updates the mean elements at t minutes.
void DeepSpaceSecular(Sgp4::DeepSpace& ds, double argpo, double argpdot, double t, double gsto,
                      double no, double& em, double& argpm, double& inclm, double& mm,
                      double& nodem, double& nm) {
    constexpr double fasx2 = 0.13130908;
    constexpr double fasx4 = 2.8843198;
    constexpr double fasx6 = 0.37448087;
    constexpr double g22 = 5.7686396;
    constexpr double g32 = 0.95240898;
    constexpr double g44 = 1.8014998;
    constexpr double g52 = 1.0508330;
    constexpr double g54 = 4.4108898;
    constexpr double rptim = 4.37526908801129966e-3;
    constexpr double stepp = 720.0;  // integration step, minutes
    constexpr double stepn = -720.0;
    constexpr double step2 = 259200.0;  // stepp² / 2

    const double theta = std::fmod(gsto + t * rptim, kTwoPi);
    em = em + ds.dedt * t;
    inclm = inclm + ds.didt * t;
    argpm = argpm + ds.domdt * t;
    nodem = nodem + ds.dnodt * t;
    mm = mm + ds.dmdt * t;
    if (ds.irez == 0) {
        return;
    }

    // Restart from the epoch when t lies on the other side of it or
    // closer to it than the last integration step.
    if (ds.atime == 0.0 || t * ds.atime <= 0.0 || std::fabs(t) < std::fabs(ds.atime)) {
        ds.atime = 0.0;
        ds.xni = no;
        ds.xli = ds.xlamo;
    }
    const double delt = t > 0.0 ? stepp : stepn;
    double xndt = 0.0, xldot = 0.0, xnddt = 0.0, ft = 0.0;
    // The derivatives are computed before the exit test, so on leaving the loop they belong to the
    // stored state and can serve the final partial step.
    for (;;) {
        if (ds.irez != 2) {
            xndt = ds.del1 * std::sin(ds.xli - fasx2) + ds.del2 * std::sin(2.0 * (ds.xli - fasx4)) +
                   ds.del3 * std::sin(3.0 * (ds.xli - fasx6));
            xldot = ds.xni + ds.xfact;
            xnddt = ds.del1 * std::cos(ds.xli - fasx2) +
                    2.0 * ds.del2 * std::cos(2.0 * (ds.xli - fasx4)) +
                    3.0 * ds.del3 * std::cos(3.0 * (ds.xli - fasx6));
            // The cosine sum is the derivative with respect to the angle. Multiplying by the
            // angle's rate makes it a derivative in time.
            xnddt = xnddt * xldot;
        } else {
            // Perigee at the integrator's time, not at t, since the derivatives belong to the
            // stored state.
            const double xomi = argpo + argpdot * ds.atime;
            const double x2omi = xomi + xomi;
            const double x2li = ds.xli + ds.xli;
            xndt = ds.d2201 * std::sin(x2omi + ds.xli - g22) + ds.d2211 * std::sin(ds.xli - g22) +
                   ds.d3210 * std::sin(xomi + ds.xli - g32) +
                   ds.d3222 * std::sin(-xomi + ds.xli - g32) +
                   ds.d4410 * std::sin(x2omi + x2li - g44) + ds.d4422 * std::sin(x2li - g44) +
                   ds.d5220 * std::sin(xomi + ds.xli - g52) +
                   ds.d5232 * std::sin(-xomi + ds.xli - g52) +
                   ds.d5421 * std::sin(xomi + x2li - g54) + ds.d5433 * std::sin(-xomi + x2li - g54);
            xldot = ds.xni + ds.xfact;
            xnddt =
                ds.d2201 * std::cos(x2omi + ds.xli - g22) + ds.d2211 * std::cos(ds.xli - g22) +
                ds.d3210 * std::cos(xomi + ds.xli - g32) +
                ds.d3222 * std::cos(-xomi + ds.xli - g32) +
                ds.d5220 * std::cos(xomi + ds.xli - g52) +
                ds.d5232 * std::cos(-xomi + ds.xli - g52) +
                2.0 * (ds.d4410 * std::cos(x2omi + x2li - g44) + ds.d4422 * std::cos(x2li - g44) +
                       ds.d5421 * std::cos(xomi + x2li - g54) +
                       ds.d5433 * std::cos(-xomi + x2li - g54));
            xnddt = xnddt * xldot;
        }
        // For t = 2000 the loop takes full steps to 720 and 1440 and leaves ft = 560. For t =
        // −1000 it takes one step to −720 and leaves −280.
        if (std::fabs(t - ds.atime) < stepp) {
            ft = t - ds.atime;
            break;
        }
        // The second-order coefficient step2 is the same for steps in either direction, as the
        // square removes the sign. Both updates use derivatives from the start of the step.
        ds.xli = ds.xli + xldot * delt + xndt * step2;
        ds.xni = ds.xni + xndt * delt + xnddt * step2;
        ds.atime = ds.atime + delt;
    }
    // The partial step goes into local results only. Storing it would move atime off the
    // 720-minute grid and make later answers depend on earlier query times.
    nm = ds.xni + xndt * ft + xnddt * ft * ft * 0.5;
    const double xl = ds.xli + xldot * ft + xndt * ft * ft * 0.5;
    // Undoes the definition of the resonance angle in DeepSpaceSetup to recover the mean anomaly,
    // using the node, perigee and sidereal angle already advanced to t.
    if (ds.irez != 1) {
        mm = xl - 2.0 * nodem + 2.0 * theta;
    } else {
        mm = xl - nodem - argpm + theta;
    }
    const double dndt = nm - no;
    nm = no + dndt;
}

}  // namespace

// Calendar date to Julian date. For 2000 January 1, 12:00 the terms are 734000 − 3500 + 30 + 1 +
// 1721013.5 + 0.5 = 2451545.0. There is no correction for century years, so it holds from March
// 1900 to February 2100.
double JulianDate(int year, int month, int day, int hour, int minute, double second) {
    return 367.0 * year - std::floor((7 * (year + std::floor((month + 9) / 12.0))) * 0.25) +
           std::floor(275 * month / 9.0) + day + 1721013.5 +
           ((second / 60.0 + minute) / 60.0 + hour) / 24.0;
}

// Day 1.0 is January 1 at 0h. Day 61.5 of 2024 passes January and February, 60 days in that leap
// year, and gives March 1 at 12:00.
double EpochJulianDate(const MeanElements& el) {
    // Day of the year to month, day, hours, minutes and seconds, then the
    // calendar date's Julian date, as the model forms its epoch.
    int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The plain four-year rule matches the calendar from 1901 to 2099.
    if (el.epochYear % 4 == 0) {
        monthDays[1] = 29;
    }
    const int dayOfYear = static_cast<int>(std::floor(el.epochDay));
    int month = 1, before = 0;
    // The month limit keeps the index inside the table for a day number past the end of the year.
    // The surplus stays in December's day count, and JulianDate carries it on linearly.
    while (dayOfYear > before + monthDays[month - 1] && month < 12) {
        before += monthDays[month - 1];
        ++month;
    }
    const int day = dayOfYear - before;
    double temp = (el.epochDay - dayOfYear) * 24.0;
    const int hour = static_cast<int>(std::floor(temp));
    temp = (temp - hour) * 60.0;
    const int minute = static_cast<int>(std::floor(temp));
    const double second = (temp - minute) * 60.0;
    return JulianDate(el.epochYear, month, day, hour, minute, second);
}

double GreenwichSiderealTime(double jdut1) {
    // Julian centuries since 2000 January 1 at noon. At zero the polynomial leaves 67310.54841
    // seconds, which is 280.46° or 4.895 rad.
    const double tut1 = (jdut1 - 2451545.0) / 36525.0;
    double temp = -6.2e-6 * tut1 * tut1 * tut1 + 0.093104 * tut1 * tut1 +
                  (876600.0 * 3600 + 8640184.812866) * tut1 + 67310.54841;  // seconds
    temp = std::fmod(temp * kDegToRad / 240.0, kTwoPi);  // 240 s of time a degree
    if (temp < 0.0) {
        temp += kTwoPi;
    }
    return temp;
}

// Members are filled in dependency order: recovered mean motion, sidereal angle, drag terms,
// secular rates, then the deep-space or higher drag terms. An error from here is kept in
// m_initError, which Propagate returns on later calls.
Sgp4::Sgp4(const MeanElements& el, Sgp4Mode mode) : m_mode(mode) {
    m_epochJulian = EpochJulianDate(el);
    const double epoch = m_epochJulian - kJulian1950;
    // The constant is about 229.18 and is used as a divisor: 15 revolutions a day give 0.06545
    // rad/min, a period of 96 minutes.
    const double noKozai = el.meanMotionRevPerDay / kRevPerDayToRadPerMin;
    m_bstar = el.bstar;
    m_ecco = el.eccentricity;
    m_inclo = el.inclinationDeg * kDegToRad;
    m_nodeo = el.raanDeg * kDegToRad;
    m_argpo = el.argPerigeeDeg * kDegToRad;
    m_mo = el.meanAnomalyDeg * kDegToRad;

    // Perigee heights of the density model's boundaries, in Earth radii.
    const double ss = 78.0 / kEarthRadiusKm + 1.0;
    const double qzms2t = std::pow((120.0 - 78.0) / kEarthRadiusKm, 4);

    // Epoch quantities and the mean motion freed of Kozai's definition.
    const double eccsq = m_ecco * m_ecco;
    const double omeosq = 1.0 - eccsq;
    const double rteosq = std::sqrt(omeosq);
    const double cosio = std::cos(m_inclo);
    const double cosio2 = cosio * cosio;
    // Kepler's third law gives a first semi-major axis from the supplied mean motion. Two
    // corrections for the Earth's flattening then yield m_no, which everything below uses in place
    // of noKozai.
    const double ak = std::pow(kXke / noKozai, kTwoThirds);
    const double d1 = 0.75 * kJ2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
    double del = d1 / (ak * ak);
    const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
    del = d1 / (adel * adel);
    m_no = noKozai / (1.0 + del);
    const double ao = std::pow(kXke / m_no, kTwoThirds);
    const double sinio = std::sin(m_inclo);
    const double po = ao * omeosq;
    const double con42 = 1.0 - 5.0 * cosio2;
    // Reduces to 3 cos² i − 1.
    m_con41 = -con42 - cosio2 - cosio2;
    const double posq = po * po;
    const double rp = ao * (1.0 - m_ecco);
    m_gsto = mode == Sgp4Mode::Historical ? HistoricalSiderealTime(epoch)
                                          : GreenwichSiderealTime(epoch + kJulian1950);

    if (omeosq < 0.0 && m_no < 0.0) {
        m_initError = Sgp4Error::MeanEccentricity;
        return;
    }
    // With a perigee under 220 km the drag series stops at its lowest-order terms, and Propagate
    // skips the higher powers of time.
    m_simple = rp < 220.0 / kEarthRadiusKm + 1.0;
    // Below 156 km of perigee the density model's lower boundary follows it.
    double sfour = ss;
    double qzms24 = qzms2t;
    const double perigeeKm = (rp - 1.0) * kEarthRadiusKm;
    if (perigeeKm < 156.0) {
        // sfour is in kilometres until the last line of this block. A perigee of 140 km gives 62
        // km, and below 98 km it is held at 20. Both limits join without a jump, as 156 − 78 = 78
        // and 98 − 78 = 20.
        sfour = perigeeKm - 78.0;
        if (perigeeKm < 98.0) {
            sfour = 20.0;
        }
        qzms24 = std::pow((120.0 - sfour) / kEarthRadiusKm, 4.0);
        sfour = sfour / kEarthRadiusKm + 1.0;
    }
    const double pinvsq = 1.0 / posq;
    const double tsi = 1.0 / (ao - sfour);
    m_eta = ao * m_ecco * tsi;
    const double etasq = m_eta * m_eta;
    const double eeta = m_ecco * m_eta;
    const double psisq = std::fabs(1.0 - etasq);
    const double coef = qzms24 * std::pow(tsi, 4.0);
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double cc2 = coef1 * m_no *
                       (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                        0.375 * kJ2 * tsi / psisq * m_con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    m_cc1 = m_bstar * cc2;
    double cc3 = 0.0;
    // A nearly circular orbit leaves cc3 at zero, since the expression divides by the
    // eccentricity. m_xmcof below is guarded for the same reason.
    if (m_ecco > 1.0e-4) {
        cc3 = -2.0 * coef * tsi * kJ3OverJ2 * m_no * sinio / m_ecco;
    }
    m_x1mth2 = 1.0 - cosio2;
    m_cc4 =
        2.0 * m_no * coef1 * ao * omeosq *
        (m_eta * (2.0 + 0.5 * etasq) + m_ecco * (0.5 + 2.0 * etasq) -
         kJ2 * tsi / (ao * psisq) *
             (-3.0 * m_con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
              0.75 * m_x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * m_argpo)));
    m_cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    const double cosio4 = cosio2 * cosio2;
    // temp1 carries the first-order J2 effect, temp2 its square and temp3 the J4 effect. The rates
    // of anomaly, perigee and node are sums of these with polynomials in cos i.
    const double temp1 = 1.5 * kJ2 * pinvsq * m_no;
    const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
    const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * m_no;
    m_mdot = m_no + 0.5 * temp1 * rteosq * m_con41 +
             0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
    m_argpdot = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
                temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
    const double xhdot1 = -temp1 * cosio;
    m_nodedot =
        xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
    const double xpidot = m_argpdot + m_nodedot;
    m_omgcof = m_bstar * cc3 * std::cos(m_argpo);
    m_xmcof = 0.0;
    if (m_ecco > 1.0e-4) {
        m_xmcof = -kTwoThirds * coef * m_bstar / eeta;
    }
    m_nodecf = 3.5 * omeosq * xhdot1 * m_cc1;
    m_t2cof = 1.5 * m_cc1;
    const double onePlusCos = std::fabs(cosio + 1.0) > kSmallDivisor ? 1.0 + cosio : kSmallDivisor;
    m_xlcof = -0.25 * kJ3OverJ2 * sinio * (3.0 + 5.0 * cosio) / onePlusCos;
    m_aycof = -0.5 * kJ3OverJ2 * sinio;
    // This and the sine below are epoch values. Propagate subtracts them, so the periodic drag
    // corrections start from zero at t = 0.
    m_delmo = Cube(1.0 + m_eta * std::cos(m_mo));
    m_sinmao = std::sin(m_mo);
    m_x7thm1 = 7.0 * cosio2 - 1.0;

    // A period of 225 minutes or more takes the deep-space model.
    if (2.0 * kPi / m_no >= 225.0) {
        m_deepSpace = true;
        m_simple = true;
        const LunarSolarGeometry g =
            LunarSolarTerms(epoch, m_ecco, m_argpo, 0.0, m_inclo, m_nodeo, m_no, m_ds);
        DeepSpaceSetup(g, m_gsto, m_mo, m_mdot, m_no, m_nodeo, m_nodedot, m_argpo, xpidot, m_ecco,
                       eccsq, m_inclo, m_ds);
    }

    if (!m_simple) {
        // Coefficients for the second to fourth powers of time in the axis and up to the fifth in
        // the longitude, each built from the ones before it.
        const double cc1sq = m_cc1 * m_cc1;
        m_d2 = 4.0 * ao * tsi * cc1sq;
        const double temp = m_d2 * tsi * m_cc1 / 3.0;
        m_d3 = (17.0 * ao + sfour) * temp;
        m_d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * m_cc1;
        m_t3cof = m_d2 + 2.0 * cc1sq;
        m_t4cof = 0.25 * (3.0 * m_d3 + m_cc1 * (12.0 * m_d2 + 10.0 * cc1sq));
        m_t5cof = 0.2 * (3.0 * m_d4 + 12.0 * m_cc1 * m_d3 + 6.0 * m_d2 * m_d2 +
                         15.0 * cc1sq * (2.0 * m_d2 + cc1sq));
    } else {
        m_d2 = m_d3 = m_d4 = m_t3cof = m_t4cof = m_t5cof = 0.0;
    }

    // This trial run reads nearly all the members, so it has to stay last. If the elements already
    // fail at the epoch, even with Decayed, every later Propagate call returns that error without
    // touching its output.
    StateVector atEpoch;
    m_initError = Propagate(0.0, atEpoch);
}

// t is in minutes from the epoch and may be negative. The output is written only once all checks
// but the last have passed, so on other errors it keeps its old contents. With Decayed it holds
// the computed vectors.
Sgp4Error Sgp4::Propagate(double t, StateVector& out) {
    if (m_initError != Sgp4Error::None) {
        return m_initError;
    }

    // Secular gravity and atmospheric drag.
    const double xmdf = m_mo + m_mdot * t;
    const double argpdf = m_argpo + m_argpdot * t;
    const double nodedf = m_nodeo + m_nodedot * t;
    double argpm = argpdf;
    double mm = xmdf;
    const double t2 = t * t;
    double nodem = nodedf + m_nodecf * t2;
    double tempa = 1.0 - m_cc1 * t;
    double tempe = m_bstar * m_cc4 * t;
    double templ = m_t2cof * t2;
    // The periodic drag correction is added to the anomaly and taken from the perigee, so their
    // sum is unchanged. mm must be corrected before its sine enters tempe.
    if (!m_simple) {
        const double delomg = m_omgcof * t;
        const double delm = m_xmcof * (Cube(1.0 + m_eta * std::cos(xmdf)) - m_delmo);
        const double temp = delomg + delm;
        mm = xmdf + temp;
        argpm = argpdf - temp;
        const double t3 = t2 * t;
        const double t4 = t3 * t;
        tempa = tempa - m_d2 * t2 - m_d3 * t3 - m_d4 * t4;
        tempe = tempe + m_bstar * m_cc5 * (std::sin(mm) - m_sinmao);
        templ = templ + m_t3cof * t3 + t4 * (m_t4cof + t * m_t5cof);
    }
    double nm = m_no;
    double em = m_ecco;
    double inclm = m_inclo;
    if (m_deepSpace) {
        DeepSpaceSecular(m_ds, m_argpo, m_argpdot, t, m_gsto, m_no, em, argpm, inclm, mm, nodem,
                         nm);
    }
    if (nm <= 0.0) {
        return Sgp4Error::MeanMotion;
    }
    // tempa shrinks the axis through its square. The mean motion is then derived again from the
    // new axis so that the two still obey Kepler's third law.
    const double am = std::pow(kXke / nm, kTwoThirds) * tempa * tempa;
    nm = kXke / std::pow(am, 1.5);
    em = em - tempe;
    if (em >= 1.0 || em < -0.001) {
        return Sgp4Error::MeanEccentricity;
    }
    // Drag can push the eccentricity of a nearly circular orbit slightly negative. Values from
    // −0.001 up to this floor are raised to it.
    if (em < 1.0e-6) {
        em = 1.0e-6;
    }
    mm = mm + m_no * templ;
    // The full longitude is summed before any angle is wrapped, and the anomaly is recovered from
    // the wrapped parts, so all four stay consistent.
    double xlm = mm + argpm + nodem;
    nodem = std::fmod(nodem, kTwoPi);
    argpm = std::fmod(argpm, kTwoPi);
    xlm = std::fmod(xlm, kTwoPi);
    mm = std::fmod(xlm - argpm - nodem, kTwoPi);

    // Lunar-solar periodics.
    const double sinim = std::sin(inclm);
    const double cosim = std::cos(inclm);
    double ep = em;
    double xincp = inclm;
    double argpp = argpm;
    double nodep = nodem;
    double mp = mm;
    double sinip = sinim;
    double cosip = cosim;
    // The stored coefficients belong to the epoch inclination. Deep-space orbits replace these
    // local copies using the perturbed inclination at t, and the members keep their values for the
    // next call.
    double aycof = m_aycof;
    double xlcof = m_xlcof;
    double con41 = m_con41;
    double x1mth2 = m_x1mth2;
    double x7thm1 = m_x7thm1;
    if (m_deepSpace) {
        LunarSolarPeriodics(m_ds, t, m_mode, ep, xincp, nodep, argpp, mp);
        // A negative inclination describes the same plane with the node on the opposite side.
        // Flipping the sign and shifting node and perigee by half a turn in opposite directions
        // leaves the orbit unchanged.
        if (xincp < 0.0) {
            xincp = -xincp;
            nodep = nodep + kPi;
            argpp = argpp - kPi;
        }
        if (ep < 0.0 || ep > 1.0) {
            return Sgp4Error::PerturbedEccentricity;
        }
        sinip = std::sin(xincp);
        cosip = std::cos(xincp);
        aycof = -0.5 * kJ3OverJ2 * sinip;
        const double onePlusCos =
            std::fabs(cosip + 1.0) > kSmallDivisor ? 1.0 + cosip : kSmallDivisor;
        xlcof = -0.25 * kJ3OverJ2 * sinip * (3.0 + 5.0 * cosip) / onePlusCos;
    }

    // Long-period periodics.
    const double axnl = ep * std::cos(argpp);
    double temp = 1.0 / (am * (1.0 - ep * ep));
    const double aynl = ep * std::sin(argpp) + temp * aycof;
    const double xl = mp + argpp + nodep + temp * xlcof * axnl;

    // Kepler's equation, each Newton step limited to 0.95 rad.
    const double u = std::fmod(xl - nodep, kTwoPi);
    double eo1 = u;
    // Any value above the tolerance would do here; it only lets the loop start.
    double tem5 = 9999.9;
    double sineo1 = 0.0, coseo1 = 0.0;
    for (int k = 1; std::fabs(tem5) >= 1.0e-12 && k <= 10; ++k) {
        sineo1 = std::sin(eo1);
        coseo1 = std::cos(eo1);
        // tem5 first holds the derivative and then the Newton step. The loop ends once a step
        // falls below 1e-12 or after ten rounds, and the sine and cosine kept are those from
        // before the last step.
        tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
        tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
        if (std::fabs(tem5) >= 0.95) {
            tem5 = tem5 > 0.0 ? 0.95 : -0.95;
        }
        eo1 = eo1 + tem5;
    }

    // Short-period periodics.
    const double ecose = axnl * coseo1 + aynl * sineo1;
    const double esine = axnl * sineo1 - aynl * coseo1;
    const double el2 = axnl * axnl + aynl * aynl;
    const double pl = am * (1.0 - el2);
    // A negative value would make the square root taken from it below undefined.
    if (pl < 0.0) {
        return Sgp4Error::SemiLatusRectum;
    }
    const double rl = am * (1.0 - ecose);
    const double rdotl = std::sqrt(am) * esine / rl;
    const double rvdotl = std::sqrt(pl) / rl;
    const double betal = std::sqrt(1.0 - el2);
    temp = esine / (1.0 + betal);
    // Sine and cosine of the argument of latitude, the angle from the node to the satellite, found
    // without working out a true anomaly.
    const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
    const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
    double su = std::atan2(sinu, cosu);
    const double sin2u = (cosu + cosu) * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    temp = 1.0 / pl;
    const double temp1 = 0.5 * kJ2 * temp;
    const double temp2 = temp1 * temp;
    if (m_deepSpace) {
        const double cosisq = cosip * cosip;
        con41 = 3.0 * cosisq - 1.0;
        x1mth2 = 1.0 - cosisq;
        x7thm1 = 7.0 * cosisq - 1.0;
    }
    // Short-period flattening terms correct the radius, argument of latitude, node, inclination
    // and both velocity components. The double-angle terms repeat twice per revolution.
    const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
    su = su - 0.25 * temp2 * x7thm1 * sin2u;
    const double xnode = nodep + 1.5 * temp2 * cosip * sin2u;
    const double xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
    const double mvt = rdotl - nm * temp1 * x1mth2 * sin2u / kXke;
    const double rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) / kXke;

    // Orientation vectors, then position and velocity.
    const double sinsu = std::sin(su);
    const double cossu = std::cos(su);
    const double snod = std::sin(xnode);
    const double cnod = std::cos(xnode);
    const double sini = std::sin(xinc);
    const double cosi = std::cos(xinc);
    // ux, uy and uz form the unit vector from the Earth's centre to the satellite. vx, vy and vz
    // form the one at right angles to it in the orbit plane, in the direction of motion.
    const double xmx = -snod * cosi;
    const double xmy = cnod * cosi;
    const double ux = xmx * sinsu + cnod * cossu;
    const double uy = xmy * sinsu + snod * cossu;
    const double uz = sini * sinsu;
    const double vx = xmx * cossu - cnod * sinsu;
    const double vy = xmy * cossu - snod * sinsu;
    const double vz = sini * cossu;
    const double mr = mrt * kEarthRadiusKm;
    out.position = {mr * ux, mr * uy, mr * uz};
    // mvt is the speed along the radius and rvdot the speed across it.
    out.velocity = {(mvt * ux + rvdot * vx) * kKmPerSec, (mvt * uy + rvdot * vy) * kKmPerSec,
                    (mvt * uz + rvdot * vz) * kKmPerSec};
    // The limit is one equatorial radius from the Earth's centre. It is tested after the vectors
    // are written, so a caller must check the returned code before using them.
    if (mrt < 1.0) {
        return Sgp4Error::Decayed;
    }
    return Sgp4Error::None;
}

}  // namespace orvalen::orbit
