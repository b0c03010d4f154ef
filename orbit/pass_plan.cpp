#include "orbit/pass_plan.h"

#include <algorithm>
#include <cmath>

namespace orvalen::orbit {
namespace {

constexpr double kTrackStepS = 5.0;
constexpr double kTurn = 360.0;
// Shifts tried on either side: enough for any rotator of a few turns.
constexpr int kMaxTurns = 3;

double Wrap180(double deg) {
    double d = std::fmod(deg, kTurn);
    if (d > 180.0) {
        d -= kTurn;
    }
    if (d < -180.0) {
        d += kTurn;
    }
    return d;
}

PassPoint Shown(const PassPoint& p, bool flipped) {
    return flipped ? Flipped(p) : p;
}

// The representative of `azimuth` + k·360 nearest `near`.
double Nearest(double azimuth, double near) {
    return near + Wrap180(azimuth - near);
}

}  // namespace

namespace {

struct Track {
    double start, lo, hi;  // unwrapped from a start in 0..360
};

Track TrackOf(SatelliteView& view, const Pass& pass, bool flipped) {
    double az = std::fmod(Shown(pass.start, flipped).azimuthDeg + kTurn, kTurn);
    Track track{az, az, az};
    for (double t = pass.start.unixSeconds + kTrackStepS; t < pass.end.unixSeconds + kTrackStepS;
         t += kTrackStepS) {
        const std::optional<LookAngles> look = view.At(std::min(t, pass.end.unixSeconds));
        if (!look) {
            break;
        }
        az = Nearest(Shown({t, look->azimuthDeg, look->elevationDeg}, flipped).azimuthDeg, az);
        track.lo = std::min(track.lo, az);
        track.hi = std::max(track.hi, az);
    }
    return track;
}

}  // namespace

PassPlan PlanPass(SatelliteView& view, const Pass& pass, const RotatorAxes& axes, double current) {
    // The candidates: the pass as it is and, on a rotator that goes over
    // the top, flipped; each shifted by whole turns. The first that holds
    // the whole track and starts nearest the antenna wins, the pass as it
    // is on a tie.
    const bool overTheTop = axes.elevationMax >= 180.0;
    PassPlan plan;
    plan.fits = false;
    double bestDistance = 0.0;
    for (const bool flipped : {false, true}) {
        if (flipped && !overTheTop) {
            continue;
        }
        const Track track = TrackOf(view, pass, flipped);
        for (int k = -kMaxTurns; k <= kMaxTurns; ++k) {
            const double shift = k * kTurn;
            if (track.lo + shift < axes.azimuthMin || track.hi + shift > axes.azimuthMax) {
                continue;
            }
            const double distance = std::fabs(track.start + shift - current);
            if (!plan.fits || distance < bestDistance) {
                plan = {flipped, shift, true, track.lo + shift, track.hi + shift};
                bestDistance = distance;
            }
        }
    }
    return plan;
}

std::optional<AxisCommand> PlannedCommand(SatelliteView& view, const Pass& pass,
                                          const PassPlan& plan, const RotatorAxes& axes, double t) {
    PassPoint point;
    if (t >= pass.start.unixSeconds && t <= pass.end.unixSeconds) {
        const std::optional<LookAngles> look = view.At(t);
        if (!look) {
            return std::nullopt;
        }
        point = Shown({t, look->azimuthDeg, look->elevationDeg}, plan.flipped);
    } else if (t < pass.start.unixSeconds && pass.start.unixSeconds - t <= kPrepositionSeconds) {
        point = Shown(pass.start, plan.flipped);
    } else {
        return std::nullopt;
    }
    AxisCommand c;
    if (plan.fits) {
        // The one representative inside the planned track (it spans less
        // than a turn), or the nearer end of it.
        const double mid = 0.5 * (plan.trackMin + plan.trackMax);
        c.azimuth = std::clamp(Nearest(point.azimuthDeg, mid), plan.trackMin, plan.trackMax);
    } else {
        c.azimuth = Nearest(point.azimuthDeg, 0.5 * (axes.azimuthMin + axes.azimuthMax));
        c.azimuth = std::clamp(c.azimuth, axes.azimuthMin, axes.azimuthMax);
    }
    c.elevation =
        axes.elevationMax > 0.0 ? std::clamp(point.elevationDeg, 0.0, axes.elevationMax) : 0.0;
    return c;
}

}  // namespace orvalen::orbit
