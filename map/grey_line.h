// Night and twilight on the map card: the areas where the Sun is below the
// horizon, cut out of the map plane about the station, and the terminator.
#pragma once

#include <vector>

#include "astro/sky.h"
#include "map/projection.h"

namespace orvalen {

struct GreyLine {
    // Even-odd rings in the map plane (km). `dark`: the Sun below rise and set
    // depth (-0.833 degrees), twilight and night together; `night`: below
    // civil twilight (-6 degrees).
    std::vector<std::vector<PlanePoint>> dark, night;
    // The edge of `dark` alone, without the rim that closes an area holding
    // the antipode.
    std::vector<std::vector<PlanePoint>> terminator;
};

// The grey line of the moment `when` on a map about `centre` of `radiusKm`.
GreyLine ProjectGreyLine(UtcSeconds when, GeoPoint centre, double radiusKm);

// The same, for the Sun at the zenith over `subsolar`.
GreyLine ProjectGreyLine(GeoPoint subsolar, GeoPoint centre, double radiusKm);

}  // namespace orvalen
