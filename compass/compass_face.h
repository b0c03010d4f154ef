// The face of Orvalen's compass cards, drawn in one place: the palette, the
// polar helpers, the degree ticks and the cardinal letters (card_letters)
// that both the default card and the map card carry. Cards are drawn in
// logical units from -1000 to 1000 around their centre, y downwards.
#pragma once

#include <cstdint>
#include <vector>

#include "compass/card_letters.h"
#include "compass/emf_writer.h"

namespace orvalen {

inline constexpr int kCardFaceHalf = 1000;  // logical half-side of a card

inline constexpr Rgb kCardPaper{246, 244, 236};
inline constexpr Rgb kCardInk{40, 40, 40};
inline constexpr Rgb kCardNorthRed{190, 30, 30};
inline constexpr Rgb kCardWhite{255, 255, 255};

// The point at this azimuth (clockwise from north, at the top) and radius.
emf::PointL CardPolar(double degreesFromNorth, double radius);
emf::RectL CardSquare(emf::PointL centre, int radius);

// A tick from `inner` to `outer` every `step` degrees, skipping the
// multiples of `skip` (0: none), with the selected pen: one poly-polyline.
void DrawCardTicks(EmfWriter& w, int step, int skip, int inner, int outer);

// N in the north pen, E, S and O (or W) in the letter pen (object slots), on
// a circle of `radius`; leaves the letter pen selected.
void DrawCardLetters(EmfWriter& w, int radius, LetterSize size, std::uint32_t northPen,
                     std::uint32_t letterPen, WestLetter west);

// The default compass card, mobile.emf: a ring of degree marks every 10
// degrees, longer every 30, the letters, north at the top. The window shows
// it when the chosen picture cannot be read.
std::vector<std::uint8_t> DefaultCompassCard(WestLetter west = WestLetter::O);

}  // namespace orvalen
