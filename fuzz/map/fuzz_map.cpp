// Any bytes as a land resource: the parser must stay within the bytes, and
// whatever it accepts must project, make a card our own reader takes, and
// answer the land test for any point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "compass/emf.h"
#include "map/land.h"
#include "map/map_card.h"

namespace orvalen {
namespace {

// Past this, a resource's edges could be cut into more points than a quick
// run should make; the built-in land is far smaller per edge.
constexpr std::size_t kMaxInput = 4096;

void Check(std::span<const std::uint8_t> bytes) {
    const std::optional<LandData> land = LandData::Parse(bytes);
    if (!land) {
        return;
    }
    // The centre and the heading come from the first point, if any.
    GeoPoint centre{48.6, 2.0};
    if (!land->Rings().empty() && !land->Rings()[0].empty()) {
        centre = land->Rings()[0][0];
    }
    (void)land->Contains(centre);
    const ProjectedLand projected(*land, centre, kAntipodeKm);
    for (const auto& ring : projected.Rings()) {
        for (const PlanePoint& p : ring) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) ||
                std::hypot(p.x, p.y) > kAntipodeKm * (1 + 1e-9)) {
                std::abort();
            }
        }
    }
    MapCardOptions options;
    options.headingDeg = centre.lon;
    options.target = MapTarget{centre.lat * 100, centre.lon};
    if (ParseEnhMetaFile(BuildMapCard(projected, options)) == nullptr) {
        std::abort();
    }
}

}  // namespace
}  // namespace orvalen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size <= orvalen::kMaxInput) {
        orvalen::Check(std::span<const std::uint8_t>(data, size));
    }
    return 0;
}
