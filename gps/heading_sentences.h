// Decoding of the heading sentences that compasses, gyros, autopilots and
// dual-antenna receivers send beside RMC: HDT, THS, HDG, HDM.
#pragma once

#include <optional>

namespace orvalen {

// One heading sentence, decoded.
struct HeadingReading {
    double heading;  // as sent, 0 <= heading < 360
    bool magnetic;   // HDG and HDM: true only once a variation is added
    // HDG's sensor deviation, east positive; 0 when empty and for the others.
    double deviation = 0.0;
    // HDG's own magnetic variation, east positive.
    std::optional<double> variation{};

    bool operator==(const HeadingReading&) const = default;
};

// The decoders of the sentence table's heading rows (gps/sentence.h), for a
// line whose type matched; any talker. Nothing when the field separator is
// not a comma, the checksum is wrong, or there is none and a comma of the
// sentence is missing; when the heading is empty, no number or outside 0 to
// below 360, THS's mode is not A (autonomous) or E (estimated), or a deviation
// or variation has no direction. Pure.
std::optional<HeadingReading> DecodeHdt(const char* text);
std::optional<HeadingReading> DecodeThs(const char* text);
std::optional<HeadingReading> DecodeHdg(const char* text);
std::optional<HeadingReading> DecodeHdm(const char* text);

// The true heading, 0 to below 360: a true reading as it is; a magnetic one
// plus its deviation and its own variation, or else `otherVariation` (east
// positive); nothing without a variation.
std::optional<double> TrueHeading(const HeadingReading& reading,
                                  std::optional<double> otherVariation);

}  // namespace orvalen
