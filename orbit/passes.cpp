/*
 * Finds when a satellite stands at or above a limit elevation as seen from a station.
 * SatelliteView runs the orbit model for a Unix time and converts the state to look angles.
 * FindPasses samples that view in coarse steps, then refines the edges by bisection and the
 * highest point by a golden-section search. Passes cut off by the search interval are flagged as
 * such.
 */
#include "orbit/passes.h"

#include <cmath>

namespace orvalen::orbit {
namespace {

constexpr double kScanStepS = 30.0;
constexpr double kEdgePrecisionS = 1.0e-3;
constexpr double kTopPrecisionS = 0.01;
// Where the model refuses a time the object counts as out of sight.
constexpr double kOutOfSight = -90.0;

constexpr double kMinutesPerSecond = 1.0 / 60.0;

// A refused time becomes -90°, so the scan and both searches can compare plain numbers.
double Elevation(SatelliteView& view, double t) {
    const std::optional<LookAngles> look = view.At(t);
    return look ? look->elevationDeg : kOutOfSight;
}

PassPoint PointAt(SatelliteView& view, double t) {
    const std::optional<LookAngles> look = view.At(t);
    if (!look) {
        return {t, 0.0, kOutOfSight};
    }
    return {t, look->azimuthDeg, look->elevationDeg};
}

// The crossing of the limit between a time below (or above) and one on the
// other side.
double Crossing(SatelliteView& view, double below, double above, double limit) {
    // `below` may be the later time, as it is for a setting, hence the fabs. A 30 s bracket
    // shrinks to under 1 ms in 15 halvings.
    while (std::fabs(above - below) > kEdgePrecisionS) {
        const double mid = 0.5 * (below + above);
        if (Elevation(view, mid) >= limit) {
            above = mid;
        } else {
            below = mid;
        }
    }
    // The side at or above the limit is returned, so a pass does not begin or end below it.
    return above;
}

// The highest point within [a, b], where the elevation has one maximum.
double Top(SatelliteView& view, double a, double b) {
    constexpr double kGolden = 0.6180339887498949;
    // The golden ratio lets one inner point serve again in the next round, so each round costs a
    // single new Elevation call.
    double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a);
    double f1 = Elevation(view, x1), f2 = Elevation(view, x2);
    while (b - a > kTopPrecisionS) {
        if (f1 < f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + kGolden * (b - a);
            f2 = Elevation(view, x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - kGolden * (b - a);
            f1 = Elevation(view, x1);
        }
    }
    return 0.5 * (a + b);
}

}  // namespace

SatelliteView::SatelliteView(const MeanElements& elements, const GeodeticStation& station)
    : m_model(elements), m_station(station) {}

std::optional<LookAngles> SatelliteView::At(double unixSeconds) {
    const double julian = UnixToJulian(unixSeconds);
    StateVector state;
    // The model counts minutes from the elements' epoch; times before it are negative.
    const double minutes = (unixSeconds - JulianToUnix(m_model.EpochJulian())) * kMinutesPerSecond;
    if (m_model.Propagate(minutes, state) != Sgp4Error::None) {
        return std::nullopt;
    }
    return LookAnglesFrom(m_station, state, julian);
}

std::vector<Pass> FindPasses(SatelliteView& view, double from, double to, double limit) {
    std::vector<Pass> passes;
    if (!(to > from)) {
        return passes;
    }
    Pass pass;
    double riseTime = from;
    double prevT = from, prevE = Elevation(view, from);
    // beforeT equals prevT until two samples exist, which keeps the three-sample test below from
    // running too early.
    double beforeT = from, beforeE = kOutOfSight;  // the sample before prev
    bool up = prevE >= limit;
    double bestT = from, bestE = prevE;  // highest sample of the pass in progress
    pass.startsBefore = up;

    // Closes the pass that began at riseTime. The top is sought within one scan step either side
    // of the best sample, cut to the pass itself.
    const auto finish = [&](double setTime, bool endsAfter) {
        const double a = std::max(riseTime, bestT - kScanStepS);
        const double b = std::min(setTime, bestT + kScanStepS);
        pass.start = PointAt(view, riseTime);
        pass.highest = PointAt(view, Top(view, a, b));
        // The search ends on a midpoint that can lie slightly lower than the best sample; the
        // sample then stands.
        if (pass.highest.elevationDeg < bestE) {
            pass.highest = PointAt(view, bestT);
        }
        pass.end = PointAt(view, setTime);
        pass.endsAfter = endsAfter;
        passes.push_back(pass);
        // The reset also clears startsBefore, so only a pass already up at `from` carries it.
        pass = Pass{};
    };

    for (double t = from + kScanStepS;; t += kScanStepS) {
        // The last step is shortened to land exactly on `to`.
        if (t > to) {
            t = to;
        }
        const double e = Elevation(view, t);
        if (!up && e >= limit) {
            up = true;
            riseTime = Crossing(view, prevT, t, limit);
            bestT = t;
            bestE = e;
        } else if (up && e < limit) {
            up = false;
            // At a setting the new sample is the low side, so the arguments are reversed compared
            // with a rise.
            finish(Crossing(view, t, prevT, limit), false);
        } else if (up && e > bestE) {
            bestT = t;
            bestE = e;
        } else if (!up && prevE > beforeE && prevE >= e && beforeT < prevT) {
            // Below at three samples but rising then falling: a short pass
            // may top out between them.
            const double top = Top(view, beforeT, t);
            const double topE = Elevation(view, top);
            if (topE >= limit) {
                // Rise and set are both bracketed by the top found, and the pass is closed at
                // once, so `up` stays false.
                riseTime = Crossing(view, beforeT, top, limit);
                bestT = top;
                bestE = topE;
                finish(Crossing(view, t, top, limit), false);
            }
        }
        beforeT = prevT;
        beforeE = prevE;
        prevT = t;
        prevE = e;
        if (t >= to) {
            break;
        }
    }
    if (up) {
        finish(to, true);
    }
    return passes;
}

// The same direction reached over the top: azimuth 270, elevation 80 becomes azimuth 90, elevation
// 100. The time is kept.
PassPoint Flipped(const PassPoint& p) {
    PassPoint f = p;
    f.azimuthDeg = std::fmod(p.azimuthDeg + 180.0, 360.0);
    f.elevationDeg = 180.0 - p.elevationDeg;
    return f;
}

}  // namespace orvalen::orbit
