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

}  // namespace orvalen
