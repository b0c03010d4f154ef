/*
 * Draws lines, paths, text, pictures and layers into a QImage through one QPainter. The pen and
 * brush are only stored when set and reach Qt at the next drawing call, while clip, mix and
 * background act on the QPainter at once and last until changed. A path is turned into Qt's form,
 * filled, then stroked through a clipper that drops what lies far outside the image but keeps its
 * length for the dashes. Drawing that needs a transform or other render hints runs between save
 * and restore, so the lasting state survives it. A layer is an image with a painter of its own,
 * which has to be finished before the image is read.
 */
#include "platform/qt/qt_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvalen {

namespace {

// Largest whole pixel size handed to the font engine; larger text is scaled.
constexpr int kMaxFontPixels = 2000;

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The points lie in one flat list and `i` is the read position: Move and Line take one point,
// Cubic three, Close none. Move, Line, Cubic, Close thus uses five, and the path must hold as many
// points as its verbs call for.
QPainterPath ToQPath(const PathData& path, FillRule rule) {
    QPainterPath out;
    out.setFillRule(rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    const std::vector<PointD>& p = path.Points();
    std::size_t i = 0;
    for (const PathData::Verb verb : path.Verbs()) {
        switch (verb) {
            case PathData::Verb::Move:
                out.moveTo(p[i].x, p[i].y);
                ++i;
                break;
            case PathData::Verb::Line:
                out.lineTo(p[i].x, p[i].y);
                ++i;
                break;
            case PathData::Verb::Cubic:
                out.cubicTo(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
                i += 3;
                break;
            case PathData::Verb::Close:
                out.closeSubpath();
                break;
        }
    }
    return out;
}

// Strokes only what can show. The rasteriser walks every row a stroke spans,
// so a line running far past the image is cut where it leaves a margin around
// it; each visible run keeps its place in the dash pattern.
class StrokeClipper {
  public:
    // One visible stretch of a figure. It is stroked on its own, so it needs `offset` to start at
    // the right place in the dash pattern.
    struct Run {
        QPainterPath path;
        double offset;  // length of the figure before the run, in pixels
    };

    explicit StrokeClipper(const QRectF& area) : m_area(area) {}

    // Walks the figures once and collects their runs. The area given to the constructor must
    // already include the margin for the pen's width, as nothing is added here.
    std::vector<Run> Clip(const PathData& path) {
        const std::vector<PointD>& p = path.Points();
        std::size_t i = 0;
        auto next = [&] {
            const PointD q = p[i++];
            return QPointF(q.x, q.y);
        };
        for (const PathData::Verb verb : path.Verbs()) {
            switch (verb) {
                case PathData::Verb::Move:
                    m_start = m_current = next();
                    m_length = 0;
                    m_active = false;
                    m_cut = false;
                    // Runs from this index on belong to the new figure; Close uses it to tell
                    // whether the figure is still in one piece.
                    m_figureRun = m_runs.size();
                    break;
                case PathData::Verb::Line:
                    Line(m_current, next());
                    break;
                case PathData::Verb::Cubic: {
                    const QPointF c1 = next(), c2 = next(), end = next();
                    Cubic(m_current, c1, c2, end, 0);
                    break;
                }
                case PathData::Verb::Close:
                    // Qt may close the figure, with a proper join at the start, only if nothing
                    // was cut and the figure is exactly one run (m_figureRun 2 with three runs,
                    // say). Otherwise closeSubpath would lead back to the start of the last run
                    // instead of the figure's, so the closing edge is clipped like an ordinary
                    // line.
                    if (!m_cut && m_active && m_figureRun + 1 == m_runs.size()) {
                        m_runs.back().path.closeSubpath();
                        m_active = false;
                    } else {
                        Line(m_current, m_start);
                    }
                    // A verb that follows without a Move goes on from the start of the closed
                    // figure, with its dashes counted from zero.
                    m_current = m_start;
                    m_length = 0;
                    m_active = false;
                    m_cut = false;
                    m_figureRun = m_runs.size();
                    break;
            }
        }
        // A member is not moved by a plain return, so the move spares a copy of the runs. It
        // leaves the clipper spent: use a new one for each path.
        return std::move(m_runs);
    }

  private:
    static constexpr int kMaxDepth = 16;  // halvings of a curve that crosses the margin

    static double Distance(QPointF a, QPointF b) {
        return std::hypot(b.x() - a.x(), b.y() - a.y());
    }

    // Adds a line to the open run, or opens one at `from`. `along` is the distance from the start
    // of the current segment to `from`: a run opening 30 pixels into a segment, after 100 pixels
    // of figure, gets offset 130. With a run open, `from` is not used, since the path already ends
    // there.
    void Extend(QPointF from, double along, QPointF to) {
        if (!m_active) {
            m_runs.push_back({QPainterPath(from), m_length + along});
            m_active = true;
        }
        m_runs.back().path.lineTo(to);
    }

    // The hidden length still counts, so the dashes after the gap fall where they would if the
    // whole figure were stroked.
    void Skip(double length) {
        m_active = false;
        m_cut = true;
        m_length += length;
    }

    // The points are taken by value because callers pass m_current itself, which is overwritten
    // first. Setting it here covers the early returns too.
    void Line(QPointF a, QPointF b) {
        m_current = b;
        const double length = Distance(a, b);
        // Liang-Barsky: the part of a-b inside the area, as t0..t1.
        double t0 = 0, t1 = 1;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        // For the left, right, top and bottom sides in turn, the point at t is inside while t * p
        // <= q. With an area from x = 0 to 100 and a line from x = -50 to 150, p is -200 and 200,
        // q is -50 and 150, so t runs from 0.25 to 0.75.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - m_area.left(), m_area.right() - a.x(), a.y() - m_area.top(),
                             m_area.bottom() - a.y()};
        for (int k = 0; k < 4; ++k) {
            // The line is parallel to this side: it lies wholly beyond it, or the side sets no
            // limit. This also avoids dividing by zero.
            if (p[k] == 0) {
                if (q[k] < 0) {
                    Skip(length);
                    return;
                }
                continue;
            }
            const double t = q[k] / p[k];
            // A negative p means the line comes in across this side, a positive one that it goes
            // out. The latest entry and the earliest exit bound the visible part.
            if (p[k] < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
        // The line leaves across one side before it enters across another, as when it passes
        // outside a corner.
        if (t0 > t1) {
            Skip(length);
            return;
        }
        // The line starts outside, so its visible part must open a new run with its own dash
        // offset.
        if (t0 > 0) {
            m_active = false;
            m_cut = true;
        }
        Extend(a + (b - a) * t0, length * t0, a + (b - a) * t1);
        // The line ends outside, so whatever follows may not be joined to this run.
        if (t1 < 1) {
            m_active = false;
            m_cut = true;
        }
        // Added only after Extend, which counts `along` from the start of this line, and in full,
        // with the clipped ends included.
        m_length += length;
    }

    // A cubic stays within the bounds of its four points, so those decide: wholly inside it is
    // kept as a curve, wholly beyond one side it is skipped, and otherwise it is halved and each
    // half is tested again.
    void Cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth) {
        // Built by hand: Qt's rectangle union drops empty rectangles.
        const auto [left, right] = std::minmax({p0.x(), p1.x(), p2.x(), p3.x()});
        const auto [top, bottom] = std::minmax({p0.y(), p1.y(), p2.y(), p3.y()});
        const bool inside = left >= m_area.left() && right <= m_area.right() &&
                            top >= m_area.top() && bottom <= m_area.bottom();
        const bool outside = right < m_area.left() || left > m_area.right() ||
                             bottom < m_area.top() || top > m_area.bottom();
        // An estimate: the mean of the chord and the control polygon, between which the true
        // length lies. Points (0,0), (0,10), (10,10), (10,0) give (10 + 30) / 2 = 20. Only pieces
        // that are not halved further add theirs to m_length.
        const double length =
            (Distance(p0, p3) + Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3)) / 2;
        if (inside) {
            // Opens a run at p0 if none is open, since cubicTo starts from the path's current
            // point; it adds no length.
            Extend(p0, 0, p0);
            m_runs.back().path.cubicTo(p1, p2, p3);
            m_length += length;
            m_current = p3;
        } else if (outside) {
            m_current = p3;
            Skip(length);
        } else if (depth == kMaxDepth) {
            // After 16 halvings the piece is so short a part of the curve that a straight line
            // stands in for it, and Line cuts it at the edge of the area.
            Line(p0, p3);
        } else {
            // de Casteljau at one half.
            const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
            const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
            // The halves go in drawing order and share the point `m`, so an open run carries on
            // from one to the other and the length grows along the curve.
            Cubic(p0, a, d, m, depth + 1);
            Cubic(m, e, c, p3, depth + 1);
        }
    }

    QRectF m_area;
    std::vector<Run> m_runs;
    QPointF m_start, m_current;
    // Length of the current figure up to the next segment, hidden parts included.
    double m_length = 0;
    bool m_active = false;        // the last run is still being extended
    bool m_cut = false;           // part of the current figure was left out
    std::size_t m_figureRun = 0;  // first run of the current figure
};

class QtLayer : public Layer {
  public:
    // Negative sizes become zero, and a QImage without width or height is null;
    // DrawLayerTransformed tests for that before it divides by the size.
    explicit QtLayer(PixelSize size)
        : m_image(std::max(size.cx, 0), std::max(size.cy, 0), QImage::Format_ARGB32_Premultiplied) {
        m_image.fill(Qt::transparent);
    }

    PixelSize Size() const override { return {m_image.width(), m_image.height()}; }
    // The painter is made on demand and kept until Image() is called, which destroys it. Do not
    // hold the reference across that call; the next Paint() starts with fresh pen, brush, clip and
    // mix.
    Painter& Paint() override {
        if (!m_painter) {
            m_painter = std::make_unique<QtPainter>(m_image);
        }
        return *m_painter;
    }
    // The pixels, with any painting on them finished.
    const QImage& Image() const {
        // Reading the pixels ends the painting, even on a const layer, which is why m_painter is
        // mutable.
        m_painter.reset();
        return m_image;
    }

  private:
    QImage m_image;
    mutable std::unique_ptr<QtPainter> m_painter;
};

// Qt's aliased one-pixel lines light pixel n for the coordinate n, from the
// first point up to the last one, which stays unlit: each point goes to the
// pixel nearest to it.
QPointF NearestPixel(PointD p) {
    // floor, not a cast, so that points left of or above the image round the same way: 2.5 goes to
    // 3, and -1.2 to floor(-0.7) = -1, where a cast would give 0.
    constexpr double kHalf = 0.5;
    return {std::floor(p.x + kHalf), std::floor(p.y + kHalf)};
}

// The same verbs with every point snapped, the control points of curves included. DrawPath does
// this before clipping, so dash offsets are measured along the lines really drawn.
PathData SnappedToPixels(const PathData& path) {
    PathData out;
    const std::vector<PointD>& p = path.Points();
    auto at = [&](std::size_t i) {
        const QPointF q = NearestPixel(p[i]);
        return PointD{q.x(), q.y()};
    };
    std::size_t i = 0;
    for (const PathData::Verb verb : path.Verbs()) {
        switch (verb) {
            case PathData::Verb::Move:
                out.MoveTo(at(i++));
                break;
            case PathData::Verb::Line:
                out.LineTo(at(i++));
                break;
            case PathData::Verb::Cubic:
                // `i` is advanced afterwards because C++ does not fix the order in which arguments
                // are evaluated.
                out.CubicTo(at(i), at(i + 1), at(i + 2));
                i += 3;
                break;
            case PathData::Verb::Close:
                out.Close();
                break;
        }
    }
    return out;
}

// Dashes of one-pixel lines, in pixels: on, off, on, off...
QList<qreal> ThinDashes(PenStyle style) {
    switch (style) {
        case PenStyle::Dash:
            return {18, 6};
        case PenStyle::Dot:
            return {3, 3};
        case PenStyle::DashDot:
            return {9, 6, 3, 6};
        case PenStyle::DashDotDot:
            return {9, 3, 3, 3, 3, 3};
        case PenStyle::Alternate:
            return {1, 1};
        // An empty list means no dashes, and SetPen then uses a solid line. Null does not come
        // here, as SetPen does not count such a pen as thin.
        default:
            return {};
    }
}

// Apart from the last two, the mixes map to Qt's raster operations, which combine source and
// destination bit by bit.
QPainter::CompositionMode ToCompositionMode(Mix mix) {
    switch (mix) {
        case Mix::Black:
            return QPainter::RasterOp_ClearDestination;
        case Mix::NotMerge:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case Mix::MaskNotSource:
            return QPainter::RasterOp_NotSourceAndDestination;
        case Mix::NotCopy:
            return QPainter::RasterOp_NotSource;
        case Mix::MaskSourceNot:
            return QPainter::RasterOp_SourceAndNotDestination;
        case Mix::Not:
            return QPainter::RasterOp_NotDestination;
        case Mix::Xor:
            return QPainter::RasterOp_SourceXorDestination;
        case Mix::NotMask:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case Mix::Mask:
            return QPainter::RasterOp_SourceAndDestination;
        case Mix::NotXor:
            return QPainter::RasterOp_NotSourceXorDestination;
        case Mix::MergeNotSource:
            return QPainter::RasterOp_NotSourceOrDestination;
        case Mix::MergeSourceNot:
            return QPainter::RasterOp_SourceOrNotDestination;
        case Mix::Merge:
            return QPainter::RasterOp_SourceOrDestination;
        case Mix::White:
            return QPainter::RasterOp_SetDestination;
        // Both give ordinary painting here; DrawPath, DrawText and DrawImage check for Nop
        // themselves and return before they draw.
        case Mix::Nop:
        case Mix::Copy:
            break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// A view of the picture's own pixels, not a copy: the picture must outlive the image. Rows are
// taken as packed, four bytes a pixel, so call Whole first.
QImage ToQImage(const Picture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.argb.data()), picture.width,
                  picture.height, picture.width * 4, QImage::Format_ARGB32);
}

// The signs are checked before the cast, which would turn a negative size into a huge one.
// Multiplying as size_t keeps a product such as 70000 * 70000 from overflowing int.
bool Whole(const Picture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.argb.size() == static_cast<std::size_t>(picture.width) * picture.height;
}

}  // namespace

QtPainter::QtPainter(QImage& image)
    : m_image(image), m_limit(image.rect()), m_limited(false), m_painter(&image) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

// Confines painting to a part of the image. The limit is first cut to the image: 50 by 50 pixels
// at (80, 80) of a 100 by 100 image leave 20 by 20.
QtPainter::QtPainter(QImage& image, const QRect& limit)
    : m_image(image), m_limit(limit & image.rect()), m_limited(true), m_painter(&image) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setClipRect(m_limit);
}

