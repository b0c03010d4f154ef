/*
 * Builds arcs and rectangles as path figures. Points are worked out in logical units and mapped
 * one at a time, so a rotating or skewing transform carries the whole shape with it.
 */
#include "compass/emf_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvalen {

namespace emf {

void AppendArc(PathData& out, const Affine& m, PointD c, double rx, double ry, double from,
               double sweep, bool newFigure) {
    // Each quarter turn is one cubic.
    constexpr double kSlack = 1e-9;  // an exact quarter stays one piece despite rounding
    // At least one piece, so a zero sweep cannot divide by zero; a full turn gives 4.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - kSlack)));
    const double step = sweep / pieces;
    // Control points lie this fraction of the slope from the ends; a quarter turn gives 4/3 *
    // tan(pi/8), about 0.5523. A negative sweep makes k negative too.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double t) { return PointD{c.x + rx * std::cos(t), c.y - ry * std::sin(t)}; };
    auto slope = [&](double t) { return PointD{-rx * std::sin(t), -ry * std::cos(t)}; };
    auto map = [&](PointD p) { return MapPoint(m, p.x, p.y); };
    const PointD start = at(from);
    if (newFigure) {
        out.MoveTo(map(start));
    } else {
        out.LineTo(map(start));
    }
    for (int i = 0; i < pieces; ++i) {
        const double a = from + step * i, b = from + step * (i + 1);
        const PointD p0 = at(a), p3 = at(b), d0 = slope(a), d3 = slope(b);
        out.CubicTo(map({p0.x + k * d0.x, p0.y + k * d0.y}),
                    map({p3.x - k * d3.x, p3.y - k * d3.y}), map(p3));
    }
}

void AppendRect(PathData& out, const Affine& m, double l, double t, double r, double b) {
    out.MoveTo(MapPoint(m, l, t));
    out.LineTo(MapPoint(m, r, t));
    out.LineTo(MapPoint(m, r, b));
    out.LineTo(MapPoint(m, l, b));
    out.Close();
}

}  // namespace emf

}  // namespace orvalen
