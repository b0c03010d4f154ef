// The player: keeps the drawing state of the recorded device (map mode,
// window and viewport, world transform, objects, path, clip, saved states),
// maps every point to the target surface and hands the painter device-pixel
// paths. Records that the recorded device would refuse do nothing.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "compass/emf.h"
#include "compass/emf_geometry.h"
#include "compass/emf_objects.h"
#include "compass/emf_picture.h"
#include "compass/emf_text.h"
#include "compass/emf_transform.h"

namespace orvalen {

namespace {

using namespace emf;

enum RegionMode : std::uint32_t {
    kRgnAnd = 1,
    kRgnOr = 2,
    kRgnXor = 3,
    kRgnDiff = 4,
    kRgnCopy = 5
};

constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kWinding = 2;
constexpr std::uint32_t kClockwise = 2;
// Centre (6) holds the bit of right (2), and baseline (24) that of bottom (8), so alignments are
// compared under their mask instead of tested bit by bit.
constexpr std::uint32_t kTaUpdateCp = 1, kTaHMask = 6, kTaRight = 2, kTaCentre = 6;
constexpr std::uint32_t kTaVMask = 24, kTaBottom = 8, kTaBaseline = 24;
constexpr std::uint32_t kEtoOpaque = 2, kEtoClipped = 4;
enum TransformMode : std::uint32_t {
    kMwtIdentity = 1,
    kMwtLeftMultiply = 2,
    kMwtRightMultiply = 3
};

constexpr std::size_t kMaxSaveDepth = 256;
constexpr std::size_t kMaxClipSteps = 64;
constexpr std::size_t kMaxPathPoints = 1'000'000;
// What drawing costs the painter, in units of about a microsecond at the
// window's size: each drawing, each point of its figures, each character and
// each bitmap pixel adds its share. A play stops at the first drawing that
// would go past the budget, so that no file holds the window for long; empty
// texts and tiny fills cost little, a single huge record what it costs.
// Strokes and fills cost by the length of their figures on the surface too,
// since the rasteriser walks every pixel row that an edge spans.
constexpr std::size_t kWorkBudget = 250'000;
constexpr std::size_t kDrawingCost = 8;
constexpr std::size_t kPointsPerUnit = 4;
constexpr std::size_t kCharacterCost = 4;
constexpr std::size_t kPixelsPerUnit = 64;
constexpr double kThinStrokePerPixel = 1.0 / 128;
constexpr double kWideStrokePerPixel = 1.0 / 4;
constexpr double kWideStrokePerPixelAndWidth = 1.0 / 512;
constexpr double kFillPerPixel = 1.0 / 16;

constexpr Rgb kPaper{255, 255, 255};

// The state that saving and restoring covers.
struct DcState {
    Page page;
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
    Mix mix = Mix::Copy;                                // of pens and brushes
    // Saved states share this list, so it is replaced as a whole and not edited in place.
    std::shared_ptr<const std::vector<ClipStep>> clip;  // none: the whole surface
    // Because it stays logical, a mapping change between two lines moves the start of the second
    // on the surface.
    PointD current;                                     // logical
};

// Replays the records in order over one drawing state. Some records change m_dc, m_objects or the
// path; others draw: Begin hands them a path to fill, points go through the mapping into device
// pixels, and Finish paints them unless a path is being recorded. Painter settings go through the
// Send methods, which skip what the painter already has. One object serves one play, since nothing
// resets the budget or the state afterwards.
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
    void operator()(const Pixel& r);
    void operator()(const Text& r);

  private:
    // None draws at once, Open collects figures in m_path, and Closed holds them until a fill,
    // stroke or clip record takes them.
    enum class PathState { None, Open, Closed };

    const Affine& ToDevice();
    bool Scalable() const { return ScalableMode(m_dc.page.mapMode); }
    // To be called after a change to m_dc.page or m_dc.world, as ToDevice would otherwise go on
    // returning the old mapping.
    void Changed() { m_transformValid = false; }

