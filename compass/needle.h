// The needle's geometry on a surface of right x bottom pixels: from the centre
// towards the angle, clockwise from the top, its tip on an ellipse of three
// quarters of the half-width and half-height.
#pragma once

#include "platform/painter.h"

namespace orvalen {

struct NeedlePoint {
    int x, y;
    bool operator==(const NeedlePoint&) const = default;
};

NeedlePoint NeedleCentre(int right, int bottom);
// `angle` in radians.
NeedlePoint NeedleTip(double angle, int right, int bottom);
// Black, 10 pixels wide, round ends.
PenSpec NeedlePen();
// Every pixel that a line of `pen` from `a` to `b` (DrawLine) may touch,
// with a pixel to spare for the smoothing of its edges.
PixelRect NeedleBounds(NeedlePoint a, NeedlePoint b, const PenSpec& pen);
// Where the antenna really points, as its rotator reports: 4 pixels, blue,
// so that it shows against the black needle and the card's red north.
PenSpec AntennaNeedlePen();

}  // namespace orvalen
