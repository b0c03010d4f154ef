// Decoding of the recommended-minimum position sentence (RMC) into a fix.
#pragma once

#include <optional>

#include "geodesy/coordinates.h"

namespace orvalen {

// One decoded fix. The decimal degrees are magnitudes in steps of 0.00001.
struct GpsFix {
    ShownPosition position;
    // Course over ground to the nearest whole degree, 0 to 360; none while
    // the receiver leaves the field empty (standing still).
    std::optional<int> course{};
    // Speed over ground in knots, as sent.
    std::optional<double> speedKnots{};
    // UTC time of day in seconds from midnight (below 86401, a leap second
    // included); none when the number in the time field is no time of day.
    std::optional<double> timeOfDay{};
    // Magnetic variation in degrees, east positive (many receivers leave it empty).
    std::optional<double> variation{};
    // The antenna's height above the WGS84 ellipsoid, metres, from the
    // receiver's latest GGA sentence on the same port; none without one.
    std::optional<double> ellipsoidHeightM{};

    bool operator==(const GpsFix&) const = default;
};

// The decoder of the sentence table's RMC row (gps/sentence.h), for a line
// whose talker and type matched. Nothing when the line is not an accepted RMC
// sentence: only status "A" is a fix, and the position must be there; an
// empty or unreadable speed or course is none. A line without
// a checksum counts only whole, through the variation's direction.
std::optional<GpsFix> DecodeRmc(const char* text);

}  // namespace orvalen
