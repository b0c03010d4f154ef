#pragma once

#include <cstdint>

namespace orvalen {

// The byte sent to the rotator interface for a wanted relative azimuth.
std::uint8_t RotatorByte(unsigned stopAzimuth, int relativeAzimuth, int rotation);

}  // namespace orvalen
