// The cardinal letters of Orvalen's compass cards (N, E, S, O), stroked with
// the selected pen about their centre. Shared by the default card and the
// map card, so that both read alike.
#pragma once

#include "compass/emf_writer.h"

namespace orvalen {

struct LetterSize {
    int halfWidth, halfHeight;  // logical units
};

void DrawLetterN(EmfWriter& w, emf::PointL centre, LetterSize size);
void DrawLetterE(EmfWriter& w, emf::PointL centre, LetterSize size);
// Leaves the arc direction counter-clockwise, the default.
void DrawLetterS(EmfWriter& w, emf::PointL centre, LetterSize size);
void DrawLetterO(EmfWriter& w, emf::PointL centre, LetterSize size);
void DrawLetterW(EmfWriter& w, emf::PointL centre, LetterSize size);

// West is O in French, W in English: the language's translation of the
// marked letter "O" says which a card draws. A user's own picture is never
// redrawn; the default card has one file per letter (kDefaultCardWithW).
enum class WestLetter { O, W };
WestLetter ShownWestLetter();
void DrawLetterWest(EmfWriter& w, emf::PointL centre, LetterSize size, WestLetter letter);

// The default card drawn with W, installed beside the default card.
inline constexpr const char* kDefaultCardWithW = "mobile_w.emf";

}  // namespace orvalen
