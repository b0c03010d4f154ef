// The player: keeps the drawing state of the recorded device (map mode,
// window and viewport, world transform, objects, path, clip, saved states),
// maps every point to the target surface and hands the painter device-pixel
// paths. Records that the recorded device would refuse do nothing.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "compass/emf.h"
#include "compass/emf_picture.h"

namespace {

using namespace emf;

constexpr double kPi = 3.14159265358979323846;

enum MapMode : std::uint32_t {
    kMmText = 1,
    kMmLoMetric = 2,
    kMmHiMetric = 3,
    kMmLoEnglish = 4,
    kMmHiEnglish = 5,
    kMmTwips = 6,
    kMmIsotropic = 7,
    kMmAnisotropic = 8,
};

enum RegionMode : std::uint32_t {
    kRgnAnd = 1,
    kRgnOr = 2,
    kRgnXor = 3,
    kRgnDiff = 4,
    kRgnCopy = 5
};

enum Stock : std::uint32_t {
    kStockFlag = 0x80000000,
    kWhiteBrush = 0,
    kLtGrayBrush = 1,
    kGrayBrush = 2,
    kDkGrayBrush = 3,
    kBlackBrush = 4,
    kNullBrush = 5,
    kWhitePen = 6,
    kBlackPen = 7,
    kNullPen = 8,
    kOemFixedFont = 10,
    kAnsiFixedFont = 11,
    kAnsiVarFont = 12,
    kSystemFont = 13,
    kDeviceDefaultFont = 14,
    kSystemFixedFont = 16,
    kDefaultGuiFont = 17,
    kDcBrush = 18,
    kDcPen = 19,
};

// Pen style bits.
constexpr std::uint32_t kPenStyleMask = 0xF, kPenCapMask = 0xF00, kPenJoinMask = 0xF000;
constexpr std::uint32_t kPenTypeMask = 0xF0000, kPenGeometric = 0x10000;
enum PenStyleValue : std::uint32_t {
    kPsSolid = 0,
    kPsDash = 1,
    kPsDot = 2,
    kPsDashDot = 3,
    kPsDashDotDot = 4,
    kPsNull = 5,
    kPsUserStyle = 7,
    kPsAlternate = 8,
};
constexpr std::uint32_t kCapSquare = 0x100, kCapFlat = 0x200;
constexpr std::uint32_t kJoinBevel = 0x1000, kJoinMiter = 0x2000;

enum BrushStyleValue : std::uint32_t { kBsSolid = 0, kBsNull = 1, kBsHatched = 2 };

constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kWinding = 2;
constexpr std::uint32_t kClockwise = 2;
constexpr std::uint32_t kTaUpdateCp = 1, kTaHMask = 6, kTaRight = 2, kTaCentre = 6;
constexpr std::uint32_t kTaVMask = 24, kTaBottom = 8, kTaBaseline = 24;
constexpr std::uint32_t kEtoOpaque = 2, kEtoClipped = 4;
constexpr std::uint32_t kPatCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;
enum TransformMode : std::uint32_t {
    kMwtIdentity = 1,
    kMwtLeftMultiply = 2,
    kMwtRightMultiply = 3
};

// Bounds that keep any file's drawing cheap for the painter: far outside the
// surface nothing shows, and wider pens or taller glyphs cover it anyway.
constexpr double kCoordLimit = 100'000;  // device pixels from the origin
constexpr double kMaxPenWidth = 1'000;
constexpr double kMaxFontHeight = 2'000;
constexpr double kMaxStretch = 100;  // glyphs at most this much wider or narrower
constexpr std::size_t kMaxSaveDepth = 256;
constexpr std::size_t kMaxClipSteps = 64;
constexpr std::size_t kMaxPathPoints = 1'000'000;
// Each drawing costs the painter up to a few tens of microseconds on a compass
// box; past this many a play stops, so that no file holds the window for long.
constexpr std::size_t kMaxDrawings = 20'000;

constexpr std::int32_t kDefaultFontHeight = 16;  // cell height of the stock fonts

struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    PointD Apply(double x, double y) const {
        return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy};
    }
    PointD Linear(double x, double y) const { return {x * m11 + y * m21, x * m12 + y * m22}; }
    // This transform first, then `next`.
    Affine Then(const Affine& n) const {
        return {m11 * n.m11 + m12 * n.m21,      m11 * n.m12 + m12 * n.m22,
                m21 * n.m11 + m22 * n.m21,      m21 * n.m12 + m22 * n.m22,
                dx * n.m11 + dy * n.m21 + n.dx, dx * n.m12 + dy * n.m22 + n.dy};
    }
    double Det() const { return m11 * m22 - m12 * m21; }
    bool Finite() const {
        return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) &&
               std::isfinite(m22) && std::isfinite(dx) && std::isfinite(dy);
    }
};

