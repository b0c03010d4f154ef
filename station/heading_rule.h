// Which heading a fix leaves the station with: a receiver's course is noise
// while the vehicle stands or crawls, so it is taken only above a speed.
#pragma once

#include <optional>

namespace orvalen {

// What one RMC sentence said about the motion.
struct CourseReport {
    std::optional<int> course;  // whole degrees, 0 to 360
    std::optional<double> speedKnots;
};

struct HeadingChoice {
    int heading;
    bool held;  // `heading` is the one the station had, not this sentence's course
};

// The course when it is there and the speed (km/h) reaches `minSpeedKmh`;
// with `minSpeedKmh` 0 the course whenever it is there. Otherwise `current`.
HeadingChoice ChooseHeading(const CourseReport& report, int minSpeedKmh, int current);

}  // namespace orvalen
