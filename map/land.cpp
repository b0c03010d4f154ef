/*
 * Reads land outlines from their binary form and answers whether a point is on land. Parse checks
 * the header, then each count and coordinate as it reads, and gives nothing at the first mismatch;
 * Builtin turns that into an empty LandData. Contains tests each ring edge with CrossesNorthOf and
 * flips its answer at each crossing.
 */
#include "map/land.h"

#include <cmath>

#include "geodesy/angle.h"
#include "resources/land.h"

namespace orvalen {

namespace {

constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kPointBytes = 4;
constexpr double kDegreesPerUnit = 0.01;
constexpr int kMaxLonUnits = 18000;
constexpr int kMaxLatUnits = 9000;

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

int I16(std::span<const std::uint8_t> b, std::size_t at) {
    const auto u = static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    return u >= 0x8000 ? int{u} - 0x10000 : int{u};
}

// Whether the edge a-b crosses p's meridian north of p; half-open at the
// ends, so that a crossing at a vertex counts once.
bool CrossesNorthOf(GeoPoint a, GeoPoint b, GeoPoint p) {
    const double toA = AngleDifference(p.lon, a.lon);
    const double step = AngleDifference(a.lon, b.lon);
    // Adding the step, rather than measuring b from p, keeps an edge on the far side of the globe
    // whole. With p at longitude 0, a at 170 and b at -170, toA is 170 and toB 190, so nothing
    // crosses; b measured alone would be -170 and look like a crossing.
    const double toB = toA + step;
    if ((toA > 0) == (toB > 0) || step == 0) {
        return false;
    }
    const double t = -toA / step;
    return a.lat + t * (b.lat - a.lat) > p.lat;
}

}  // namespace

LandData::LandData(std::vector<Ring> rings) : m_rings(std::move(rings)) {
    for (const Ring& r : m_rings) {
        m_points += r.size();
    }
}

std::optional<LandData> LandData::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || bytes[0] != 'O' || bytes[1] != 'L' || bytes[2] != 'N' ||
        bytes[3] != 'D' || (U32(bytes, 4) & 0xFFFF) != kFormatVersion) {
        return std::nullopt;
    }
    const std::uint64_t ringCount = U32(bytes, 8);
    std::size_t at = kHeaderBytes;
    std::vector<Ring> rings;
    for (std::uint64_t i = 0; i < ringCount; ++i) {
        // The position never passes the end, as every advance is checked first, so this
        // subtraction cannot wrap.
        if (bytes.size() - at < 4) {
            return std::nullopt;
        }
        const std::uint64_t count = U32(bytes, at);
        at += 4;
        // Checked before reserve, so that a false count cannot claim memory: with 10 bytes left,
        // at most 2 points are accepted.
        if (count > (bytes.size() - at) / kPointBytes) {
            return std::nullopt;
        }
        Ring ring;
        ring.reserve(count);
        for (std::uint64_t k = 0; k < count; ++k, at += kPointBytes) {
            const int lon = I16(bytes, at), lat = I16(bytes, at + 2);
            if (std::abs(lon) > kMaxLonUnits || std::abs(lat) > kMaxLatUnits) {
                return std::nullopt;
            }
            ring.push_back({lat * kDegreesPerUnit, lon * kDegreesPerUnit});
        }
        rings.push_back(std::move(ring));
    }
    if (at != bytes.size()) {
        return std::nullopt;
    }
    return LandData(std::move(rings));
}

const LandData& LandData::Builtin() {
    static const LandData land = Parse(LandResource()).value_or(LandData({}));
    return land;
}

bool LandData::Contains(GeoPoint p) const {
    bool inside = false;
    for (const Ring& ring : m_rings) {
        for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
            if (CrossesNorthOf(ring[i], ring[(i + 1) % n], p)) {
                inside = !inside;
            }
        }
    }
    return inside;
}

}  // namespace orvalen
