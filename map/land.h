// Land outlines: rings of points in degrees, outer rings and holes mixed
// (the even-odd rule tells land from water).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "map/projection.h"

namespace orvalen {

class LandData {
  public:
    using Ring = std::vector<GeoPoint>;

    // The resource format of tools/land_data/convert_land.py; nullopt unless
    // every count agrees with the bytes and every point is on the globe.
    static std::optional<LandData> Parse(std::span<const std::uint8_t> bytes);
    // The land built into the program, parsed once.
    static const LandData& Builtin();

    explicit LandData(std::vector<Ring> rings);

    const std::vector<Ring>& Rings() const { return m_rings; }
    std::size_t PointCount() const { return m_points; }
    // On land: inside an odd number of rings. Counted along the meridian from
    // the point to the north pole, which is sea, so that a ring around a pole
    // (Antarctica's) needs no closing edge.
    bool Contains(GeoPoint p) const;

  private:
    std::vector<Ring> m_rings;
    std::size_t m_points = 0;
};

}  // namespace orvalen
