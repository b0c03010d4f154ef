// Natural Earth's land at 1:110m as tools/land_data/convert_land.py writes it
// (resources/land-110m.bin, built into the program).
#pragma once

#include <cstdint>
#include <span>

namespace orvalen {

std::span<const std::uint8_t> LandResource();

}  // namespace orvalen
