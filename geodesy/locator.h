#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geodesy/coordinates.h"

namespace orvalen {

// Six-character QRA locators: the text form of a position on a 2° x 1° grid
// refined to 5' x 2.5'.

inline constexpr int kLocatorLength = 6;

std::string EncodeLocator(const StationPosition& position);

// Upper-cases the ASCII letters of text in place; nullptr when it is a valid
// locator, otherwise the message to show the user.
const char* CheckLocator(std::string& text);

// The centre of the subsquare; valid: a text CheckLocator accepted.
ShownPosition DecodeLocatorPosition(std::string_view valid);

// Eight- and ten-character locators refine the subsquare: two digits cut it
// into 10 x 10 (30" x 15"), two more letters A to X into 24 x 24
// (1.25" x 0.625").
inline constexpr int kSixteenthsPerSecond = 16;  // every centre is a whole count

// The centre of the smallest cell, exactly, in sixteenths of a second of arc;
// north and east positive.
struct FineCentre {
    std::int64_t lat, lon;
};

// True for the characters after the sixth of an 8- or 10-character locator
// (upper-cased): digits, then letters A to X.
bool IsLocatorRefinement(std::string_view tail);

// valid: 8 or 10 characters whose first six CheckLocator accepted and whose
// rest IsLocatorRefinement accepted.
FineCentre DecodeFineLocator(std::string_view valid);

}  // namespace orvalen
