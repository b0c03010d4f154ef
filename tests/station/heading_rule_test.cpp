/*
 * Pins how one course report becomes the station's heading. A table judges single reports against
 * the same previous heading; a sequence then feeds each result into the next call as its previous
 * heading. The caller carries that heading from call to call.
 */
#include "station/heading_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace orvalen;

namespace {

struct Case {
    const char* name;
    CourseReport report;
    int minSpeedKmh;
    HeadingChoice expected;
};

// The station had heading 75 before each sentence.
constexpr int kBefore = 75;

TEST(ChooseHeading, TakesTheCourseOnlyWhenItIsThereAndTheVehicleMoves) {
    // With a minimum of 0 a report needs no speed, but it still needs a course: one without it
    // holds kBefore whatever the minimum.
    const Case cases[] = {
        // 3.2 knots = 5.93 km/h.
        {"moving", {188, 3.2}, 5, {188, false}},
        {"still", {0, 0.0}, 5, {kBefore, true}},
        {"empty_course", {std::nullopt, 12.0}, 5, {kBefore, true}},
        {"empty_speed", {188, std::nullopt}, 5, {kBefore, true}},
        // 2.7 knots = 5.0004 km/h, 2.69 knots = 4.98 km/h.
        {"just_at_the_minimum", {42, 2.7}, 5, {42, false}},
        {"just_below_the_minimum", {42, 2.69}, 5, {kBefore, true}},
        {"minimum_zero_takes_any_course", {42, 0.0}, 0, {42, false}},
        {"minimum_zero_without_speed", {42, std::nullopt}, 0, {42, false}},
        {"minimum_zero_without_course", {std::nullopt, 30.0}, 0, {kBefore, true}},
        {"fixed_station_999", {42, 100.0}, 999, {kBefore, true}},
        {"course_360_kept_as_sent", {360, 10.0}, 5, {360, false}},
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
        {90, 20.0},          {95, 10.0},         {140, 1.0}, {300, 0.3},
        {std::nullopt, 0.0}, {12, std::nullopt}, {97, 8.0},
    };
    // 1.0 and 0.3 knots are 1.85 and 0.56 km/h, under the minimum of 5; the next report has no
    // course and the one after it no speed. So 95 is held four times, until 8 knots (14.8 km/h)
    // brings 97.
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