QtPainter::~QtPainter() = default;

PixelSize QtPainter::Size() const {
    return {m_image.width(), m_image.height()};
}

// Ignores the current clip and mix and overwrites the pixels, but stays within m_limit, so a
// limited painter leaves the rest of the image alone. The restore brings clip and mix back.
void QtPainter::Clear(Rgb colour) {
    m_painter.save();
    m_painter.setClipping(false);
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.fillRect(m_limit, ToQColor(colour));
    m_painter.restore();
}

void QtPainter::SetPen(const PenSpec& wanted) {
    QPen pen(ToQColor(wanted.colour));
    // A Null pen is not thin, whatever was asked, so that it reaches the switch below and becomes
    // NoPen.
    m_thinPen = wanted.thin && wanted.style != PenStyle::Null;
    if (m_thinPen) {
        pen.setWidth(1);
        // A cosmetic pen stays one pixel wide under any transform. Width, cap and join of the
        // wanted pen play no part for thin lines.
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const QList<qreal> dashes = ThinDashes(wanted.style);
        if (dashes.empty()) {
            pen.setStyle(Qt::SolidLine);
        } else {
            pen.setDashPattern(dashes);
        }
        m_pen = pen;
        return;
    }
    pen.setWidthF(wanted.width);
    switch (wanted.cap) {
        case PenCap::Round:
            pen.setCapStyle(Qt::RoundCap);
            break;
        case PenCap::Square:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case PenCap::Flat:
            pen.setCapStyle(Qt::FlatCap);
            break;
    }
    switch (wanted.join) {
        case PenJoin::Round:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
        case PenJoin::Bevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case PenJoin::Miter:
            pen.setJoinStyle(Qt::MiterJoin);
            break;
    }
    switch (wanted.style) {
        case PenStyle::Solid:
            pen.setStyle(Qt::SolidLine);
            break;
        case PenStyle::Dash:
            pen.setStyle(Qt::DashLine);
            break;
        case PenStyle::Dot:
        // Alternate has its own pattern only among the thin pens; a wide one is drawn as dots.
        case PenStyle::Alternate:
            pen.setStyle(Qt::DotLine);
            break;
        case PenStyle::DashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case PenStyle::DashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case PenStyle::Null:
            pen.setStyle(Qt::NoPen);
            break;
    }
    m_pen = pen;
}

