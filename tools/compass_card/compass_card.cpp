// Writes Orvalen's default compass card, mobile.emf: a ring of degree marks
// every 10 degrees, longer every 30, the cardinal letters N, E, S, O, north at
// the top, centred in its frame. The card is drawn in logical units from
// -1000 to 1000 around its centre, y downwards.
//
//   compass_card OUTPUT        writes the card
//   compass_card --check FILE  fails unless FILE holds exactly this card
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compass/card_letters.h"
#include "compass/emf_writer.h"

namespace orvalen {
namespace {

using emf::PointL;
using emf::RectL;

constexpr double kPi = 3.14159265358979323846;
constexpr int kHalf = 1000;  // logical half-side of the card

// Object slots.
enum : std::uint32_t {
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

constexpr Rgb kPaper{246, 244, 236};
constexpr Rgb kFace{255, 255, 255};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kNorthRed{190, 30, 30};

// Radii of the card's parts.
constexpr int kRimRadius = 940;
constexpr int kInnerRadius = 700;
constexpr int kTickOuter = 900;
constexpr int kShortTickInner = 810;
constexpr int kLongTickInner = 730;
constexpr int kLetterRadius = 480;
constexpr int kHubRadius = 40;
constexpr LetterSize kLetter{75, 110};

PointL Polar(double degreesFromNorth, double radius) {
    const double a = degreesFromNorth * kPi / 180;
    return {static_cast<std::int32_t>(std::lround(radius * std::sin(a))),
            static_cast<std::int32_t>(std::lround(-radius * std::cos(a)))};
}

RectL Square(PointL c, int r) {
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

// Ticks every `step` degrees, skipping the multiples of `skip`, as one
// poly-polyline with 16-bit points.
void Ticks(EmfWriter& w, int step, int skip, int inner) {
    EmfRecord r(emf::kPolyPolyline16);
    std::vector<PointL> points;
    for (int deg = 0; deg < 360; deg += step) {
        if (skip != 0 && deg % skip == 0) {
            continue;
        }
        points.push_back(Polar(deg, inner));
        points.push_back(Polar(deg, kTickOuter));
    }
    const auto lines = static_cast<std::uint32_t>(points.size() / 2);
    r.Rect({-kHalf, -kHalf, kHalf, kHalf}).U32(lines).U32(lines * 2);
    for (std::uint32_t i = 0; i < lines; ++i) {
        r.U32(2);
    }
    for (const PointL& p : points) {
        r.I16(static_cast<std::int16_t>(p.x)).I16(static_cast<std::int16_t>(p.y));
    }
    w.Add(r);
}

std::vector<std::uint8_t> BuildCard() {
    // 1000 x 1000 reference pixels on 100 x 100 mm; the frame is the whole card.
    EmfWriter w({{0, 0, 999, 999}, {0, 0, 10000, 10000}, {1000, 1000}, {100, 100}, kSlots});
    w.SetMapMode(emf::kAnisotropicMapMode)
        .SetWindowOrg(-kHalf, -kHalf)
        .SetWindowExt(2 * kHalf, 2 * kHalf)
        .SetViewportOrg(0, 0)
        .SetViewportExt(1000, 1000);

    w.CreateBrush(kPaperBrush, emf::kSolidBrushStyle, kPaper)
        .CreateBrush(kFaceBrush, emf::kSolidBrushStyle, kFace)
        .CreateBrush(kHubBrush, emf::kSolidBrushStyle, kInk)
        .CreatePen(kRimPen, emf::kSolidPenStyle, 24, kInk)
        .CreatePen(kInnerPen, emf::kSolidPenStyle, 8, kInk)
        .CreatePen(kShortTickPen, emf::kSolidPenStyle, 12, kInk)
        .CreatePen(kLongTickPen, emf::kSolidPenStyle, 22, kInk)
        .CreatePen(kNorthPen, emf::kSolidPenStyle, 34, kNorthRed)
        .CreatePen(kLetterPen, emf::kSolidPenStyle, 30, kInk);

    // The whole frame is painted, so that the card hides earlier needles.
    w.SelectObject(emf::kNullPenObject)
        .SelectObject(kPaperBrush)
        .Rectangle({-kHalf, -kHalf, kHalf, kHalf});
    w.SelectObject(kRimPen).SelectObject(kFaceBrush).Ellipse(Square({0, 0}, kRimRadius));
    w.SelectObject(kInnerPen)
        .SelectObject(emf::kNullBrushObject)
        .Ellipse(Square({0, 0}, kInnerRadius));

    w.SelectObject(kShortTickPen);
    Ticks(w, 10, 30, kShortTickInner);
    w.SelectObject(kLongTickPen);
    Ticks(w, 30, 0, kLongTickInner);

    w.SelectObject(kNorthPen);
    DrawLetterN(w, Polar(0, kLetterRadius), kLetter);
    w.SelectObject(kLetterPen);
    DrawLetterE(w, Polar(90, kLetterRadius), kLetter);
    DrawLetterS(w, Polar(180, kLetterRadius), kLetter);
    DrawLetterO(w, Polar(270, kLetterRadius), kLetter);

    w.SelectObject(emf::kNullPenObject).SelectObject(kHubBrush).Ellipse(Square({0, 0}, kHubRadius));
    return w.Finish();
}

}  // namespace
}  // namespace orvalen

int main(int argc, char** argv) {
    const std::vector<std::uint8_t> card = orvalen::BuildCard();
    if (argc == 3 && std::string(argv[1]) == "--check") {
        std::ifstream in(argv[2], std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        if (file != card) {
            std::fprintf(stderr, "%s is not the card this generator writes\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: compass_card OUTPUT | --check FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(card.data()),
              static_cast<std::streamsize>(card.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
