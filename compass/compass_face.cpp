/*
 * Builds a compass card as an EMF byte sequence, and offers the pieces it is made of to other
 * cards. DefaultCompassCard sets up the coordinate mapping, creates its pens and brushes in
 * numbered slots, then paints from back to front, since later shapes cover earlier ones. Ticks and
 * letters both get their positions from CardPolar and use whatever pen is selected in the writer
 * at that time.
 */
#include "compass/compass_face.h"

#include <cmath>
#include <numbers>

namespace orvalen {

namespace {

using emf::PointL;
using emf::RectL;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Object slots of the default card.
enum : std::uint32_t {
    // Slots start at 1 because EMF reserves index 0 of the handle table for the metafile itself.
    // With nine objects kSlots is 10, the table size given to the writer, so new objects belong
    // above it.
    kPaperBrush = 1,
    kFaceBrush,
    kHubBrush,
    kRimPen,
    kInnerPen,
    kShortTickPen,
    kLongTickPen,
    kNorthPen,
    kLetterPen,
    kSlots
};

// Radii of the default card's parts.
constexpr int kRimRadius = 940;
// Both kinds of tick lie between the inner ring at 700 and the rim at 940, and share their outer
// end at 900. The letters stay inside the inner ring: N reaches 480 + 110 = 590.
constexpr int kInnerRadius = 700;
constexpr int kTickOuter = 900;
constexpr int kShortTickInner = 810;
constexpr int kLongTickInner = 730;
constexpr int kLetterRadius = 480;
constexpr int kHubRadius = 40;
constexpr LetterSize kLetter{75, 110};

}  // namespace

// Sine gives x and negated cosine gives y, since angles run clockwise from the top and y grows
// downwards. At radius 480, 0 degrees gives (0, -480) and 90 degrees gives (480, 0).
PointL CardPolar(double degreesFromNorth, double radius) {
    const double a = degreesFromNorth * kRadiansPerDegree;
    return {static_cast<std::int32_t>(std::lround(radius * std::sin(a))),
            static_cast<std::int32_t>(std::lround(-radius * std::cos(a)))};
}

RectL CardSquare(PointL c, int r) {
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

// The step must be positive, or the loop would not end. Step 10 with skip 30 leaves 36 - 12 = 24
// ticks, hence 48 points.
void DrawCardTicks(EmfWriter& w, int step, int skip, int inner, int outer) {
    // Inside the card every point fits 16 bits.
    EmfRecord r(emf::kPolyPolyline16);
    std::vector<PointL> points;
    for (int deg = 0; deg < 360; deg += step) {
        if (skip != 0 && deg % skip == 0) {
            continue;
        }
        points.push_back(CardPolar(deg, inner));
        points.push_back(CardPolar(deg, outer));
    }
    const auto lines = static_cast<std::uint32_t>(points.size() / 2);
    // The record layout fixes this order: bounds, number of polylines, total points, the point
    // count of each polyline, then the points themselves.
    r.Rect({-kCardFaceHalf, -kCardFaceHalf, kCardFaceHalf, kCardFaceHalf})
        .U32(lines)
        .U32(lines * 2);
    for (std::uint32_t i = 0; i < lines; ++i) {
        r.U32(2);
    }
    for (const PointL& p : points) {
        r.I16(static_cast<std::int16_t>(p.x)).I16(static_cast<std::int16_t>(p.y));
    }
    w.Add(r);
}

void DrawCardLetters(EmfWriter& w, int radius, LetterSize size, std::uint32_t northPen,
                     std::uint32_t letterPen, WestLetter west) {
    w.SelectObject(northPen);
    DrawLetterN(w, CardPolar(0, radius), size);
    w.SelectObject(letterPen);
    DrawLetterE(w, CardPolar(90, radius), size);
    DrawLetterS(w, CardPolar(180, radius), size);
    DrawLetterWest(w, CardPolar(270, radius), size, west);
}

std::vector<std::uint8_t> DefaultCompassCard(WestLetter west) {
    constexpr int kHalf = kCardFaceHalf;
    // 1000 x 1000 reference pixels on 100 x 100 mm; the frame is the whole card.
    EmfWriter w({{0, 0, 999, 999}, {0, 0, 10000, 10000}, {1000, 1000}, {100, 100}, kSlots});
    // The mapping mode comes first because the extents take effect only in a scalable mode. 2000
    // logical units cover 1000 pixels, so the centre lands on pixel (500, 500) and a pen 24 wide
    // draws 12 pixels.
    w.SetMapMode(emf::kAnisotropicMapMode)
        .SetWindowOrg(-kHalf, -kHalf)
        .SetWindowExt(2 * kHalf, 2 * kHalf)
        .SetViewportOrg(0, 0)
        .SetViewportExt(1000, 1000);

    w.CreateBrush(kPaperBrush, emf::kSolidBrushStyle, kCardPaper)
        .CreateBrush(kFaceBrush, emf::kSolidBrushStyle, kCardWhite)
        .CreateBrush(kHubBrush, emf::kSolidBrushStyle, kCardInk)
        .CreatePen(kRimPen, emf::kSolidPenStyle, 24, kCardInk)
        .CreatePen(kInnerPen, emf::kSolidPenStyle, 8, kCardInk)
        .CreatePen(kShortTickPen, emf::kSolidPenStyle, 12, kCardInk)
        .CreatePen(kLongTickPen, emf::kSolidPenStyle, 22, kCardInk)
        .CreatePen(kNorthPen, emf::kSolidPenStyle, 34, kCardNorthRed)
        .CreatePen(kLetterPen, emf::kSolidPenStyle, 30, kCardInk);

    // The whole frame is painted, so that the card hides earlier needles.
    w.SelectObject(emf::kNullPenObject)
        .SelectObject(kPaperBrush)
        .Rectangle({-kHalf, -kHalf, kHalf, kHalf});
    w.SelectObject(kRimPen).SelectObject(kFaceBrush).Ellipse(CardSquare({0, 0}, kRimRadius));
    // The null brush stays selected until the hub is drawn. DrawLetterO uses an ellipse, which
    // would otherwise be filled with the current brush instead of only outlined.
    w.SelectObject(kInnerPen)
        .SelectObject(emf::kNullBrushObject)
        .Ellipse(CardSquare({0, 0}, kInnerRadius));

    w.SelectObject(kShortTickPen);
    // Multiples of 30 are left to the next call, which draws the 12 longer ticks with the wider
    // pen.
    DrawCardTicks(w, 10, 30, kShortTickInner, kTickOuter);
    w.SelectObject(kLongTickPen);
    DrawCardTicks(w, 30, 0, kLongTickInner, kTickOuter);
    DrawCardLetters(w, kLetterRadius, kLetter, kNorthPen, kLetterPen, west);

    w.SelectObject(emf::kNullPenObject)
        .SelectObject(kHubBrush)
        .Ellipse(CardSquare({0, 0}, kHubRadius));
    return w.Finish();
}

}  // namespace orvalen