void QtPainter::DrawLine(int x1, int y1, int x2, int y2) {
    // Pixel (x, y) is the square whose centre is (x + 0.5, y + 0.5).
    constexpr double kCentre = 0.5;
    m_painter.setPen(m_pen);
    // With antialiasing on, a thin line from (2, 3) to (5, 3) runs along y = 3.5 and covers row 3;
    // without the half it would be spread over rows 2 and 3.
    m_painter.drawLine(QPointF(x1 + kCentre, y1 + kCentre), QPointF(x2 + kCentre, y2 + kCentre));
}

std::unique_ptr<Layer> QtPainter::CreateLayer(PixelSize size) {
    return std::make_unique<QtLayer>(size);
}

void QtPainter::DrawLayer(const Layer& layer, int x, int y) {
    // A layer of another kind is passed over without an error.
    if (const auto* qt = dynamic_cast<const QtLayer*>(&layer)) {
        m_painter.drawImage(QPoint(x, y), qt->Image());
    }
}

void QtPainter::DrawLayerTransformed(const Layer& layer, PointD origin, PointD xEdge,
                                     PointD yEdge) {
    const auto* qt = dynamic_cast<const QtLayer*>(&layer);
    if (qt == nullptr || qt->Image().isNull()) {
        return;
    }
    const double w = qt->Image().width(), h = qt->Image().height();
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The edges are vectors from `origin`: the layer's point (w, 0) lands on origin + xEdge and
    // (0, h) on origin + yEdge. A layer 200 wide with xEdge (100, 0) is drawn at half its width.
    m_painter.setTransform(
        QTransform(xEdge.x / w, xEdge.y / w, yEdge.x / h, yEdge.y / h, origin.x, origin.y));
    m_painter.drawImage(QPointF(0, 0), qt->Image());
    m_painter.restore();
}