double Clamp(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

PointD Clamp(PointD p) {
    return {Clamp(p.x), Clamp(p.y)};
}

PenDef StockPen(Rgb colour, bool null) {
    return PenDef{null ? kPsNull : kPsSolid, 0, colour, false, false};
}

BrushDef SolidBrush(std::uint8_t grey) {
    return BrushDef{kBsSolid, {grey, grey, grey}, 0};
}

FontDef StockFont(bool fixedPitch, int weight) {
    return FontDef{kDefaultFontHeight, 0, weight, false, false, false, fixedPitch, {}};
}

using Object = std::variant<PenDef, BrushDef, FontDef>;

std::optional<Object> StockObject(std::uint32_t which) {
    switch (which) {
        case kWhiteBrush:
        case kDcBrush:
            return SolidBrush(255);
        case kLtGrayBrush:
            return SolidBrush(192);
        case kGrayBrush:
            return SolidBrush(128);
        case kDkGrayBrush:
            return SolidBrush(64);
        case kBlackBrush:
            return SolidBrush(0);
        case kNullBrush:
            return BrushDef{kBsNull, {}, 0};
        case kWhitePen:
            return StockPen({255, 255, 255}, false);
        case kBlackPen:
        case kDcPen:
            return StockPen({0, 0, 0}, false);
        case kNullPen:
            return StockPen({}, true);
        case kOemFixedFont:
        case kAnsiFixedFont:
        case kSystemFixedFont:
            return StockFont(true, 400);
        case kAnsiVarFont:
        case kDeviceDefaultFont:
        case kDefaultGuiFont:
            return StockFont(false, 400);
        case kSystemFont:
            return StockFont(false, 700);
        default:
            return std::nullopt;
    }
}

// The state that saving and restoring covers.
struct DcState {
    std::uint32_t mapMode = kMmText;
    PointD windowOrg, viewportOrg;
    PointD windowExt{1, 1}, viewportExt{1, 1};  // as set; isotropic mode adjusts on use
    Affine world;
    PenDef pen = StockPen({0, 0, 0}, false);
    BrushDef brush = SolidBrush(255);
    FontDef font = StockFont(false, 700);
    Rgb textColour{0, 0, 0};
    Rgb bkColour{255, 255, 255};
    bool bkOpaque = true;
    FillRule fillRule = FillRule::Alternate;
    std::uint32_t textAlign = 0;
    bool clockwise = false;
    std::shared_ptr<const std::vector<ClipStep>> clip;  // none: the whole surface
    PointD current;                                     // logical
};

class Player {
  public:
    Player(Painter& painter, const EmfPicture& pic, const TargetRect& target);

    void Play();

    void operator()(const Poly& r);
    void operator()(const PolyPoly& r);
    void operator()(const Extent& r);
    void operator()(const Origin& r);
    void operator()(const ScaleExtent& r);
    void operator()(const Setting& r);
    void operator()(const MoveTo& r);
    void operator()(const LineTo& r);
    void operator()(const ClipRect& r);
    void operator()(const SaveDc& r);
    void operator()(const RestoreDc& r);
    void operator()(const WorldTransform& r);
    void operator()(const CreateObject& r);
    void operator()(const SelectObject& r);
    void operator()(const DeleteObject& r);
    void operator()(const Box& r);
    void operator()(const AngleArc& r);
    void operator()(const PathOp& r);
    void operator()(const ClipRegion& r);
    void operator()(const PatBlt& r);
    void operator()(const Bitmap& r);
    void operator()(const Text& r);

  private:
    enum class PathState { None, Open, Closed };

    const Affine& ToDevice();
    Affine PageTransform() const;
    void FixedExtents(std::uint32_t mode, PointD& window, PointD& viewport) const;
    bool Scalable() const { return m_dc.mapMode == kMmIsotropic || m_dc.mapMode == kMmAnisotropic; }
    void Changed() { m_transformValid = false; }

    PointD Map(double x, double y) { return Clamp(ToDevice().Apply(x, y)); }
    PointD Map(PointL p) { return Map(p.x, p.y); }
    PointD Map(PointD p) { return Map(p.x, p.y); }

    // Where a drawing record builds its figures: the open path, or a scratch path.
    PathData* Begin();
    void Finish(PathPaint paint);
    void StartFigureAtCurrent(PathData& out);
    void AppendArc(PathData& out, PointD centre, double rx, double ry, double from, double sweep,
                   bool newFigure);
    void AppendRect(PathData& out, double l, double t, double r, double b);
    void DrawPoints(const PointRun& run, bool close, PathPaint paint);

    PenSpec CurrentPen();
    BrushSpec CurrentBrush() const;
    FontSpec CurrentFont();
    void SendPen(const PenSpec& pen);
    void SendBrush(const BrushSpec& brush);
    void SendBackground();
    // Clip changes reach the painter just before the next drawing, so that
    // runs of changes cost one clip computation.
    void ClipChanged() { m_clipPending = true; }
    void SendClip();
    void CombineClip(ClipOp op, const PathData& area, FillRule rule);
    std::optional<ClipOp> RegionOp(std::uint32_t mode) const;

    Painter& m_painter;
    const EmfPicture& m_pic;
    Affine m_base;  // reference-device pixels to the target surface
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::unordered_map<std::uint32_t, Object> m_objects;
    Affine m_transform;
    bool m_transformValid = false;

    PathState m_pathState = PathState::None;
    PathData m_path;  // device pixels
    bool m_figureOpen = false;
    PathData m_scratch;

    std::optional<PenSpec> m_sentPen;
    std::optional<BrushSpec> m_sentBrush;
    std::optional<std::pair<bool, Rgb>> m_sentBackground;
    bool m_clipPending = false;
    bool m_clipSent = false;
    std::size_t m_drawings = 0;
};

Player::Player(Painter& painter, const EmfPicture& pic, const TargetRect& target)
    : m_painter(painter), m_pic(pic) {
    // Reference pixels to 0.01 mm, then the frame onto the target, each axis on its own.
    const double frameW = double(pic.frame.right) - pic.frame.left;
    const double frameH = double(pic.frame.bottom) - pic.frame.top;
    const double sx = (double(target.right) - target.left) / frameW;
    const double sy = (double(target.bottom) - target.top) / frameH;
    const double hundredthsX = pic.millimetres.x * 100.0 / pic.deviceSize.x;
    const double hundredthsY = pic.millimetres.y * 100.0 / pic.deviceSize.y;
    m_base = {hundredthsX * sx,
              0,
              0,
              hundredthsY * sy,
              target.left - pic.frame.left * sx,
              target.top - pic.frame.top * sy};
}

void Player::Play() {
    m_painter.SetClip({});
    for (const Record& record : m_pic.records) {
        if (m_drawings >= kMaxDrawings) {
            break;
        }
        std::visit(*this, record);
    }
    if (m_clipSent) {
        m_painter.SetClip({});
    }
}

void Player::FixedExtents(std::uint32_t mode, PointD& window, PointD& viewport) const {
    double unitsPerMm = 0;
    switch (mode) {
        case kMmLoMetric:
            unitsPerMm = 10;
            break;
        case kMmHiMetric:
            unitsPerMm = 100;
            break;
        case kMmLoEnglish:
            unitsPerMm = 100 / 25.4;
            break;
        case kMmHiEnglish:
            unitsPerMm = 1000 / 25.4;
            break;
        case kMmTwips:
            unitsPerMm = 1440 / 25.4;
            break;
        default:
            window = viewport = {1, 1};
            return;
    }
    // The metric and English modes run y upwards.
    window = {m_pic.millimetres.x * unitsPerMm, m_pic.millimetres.y * unitsPerMm};
    viewport = {double(m_pic.deviceSize.x), -double(m_pic.deviceSize.y)};
}

Affine Player::PageTransform() const {
    PointD w = m_dc.windowExt, v = m_dc.viewportExt;
    if (!Scalable()) {
        FixedExtents(m_dc.mapMode, w, v);
    } else if (m_dc.mapMode == kMmIsotropic) {
        // Logical units get the same physical size on both axes: the larger one shrinks.
        const double pixelW = double(m_pic.millimetres.x) / m_pic.deviceSize.x;
        const double pixelH = double(m_pic.millimetres.y) / m_pic.deviceSize.y;
        const double unitW = std::abs(v.x) * pixelW / std::abs(w.x);
        const double unitH = std::abs(v.y) * pixelH / std::abs(w.y);
        if (unitW > unitH) {
            v.x = std::copysign(unitH * std::abs(w.x) / pixelW, v.x);
        } else if (unitH > unitW) {
            v.y = std::copysign(unitW * std::abs(w.y) / pixelH, v.y);
        }
    }
    const double sx = v.x / w.x, sy = v.y / w.y;
    return {sx,
            0,
            0,
            sy,
            m_dc.viewportOrg.x - m_dc.windowOrg.x * sx,
            m_dc.viewportOrg.y - m_dc.windowOrg.y * sy};
}

const Affine& Player::ToDevice() {
    if (!m_transformValid) {
        m_transform = m_dc.world.Then(PageTransform()).Then(m_base);
        if (!m_transform.Finite()) {
            m_transform = {0, 0, 0, 0, 0, 0};  // overflowed: everything collapses to a point
        }
        m_transformValid = true;
    }
    return m_transform;
}

PathData* Player::Begin() {
    if (m_pathState == PathState::Open) {
        return m_path.Points().size() < kMaxPathPoints ? &m_path : nullptr;
    }
    m_scratch.Clear();
    return &m_scratch;
}

void Player::Finish(PathPaint paint) {
    if (m_pathState == PathState::Open || m_scratch.Empty()) {
        return;
    }
    const PenSpec pen = CurrentPen();
    const BrushSpec brush = CurrentBrush();
    const bool fill = paint != PathPaint::Stroke && !brush.hollow;
    const bool stroke = paint != PathPaint::Fill && pen.style != PenStyle::Null;
    if (!fill && !stroke) {
        return;
    }
    if (stroke) {
        SendPen(pen);
    }
    if (fill) {
        SendBrush(brush);
    }
    SendBackground();
    SendClip();
    ++m_drawings;
    m_painter.DrawPath(m_scratch, m_dc.fillRule,
                       fill && stroke ? PathPaint::FillAndStroke
                       : fill         ? PathPaint::Fill
                                      : PathPaint::Stroke);
}

void Player::StartFigureAtCurrent(PathData& out) {
    if (&out != &m_path || !m_figureOpen) {
        out.MoveTo(Map(m_dc.current));
    }
    if (&out == &m_path) {
        m_figureOpen = true;
    }
}

// An elliptic arc from parameter `from` over `sweep` radians, in logical
// units: E(t) = centre + (rx cos t, -ry sin t), so a growing t turns
// counter-clockwise on a y-down surface. Each quarter is one cubic.
void Player::AppendArc(PathData& out, PointD c, double rx, double ry, double from, double sweep,
                       bool newFigure) {
    constexpr double kSlack = 1e-9;  // an exact quarter stays one piece despite rounding
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - kSlack)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double t) { return PointD{c.x + rx * std::cos(t), c.y - ry * std::sin(t)}; };
    auto slope = [&](double t) { return PointD{-rx * std::sin(t), -ry * std::cos(t)}; };
    const PointD start = at(from);
    if (newFigure) {
        out.MoveTo(Map(start));
    } else {
        out.LineTo(Map(start));
    }
    for (int i = 0; i < pieces; ++i) {
        const double a = from + step * i, b = from + step * (i + 1);
        const PointD p0 = at(a), p3 = at(b), d0 = slope(a), d3 = slope(b);
        out.CubicTo(Map(p0.x + k * d0.x, p0.y + k * d0.y), Map(p3.x - k * d3.x, p3.y - k * d3.y),
                    Map(p3));
    }
}

