/*
 * Checks how ChooseHeading picks between the course in a report and the heading already held. The
 * first test judges single reports against a table; the second feeds each result back in as the
 * held heading of the next report, so an error would carry forward.
 */
#include "station/heading_rule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvalen;

namespace {

struct Case {
    const char* name;
    // The braces give course present, course in degrees, speed present, speed in knots. The
    // minimum beside it is in km/h.
    CourseReport report;
    int minSpeedKmh;
    HeadingChoice expected;
};

// The station had heading 75 before each sentence.
constexpr int kBefore = 75;

TEST(ChooseHeading, TakesTheCourseOnlyWhenItIsThereAndTheVehicleMoves) {
    // With a minimum of 0 the speed isn't needed, so even a missing one lets the course through. A
    // missing course holds the old heading whatever the minimum.
    const Case cases[] = {
        // 3.2 knots = 5.93 km/h.
        {"moving", {true, 188, true, 3.2}, 5, {188, false}},
        {"still", {true, 0, true, 0.0}, 5, {kBefore, true}},
        {"empty_course", {false, 0, true, 12.0}, 5, {kBefore, true}},
        {"empty_speed", {true, 188, false, 0.0}, 5, {kBefore, true}},
        // 2.7 knots = 5.0004 km/h, 2.69 knots = 4.98 km/h.
        {"just_at_the_minimum", {true, 42, true, 2.7}, 5, {42, false}},
        {"just_below_the_minimum", {true, 42, true, 2.69}, 5, {kBefore, true}},
        {"minimum_zero_takes_any_course", {true, 42, true, 0.0}, 0, {42, false}},
        {"minimum_zero_without_speed", {true, 42, false, 0.0}, 0, {42, false}},
        {"minimum_zero_without_course", {false, 0, true, 30.0}, 0, {kBefore, true}},
        {"fixed_station_999", {true, 42, true, 100.0}, 999, {kBefore, true}},
        {"course_360_kept_as_sent", {true, 360, true, 10.0}, 5, {360, false}},
    };
    for (const Case& c : cases) {
        const HeadingChoice got = ChooseHeading(c.report, c.minSpeedKmh, kBefore);
        EXPECT_EQ(got.heading, c.expected.heading) << c.name;
        EXPECT_EQ(got.held, c.expected.held) << c.name;
    }
}

TEST(ChooseHeading, HoldsTheLastCourseThroughASlowStretch) {
    // Driving, slowing to a stop with a wandering course, then driving again.
    const CourseReport sequence[] = {
        {true, 90, true, 20.0}, {true, 95, true, 10.0}, {true, 140, true, 1.0},
        {true, 300, true, 0.3}, {false, 0, true, 0.0},  {true, 12, false, 0.0},
        {true, 97, true, 8.0},
    };
    // 95 comes at 10 knots (18.5 km/h) and stays through 1.0 and 0.3 knots, the missing course and
    // the missing speed.
    const std::vector<int> expected = {90, 95, 95, 95, 95, 95, 97};
    int heading = 0;
    std::vector<int> got;
    for (const CourseReport& r : sequence) {
        heading = ChooseHeading(r, 5, heading).heading;
        got.push_back(heading);
    }
    EXPECT_EQ(got, expected);
}

}  // namespace
