/*
 * Picks between a sentence's course and the heading already held, by one comparison in km/h.
 */
#include "station/heading_rule.h"

namespace orvalen {

namespace {

constexpr double kKmhPerKnot = 1.852;

}  // namespace

HeadingChoice ChooseHeading(const CourseReport& report, int minSpeedKmh, int current) {
    // With a limit of 5, 2.7 knots passes (5.0004 km/h); a missing speed fails.
    const bool fastEnough =
        minSpeedKmh <= 0 || (report.speedKnots && *report.speedKnots * kKmhPerKnot >= minSpeedKmh);
    if (report.course && fastEnough) {
        return {*report.course, false};
    }
    return {current, true};
}

}  // namespace orvalen