void QtPainter::SetBrush(const BrushSpec& wanted) {
    if (wanted.hollow) {
        m_brush = QBrush(Qt::NoBrush);
        return;
    }
    // A pattern takes precedence over hatch and colour; one whose size does not match its pixels
    // is ignored and those are used instead.
    if (wanted.pattern && Whole(*wanted.pattern)) {
        // The copy is needed because the brush is kept after the call, while ToQImage only refers
        // to the caller's pixels.
        m_brush = QBrush(ToQImage(*wanted.pattern).copy());
        return;
    }
    Qt::BrushStyle style = Qt::SolidPattern;
    switch (wanted.hatch) {
        case HatchStyle::None:
            break;
        case HatchStyle::Horizontal:
            style = Qt::HorPattern;
            break;
        case HatchStyle::Vertical:
            style = Qt::VerPattern;
            break;
        case HatchStyle::ForwardDiagonal:
            style = Qt::FDiagPattern;
            break;
        case HatchStyle::BackwardDiagonal:
            style = Qt::BDiagPattern;
            break;
        case HatchStyle::Cross:
            style = Qt::CrossPattern;
            break;
        case HatchStyle::DiagonalCross:
            style = Qt::DiagCrossPattern;
            break;
    }
    m_brush = QBrush(ToQColor(wanted.colour), style);
}

