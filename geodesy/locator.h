#pragma once

#include <string>
#include <string_view>

namespace orvalen {

// Six-character QRA locators: the text form of a position on a 2° x 1° grid
// refined to 5' x 2.5'.

// Hemisphere indices: 0 is north/east, 1 is south/west.
std::string EncodeLocator(int latDeg, int latMin, int latSec, int latHemi, int lonDeg, int lonMin,
                          int lonSec, int lonHemi);

// Upper-cases the ASCII letters of text in place; nullptr when it is a valid
// locator, otherwise the message to show the user.
const char* CheckLocator(std::string& text);

struct AxisPosition {
    double decimal;
    int deg, min, sec, hemi;
};

struct LocatorPosition {
    AxisPosition lon;
    AxisPosition lat;
};

// valid: a text CheckLocator accepted.
LocatorPosition DecodeLocatorPosition(std::string_view valid);

}  // namespace orvalen