void Player::AppendRect(PathData& out, double l, double t, double r, double b) {
    out.MoveTo(Map(l, t));
    out.LineTo(Map(r, t));
    out.LineTo(Map(r, b));
    out.LineTo(Map(l, b));
    out.Close();
}

PenSpec Player::CurrentPen() {
    const PenDef& d = m_dc.pen;
    PenSpec wanted;
    wanted.colour = d.colour;
    const std::uint32_t style = d.style & kPenStyleMask;
    const bool geometric = !d.extended || (d.style & kPenTypeMask) == kPenGeometric;
    if (style == kPsNull || d.hollowBrush) {
        wanted.style = PenStyle::Null;
        return wanted;
    }
    // Logical widths scale with the mapping; nothing is thinner than a pixel.
    const double scale = std::sqrt(std::abs(ToDevice().Det()));
    const double width = geometric && d.width > 0 ? d.width * scale : 1.0;
    wanted.width = std::clamp(std::isnan(width) ? 1.0 : width, 1.0, kMaxPenWidth);
    // Plain pens wider than one unit are always solid.
    const bool styled = d.extended || d.width <= 1;
    switch (styled ? style : kPsSolid) {
        case kPsDash:
        case kPsUserStyle:
            wanted.style = PenStyle::Dash;
            break;
        case kPsDot:
        case kPsAlternate:
            wanted.style = PenStyle::Dot;
            break;
        case kPsDashDot:
            wanted.style = PenStyle::DashDot;
            break;
        case kPsDashDotDot:
            wanted.style = PenStyle::DashDotDot;
            break;
        default:
            wanted.style = PenStyle::Solid;
            break;
    }
    if (d.extended && geometric) {
        const std::uint32_t cap = d.style & kPenCapMask, join = d.style & kPenJoinMask;
        wanted.cap = cap == kCapSquare ? PenCap::Square
                     : cap == kCapFlat ? PenCap::Flat
                                       : PenCap::Round;
        wanted.join = join == kJoinBevel   ? PenJoin::Bevel
                      : join == kJoinMiter ? PenJoin::Miter
                                           : PenJoin::Round;
    }
    return wanted;
}

