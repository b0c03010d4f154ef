#include "geodesy/bearing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geodesy/angle.h"
#include "geodesy/coordinates.h"
#include "geodesy/integer_cast.h"

namespace orvalen {

namespace {

constexpr double kTenthsKmPerQuarterTurn = kQuarterMeridianKm * 10;  // exactly 100022.5
constexpr double kKmPerMile = 1.609344;                              // the international mile
constexpr std::int64_t kSecondsPerQuarterTurn = 90 * 3600;
constexpr std::int64_t kSecondsPerHalfTurn = 180 * 3600;
constexpr std::int64_t kSecondsPerTurn = 360 * 3600;

double AxisRadians(const Coordinate& c) {
    double a = (c.sec * kSecondsToDegrees + c.min * kMinutesToDegrees) + c.deg;
    a = a * g_halfPi * kDegreesToQuarterTurns;
    return c.hemi == kHemiSouthOrWest ? -a : a;
}

// The same angle in whole seconds of arc, exactly; |result| < 2^44.
std::int64_t AxisSeconds(const Coordinate& c) {
    const std::int64_t s = std::int64_t{c.deg} * 3600 + std::int64_t{c.min} * 60 + c.sec;
    return c.hemi == kHemiSouthOrWest ? -s : s;
}

// Decided on the whole seconds rather than on the cosine of the central
// angle, which rounds to just below 1 for many identical positions.
bool SamePoint(const StationPosition& a, const StationPosition& b) {
    const std::int64_t lat = AxisSeconds(a.lat);
    if (lat != AxisSeconds(b.lat)) {
        return false;
    }
    if (std::llabs(lat) == kSecondsPerQuarterTurn) {
        return true;  // one pole, whatever the longitudes
    }
    return FloorMod(AxisSeconds(a.lon) - AxisSeconds(b.lon), kSecondsPerTurn) == 0;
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

struct Path {
    bool coincident;
    double centralAngle;
    double distance;
    double azimuth;  // initial heading at 'from', degrees in [0, 360]
};

Path GreatCircle(const StationPosition& from, const StationPosition& to) {
    Path path{};
    if (SamePoint(from, to)) {
        path.coincident = true;
        return path;
    }
    const double phi1 = AxisRadians(from.lat);
    const double lambda1 = AxisRadians(from.lon);
    const double phi2 = AxisRadians(to.lat);
    const double lambda2 = AxisRadians(to.lon);

    // Longitudes more than half a turn apart: the path crosses the 180°
    // meridian the short way. Work on the difference reduced into
    // (-180°, 180°], taken exactly in seconds of arc, so that sin Δλ and the
    // east/west choice below agree (and a whole turn apart is the same meridian).
    double deltaLambda = lambda2 - lambda1;
    const std::int64_t deltaSeconds = AxisSeconds(to.lon) - AxisSeconds(from.lon);
    if (std::llabs(deltaSeconds) > kSecondsPerHalfTurn) {
        std::int64_t reduced = FloorMod(deltaSeconds, kSecondsPerTurn);
        if (reduced > kSecondsPerHalfTurn) {
            reduced -= kSecondsPerTurn;
        }
        deltaLambda =
            static_cast<double>(reduced) * kSecondsToDegrees * g_halfPi * kDegreesToQuarterTurns;
    }

    // The central angle by the spherical law of cosines,
    //   cos θ = sin φ1 sin φ2 + cos φ1 cos φ2 cos Δλ,
    // and below the initial azimuth from its east and north components,
    //   sin Az sin θ = sin Δλ cos φ2,
    //   cos Az sin θ = cos φ1 sin φ2 - sin φ1 cos φ2 cos Δλ,
    // as J. P. Snyder gives them in "Map Projections: A Working Manual"
    // (USGS Professional Paper 1395, 1987), chapter 5. The distance is θ on
    // the sphere of kQuarterMeridianKm.
    double c =
        (std::cos(deltaLambda) * std::cos(phi1)) * std::cos(phi2) + std::sin(phi2) * std::sin(phi1);
    // Rounding can carry c just past ±1 on near-coincident or antipodal pairs.
    c = std::clamp(c, -1.0, 1.0);
    if (c == 1.0) {
        // Distinct positions a second apart near a pole: no direction to give.
        path.coincident = true;
        return path;
    }

    // arccos c, in (0, π]; so sin θ > 0 below (sin π is about 1.2e-16 in double).
    const double theta = g_halfPi - ArcsinRadians(c);
    path.centralAngle = theta;
    path.distance = ArcLength(theta, DistanceUnit::Kilometres);

    double s = std::sin(deltaLambda) * std::cos(phi2) / std::sin(theta);
    // Due east or west of the local station rounding can take |s| past 1.
    s = std::clamp(s, -1.0, 1.0);
    const double u = ArcsinRadians(s) / g_halfPi * 90;

    // The north component of the initial direction says which half of the
    // compass the path leaves in: a great circle first bends towards the
    // nearer pole, so comparing the latitudes is not enough.
    const double north =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda);
    // A path just west of north keeps 360 as it rounds (towards a pole, say):
    // the window has always shown it so, hence no Normalise360 here.
    if (north > 0) {
        path.azimuth = u >= 0 ? u : kDegreesPerTurn + u;
    } else if (north < 0) {
        path.azimuth = 180 - u;
    } else if (deltaLambda != 0) {
        path.azimuth = deltaLambda > 0 ? 90 : 270;
    } else {
        path.azimuth = u >= 0 ? u : kDegreesPerTurn + u;  // unreachable for distinct points
    }
    return path;
}

int WholeDegrees(double azimuth) {
    // azimuth is within [0, 360]; the conversion cannot saturate.
    return TruncSaturated<int>(azimuth + 0.5);
}

}  // namespace

BearingResult ComputeBearingValues(const BearingInput& in) {
    const Path there = GreatCircle(in.local, in.corr);

    BearingResult result{};
    result.distance = there.distance;
    result.centralAngle = there.centralAngle;
    if (there.coincident) {
        result.coincident = true;
        return result;
    }
    result.trueAzimuth = WholeDegrees(there.azimuth);
    result.relativeAzimuth =
        Normalise360(std::int64_t{result.trueAzimuth} - std::int64_t{in.mobileAzimuth});
    // The correspondent's own heading towards us, not our heading turned
    // round: on a long path the two differ by tens of degrees.
    const Path back = GreatCircle(in.corr, in.local);
    result.reverseAzimuth =
        back.coincident ? Opposite(result.trueAzimuth) : Normalise360(WholeDegrees(back.azimuth));
    return result;
}

double ArcLength(double centralAngle, DistanceUnit unit) {
    // Kilometres exactly as the window has always rounded them: the
    // multiplication before the division.
    double tenths = centralAngle * kTenthsKmPerQuarterTurn / g_halfPi;
    if (unit == DistanceUnit::Miles) {
        tenths = tenths / kKmPerMile;
    }
    return std::floor(tenths + 0.5) * 0.1;
}

LongPath LongPathOf(const BearingResult& shortPath, DistanceUnit unit) {
    constexpr double kQuarterTurnsPerTurn = 4;
    return LongPath{ArcLength(kQuarterTurnsPerTurn * g_halfPi - shortPath.centralAngle, unit),
                    Opposite(shortPath.trueAzimuth)};
}

}  // namespace orvalen