void QtPainter::SetBackground(bool opaque, Rgb colour) {
    m_painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(ToQColor(colour));
}

void QtPainter::SetClip(std::span<const ClipStep> clip) {
    if (clip.empty()) {
        if (m_limited) {
            m_painter.setClipRect(m_limit);
        } else {
            m_painter.setClipping(false);
        }
        return;
    }
    QPainterPath region;
    // The steps start from the whole image: a first Intersect with a 10 by 10 square inside it
    // leaves that square, while a first Unite changes nothing within the image.
    region.addRect(m_image.rect());
    for (const ClipStep& step : clip) {
        const QPainterPath area = ToQPath(step.area, step.rule);
        switch (step.op) {
            case ClipOp::Intersect:
                region = region.intersected(area);
                break;
            case ClipOp::Unite:
                region = region.united(area);
                break;
            case ClipOp::Xor:
                // The union less the common part. Both are worked out from the old region, which
                // is assigned only at the end.
                region = region.united(area).subtracted(region.intersected(area));
                break;
            case ClipOp::Subtract:
                region = region.subtracted(area);
                break;
            case ClipOp::Replace:
                region = area;
                break;
        }
    }
    // This replaces the former clip, the limit included, so the limit has to be intersected again
    // afterwards.
    m_painter.setClipPath(region);
    if (m_limited) {
        m_painter.setClipRect(m_limit, Qt::IntersectClip);
    }
}

