/*
 * Splits a match's signed degrees into rounded magnitudes and hemispheres, building degrees,
 * minutes and seconds from the rounded decimals; zero counts as north or east.
 */
#include "country/country_position.h"

#include <cmath>

namespace orvalen {

ShownPosition CountryPosition(const CountryMatch& match) {
    ShownPosition p;
    p.latDecimal = RoundToFiveDecimals(std::fabs(match.lat));
    p.lonDecimal = RoundToFiveDecimals(std::fabs(match.lon));
    p.dms.lat = DecimalToDms(p.latDecimal, match.lat < 0 ? kHemiSouthOrWest : kHemiNorthOrEast);
    p.dms.lon = DecimalToDms(p.lonDecimal, match.lon < 0 ? kHemiSouthOrWest : kHemiNorthOrEast);
    return p;
}

}  // namespace orvalen
