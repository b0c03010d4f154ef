/*
 * Builds the Location datagram by appending each field to one byte vector. Texts go through
 * PutUtf8, which writes the byte length with PutU32, then the bytes without a terminator. An empty
 * text gets length 0.
 */
#include "dx/wsjt_location.h"

#include "dx/wsjt_status.h"

namespace orvalen {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Most significant byte first: 11 becomes 00 00 00 0B.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutUtf8(std::vector<std::uint8_t>& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<std::uint8_t> EncodeWsjtLocation(std::string_view id, std::string_view grid) {
    std::vector<std::uint8_t> out;
    PutU32(out, kWsjtMagic);
    PutU32(out, kWsjtLocationSchema);
    PutU32(out, kWsjtLocationType);
    PutUtf8(out, id);
    PutUtf8(out, grid);
    return out;
}

}  // namespace orvalen