void QtPainter::SetMix(Mix mix) {
    // Kept besides Qt's mode because that mode is the same for Nop and Copy; the drawing methods
    // need to tell them apart.
    m_mix = mix;
    m_painter.setCompositionMode(ToCompositionMode(mix));
    // Partly covered edge pixels would mix twice: operations other than a
    // plain copy work on whole pixels.
    m_painter.setRenderHint(QPainter::Antialiasing, mix == Mix::Copy);
}

void QtPainter::DrawPath(const PathData& path, FillRule rule, PathPaint paint) {
    if (m_mix == Mix::Nop) {
        return;
    }
    const QPainterPath qpath = ToQPath(path, rule);
    // The fill comes first, so that the outline lies on top of it.
    if (paint != PathPaint::Stroke) {
        m_painter.fillPath(qpath, m_brush);
    }
    if (paint == PathPaint::Fill || m_pen.style() == Qt::NoPen) {
        return;
    }
    if (m_thinPen) {
        const QRectF area = QRectF(m_image.rect()).adjusted(-2, -2, 2, 2);
        const std::vector<StrokeClipper::Run> runs =
            StrokeClipper(area).Clip(SnappedToPixels(path));
        m_painter.save();
        // The points are on whole coordinates, which suits Qt's aliased lines; with smoothing
        // these would spread over two rows or columns.
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen = m_pen;
        for (const StrokeClipper::Run& run : runs) {
            // The pen is one pixel wide, so pixels are already Qt's dash unit. With 18 on and 6
            // off, offset 130 is 10 pixels into a dash, leaving 8 before the gap.
            pen.setDashOffset(run.offset);
            m_painter.strokePath(run.path, pen);
        }
        m_painter.restore();
        return;
    }
    // Caps reach half the width past an end and mitred joins the whole width
    // (at Qt's limit of two): beyond that margin nothing can show.
    const double margin = std::max(m_pen.widthF(), 1.0) + 4;
    // A pen 10 wide gives 14 pixels on each side, so the ends made by clipping stay out of sight.
    const QRectF area = QRectF(m_image.rect()).adjusted(-margin, -margin, margin, margin);
    std::vector<StrokeClipper::Run> runs = StrokeClipper(area).Clip(path);
    // Solid lines need no offsets, so all runs go into one stroke, and a pixel where two runs
    // cross is mixed only once.
    if (m_pen.style() == Qt::SolidLine) {
        QPainterPath visible;
        for (const StrokeClipper::Run& run : runs) {
            visible.addPath(run.path);
        }
        m_painter.strokePath(visible, m_pen);
        return;
    }
    QPen pen = m_pen;
    const double unit = std::max(m_pen.widthF(), 1.0);  // dash lengths count in pen widths
    for (const StrokeClipper::Run& run : runs) {
        // A run that begins 130 pixels into the figure, drawn with a pen 5 wide, gets offset 26.
        pen.setDashOffset(run.offset / unit);
        m_painter.strokePath(run.path, pen);
    }
}

