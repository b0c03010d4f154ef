// Decoding of the recommended-minimum position sentence (RMC) into a fix.
#pragma once

#include <optional>

namespace orvalen {

// One decoded fix. Hemisphere indices: latitude 0 north, 1 south;
// longitude 0 east, 1 west. Decimal degrees are magnitudes in steps of 0.00001.
struct GpsFix {
    int latDeg, latMin, latSec, latHemi;
    double latDecimal;
    int lonDeg, lonMin, lonSec, lonHemi;
    double lonDecimal;
    int heading;  // course over ground, whole degrees, 0 to 360

    bool operator==(const GpsFix&) const = default;
};

// `text` runs from the start of a received line to the zero byte that ends
// the received data; the scan may look past the line end up to that byte.
// Nothing when the line is not an accepted RMC sentence. Pure, allocates
// nothing, independent of the locale.
std::optional<GpsFix> DecodeRmcFix(const char* text);

}  // namespace orvalen