    PointD Map(double x, double y) { return MapPoint(ToDevice(), x, y); }
    PointD Map(PointL p) { return Map(p.x, p.y); }
    PointD Map(PointD p) { return Map(p.x, p.y); }

    // Where a drawing record builds its figures: the open path, or a scratch path.
    PathData* Begin();
    void Finish(PathPaint paint);
    void StartFigureAtCurrent(PathData& out);
    void DrawPoints(const PointRun& run, bool close, PathPaint paint);

    PenSpec CurrentPen() { return ToPenSpec(m_dc.pen, ToDevice()); }
    BrushSpec CurrentBrush();
    FontSpec CurrentFont() { return ToFontSpec(m_dc.font, ToDevice()); }
    void SendPen(const PenSpec& pen);
    void SendBrush(const BrushSpec& brush);
    void SendBackground();
    void SendMix(Mix mix);
    // Takes `cost` from the budget; false, and the play stops, when it would run out.
    bool Afford(std::size_t cost);
    double VisibleLength(const PathData& path) const;
    // Clip changes reach the painter just before the next drawing, so that
    // runs of changes cost one clip computation.
    void ClipChanged() { m_clipPending = true; }
    void SendClip();
    void CombineClip(ClipOp op, const PathData& area, FillRule rule);
    std::optional<ClipOp> RegionOp(std::uint32_t mode) const;

    Painter& m_painter;
    const EmfPicture& m_pic;
    TargetRect m_target;
    Affine m_base;  // reference-device pixels to the target surface
    DcState m_dc;
    std::vector<DcState> m_saved;
    // Selecting copies out of this map, so a slot may be reused or erased while its object is
    // still in use.
    std::unordered_map<std::uint32_t, Object> m_objects;
    Affine m_transform;
    bool m_transformValid = false;

    PathState m_pathState = PathState::None;
    // Mapped as it is recorded, so later mapping changes leave it where it is.
    PathData m_path;  // device pixels
    // True while the last figure in m_path may be extended by a line, curve or arc from the
    // current position.
    bool m_figureOpen = false;
    PathData m_scratch;

