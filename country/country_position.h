#pragma once

#include "country/country_file.h"
#include "geodesy/coordinates.h"

namespace orvalen {

// The position a looked-up callsign stands for (the alias's own, else the
// entity's), in the forms a station's fields hold: whole seconds and five
// decimals, as a typed decimal position is kept.
ShownPosition CountryPosition(const CountryMatch& match);

}  // namespace orvalen
