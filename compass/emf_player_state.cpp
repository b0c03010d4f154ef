// The player's state steps: the transform to the device, paths, what reaches
// the painter (pen, brush, background, mix, clip) and the work budget.
#include "compass/emf_player_state.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvalen::emf_play {

// The painter and the picture are kept by reference, so both must outlive the player. The frame
// mapping is worked out once here, while the world and page parts can change with the records.
Player::Player(Painter& painter, const EmfPicture& pic, const TargetRect& target)
    : m_painter(painter), m_pic(pic), m_target(target), m_base(FrameToTarget(pic, target)) {}

// Sets a known clip, runs the records in file order, then undoes the clip and mix it sent. Pen,
// brush and background stay as last sent.
void Player::Play() {
    m_painter.SetClip({});
    if (m_pic.readsSurface) {
        // What mixes with the surface finds paper, as on a printed page.
        PathData page;
        // These corners are already target pixels, so they bypass Map, and the fill is not charged
        // to the budget.
        page.MoveTo({double(m_target.left), double(m_target.top)});
        page.LineTo({double(m_target.right), double(m_target.top)});
        page.LineTo({double(m_target.right), double(m_target.bottom)});
        page.LineTo({double(m_target.left), double(m_target.bottom)});
        page.Close();
        SendBrush(BrushSpec{false, kPaper, HatchStyle::None});
        m_painter.DrawPath(page, FillRule::Winding, PathPaint::Fill);
    }
    for (const Record& record : m_pic.records) {
        // Afford sets this flag. Leaving the loop rather than the method lets the clip and mix
        // below still be reset.
        if (m_stopped) {
            break;
        }
        std::visit(*this, record);
    }
    if (m_clipSent) {
        m_painter.SetClip({});
    }
    if (m_sentMix && *m_sentMix != Mix::Copy) {
        m_painter.SetMix(Mix::Copy);
    }
}

// Composes world, then page, then frame, and keeps the result until Changed() is called; a change
// to the world or page without that call would go on drawing with the old mapping. The order
// matters: x = 10 under a world scale of 2 and a page shift of 5 gives 25, not 30, before the
// frame is applied.
const Affine& Player::ToDevice() {
    if (!m_transformValid) {
        m_transform = m_dc.world.Then(PageTransform(m_pic, m_dc.page)).Then(m_base);
        if (!m_transform.Finite()) {
            m_transform = {0, 0, 0, 0, 0, 0};  // overflowed: everything collapses to a point
        }
        m_transformValid = true;
    }
    return m_transform;
}

// Null means the open path already holds kMaxPathPoints, and the caller has to drop its record, as
// DrawPoints does. The scratch path is cleared on each call, so a figure must be finished before
// the next one begins.
PathData* Player::Begin() {
    if (m_pathState == PathState::Open) {
        return m_path.Points().size() < kMaxPathPoints ? &m_path : nullptr;
    }
    m_scratch.Clear();
    return &m_scratch;
}

// While a path is open the figures just stay in m_path and nothing is painted. Otherwise the
// request is narrowed to what the pen and brush can show: FillAndStroke with a hollow brush and a
// visible pen is drawn as Stroke.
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
    // A stroke alone, 4 pixels wide and 1000 long with 100 points, costs 8 + 25 + 257 = 290, from
    // 1000 * (1/4 + 4/512) cut to a whole number. The cap keeps the cast in range, and a capped
    // figure is still refused, as the drawing cost puts it over the budget.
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

// In the open path, successive lines continue one figure, so a move is added only when none is
// under way. A scratch path starts empty and needs its move each time.
void Player::StartFigureAtCurrent(PathData& out) {
    if (&out != &m_path || !m_figureOpen) {
        out.MoveTo(Map(m_dc.current));
    }
    if (&out == &m_path) {
        m_figureOpen = true;
    }
}

void Player::SendPen(const PenSpec& pen) {
    // An empty optional differs from any pen, so the first one is sent even if it equals a
    // default.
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

// Estimates cost rather than true length. On an 800 by 600 target, each segment counts for at most
// 2 * (800 + 600) = 2800 pixels.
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
                // Adds the closing edge and leaves the position at the figure's start, from where
                // a verb without a new move is measured.
                step(start);
                break;
        }
    }
    return length;
}

bool Player::Afford(std::size_t cost) {
    // Subtracting avoids the overflow that m_work + cost could have, and cannot wrap since m_work
    // never passes the budget here. With 249,990 used, a cost of 10 is accepted and 11 stops the
    // play.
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
    // An index past the images leaves the brush as ToBrushSpec made it; the same test keeps the
    // access below in range.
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
    // One coloured copy is kept and reused while image and both colours match. A change makes a
    // new copy instead of repainting the old one, which a brush already sent may still share.
    if (!m_pattern || m_pattern->image != d.pattern || m_pattern->foreground != fore ||
        m_pattern->background != back) {
        auto coloured = std::make_shared<Picture>(image);
        auto argb = [](Rgb c) {
            return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
        };
        for (std::uint32_t& p : coloured->argb) {
            const std::uint32_t sum = (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
            constexpr std::uint32_t kHalfOfThreeChannels = 3 * 255 / 2;
            // The limit is 382: a grey of 127 sums to 381 and takes the text colour, one of 128
            // sums to 384 and takes the background. Both come out opaque, whatever the pixel's
            // alpha was.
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

void Player::CombineClip(ClipOp op, const PathData& area, FillRule rule) {
    std::vector<ClipStep> steps;
    if (op != ClipOp::Replace && m_dc.clip) {
        steps = *m_dc.clip;
    }
    // A full list ignores further steps and keeps the clip as it was. Replace starts from an empty
    // list, so it still gets through.
    if (steps.size() >= kMaxClipSteps) {
        return;
    }
    steps.push_back({op, area, rule});
    // Saved states may share the old list, so a new one is built rather than the old one extended;
    // restoring then brings back the clip as it was saved.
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

// The run must lie within the picture's points, since the indexes are not checked here.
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
    // Makes a later line in the open path start its own figure at the current position instead of
    // joining the end of this run.
    m_figureOpen = false;
    Finish(paint);
}

}  // namespace orvalen::emf_play
