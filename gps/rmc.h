// Decoding of the recommended-minimum position sentence (RMC) into a fix.
#pragma once

#include <optional>

#include "geodesy/coordinates.h"

namespace orvalen {

// One decoded fix. The decimal degrees are magnitudes in steps of 0.00001.
struct GpsFix {
    ShownPosition position;
    // Course over ground to the nearest whole degree, 0 to 360; meaningful
    // only with `hasCourse` (receivers leave the field empty while still).
    int heading;
    bool hasCourse;
    // Speed over ground in knots, as sent; meaningful only with `hasSpeed`.
    bool hasSpeed;
    double speedKnots;
    // UTC time of day in seconds from midnight (below 86401, a leap second
    // included); meaningful only with `hasTime`, clear when the number in the
    // time field is no time of day.
    bool hasTime;
    double timeOfDay;
    // Magnetic variation in degrees, east positive; meaningful only with
    // `hasVariation` (many receivers leave it empty).
    bool hasVariation;
    double variation;

    bool operator==(const GpsFix&) const = default;
};

// The decoder of the sentence table's RMC row (gps/sentence.h), for a line
// whose talker and type matched. Nothing when the line is not an accepted RMC
// sentence: only status "A" is a fix, and the position must be there; an
// empty or unreadable speed or course leaves its flag clear. A line without
// a checksum counts only whole, through the variation's direction.
std::optional<GpsFix> DecodeRmc(const char* text);

}  // namespace orvalen
