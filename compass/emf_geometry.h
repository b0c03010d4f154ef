// Figures of the drawing records, built in logical units and mapped to the
// surface point by point.
#pragma once

#include "compass/emf_transform.h"

namespace orvalen {

namespace emf {

inline constexpr double kPi = 3.14159265358979323846;

// A logical point on the surface, kept within the coordinate limit.
inline PointD MapPoint(const Affine& toDevice, double x, double y) {
    return Clamp(toDevice.Apply(x, y));
}

// An elliptic arc from parameter `from` over `sweep` radians, in logical
// units: E(t) = centre + (rx cos t, -ry sin t), so a growing t turns
// counter-clockwise on a y-down surface. A new figure starts at the arc, or
// else a line joins the figure's end to it.
void AppendArc(PathData& out, const Affine& toDevice, PointD centre, double rx, double ry,
               double from, double sweep, bool newFigure);
// A closed rectangle through the four corners, in logical units.
void AppendRect(PathData& out, const Affine& toDevice, double l, double t, double r, double b);

}  // namespace emf

}  // namespace orvalen