    // What the painter was last given; empty at first, so the first drawing sends its settings
    // whatever the painter held before.
    std::optional<PenSpec> m_sentPen;
    std::optional<BrushSpec> m_sentBrush;
    std::optional<std::pair<bool, Rgb>> m_sentBackground;
    bool m_clipPending = false;
    bool m_clipSent = false;
    std::optional<Mix> m_sentMix;
    std::size_t m_work = 0;
    bool m_stopped = false;
    // The last monochrome pattern coloured for use: its image and colours.
    struct ColouredPattern {
        std::uint32_t image;
        Rgb foreground, background;
        std::shared_ptr<const Picture> picture;
    };
    std::optional<ColouredPattern> m_pattern;
};

Player::Player(Painter& painter, const EmfPicture& pic, const TargetRect& target)
    : m_painter(painter), m_pic(pic), m_target(target), m_base(FrameToTarget(pic, target)) {}

// Clears the clip, lays down paper if some record reads the surface, plays the records until they
// end or the budget stops them, then puts clip and mix back if they were changed, as a stopped
// play may end with either still set.
void Player::Play() {
    m_painter.SetClip({});
    if (m_pic.readsSurface) {
        // What mixes with the surface finds paper, as on a printed page.
        PathData page;
        page.MoveTo({double(m_target.left), double(m_target.top)});
        page.LineTo({double(m_target.right), double(m_target.top)});
        page.LineTo({double(m_target.right), double(m_target.bottom)});
        page.LineTo({double(m_target.left), double(m_target.bottom)});
        page.Close();
        SendBrush(BrushSpec{false, kPaper, HatchStyle::None});
        m_painter.DrawPath(page, FillRule::Winding, PathPaint::Fill);
    }
    for (const Record& record : m_pic.records) {
        if (m_stopped) {
            break;
        }
        // Picks the overload for the record's type, so a type added to Record needs an operator()
        // here before this compiles.
        std::visit(*this, record);
    }
    if (m_clipSent) {
        m_painter.SetClip({});
    }
    if (m_sentMix && *m_sentMix != Mix::Copy) {
        m_painter.SetMix(Mix::Copy);
    }
}

const Affine& Player::ToDevice() {
    if (!m_transformValid) {
        // World first, then page, then frame: the order matters, as each Then takes the result of
        // the one before. Built on first use after a change, so runs of mapping records cost one
        // computation.
        m_transform = m_dc.world.Then(PageTransform(m_pic, m_dc.page)).Then(m_base);
        if (!m_transform.Finite()) {
            m_transform = {0, 0, 0, 0, 0, 0};  // overflowed: everything collapses to a point
        }
        m_transformValid = true;
    }
    return m_transform;
}

// Gives the caller the open path to add to, or the scratch path emptied for a drawing of its own.
// A full open path gives nullptr, on which callers add nothing.
PathData* Player::Begin() {
    if (m_pathState == PathState::Open) {
        return m_path.Points().size() < kMaxPathPoints ? &m_path : nullptr;
    }
    m_scratch.Clear();
    return &m_scratch;
}

// Paints the scratch path with the pen and brush in force. While a path is open the figures have
// gone to m_path and wait there. A hollow brush drops the fill and a null pen the stroke; with
// neither left the painter is not called.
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
    const std::size_t points = m_scratch.Points().size();
    const double length = VisibleLength(m_scratch);
    double perPixel = fill ? kFillPerPixel : 0;
    if (stroke) {
        perPixel += pen.thin ? kThinStrokePerPixel
                             : kWideStrokePerPixel + pen.width * kWideStrokePerPixelAndWidth;
    }
    // A thin stroke of 40 points and 1,280 pixels costs 8 + 40 / 4 + 1280 / 128 = 28. The length
    // share is capped at the whole budget before the cast, which keeps it within the range of
    // std::size_t.
    if (!Afford(kDrawingCost + points / kPointsPerUnit +
                static_cast<std::size_t>(std::min(length * perPixel, double(kWorkBudget))))) {
        return;
    }
    SendBackground();
    SendMix(m_dc.mix);
    SendClip();
    m_painter.DrawPath(m_scratch, m_dc.fillRule,
                       fill && stroke ? PathPaint::FillAndStroke
                       : fill         ? PathPaint::Fill
                                      : PathPaint::Stroke);
}

