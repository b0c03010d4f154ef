#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geodesy/coordinates.h"

namespace orvalen {

// Six-character QRA locators: the text form of a position on a 2° x 1° grid
// refined to 5' x 2.5'. The grid is the Maidenhead locator system as IARU
// Region 1 defines it (its VHF Managers' Handbook): from 180° W and 90° S, a
// field of 20° x 10° (letters A to R), a square of 2° x 1° (digits), a
// subsquare of 5' x 2.5' (letters A to X); longitude first in each pair.

inline constexpr int kLocatorLength = 6;

std::string EncodeLocator(const StationPosition& position);

// Upper-cases the ASCII letters of text in place; nullptr when it is a valid
// locator, otherwise the message to show the user.
const char* CheckLocator(std::string& text);

// The first character of an upper-cased locator of up to ten characters that
// lies outside its class: field letters A to S, digits, subsquare letters A to
// X, then digits and letters A to X again. Characters are counted as the
// length check counts them, in UTF-8.
struct LocatorCharacterFault {
    int position;           // from 1
    std::string character;  // as a message shows it
    const char* expected;   // "lettre de A à S attendue", "chiffre de 0 à 9 attendu", …
};
std::optional<LocatorCharacterFault> FindLocatorCharacterFault(std::string_view upperCased);

// The fault as one line, "Caractère 1 « Z » : lettre de A à S attendue";
// empty when every character lies in its class.
std::string LocatorCharacterProblem(std::string_view upperCased);

// CheckLocator's message, and for a text of the wrong form that line below
// it; empty for a valid locator.
std::string ExplainLocator(std::string& text);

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

// valid: 8 or 10 characters in which FindLocatorCharacterFault found no
// fault.
FineCentre DecodeFineLocator(std::string_view valid);

// A fine centre's axis on the nearest whole second.
Coordinate WholeSeconds(std::int64_t sixteenths);

// Locators of 4, 6, 8 and 10 characters, as a QSL card or a digital mode
// gives them. Four are completed with the subsquare just south-west of the
// square's centre.
inline constexpr std::size_t kSquareLength = 4;
inline constexpr std::size_t kRefinedLength = 8;
inline constexpr std::size_t kFinestLength = 10;
inline constexpr std::string_view kSquareCentreSubsquare = "LL";

struct AnyLocator {
    std::string text;  // as given, upper-cased
    std::string six;   // its first six characters, a square completed
    bool Fine() const { return text.size() > static_cast<std::size_t>(kLocatorLength); }
};

// Arrays, not pointers to literals: one object in the whole program, so that a
// returned message can be told by its address (copies of one literal in two
// files need not share theirs).
inline constexpr char kAnyLocatorLengthMessage[] =
    "Le QRA doit avoir une longueur de 4, 6, 8 ou 10 caractères";
inline constexpr char kAnyLocatorFormMessage[] =
    "Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA";

// nullptr when `given` is a locator of one of the four lengths (filling
// `locator`), otherwise one of the two messages above; `locator.text` is the
// text upper-cased either way.
const char* CheckAnyLocator(std::string_view given, AnyLocator& locator);

// What a checked locator stands for: four and six characters as
// DecodeLocatorPosition gives the six; eight and ten the centre of the
// smallest cell on the nearest whole second, its decimals rounded to five.
ShownPosition DecodeAnyLocator(const AnyLocator& locator);

}  // namespace orvalen