BrushSpec Player::CurrentBrush() const {
    const BrushDef& d = m_dc.brush;
    BrushSpec wanted;
    wanted.colour = d.colour;
    if (d.style == kBsNull) {
        wanted.hollow = true;
    } else if (d.style == kBsHatched) {
        static constexpr HatchStyle kHatches[] = {
            HatchStyle::Horizontal,       HatchStyle::Vertical, HatchStyle::ForwardDiagonal,
            HatchStyle::BackwardDiagonal, HatchStyle::Cross,    HatchStyle::DiagonalCross};
        wanted.hatch = d.hatch < std::size(kHatches) ? kHatches[d.hatch] : HatchStyle::None;
    }
    return wanted;
}

FontSpec Player::CurrentFont() {
    const FontDef& d = m_dc.font;
    const Affine& m = ToDevice();
    const double xScale = std::hypot(m.m11, m.m12);
    const double yScale = std::hypot(m.m21, m.m22);
    FontSpec wanted;
    wanted.face = d.face;
    // Negative heights give the em, positive ones the whole cell.
    const double logical = d.height == 0 ? kDefaultFontHeight : std::abs(double(d.height));
    wanted.cellHeight = d.height >= 0;
    const double height = logical * yScale;
    wanted.height = std::clamp(std::isnan(height) ? 0.0 : height, 0.0, kMaxFontHeight);
    const double stretch = yScale > 0 ? xScale / yScale : 1.0;
    wanted.stretch = std::clamp(std::isnan(stretch) ? 1.0 : stretch, 1 / kMaxStretch, kMaxStretch);
    wanted.weight = d.weight <= 0 ? 400 : std::min(d.weight, 1000);
    wanted.italic = d.italic;
    wanted.underline = d.underline;
    wanted.strikeOut = d.strikeOut;
    wanted.fixedPitch = d.fixedPitch;
    return wanted;
}

