/*
 * Draws the whole map window in one pass, back to front: paper, card, beam, correspondent's path
 * and dot, antenna needle, vehicle mark, then labels. MapSquare fixes the square that everything
 * else is measured from, so sizes are shares of its side, some with a floor in pixels. Azimuths
 * arrive true and are turned to screen angles by subtracting the one at the top of the card. Only
 * the compass keeps anything between calls.
 */
#include "map/map_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compass/needle.h"
#include "map/map_card.h"

namespace orvalen {

namespace {

constexpr Rgb kPaper{246, 244, 236};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kLabelBack{255, 255, 255};
constexpr Rgb kVehicle{20, 110, 40};

// Shares of the card's side: the labels' height, with a floor so that they
// stay readable on a small window; the beam's reach (the needle's); the
// vehicle mark's length.
constexpr double kLabelShare = 0.022;
// The floor takes over when the side is below about 545 pixels, where 0.022 of it falls under 12.
constexpr double kMinLabelPixels = 12;
// Three quarters of the map disc's radius; the division by 2 is there because the side spans twice
// kCardHalf.
constexpr double kBeamShare = 0.75 * kMapDiscRadius / kCardHalf / 2;
constexpr double kVehicleShare = 0.03;
// The pens: thinner than the main window's, whose box is a fifth of the size.
constexpr double kBeamWidthShare = 0.012;
constexpr double kMinBeamPixels = 4;
constexpr double kAntennaWidthShare = 0.005;
constexpr double kMinAntennaPixels = 2;
// A label's width, guessed from its characters: an average sans-serif glyph.
constexpr double kGlyphShare = 0.62;
constexpr double kLabelPadShare = 0.25;

// Screen angles run clockwise from the top and y grows downwards, hence the minus before the
// cosine: 90 degrees and length 10 from (0, 0) gives (10, 0), and 0 degrees gives (0, -10).
PointD Towards(PointD from, double screenDeg, double length) {
    const double a = screenDeg * std::numbers::pi / 180;
    return {from.x + length * std::sin(a), from.y - length * std::cos(a)};
}

// A text on a white box, so that it reads over land, sea and night alike.
void Label(Painter& painter, PointD at, const std::string& text, double height, bool centred) {
    if (text.empty()) {
        return;
    }
    // UTF-8: count characters, not bytes.
    const double chars = static_cast<double>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    // Ten characters at height 20 are taken as 124 wide with a pad of 5, so the box is 134 by 30.
    // The text itself is not measured.
    const double width = chars * height * kGlyphShare, pad = height * kLabelPadShare;
    const double left = centred ? at.x - width / 2 : at.x;
    PathData box;
    box.MoveTo({left - pad, at.y - pad});
    box.LineTo({left + width + pad, at.y - pad});
    box.LineTo({left + width + pad, at.y + height + pad});
    box.LineTo({left - pad, at.y + height + pad});
    box.Close();
    painter.SetPen({kInk, 1, PenCap::Round});
    painter.SetBrush({false, kLabelBack, HatchStyle::None});
    painter.DrawPath(box, FillRule::Winding, PathPaint::FillAndStroke);
    TextRun run;
    run.origin = {centred ? at.x : at.x, at.y};
    run.text = text;
    run.font.height = height;
    run.hAlign = centred ? TextHAlign::Centre : TextHAlign::Left;
    run.vAlign = TextVAlign::Top;
    run.colour = kInk;
    painter.DrawText(run);
}

void Needle(Painter& painter, const PenSpec& pen, PointD centre, double screenDeg, double length) {
    painter.SetPen(pen);
    const PointD tip = Towards(centre, screenDeg, length);
    painter.DrawLine(static_cast<int>(centre.x), static_cast<int>(centre.y),
                     static_cast<int>(std::lround(tip.x)), static_cast<int>(std::lround(tip.y)));
}

// An arrowhead with a notch at the centre: for length 30 the tip lies 30 ahead and the rear
// corners 18 away, about 14 behind and 12 to either side.
void VehicleMark(Painter& painter, PointD centre, double screenDeg, double length) {
    const PointD tip = Towards(centre, screenDeg, length);
    const PointD left = Towards(centre, screenDeg + 140, length * 0.6);
    const PointD right = Towards(centre, screenDeg - 140, length * 0.6);
    PathData mark;
    mark.MoveTo(tip);
    mark.LineTo(left);
    mark.LineTo(centre);
    mark.LineTo(right);
    mark.Close();
    painter.SetPen({kLabelBack, std::max(1.0, length / 10), PenCap::Round});
    painter.SetBrush({false, kVehicle, HatchStyle::None});
    painter.DrawPath(mark, FillRule::Winding, PathPaint::FillAndStroke);
}

}  // namespace

PixelRect MapSquare(PixelSize surface) {
    // An 800 by 600 surface gives a side of 600 and the square from (100, 0) to (700, 600). A
    // negative size counts as 0, which DrawMapScene answers with bare paper.
    const int side = std::max(0, std::min(surface.cx, surface.cy));
    const int left = (surface.cx - side) / 2, top = (surface.cy - side) / 2;
    return {left, top, left + side, top + side};
}

void DrawMapScene(Painter& painter, MapCompass& compass, const MapScene& scene) {
    painter.Clear(kPaper);
    const PixelRect square = MapSquare(painter.Size());
    const double side = square.right - square.left;
    if (side <= 0 || !scene.placed) {
        return;
    }
    compass.Draw(painter, scene.view, square);
    const PointD centre{square.left + side / 2, square.top + side / 2};
    const double top = scene.view.headingDeg;
    if (scene.beamDeg) {
        PenSpec pen = NeedlePen();
        pen.width = std::max(kMinBeamPixels, side * kBeamWidthShare);
        // A beam at 90 with 30 at the top is drawn at 60 on the screen.
        Needle(painter, pen, centre, *scene.beamDeg - top, side * kBeamShare);
    }
    if (scene.view.target) {
        // Drawn after the beam, so that the beam does not cover the path and dot, and given the
        // square rather than the surface so that it lines up with the card.
        DrawMapTarget(painter, square, *scene.view.target, scene.view.radiusKm, top);
    }
    if (scene.antennaDeg) {
        PenSpec pen = AntennaNeedlePen();
        pen.width = std::max(kMinAntennaPixels, side * kAntennaWidthShare);
        Needle(painter, pen, centre, *scene.antennaDeg - top, side * kBeamShare);
    }
    if (scene.vehicleHeadingDeg) {
        VehicleMark(painter, centre, *scene.vehicleHeadingDeg - top, side * kVehicleShare);
    }
    const double height = std::max(kMinLabelPixels, side * kLabelShare);
    Label(painter, {centre.x, centre.y + height}, scene.centreLabel, height, true);
    if (scene.view.target) {
        // TargetCardPoint works north up, so the heading is taken off the azimuth beforehand.
        const MapTarget turned{scene.view.target->distanceKm,
                               scene.view.target->trueAzimuthDeg - top};
        const PointD card = TargetCardPoint(turned, MapRadiusKm(scene.view.radiusKm));
        // Pixels per logical unit of the card.
        const double k = side / (2.0 * kCardHalf);
        // Beside the dot, on the side away from the centre where there is room.
        const PointD dot{centre.x + card.x * k, centre.y + card.y * k};
        const double gap = height * 1.5;
        const bool rightHalf = dot.x >= centre.x;
        // Label sets these texts from their left edge, so on the left half the start is moved back
        // by the estimated width of the longer one, and both lines begin at the same x.
        const double x = rightHalf
                             ? dot.x + gap
                             : dot.x - gap -
                                   height * kGlyphShare *
                                       static_cast<double>(std::max(scene.targetLabel.size(),
                                                                    scene.targetDetail.size()));
        // With height 20 the name's box ends 1 pixel below the dot's centre (-24 + 20 + 5) and the
        // detail's box begins there (6 - 5), so the two meet without a gap.
        Label(painter, {x, dot.y - height * 1.2}, scene.targetLabel, height, false);
        Label(painter, {x, dot.y + height * 0.3}, scene.targetDetail, height, false);
    }
}

}  // namespace orvalen
