#include "geodesy/bearing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geodesy/coordinates.h"
#include "geodesy/integer_cast.h"

namespace orvalen {

namespace {

constexpr int kHemiSouthOrWest = 1;
constexpr double kDegreesToQuarterTurns = 0.011111111111111112;  // 1/90
constexpr double kTenthsKmPerQuarterTurn = 100022.5;             // a quarter meridian
constexpr std::int64_t kSecondsPerHalfTurn = 180 * 3600;
constexpr std::int64_t kSecondsPerTurn = 360 * 3600;

double AxisRadians(int deg, int min, int sec, int hemi) {
    double a = (sec * kSecondsToDegrees + min * kMinutesToDegrees) + deg;
    a = a * g_halfPi * kDegreesToQuarterTurns;
    return hemi == kHemiSouthOrWest ? -a : a;
}

// The same angle in whole seconds of arc, exactly; |result| < 2^44.
std::int64_t AxisSeconds(int deg, int min, int sec, int hemi) {
    const std::int64_t s = std::int64_t{deg} * 3600 + std::int64_t{min} * 60 + sec;
    return hemi == kHemiSouthOrWest ? -s : s;
}

// x / sqrt(1 - x*x) through atan: the angle whose sine is x, for |x| <= 1.
// At |x| = 1 the quotient would be infinite and atan would return ±g_halfPi:
// give that directly.
double ArcsinRadians(double x) {
    const double root = std::sqrt(1.0 - x * x);
    if (root == 0.0) {
        return std::copysign(g_halfPi, x);
    }
    return std::atan(x / root);
}

}  // namespace

BearingResult ComputeBearingValues(const BearingInput& in) {
    const double phi1 =
        AxisRadians(in.localLatDeg, in.localLatMin, in.localLatSec, in.localLatHemi);
    const double lambda1 =
        AxisRadians(in.localLonDeg, in.localLonMin, in.localLonSec, in.localLonHemi);
    const double phi2 = AxisRadians(in.corrLatDeg, in.corrLatMin, in.corrLatSec, in.corrLatHemi);
    const double lambda2 = AxisRadians(in.corrLonDeg, in.corrLonMin, in.corrLonSec, in.corrLonHemi);

    // Longitudes more than half a turn apart: the path crosses the 180°
    // meridian the short way. Work on the difference reduced into
    // (-180°, 180°], taken exactly in seconds of arc, so that sin Δλ and the
    // east/west choice below agree (and a whole turn apart is the same meridian).
    double deltaLambda = lambda2 - lambda1;
    int eastOfLocal = lambda2 > lambda1 ? 1 : (lambda2 < lambda1 ? -1 : 0);
    const std::int64_t deltaSeconds =
        AxisSeconds(in.corrLonDeg, in.corrLonMin, in.corrLonSec, in.corrLonHemi) -
        AxisSeconds(in.localLonDeg, in.localLonMin, in.localLonSec, in.localLonHemi);
    if (std::llabs(deltaSeconds) > kSecondsPerHalfTurn) {
        std::int64_t reduced = FloorMod(deltaSeconds, kSecondsPerTurn);
        if (reduced > kSecondsPerHalfTurn) {
            reduced -= kSecondsPerTurn;
        }
        deltaLambda =
            static_cast<double>(reduced) * kSecondsToDegrees * g_halfPi * kDegreesToQuarterTurns;
        eastOfLocal = reduced > 0 ? 1 : (reduced < 0 ? -1 : 0);
    }

    double c =
        (std::cos(deltaLambda) * std::cos(phi1)) * std::cos(phi2) + std::sin(phi2) * std::sin(phi1);
    // Rounding can carry c just past ±1 on coincident or antipodal pairs.
    c = std::clamp(c, -1.0, 1.0);

    BearingResult result{};
    if (c == 1.0) {
        result.coincident = true;
        result.distance = 0.0;
        return result;
    }

    // arccos c, in (0, π]; so sin θ > 0 below (sin π is about 1.2e-16 in double).
    const double theta = g_halfPi - ArcsinRadians(c);
    result.distance = std::floor(theta * kTenthsKmPerQuarterTurn / g_halfPi + 0.5) * 0.1;

    double s = std::sin(deltaLambda) * std::cos(phi2) / std::sin(theta);
    // Due east or west of the local station rounding can take |s| past 1.
    s = std::clamp(s, -1.0, 1.0);
    const double u = ArcsinRadians(s) / g_halfPi * 90;

    double az = 0;
    if (phi2 >= phi1) {
        az = eastOfLocal < 0 ? 360 - std::fabs(u) : u;
    } else if (eastOfLocal < 0) {
        az = 180 + std::fabs(u);
    } else if (eastOfLocal > 0) {
        az = 180 - std::fabs(u);
    } else {
        az = u;
    }
    if (az == 0 && phi1 > phi2) {
        az = 180;  // due south
    }

    // az is within [-90, 360] here; the conversion cannot saturate.
    result.trueAzimuth = TruncSaturated<int>(az + 0.5);
    result.relativeAzimuth =
        static_cast<int>(FloorMod(std::int64_t{result.trueAzimuth} - in.mobileAzimuth + 360, 360));
    result.reverseAzimuth = static_cast<int>(FloorMod(std::int64_t{result.trueAzimuth} + 180, 360));
    return result;
}

}  // namespace orvalen