void Player::SendPen(const PenSpec& pen) {
    if (m_sentPen != pen) {
        m_painter.SetPen(pen);
        m_sentPen = pen;
    }
}

void Player::SendBrush(const BrushSpec& brush) {
    if (m_sentBrush != brush) {
        m_painter.SetBrush(brush);
        m_sentBrush = brush;
    }
}

void Player::SendBackground() {
    const std::pair<bool, Rgb> background{m_dc.bkOpaque, m_dc.bkColour};
    if (m_sentBackground != background) {
        m_painter.SetBackground(background.first, background.second);
        m_sentBackground = background;
    }
}

void Player::SendClip() {
    static const std::vector<ClipStep> kNone;
    if (m_clipPending) {
        m_painter.SetClip(m_dc.clip ? *m_dc.clip : kNone);
        m_clipPending = false;
        m_clipSent = true;
    }
}

void Player::CombineClip(ClipOp op, const PathData& area, FillRule rule) {
    std::vector<ClipStep> steps;
    if (op != ClipOp::Replace && m_dc.clip) {
        steps = *m_dc.clip;
    }
    if (steps.size() >= kMaxClipSteps) {
        return;
    }
    steps.push_back({op, area, rule});
    m_dc.clip = std::make_shared<const std::vector<ClipStep>>(std::move(steps));
    ClipChanged();
}

std::optional<ClipOp> Player::RegionOp(std::uint32_t mode) const {
    switch (mode) {
        case kRgnAnd:
            return ClipOp::Intersect;
        case kRgnOr:
            return ClipOp::Unite;
        case kRgnXor:
            return ClipOp::Xor;
        case kRgnDiff:
            return ClipOp::Subtract;
        case kRgnCopy:
            return ClipOp::Replace;
        default:
            return std::nullopt;
    }
}

void Player::DrawPoints(const PointRun& run, bool close, PathPaint paint) {
    PathData* out = Begin();
    if (out == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < run.count; ++i) {
        const PointD p = Map(m_pic.points[run.first + i]);
        if (i == 0) {
            out->MoveTo(p);
        } else {
            out->LineTo(p);
        }
    }
    if (close) {
        out->Close();
    }
    m_figureOpen = false;
    Finish(paint);
}

void Player::operator()(const Poly& r) {
    const PointL* pts = m_pic.points.data() + r.points.first;
    const std::uint32_t n = r.points.count;
    switch (r.kind) {
        case PolyKind::Polygon:
            if (n >= 2) {
                DrawPoints(r.points, true, PathPaint::FillAndStroke);
            }
            return;
        case PolyKind::Polyline:
            if (n >= 2) {
                DrawPoints(r.points, false, PathPaint::Stroke);
            }
            return;
        case PolyKind::Bezier: {
            PathData* out = Begin();
            if (out == nullptr || n == 0 || (n - 1) % 3 != 0) {
                return;
            }
            out->MoveTo(Map(pts[0]));
            for (std::uint32_t i = 1; i + 2 < n; i += 3) {
                out->CubicTo(Map(pts[i]), Map(pts[i + 1]), Map(pts[i + 2]));
            }
            m_figureOpen = false;
            Finish(PathPaint::Stroke);
            return;
        }
        case PolyKind::BezierTo:
        case PolyKind::PolylineTo: {
            const bool bezier = r.kind == PolyKind::BezierTo;
            PathData* out = Begin();
            if (out == nullptr || n == 0 || (bezier && n % 3 != 0)) {
                return;
            }
            StartFigureAtCurrent(*out);
            for (std::uint32_t i = 0; i < n; i += bezier ? 3 : 1) {
                if (bezier) {
                    out->CubicTo(Map(pts[i]), Map(pts[i + 1]), Map(pts[i + 2]));
                } else {
                    out->LineTo(Map(pts[i]));
                }
            }
            m_dc.current = {double(pts[n - 1].x), double(pts[n - 1].y)};
            Finish(PathPaint::Stroke);
            return;
        }
    }
}

void Player::operator()(const PolyPoly& r) {
    PathData* out = Begin();
    if (out == nullptr) {
        return;
    }
    std::uint32_t at = r.points.first;
    for (std::uint32_t i = 0; i < r.polyCount; ++i) {
        const std::uint32_t n = m_pic.polyCounts[r.firstCount + i];
        for (std::uint32_t j = 0; j < n && n >= 2; ++j) {
            const PointD p = Map(m_pic.points[at + j]);
            if (j == 0) {
                out->MoveTo(p);
            } else {
                out->LineTo(p);
            }
        }
        if (r.polygons && n >= 2) {
            out->Close();
        }
        at += n;
    }
    m_figureOpen = false;
    Finish(r.polygons ? PathPaint::FillAndStroke : PathPaint::Stroke);
}

