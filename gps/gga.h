// GGA, the fix sentence that carries the height: what the sky targets need
// of it is the antenna's height above the WGS84 ellipsoid.
#pragma once

#include <optional>

namespace orvalen {

struct GgaHeight {
    // Height above mean sea level (field 9) plus the geoid's separation
    // above the ellipsoid (field 11), metres.
    double ellipsoidHeightM;
    int quality;  // field 6, 1 and up: a fix

    bool operator==(const GgaHeight&) const = default;
};

// The decoder of the sentence table's GGA row (gps/sentence.h), for a line
// whose talker and type matched. Nothing when the checksum is wrong, or there
// is none and the fields through the separation's unit are not all there in
// their form; when the fix quality is 0 (no fix) or no digit, when the height
// or the separation is empty or no number, a unit is not M, or the height
// lies outside -1000 to 100000 m. Pure.
std::optional<GgaHeight> DecodeGga(const char* text);

}  // namespace orvalen
