// The Location message of the WSJT-X network protocol: a grid that a program
// gives the instance, which takes it as its own when its settings allow.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvalen {

inline constexpr std::uint32_t kWsjtLocationType = 11;
// Every WSJT-X from 2.0 on reads this schema.
inline constexpr std::uint32_t kWsjtLocationSchema = 2;

// The datagram for instance `id`: the header (magic, schema, type, id), then
// the grid, each text as Qt's data stream writes a byte array.
std::vector<std::uint8_t> EncodeWsjtLocation(std::string_view id, std::string_view grid);

}  // namespace orvalen