void Player::operator()(const Extent& r) {
    if (!Scalable() || r.cx == 0 || r.cy == 0) {
        return;
    }
    (r.viewport ? m_dc.viewportExt : m_dc.windowExt) = {double(r.cx), double(r.cy)};
    Changed();
}

void Player::operator()(const Origin& r) {
    (r.viewport ? m_dc.viewportOrg : m_dc.windowOrg) = {double(r.x), double(r.y)};
    Changed();
}

void Player::operator()(const ScaleExtent& r) {
    if (!Scalable() || r.xDenom == 0 || r.yDenom == 0) {
        return;
    }
    PointD& ext = r.viewport ? m_dc.viewportExt : m_dc.windowExt;
    const PointD scaled{ext.x * r.xNum / r.xDenom, ext.y * r.yNum / r.yDenom};
    if (scaled.x == 0 || scaled.y == 0 || !std::isfinite(scaled.x) || !std::isfinite(scaled.y)) {
        return;
    }
    ext = scaled;
    Changed();
}

void Player::operator()(const Setting& r) {
    switch (r.kind) {
        case SettingKind::MapMode:
            if (r.value < kMmText || r.value > kMmAnisotropic) {
                return;
            }
            // Entering a scalable mode keeps the extents the previous mode had.
            if (!Scalable() && (r.value == kMmIsotropic || r.value == kMmAnisotropic)) {
                FixedExtents(m_dc.mapMode, m_dc.windowExt, m_dc.viewportExt);
            }
            m_dc.mapMode = r.value;
            Changed();
            return;
        case SettingKind::BkMode:
            m_dc.bkOpaque = r.value != kTransparent;
            return;
        case SettingKind::PolyFillMode:
            m_dc.fillRule = r.value == kWinding ? FillRule::Winding : FillRule::Alternate;
            return;
        case SettingKind::TextAlign:
            m_dc.textAlign = r.value;
            return;
        case SettingKind::TextColour:
        case SettingKind::BkColour: {
            const Rgb c{static_cast<std::uint8_t>(r.value), static_cast<std::uint8_t>(r.value >> 8),
                        static_cast<std::uint8_t>(r.value >> 16)};
            (r.kind == SettingKind::TextColour ? m_dc.textColour : m_dc.bkColour) = c;
            return;
        }
        case SettingKind::ArcDirection:
            m_dc.clockwise = r.value == kClockwise;
            return;
    }
}

void Player::operator()(const MoveTo& r) {
    m_dc.current = {double(r.p.x), double(r.p.y)};
    m_figureOpen = false;
}

void Player::operator()(const LineTo& r) {
    PathData* out = Begin();
    if (out != nullptr) {
        StartFigureAtCurrent(*out);
        out->LineTo(Map(r.p));
        Finish(PathPaint::Stroke);
    }
    m_dc.current = {double(r.p.x), double(r.p.y)};
}

void Player::operator()(const ClipRect& r) {
    PathData area;
    AppendRect(area, r.rect.left, r.rect.top, r.rect.right, r.rect.bottom);
    CombineClip(r.exclude ? ClipOp::Subtract : ClipOp::Intersect, area, FillRule::Winding);
}

void Player::operator()(const SaveDc&) {
    if (m_saved.size() < kMaxSaveDepth) {
        m_saved.push_back(m_dc);
    }
}

void Player::operator()(const RestoreDc& r) {
    // Negative: counted back from the newest save; positive: the save's number.
    const std::int64_t depth = static_cast<std::int64_t>(m_saved.size());
    const std::int64_t keep = r.which < 0 ? depth + r.which : std::int64_t{r.which} - 1;
    if (r.which == 0 || keep < 0 || keep >= depth) {
        return;
    }
    m_dc = std::move(m_saved[static_cast<std::size_t>(keep)]);
    m_saved.resize(static_cast<std::size_t>(keep));
    Changed();
    ClipChanged();
}

void Player::operator()(const WorldTransform& r) {
    const Affine x{r.xform.m11, r.xform.m12, r.xform.m21, r.xform.m22, r.xform.dx, r.xform.dy};
    Affine next;
    switch (r.mode) {
        case kMwtIdentity:
            break;
        case kMwtLeftMultiply:
            next = x.Then(m_dc.world);
            break;
        case kMwtRightMultiply:
            next = m_dc.world.Then(x);
            break;
        case kSetTransform:
            next = x;
            break;
        default:
            return;
    }
    if (!next.Finite()) {
        return;
    }
    m_dc.world = next;
    Changed();
}

void Player::operator()(const CreateObject& r) {
    // Slot 0 stands for the picture itself.
    if (r.index == 0 || r.index >= m_pic.handleCount) {
        return;
    }
    m_objects.insert_or_assign(r.index, r.object);
}