void Player::StartFigureAtCurrent(PathData& out) {
    // The scratch path was emptied by Begin and needs its own start; the open path needs one just
    // when no figure is running, else a second MoveTo would split the figure.
    if (&out != &m_path || !m_figureOpen) {
        out.MoveTo(Map(m_dc.current));
    }
    if (&out == &m_path) {
        m_figureOpen = true;
    }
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

void Player::SendMix(Mix mix) {
    if (m_sentMix != mix) {
        m_painter.SetMix(mix);
        m_sentMix = mix;
    }
}

// Adds up the segments, with a closing line back to the figure's start, as a measure of the
// rasteriser's work. On a 300 by 200 target a segment counts for at most 2 * (300 + 200) = 1,000,
// so a far-flung point cannot swallow the budget alone.
double Player::VisibleLength(const PathData& path) const {
    // Beyond the surface's own span the painter cuts a segment short.
    const double most = 2.0 * (std::abs(double(m_target.right) - m_target.left) +
                               std::abs(double(m_target.bottom) - m_target.top));
    const std::vector<PointD>& p = path.Points();
    double length = 0;
    PointD last, start;
    std::size_t i = 0;
    auto step = [&](PointD to) {
        length += std::min(std::hypot(to.x - last.x, to.y - last.y), most);
        last = to;
    };
    for (const PathData::Verb verb : path.Verbs()) {
        switch (verb) {
            case PathData::Verb::Move:
                last = start = p[i++];
                break;
            case PathData::Verb::Line:
                step(p[i++]);
                break;
            case PathData::Verb::Cubic:  // the control polygon is at least as long
                step(p[i]);
                step(p[i + 1]);
                step(p[i + 2]);
                i += 3;
                break;
            case PathData::Verb::Close:
                step(start);
                break;
        }
    }
    return length;
}

// Subtracting from the budget, not adding to m_work, keeps a huge cost from wrapping round. A
// refused cost is not taken, but m_stopped ends the play even if later records are cheaper.
bool Player::Afford(std::size_t cost) {
    if (cost > kWorkBudget - m_work) {
        m_stopped = true;
        return false;
    }
    m_work += cost;
    return true;
}

BrushSpec Player::CurrentBrush() {
    const BrushDef& d = m_dc.brush;
    BrushSpec wanted = ToBrushSpec(d);
    // A brush without a pattern holds kNoImage, far past the images, and returns here as well.
    if (d.pattern >= m_pic.images.size()) {
        return wanted;
    }
    const Picture& image = m_pic.images[d.pattern];
    if (!d.monochrome) {
        // Shares the picture's own image: the picture outlives the play.
        wanted.pattern = std::shared_ptr<const Picture>(std::shared_ptr<const Picture>(), &image);
        return wanted;
    }
    // Dark pixels take the text colour and light ones the background, as drawn now.
    const Rgb fore = m_dc.textColour, back = m_dc.bkColour;
    if (!m_pattern || m_pattern->image != d.pattern || m_pattern->foreground != fore ||
        m_pattern->background != back) {
        // Recoloured on a copy, as m_pic is const and its image may be used with other colours
        // later. The last result is kept, so that repeated fills in the same colours do not walk
        // the pixels again.
        auto coloured = std::make_shared<Picture>(image);
        auto argb = [](Rgb c) {
            return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
        };
        for (std::uint32_t& p : coloured->argb) {
            // The three channels add up to at most 765, so half is 382: a grey of 127 sums to 381
            // and takes the text colour, 128 sums to 384 and takes the background.
            const std::uint32_t sum = (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
            constexpr std::uint32_t kHalfOfThreeChannels = 3 * 255 / 2;
            p = sum <= kHalfOfThreeChannels ? argb(fore) : argb(back);
        }
        m_pattern = ColouredPattern{d.pattern, fore, back, std::move(coloured)};
    }
    wanted.pattern = m_pattern->picture;
    return wanted;
}

void Player::SendClip() {
    static const std::vector<ClipStep> kNone;
    if (m_clipPending) {
        m_painter.SetClip(m_dc.clip ? *m_dc.clip : kNone);
        m_clipPending = false;
        m_clipSent = true;
    }
}

// Builds a new list from the old one plus a step, because saved states may still point to the old
// one. A Replace step starts from nothing, so it gets through even when 64 steps are already held.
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

// Mapped points become one figure. Clearing m_figureOpen afterwards makes a following line start
// anew at the current position, which this record does not move.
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
            // A start point and then three points to a curve: 7 points give (7 - 1) % 3 = 0 and
            // two curves, from i = 1 and i = 4.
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
            // The current position is the start here, so 6 points give two curves. An empty run
            // leaves before pts[n - 1] below would read ahead of it.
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

// The polygons go into one path and are painted together, so the fill rule can leave holes where
// they overlap.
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
        // Steps over runs too short to draw as well, or later runs would take the wrong points.
        at += n;
    }
    m_figureOpen = false;
    Finish(r.polygons ? PathPaint::FillAndStroke : PathPaint::Stroke);
}

void Player::operator()(const Extent& r) {
    if (!Scalable() || r.cx == 0 || r.cy == 0) {
        return;
    }
    (r.viewport ? m_dc.page.viewportExt : m_dc.page.windowExt) = {double(r.cx), double(r.cy)};
    Changed();
}