void QtPainter::DrawText(const TextRun& run) {
    // Written as a negation so that a height that is not a number is refused as well.
    if (!(run.font.height > 0) || run.text.empty() || m_mix == Mix::Nop) {
        return;
    }
    QFont font;
    if (!run.font.face.empty()) {
        font.setFamily(QString::fromStdString(run.font.face));
    }
    if (run.font.fixedPitch) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    // Limited before rounding, so a huge height cannot overflow. Height 5000 gives 2000 pixels
    // and, without cellHeight, a scale of 2.5 below; height 0.3 gives 1 pixel and a scale of 0.3.
    const int pixels =
        std::clamp(static_cast<int>(std::lround(std::min(run.font.height, double{kMaxFontPixels}))),
                   1, kMaxFontPixels);
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(run.font.weight, 1, 1000)));
    font.setItalic(run.font.italic);
    font.setUnderline(run.font.underline);
    font.setStrikeOut(run.font.strikeOut);

    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    // With cellHeight the height covers ascent and descent together: height 30 and a cell of 36
    // give 30 / 36. Otherwise the scale only makes up for rounding or the size limit, as 12.4 /
    // 12.
    const double scale =
        run.font.cellHeight && cell > 0 ? run.font.height / cell : run.font.height / pixels;
    // A given average width stretches the face's own; else the mapping's stretch.
    const double natural = metrics.averageCharWidth() * scale;
    double stretch = run.font.stretch;
    if (run.font.width > 0 && natural > 0) {
        constexpr double kMaxStretch = 100;
        // A width of 6 where the face averages 8 gives 0.75. The bounds keep the factor between
        // 0.01 and 100.
        stretch = std::clamp(run.font.width / natural, 1 / kMaxStretch, kMaxStretch);
    }
    const double xScale = scale * stretch;
    const QString text = QString::fromStdString(run.text);
    // Characters, not UTF-16 units: each given advance belongs to one.
    const QList<uint> chars = text.toUcs4();
    // The advances count only if there is exactly one for each character; otherwise Qt spaces the
    // text by the font.
    const bool given = !run.advances.empty() && run.advances.size() == std::size_t(chars.size());
    double advance = 0;  // in the font's units, before the stretch
    if (given) {
        for (const double a : run.advances) {
            // The painter's scale will multiply this again: an advance of 12 with xScale 1.5 is 8
            // here and 12 in the image.
            advance += a / xScale;
        }
    } else {
        advance = metrics.horizontalAdvance(text);
    }
    double x = 0, y = 0;
    switch (run.hAlign) {
        case TextHAlign::Left:
            break;
        case TextHAlign::Centre:
            x = -advance / 2;
            break;
        case TextHAlign::Right:
            x = -advance;
            break;
    }
    // Qt draws from the baseline, so Top moves it down by the ascent and Bottom up by the descent,
    // both in unscaled font units.
    switch (run.vAlign) {
        case TextVAlign::Top:
            y = metrics.ascent();
            break;
        case TextVAlign::Baseline:
            break;
        case TextVAlign::Bottom:
            y = -metrics.descent();
            break;
    }
    m_painter.save();
    m_painter.translate(run.origin.x, run.origin.y);
    // The text is scaled first, then turned about the origin, then moved there, the reverse of the
    // order of the calls. Qt turns clockwise in degrees, so the sign makes positive radians turn
    // the other way: pi / 2 becomes -90, and the text runs upwards.
    m_painter.rotate(-run.angle * 180 / std::numbers::pi);
    m_painter.scale(xScale, scale);
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(run.colour));
    if (given) {
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char32_t c = chars[i];
            m_painter.drawText(QPointF(x, y), QString::fromUcs4(&c, 1));
            x += run.advances[std::size_t(i)] / xScale;
        }
    } else {
        m_painter.drawText(QPointF(x, y), text);
    }
    m_painter.restore();
}

void QtPainter::DrawImage(const Picture& picture, PointD origin, PointD xEdge, PointD yEdge) {
    // Whole also rules out a zero width or height, by which the transform divides.
    if (!Whole(picture) || m_mix == Mix::Nop) {
        return;
    }
    const QImage image = ToQImage(picture);
    const double w = picture.width, h = picture.height;
    m_painter.save();
    // Same mapping as for transformed layers. An edge may point backwards: a picture 100 high with
    // yEdge (0, -50) gets the factor -0.5 and is drawn upside down, above the origin.
    m_painter.setTransform(
        QTransform(xEdge.x / w, xEdge.y / w, yEdge.x / h, yEdge.y / h, origin.x, origin.y));
    m_painter.drawImage(QPointF(0, 0), image);
    m_painter.restore();
}

}  // namespace orvalen