void Player::operator()(const SelectObject& r) {
    std::optional<Object> object;
    if (r.index & kStockFlag) {
        object = StockObject(r.index & ~kStockFlag);
    } else if (auto it = m_objects.find(r.index); it != m_objects.end()) {
        object = it->second;
    }
    if (!object) {
        return;
    }
    if (const auto* pen = std::get_if<PenDef>(&*object)) {
        m_dc.pen = *pen;
    } else if (const auto* brush = std::get_if<BrushDef>(&*object)) {
        m_dc.brush = *brush;
    } else {
        m_dc.font = std::get<FontDef>(*object);
    }
}

void Player::operator()(const DeleteObject& r) {
    m_objects.erase(r.index);
}

void Player::operator()(const Box& r) {
    PathData* out = Begin();
    if (out == nullptr) {
        return;
    }
    const double l = std::min(r.box.left, r.box.right), rt = std::max(r.box.left, r.box.right);
    const double t = std::min(r.box.top, r.box.bottom), b = std::max(r.box.top, r.box.bottom);
    const PointD c{(l + rt) / 2, (t + b) / 2};
    const double rx = (rt - l) / 2, ry = (b - t) / 2;
    if (r.kind != BoxKind::ArcTo) {
        m_figureOpen = false;  // each shape is a figure of its own
    }
    switch (r.kind) {
        case BoxKind::Rectangle:
            AppendRect(*out, l, t, rt, b);
            break;
        case BoxKind::Ellipse:
            AppendArc(*out, c, rx, ry, 0, 2 * kPi, true);
            out->Close();
            break;
        case BoxKind::RoundRect: {
            const double cx = std::min(std::abs(double(r.a.x)) / 2, rx);
            const double cy = std::min(std::abs(double(r.a.y)) / 2, ry);
            if (cx <= 0 || cy <= 0) {
                AppendRect(*out, l, t, rt, b);
                break;
            }
            out->MoveTo(Map(l + cx, t));
            AppendArc(*out, {rt - cx, t + cy}, cx, cy, kPi / 2, -kPi / 2, false);
            AppendArc(*out, {rt - cx, b - cy}, cx, cy, 0, -kPi / 2, false);
            AppendArc(*out, {l + cx, b - cy}, cx, cy, -kPi / 2, -kPi / 2, false);
            AppendArc(*out, {l + cx, t + cy}, cx, cy, kPi, -kPi / 2, false);
            out->Close();
            break;
        }
        case BoxKind::Arc:
        case BoxKind::Chord:
        case BoxKind::Pie:
        case BoxKind::ArcTo: {
            if (rx <= 0 || ry <= 0) {
                return;
            }
            auto angle = [&](PointL p) { return std::atan2(-(p.y - c.y) / ry, (p.x - c.x) / rx); };
            const double from = angle(r.a);
            double sweep = angle(r.b) - from;
            // Arcs turn as seen on the surface: a mirroring mapping reverses the
            // logical sense.
            const bool clockwise = m_dc.clockwise != (ToDevice().Det() < 0);
            if (!clockwise && sweep <= 0) {
                sweep += 2 * kPi;
            } else if (clockwise && sweep >= 0) {
                sweep -= 2 * kPi;
            }
            if (r.kind == BoxKind::Pie) {
                out->MoveTo(Map(c));
            } else if (r.kind == BoxKind::ArcTo) {
                StartFigureAtCurrent(*out);
            }
            AppendArc(*out, c, rx, ry, from, sweep,
                      r.kind == BoxKind::Arc || r.kind == BoxKind::Chord);
            if (r.kind == BoxKind::ArcTo) {
                const double end = from + sweep;
                m_dc.current = {c.x + rx * std::cos(end), c.y - ry * std::sin(end)};
            } else if (r.kind != BoxKind::Arc) {
                out->Close();
            }
            break;
        }
    }
    const bool open = r.kind == BoxKind::Arc || r.kind == BoxKind::ArcTo;
    Finish(open ? PathPaint::Stroke : PathPaint::FillAndStroke);
}

void Player::operator()(const AngleArc& r) {
    PathData* out = Begin();
    if (out == nullptr || !std::isfinite(r.start) || !std::isfinite(r.sweep)) {
        return;
    }
    // More than one turn draws the same circle.
    const double sweep = std::clamp(double(r.sweep), -360.0, 360.0) * kPi / 180;
    const double from = std::fmod(double(r.start), 360.0) * kPi / 180;
    const double radius = r.radius;
    const PointD c{double(r.centre.x), double(r.centre.y)};
    StartFigureAtCurrent(*out);
    AppendArc(*out, c, radius, radius, from, sweep, false);
    const double end = from + sweep;
    m_dc.current = {c.x + radius * std::cos(end), c.y - radius * std::sin(end)};
    Finish(PathPaint::Stroke);
}