void Player::operator()(const Origin& r) {
    (r.viewport ? m_dc.page.viewportOrg : m_dc.page.windowOrg) = {double(r.x), double(r.y)};
    Changed();
}

void Player::operator()(const ScaleExtent& r) {
    if (!Scalable() || r.xDenom == 0 || r.yDenom == 0) {
        return;
    }
    PointD& ext = r.viewport ? m_dc.page.viewportExt : m_dc.page.windowExt;
    // An extent of 100 scaled by 3 / 2 becomes 150. A result of zero or one that is not finite
    // leaves the old extents standing on both axes.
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
                // Has to run before mapMode changes, as both Scalable and this call look at the
                // old mode.
                FixedExtents(m_pic, m_dc.page.mapMode, m_dc.page.windowExt, m_dc.page.viewportExt);
            }
            m_dc.page.mapMode = r.value;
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
            // Red is in the lowest byte: 0x00332211 gives r = 0x11, g = 0x22 and b = 0x33.
            const Rgb c{static_cast<std::uint8_t>(r.value), static_cast<std::uint8_t>(r.value >> 8),
                        static_cast<std::uint8_t>(r.value >> 16)};
            (r.kind == SettingKind::TextColour ? m_dc.textColour : m_dc.bkColour) = c;
            return;
        }
        case SettingKind::ArcDirection:
            m_dc.clockwise = r.value == kClockwise;
            return;
        case SettingKind::Rop2:
            if (const std::optional<Mix> mix = MixOfRop2(r.value)) {
                m_dc.mix = *mix;
            }
            return;
    }
}

void Player::operator()(const MoveTo& r) {
    // Adds nothing to an open path; it ends the running figure, and the next line or curve
    // supplies the MoveTo.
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
    AppendRect(area, ToDevice(), r.rect.left, r.rect.top, r.rect.right, r.rect.bottom);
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
    // With 3 saves, -1 gives keep = 2, the newest, and 1 gives keep = 0, the oldest. The 64-bit
    // sum holds even for the lowest 32-bit value.
    const std::int64_t keep = r.which < 0 ? depth + r.which : std::int64_t{r.which} - 1;
    if (r.which == 0 || keep < 0 || keep >= depth) {
        return;
    }
    m_dc = std::move(m_saved[static_cast<std::size_t>(keep)]);
    // The restored state and those saved after it are gone; the mapping and clip then have to be
    // marked as changed, while pen, brush, background and mix are compared afresh at the next
    // drawing.
    m_saved.resize(static_cast<std::size_t>(keep));
    Changed();
    ClipChanged();
}

