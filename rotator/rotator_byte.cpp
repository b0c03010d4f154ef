#include "rotator/rotator_byte.h"

namespace orvalen {

namespace {
constexpr int kRotationInverse = 1;
constexpr unsigned kStepsPerTurn = 256;
constexpr unsigned kDegreesPerTurn = 360;
}  // namespace

std::uint8_t RotatorByte(unsigned stopAzimuth, int relativeAzimuth, int rotation) {
    // Unsigned 32-bit throughout, as the interface has always computed it: a
    // negative azimuth wraps modulo 2^32 rather than overflowing.
    const unsigned value =
        (stopAzimuth + static_cast<unsigned>(relativeAzimuth)) * kStepsPerTurn / kDegreesPerTurn;
    auto byte = static_cast<std::uint8_t>(value);
    if (rotation == kRotationInverse) {
        byte = static_cast<std::uint8_t>(kStepsPerTurn - byte);
    }
    return byte;
}

}  // namespace orvalen