void Player::operator()(const PathOp& r) {
    switch (r.kind) {
        case PathOpKind::Begin:
            m_path.Clear();
            m_pathState = PathState::Open;
            m_figureOpen = false;
            return;
        case PathOpKind::End:
            if (m_pathState == PathState::Open) {
                m_pathState = PathState::Closed;
            }
            return;
        case PathOpKind::CloseFigure:
            if (m_pathState == PathState::Open && m_figureOpen) {
                m_path.Close();
                m_figureOpen = false;
            }
            return;
        case PathOpKind::Abort:
            m_path.Clear();
            m_pathState = PathState::None;
            return;
        default:
            break;
    }
    if (m_pathState != PathState::Closed) {
        return;
    }
    if (r.kind == PathOpKind::SelectClip) {
        if (const std::optional<ClipOp> op = RegionOp(r.mode)) {
            CombineClip(*op, m_path, m_dc.fillRule);
        }
    } else {
        m_scratch = std::move(m_path);
        m_pathState = PathState::None;
        Finish(r.kind == PathOpKind::Fill     ? PathPaint::Fill
               : r.kind == PathOpKind::Stroke ? PathPaint::Stroke
                                              : PathPaint::FillAndStroke);
    }
    m_path.Clear();
    m_pathState = PathState::None;
}

void Player::operator()(const ClipRegion& r) {
    const std::optional<ClipOp> op = RegionOp(r.mode);
    if (!op) {
        return;
    }
    if (r.rectCount == 0) {
        if (*op == ClipOp::Replace) {
            m_dc.clip.reset();
            ClipChanged();
        }
        return;
    }
    // Region rectangles are in reference-device pixels: only the frame mapping applies.
    PathData area;
    for (std::uint32_t i = 0; i < r.rectCount; ++i) {
        const RectL& q = m_pic.rects[r.firstRect + i];
        area.MoveTo(Clamp(m_base.Apply(q.left, q.top)));
        area.LineTo(Clamp(m_base.Apply(q.right, q.top)));
        area.LineTo(Clamp(m_base.Apply(q.right, q.bottom)));
        area.LineTo(Clamp(m_base.Apply(q.left, q.bottom)));
        area.Close();
    }
    CombineClip(*op, area, FillRule::Winding);
}

void Player::operator()(const PatBlt& r) {
    BrushSpec brush;
    if (r.rop == kPatCopy) {
        brush = CurrentBrush();
    } else if (r.rop == kBlackness || r.rop == kWhiteness) {
        const std::uint8_t v = r.rop == kBlackness ? 0 : 255;
        brush.colour = {v, v, v};
    } else {
        return;  // operations that mix with the surface are not drawn
    }
    if (brush.hollow) {
        return;
    }
    PathData area;
    const double x = r.dest.left, y = r.dest.top;
    AppendRect(area, x, y, x + r.dest.right, y + r.dest.bottom);
    SendBrush(brush);
    SendBackground();
    SendClip();
    ++m_drawings;
    m_painter.DrawPath(area, FillRule::Winding, PathPaint::Fill);
}

void Player::operator()(const Bitmap& r) {
    const Affine& m = ToDevice();
    SendClip();
    ++m_drawings;
    m_painter.DrawImage(m_pic.images[r.image], Map(r.dest.left, r.dest.top),
                        Clamp(m.Linear(r.dest.right, 0)), Clamp(m.Linear(0, r.dest.bottom)));
}

void Player::operator()(const Text& r) {
    if (m_pathState == PathState::Open) {
        return;
    }
    const bool fromCurrent = (m_dc.textAlign & kTaUpdateCp) != 0;
    TextRun run;
    run.origin = fromCurrent ? Map(m_dc.current) : Map(r.reference);
    run.text = r.text;
    run.font = CurrentFont();
    const Affine& m = ToDevice();
    run.angle = m_dc.font.escapement * kPi / 1800 + std::atan2(-m.m12, m.m11);
    const std::uint32_t h = m_dc.textAlign & kTaHMask, v = m_dc.textAlign & kTaVMask;
    run.hAlign = h == kTaCentre  ? TextHAlign::Centre
                 : h == kTaRight ? TextHAlign::Right
                                 : TextHAlign::Left;
    run.vAlign = v == kTaBaseline ? TextVAlign::Baseline
                 : v == kTaBottom ? TextVAlign::Bottom
                                  : TextVAlign::Top;
    run.colour = m_dc.textColour;

    PathData box;
    AppendRect(box, r.rect.left, r.rect.top, r.rect.right, r.rect.bottom);
    SendClip();
    if (r.options & kEtoOpaque) {
        SendBrush(BrushSpec{false, m_dc.bkColour, HatchStyle::None});
        m_painter.DrawPath(box, FillRule::Winding, PathPaint::Fill);
    }
    SendBackground();
    const bool clipped = (r.options & kEtoClipped) != 0;
    if (clipped) {
        std::vector<ClipStep> steps = m_dc.clip ? *m_dc.clip : std::vector<ClipStep>{};
        steps.push_back({ClipOp::Intersect, box, FillRule::Winding});
        m_painter.SetClip(steps);
        m_clipSent = true;
    }
    if (run.font.height > 0) {
        ++m_drawings;
        m_painter.DrawText(run);
    }
    if (clipped) {
        ClipChanged();
    }
}

}  // namespace

void PlayEnhMetaFile(Painter& painter, const EmfPicture& picture, const TargetRect& target) {
    Player(painter, picture, target).Play();
}
