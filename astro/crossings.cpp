/*
 * Finds level crossings in three passes: sample the function at a fixed step, refine each sampled
 * high or low to the second, then bisect between neighbouring turning points whose ends lie on
 * different sides of the level. The refinement is what catches a brief excursion past the level
 * that falls between two samples.
 */
#include "astro/crossings.h"

#include <algorithm>
#include <utility>

namespace orvalen {

namespace {

struct Sample {
    UtcSeconds when;
    double value;
};

// The extreme of `f` inside [a, b], where it has one, to the second.
Sample RefineExtreme(const std::function<double(UtcSeconds)>& f, UtcSeconds a, UtcSeconds b,
                     bool maximum) {
    const auto better = [maximum](double x, double y) { return maximum ? x > y : x < y; };
    // Each round drops the third that cannot hold the extreme. While the width is above 2, a third
    // is at least one second, so the bracket always shrinks; the few seconds left are then
    // compared one by one.
    while (b - a > 2) {
        const UtcSeconds m1 = a + (b - a) / 3;
        const UtcSeconds m2 = b - (b - a) / 3;
        if (better(f(m2), f(m1))) {
            a = m1;
        } else {
            b = m2;
        }
    }
    Sample best{a, f(a)};
    for (UtcSeconds s = a + 1; s <= b; ++s) {
        const double v = f(s);
        if (better(v, best.value)) {
            best = {s, v};
        }
    }
    return best;
}

}  // namespace

std::vector<LevelCrossing> FindLevelCrossings(const std::function<double(UtcSeconds)>& f,
                                              double level, UtcSeconds from, UtcSeconds to,
                                              UtcSeconds stepSeconds) {
    std::vector<LevelCrossing> crossings;
    if (to <= from || stepSeconds <= 0) {
        return crossings;
    }
    std::vector<Sample> samples;
    // The last step is cut short to land on `to`: from 0 to 1500 by 600 gives samples at 0, 600,
    // 1200 and 1500.
    for (UtcSeconds s = from; s < to; s += std::min(stepSeconds, to - s)) {
        samples.push_back({s, f(s)});
    }
    samples.push_back({to, f(to)});

    // Between two neighbouring breakpoints f is monotone: at most one crossing.
    std::vector<Sample> breakpoints{samples.front()};
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        const double before = samples[i - 1].value, here = samples[i].value,
                     after = samples[i + 1].value;
        // Strict on one side only, so two equal samples on top, as in 1, 3, 3, 1, count as one
        // peak and not as two or none.
        const bool peak = here > before && here >= after;
        const bool trough = here < before && here <= after;
        if (peak || trough) {
            const Sample extreme = RefineExtreme(f, samples[i - 1].when, samples[i + 1].when, peak);
            // Keeps the breakpoints strictly increasing, with `to` itself added once, after the
            // loop.
            if (extreme.when > breakpoints.back().when && extreme.when < to) {
                breakpoints.push_back(extreme);
            }
        }
    }
    breakpoints.push_back(samples.back());

    // A value equal to the level counts as not above, so a peak that just touches it gives no
    // crossing.
    const auto above = [level](double v) { return v > level; };
    for (std::size_t i = 0; i + 1 < breakpoints.size(); ++i) {
        const Sample a = breakpoints[i], b = breakpoints[i + 1];
        if (above(a.value) == above(b.value)) {
            continue;
        }
        UtcSeconds lo = a.when, hi = b.when;
        // lo stays on the side of a, hi on the side of b. When they are one second apart, hi is
        // the first second on the far side.
        while (hi - lo > 1) {
            const UtcSeconds mid = lo + (hi - lo) / 2;
            (above(f(mid)) == above(a.value) ? lo : hi) = mid;
        }
        // The span is half open: a crossing first seen at `to` belongs to the span that starts
        // there.
        if (hi < to) {
            crossings.push_back({hi, !above(a.value)});
        }
    }
    return crossings;
}

}  // namespace orvalen