void Player::operator()(const WorldTransform& r) {
    const Affine x{r.m11, r.m12, r.m21, r.m22, r.dx, r.dy};
    Affine next;
    switch (r.mode) {
        case kMwtIdentity:
            break;
        case kMwtLeftMultiply:
            // Left multiplying applies the new transform before the old one, right multiplying
            // after it.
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
    // The file's floats may be infinite or NaN; such a result leaves the old transform in place.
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
    if (const auto* font = std::get_if<FontRef>(&r.object)) {
        m_objects.insert_or_assign(r.index, m_pic.fonts[font->font]);
    } else if (const auto* pen = std::get_if<PenDef>(&r.object)) {
        m_objects.insert_or_assign(r.index, *pen);
    } else {
        m_objects.insert_or_assign(r.index, std::get<BrushDef>(r.object));
    }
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
    // Corners may come in either order; sorted, the radii below are not negative.
    const double l = std::min(r.box.left, r.box.right), rt = std::max(r.box.left, r.box.right);
    const double t = std::min(r.box.top, r.box.bottom), b = std::max(r.box.top, r.box.bottom);
    const PointD c{(l + rt) / 2, (t + b) / 2};
    const double rx = (rt - l) / 2, ry = (b - t) / 2;
    if (r.kind != BoxKind::ArcTo) {
        m_figureOpen = false;  // each shape is a figure of its own
    }
    switch (r.kind) {
        case BoxKind::Rectangle:
            AppendRect(*out, ToDevice(), l, t, rt, b);
            break;
        case BoxKind::Ellipse:
            AppendArc(*out, ToDevice(), c, rx, ry, 0, 2 * kPi, true);
            out->Close();
            break;
        case BoxKind::RoundRect: {
            // The recorded size spans the corner's whole ellipse, so it is halved, and limited to
            // half the box: 20 on a box 30 wide gives 10, and 50 gives 15.
            const double cx = std::min(std::abs(double(r.a.x)) / 2, rx);
            const double cy = std::min(std::abs(double(r.a.y)) / 2, ry);
            if (cx <= 0 || cy <= 0) {
                AppendRect(*out, ToDevice(), l, t, rt, b);
                break;
            }
            // Goes round from the left end of the top edge, over the top right, bottom right,
            // bottom left and top left corners. Each arc joins the figure with a line, and these
            // lines are the straight sides.
            out->MoveTo(Map(l + cx, t));
            AppendArc(*out, ToDevice(), {rt - cx, t + cy}, cx, cy, kPi / 2, -kPi / 2, false);
            AppendArc(*out, ToDevice(), {rt - cx, b - cy}, cx, cy, 0, -kPi / 2, false);
            AppendArc(*out, ToDevice(), {l + cx, b - cy}, cx, cy, -kPi / 2, -kPi / 2, false);
            AppendArc(*out, ToDevice(), {l + cx, t + cy}, cx, cy, kPi, -kPi / 2, false);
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
            // Gives the parameter of the ellipse where the radial crosses it, not the plain angle:
            // dividing by the radii turns the ellipse into a circle, and y is negated to grow
            // upwards. This is why flat boxes return above.
            auto angle = [&](PointL p) { return std::atan2(-(p.y - c.y) / ry, (p.x - c.x) / rx); };
            const double from = angle(r.a);
            double sweep = angle(r.b) - from;
            // Arcs turn as seen on the surface: a mirroring mapping reverses the
            // logical sense.
            const bool clockwise = m_dc.clockwise != (ToDevice().Det() < 0);
            // From 0 to pi/2, counter-clockwise sweeps pi/2 and clockwise pi/2 - 2 pi = -3 pi/2.
            // Equal radials give a full turn either way.
            if (!clockwise && sweep <= 0) {
                sweep += 2 * kPi;
            } else if (clockwise && sweep >= 0) {
                sweep -= 2 * kPi;
            }
            // A pie starts at its centre; the arc then adds the first radius and Close the second.
            // A chord is closed straight between its ends.
            if (r.kind == BoxKind::Pie) {
                out->MoveTo(Map(c));
            } else if (r.kind == BoxKind::ArcTo) {
                StartFigureAtCurrent(*out);
            }
            AppendArc(*out, ToDevice(), c, rx, ry, from, sweep,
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
    // The sign of the sweep gives the sense, positive being counter-clockwise in logical units
    // with y down; the arc direction setting plays no part. A line joins the current position to
    // the arc's start.
    StartFigureAtCurrent(*out);
    AppendArc(*out, ToDevice(), c, radius, radius, from, sweep, false);
    const double end = from + sweep;
    // The next line goes on from the arc's end.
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
    // Fill, stroke and clip records need a path that was ended; otherwise they do nothing, and an
    // open path goes on recording.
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
    // The path is used up by the record, even by a clip record whose mode is unknown; Clear also
    // gives the moved-from m_path a known state.
    m_path.Clear();
    m_pathState = PathState::None;
}

void Player::operator()(const ClipRegion& r) {
    const std::optional<ClipOp> op = RegionOp(r.mode);
    if (!op) {
        return;
    }
    if (r.rectCount == 0) {
        // Copying an empty region lifts the clip; with the other modes nothing changes.
        if (*op == ClipOp::Replace) {
            m_dc.clip.reset();
            ClipChanged();
        }
        return;
    }
    // Region rectangles are in reference-device pixels: only the frame mapping applies.
    PathData area;
    // Each rectangle is a figure of its own, and the winding rule joins overlapping ones, where
    // the alternate rule would leave holes.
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
    const BlockOp op = ClassifyRop3(r.rop, false);
    if (op.mix == Mix::Nop) {
        return;
    }
    // Mixes that ignore the brush still need one to paint with.
    const bool usesBrush = MixUsesSource(op.mix);
    // An inverting fill (index 0x55) gives table 0x5, which ignores the brush, so it paints even
    // with a hollow brush selected; a copy of a hollow brush paints nothing.
    const BrushSpec brush = usesBrush ? CurrentBrush() : BrushSpec{};
    if (brush.hollow) {
        return;
    }
    PathData area;
    const double x = r.dest.left, y = r.dest.top;
    // Here right and bottom hold the width and height, and a negative one extends the rectangle
    // the other way.
    AppendRect(area, ToDevice(), x, y, x + r.dest.right, y + r.dest.bottom);
    if (!Afford(kDrawingCost)) {
        return;
    }
    SendBrush(brush);
    SendBackground();
    SendMix(op.mix);
    SendClip();
    m_painter.DrawPath(area, FillRule::Winding, PathPaint::Fill);
}

void Player::operator()(const Bitmap& r) {
    const Picture& image = m_pic.images[r.image];
    const BlockOp op = ClassifyRop3(r.rop, true);
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    // Decoded size, not the size on the surface, sets the cost: 640 by 480 is 307,200 / 64 + 8 =
    // 4,808 units.
    if (!Afford(kDrawingCost + pixels / kPixelsPerUnit)) {
        return;
    }
    const Affine& m = ToDevice();
    const PointD origin = Map(r.dest.left, r.dest.top);
    // The edges are vectors from the origin, so the mapping's offset must stay out of them; a
    // negative width or height mirrors the image.
    const PointD xEdge = Clamp(m.Linear(r.dest.right, 0)),
                 yEdge = Clamp(m.Linear(0, r.dest.bottom));
    SendMix(op.mix);
    SendClip();
    if (op.kind != BlockOp::Kind::ImageAndBrush) {
        m_painter.DrawImage(image, origin, xEdge, yEdge);
        return;
    }
    // The source masked with the brush's colour, bit by bit.
    const Rgb c = CurrentBrush().colour;
    const std::uint32_t mask =
        0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    // A copy, as the picture is const and may be drawn again. The mask's top byte of 0xFF leaves
    // alpha alone, and a pure red brush keeps just the red channel.
    Picture masked = image;
    for (std::uint32_t& argb : masked.argb) {
        argb &= mask;
    }
    m_painter.DrawImage(masked, origin, xEdge, yEdge);
}

void Player::operator()(const Pixel& r) {
    if (m_pathState == PathState::Open || !Afford(kDrawingCost)) {
        return;
    }
    // The pixel nearest to the point.
    const PointD p = Map(r.p);
    // 10.4 gives the pixel from 10 to 11, and 10.6 the one from 11 to 12. The - 1 keeps the far
    // edge within kCoordLimit.
    const double x = std::min(std::floor(p.x + 0.5), kCoordLimit - 1);
    const double y = std::min(std::floor(p.y + 0.5), kCoordLimit - 1);
    PathData square;
    square.MoveTo({x, y});
    square.LineTo({x + 1, y});
    square.LineTo({x + 1, y + 1});
    square.LineTo({x, y + 1});
    square.Close();
    SendBrush(BrushSpec{false, r.colour, HatchStyle::None});
    SendMix(Mix::Copy);
    SendClip();
    m_painter.DrawPath(square, FillRule::Winding, PathPaint::Fill);
}

void Player::operator()(const Text& r) {
    if (m_pathState == PathState::Open) {
        return;
    }
    const TextContent& content = m_pic.texts[r.content];
    const bool opaque = (r.options & kEtoOpaque) != 0;
    // Empty texts that fill nothing cost nothing: files use them by the thousand.
    if (content.chars.empty() && !opaque) {
        return;
    }
    if (!Afford(kDrawingCost + content.chars.size() * kCharacterCost)) {
        return;
    }
    const bool fromCurrent = (m_dc.textAlign & kTaUpdateCp) != 0;
    const Affine& m = ToDevice();
    TextRun run;
    run.origin = fromCurrent ? Map(m_dc.current) : Map(r.reference);
    run.font = CurrentFont();
    // Symbol fonts use codes of their own, so their characters are changed to Unicode and drawn in
    // kSymbolFace.
    const SymbolFont symbols = SymbolFontOf(m_dc.font.face, m_dc.font.charset);
    if (symbols == SymbolFont::None) {
        run.text = ToUtf8(content.chars);
    } else {
        std::u32string mapped = content.chars;
        for (char32_t& c : mapped) {
            c = SymbolToUnicode(symbols, c);
        }
        run.text = ToUtf8(mapped);
        run.font.face = kSymbolFace;
    }
    // The escapement turns counter-clockwise as seen on the surface, glyphs
    // upright, whichever way the mapping runs y, in both graphics modes.
    run.angle = m_dc.font.escapement * kPi / 1800 + std::atan2(-m.m12, m.m11);
    const double xScale = std::hypot(m.m11, m.m12);
    // Advances run along the baseline, whose turn is already in run.angle, so the length of the x
    // axis alone scales them. An advance of 5 at a scale of 2 is 10 pixels.
    for (const std::int32_t a : content.advances) {
        run.advances.push_back(Clamp(a * xScale));
    }
    const std::uint32_t h = m_dc.textAlign & kTaHMask, v = m_dc.textAlign & kTaVMask;
    run.hAlign = h == kTaCentre  ? TextHAlign::Centre
                 : h == kTaRight ? TextHAlign::Right
                                 : TextHAlign::Left;
    run.vAlign = v == kTaBaseline ? TextVAlign::Baseline
                 : v == kTaBottom ? TextVAlign::Bottom
                                  : TextVAlign::Top;
    run.colour = m_dc.textColour;

    PathData box;
    AppendRect(box, ToDevice(), r.rect.left, r.rect.top, r.rect.right, r.rect.bottom);
    SendMix(Mix::Copy);  // text ignores the line mix
    SendClip();
    // The background box goes down before the characters, which it would otherwise cover; the clip
    // step added below would not cut it, being that same box.
    if (opaque) {
        SendBrush(BrushSpec{false, m_dc.bkColour, HatchStyle::None});
        m_painter.DrawPath(box, FillRule::Winding, PathPaint::Fill);
    }
    SendBackground();
    const bool clipped = (r.options & kEtoClipped) != 0;
    if (clipped) {
        // The step is added to a copy, so the clip applies to this text alone and m_dc.clip stays
        // as saved states know it.
        std::vector<ClipStep> steps = m_dc.clip ? *m_dc.clip : std::vector<ClipStep>{};
        steps.push_back({ClipOp::Intersect, box, FillRule::Winding});
        m_painter.SetClip(steps);
        m_clipSent = true;
    }
    if (run.font.height > 0 && !run.text.empty()) {
        m_painter.DrawText(run);
    }
    if (clipped) {
        // The painter now holds the text's own clip; marking a change makes the next drawing send
        // m_dc.clip again.
        ClipChanged();
    }
}

}  // namespace

void PlayEnhMetaFile(Painter& painter, const EmfPicture& picture, const TargetRect& target) {
    Player(painter, picture, target).Play();
}

}  // namespace orvalen
