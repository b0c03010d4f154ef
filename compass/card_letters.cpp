#include "compass/card_letters.h"

#include "platform/translation.h"

namespace orvalen {

namespace {

using emf::PointL;
using emf::RectL;

constexpr std::uint32_t kCounterClockwise = 1, kClockwise = 2;

PointL At(PointL c, int dx, int dy) {
    return {c.x + dx, c.y + dy};
}

}  // namespace

void DrawLetterN(EmfWriter& w, PointL c, LetterSize s) {
    const PointL pts[] = {At(c, -s.halfWidth, s.halfHeight), At(c, -s.halfWidth, -s.halfHeight),
                          At(c, s.halfWidth, s.halfHeight), At(c, s.halfWidth, -s.halfHeight)};
    w.Poly(emf::kPolyline, pts);
}

void DrawLetterE(EmfWriter& w, PointL c, LetterSize s) {
    const PointL pts[] = {At(c, s.halfWidth, -s.halfHeight), At(c, -s.halfWidth, -s.halfHeight),
                          At(c, -s.halfWidth, s.halfHeight), At(c, s.halfWidth, s.halfHeight)};
    w.Poly(emf::kPolyline, pts);
    // Multiplies before dividing, as 3 / 5 alone would be 0 in integers: a half width of 10 ends
    // the middle bar 6 right of centre.
    w.MoveTo(c.x - s.halfWidth, c.y).LineTo(c.x + s.halfWidth * 3 / 5, c.y);
}

// Two half-height ellipse arcs meeting at the centre: the upper one turns
// counter-clockwise from its upper right, the lower one clockwise to its lower left.
void DrawLetterS(EmfWriter& w, PointL c, LetterSize s) {
    const int ry = s.halfHeight / 2;
    const RectL upper{c.x - s.halfWidth, c.y - s.halfHeight, c.x + s.halfWidth, c.y};
    const RectL lower{c.x - s.halfWidth, c.y, c.x + s.halfWidth, c.y + s.halfHeight};
    // The last two points only give directions from the ellipse's centre. With a half height of
    // 20, ry is 10 and the start lies 18 above the letter's centre; the end, straight down, meets
    // that centre, where the lower arc begins.
    w.Arc(upper, At(c, s.halfWidth, -ry - ry * 4 / 5), At(c, 0, s.halfHeight));
    w.SetArcDirection(kClockwise);
    w.Arc(lower, At(c, 0, -s.halfHeight), At(c, -s.halfWidth, ry + ry * 4 / 5));
    w.SetArcDirection(kCounterClockwise);
}

void DrawLetterO(EmfWriter& w, PointL c, LetterSize s) {
    w.Ellipse({c.x - s.halfWidth, c.y - s.halfHeight, c.x + s.halfWidth, c.y + s.halfHeight});
}

// Four strokes; the inner apex stops a third of the way down.
void DrawLetterW(EmfWriter& w, PointL c, LetterSize s) {
    const PointL pts[] = {At(c, -s.halfWidth, -s.halfHeight), At(c, -s.halfWidth / 2, s.halfHeight),
                          At(c, 0, -s.halfHeight / 3), At(c, s.halfWidth / 2, s.halfHeight),
                          At(c, s.halfWidth, -s.halfHeight)};
    w.Poly(emf::kPolyline, pts);
}

WestLetter ShownWestLetter() {
    //: The letter of West on the compass cards: O or W (the cards draw no other).
    return ORV_TR("CompassCard", "O") == "W" ? WestLetter::W : WestLetter::O;
}

void DrawLetterWest(EmfWriter& w, PointL c, LetterSize s, WestLetter letter) {
    if (letter == WestLetter::W) {
        DrawLetterW(w, c, s);
    } else {
        DrawLetterO(w, c, s);
    }
}

}  // namespace orvalen
