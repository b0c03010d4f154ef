// The player: keeps the drawing state of the recorded device (map mode,
// window and viewport, world transform, objects, path, clip, saved states),
// maps every point to the target surface and hands the painter device-pixel
// paths. Records that the recorded device would refuse do nothing.
//
// This file is its record visitor: what each record does to the state and
// draws. The state and its steps are in emf_player_state.{h,cpp}.
#include <algorithm>
#include <cmath>
#include <optional>

#include "compass/emf.h"
#include "compass/emf_player_state.h"

namespace orvalen {

namespace emf_play {

// The closed and open point runs go through DrawPoints; the curve and "To" kinds are built here
// because they need a start point of their own or the current position. Too few points, or a count
// that doesn't fit the kind, draw nothing.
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
            // A Bezier run is one start point plus three per curve, so 7 points give two curves.
            // Zero has to be caught first: n - 1 would wrap to 4294967295, which is divisible by 3
            // and would pass.
            if (out == nullptr || n == 0 || (n - 1) % 3 != 0) {
                return;
            }
            out->MoveTo(Map(pts[0]));
            for (std::uint32_t i = 1; i + 2 < n; i += 3) {
                out->CubicTo(Map(pts[i]), Map(pts[i + 1]), Map(pts[i + 2]));
            }
            // The run neither uses nor moves the current position, so a later line must start a
            // new figure there instead of continuing from the curve's end.
            m_figureOpen = false;
            Finish(PathPaint::Stroke);
            return;
        }
        case PolyKind::BezierTo:
        case PolyKind::PolylineTo: {
            const bool bezier = r.kind == PolyKind::BezierTo;
            PathData* out = Begin();
            // Here the current position is the start point, so a curve run holds three points per
            // curve and nothing extra: 6 points give two curves, and 7 are refused.
            if (out == nullptr || n == 0 || (bezier && n % 3 != 0)) {
                return;
            }
            // This must come before m_dc.current is moved below, as the first segment leaves from
            // the old position.
            StartFigureAtCurrent(*out);
            for (std::uint32_t i = 0; i < n; i += bezier ? 3 : 1) {
                if (bezier) {
                    out->CubicTo(Map(pts[i]), Map(pts[i + 1]), Map(pts[i + 2]));
                } else {
                    out->LineTo(Map(pts[i]));
                }
            }
            // The position is kept in logical units, so a mapping change before the next record
            // applies to it as well.
            m_dc.current = {double(pts[n - 1].x), double(pts[n - 1].y)};
            Finish(PathPaint::Stroke);
            return;
        }
    }
}

// The parts are collected in one path and painted by a single Finish, so the fill rule works
// across them: under the alternate rule a polygon inside another can leave a hole.
void Player::operator()(const PolyPoly& r) {
    PathData* out = Begin();
    if (out == nullptr) {
        return;
    }
    std::uint32_t at = r.points.first;
    for (std::uint32_t i = 0; i < r.polyCount; ++i) {
        const std::uint32_t n = m_pic.polyCounts[r.firstCount + i];
        // A part of fewer than two points adds nothing to the path.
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
        // Skipped parts still use up their points. Counts of 3, 1 and 4 start at offsets 0, 3 and
        // 4, and without this step the last part would read its neighbour's point.
        at += n;
    }
    m_figureOpen = false;
    Finish(r.polygons ? PathPaint::FillAndStroke : PathPaint::Stroke);
}

// Extents count in the scalable map modes alone; elsewhere the record is ignored. If either axis
// is zero the pair is refused whole, as it gives no usable scale.
void Player::operator()(const Extent& r) {
    if (!Scalable() || r.cx == 0 || r.cy == 0) {
        return;
    }
    (r.viewport ? m_dc.page.viewportExt : m_dc.page.windowExt) = {double(r.cx), double(r.cy)};
    Changed();
}

// Unlike extents, origins are accepted in whatever map mode is set.
void Player::operator()(const Origin& r) {
    (r.viewport ? m_dc.page.viewportOrg : m_dc.page.windowOrg) = {double(r.x), double(r.y)};
    Changed();
}

void Player::operator()(const ScaleExtent& r) {
    if (!Scalable() || r.xDenom == 0 || r.yDenom == 0) {
        return;
    }
    PointD& ext = r.viewport ? m_dc.page.viewportExt : m_dc.page.windowExt;
    // The product is taken in double, so large numerators can't overflow an integer: an extent of
    // 100 scaled by 3/2 becomes 150.
    const PointD scaled{ext.x * r.xNum / r.xDenom, ext.y * r.yNum / r.yDenom};
    // A zero numerator would leave a zero extent. Both axes are checked before either is stored,
    // so a refused record changes neither.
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
                FixedExtents(m_pic, m_dc.page.mapMode, m_dc.page.windowExt, m_dc.page.viewportExt);
            }
            // FixedExtents above takes the old mode as its input, so the new mode may be stored
            // only after that call.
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
            // Red sits in the lowest byte: 0x00336699 gives r 0x99, g 0x66, b 0x33. The top byte
            // is ignored.
            const Rgb c{static_cast<std::uint8_t>(r.value), static_cast<std::uint8_t>(r.value >> 8),
                        static_cast<std::uint8_t>(r.value >> 16)};
            (r.kind == SettingKind::TextColour ? m_dc.textColour : m_dc.bkColour) = c;
            return;
        }
        case SettingKind::ArcDirection:
            m_dc.clockwise = r.value == kClockwise;
            return;
        case SettingKind::Rop2:
            // A code with no matching mix leaves the previous one in force.
            if (const std::optional<Mix> mix = MixOfRop2(r.value)) {
                m_dc.mix = *mix;
            }
            return;
    }
}

// Nothing is added to a path yet; clearing m_figureOpen makes the next line or "To" record start
// its figure at this point.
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
    // The position moves even when Begin offers no path, so the records that follow still start
    // from the right point.
    m_dc.current = {double(r.p.x), double(r.p.y)};
}

// The rectangle is mapped with the transform in force now and joins the clip as a device-pixel
// area, so later mapping changes don't move it.
void Player::operator()(const ClipRect& r) {
    PathData area;
    AppendRect(area, ToDevice(), r.rect.left, r.rect.top, r.rect.right, r.rect.bottom);
    CombineClip(r.exclude ? ClipOp::Subtract : ClipOp::Intersect, area, FillRule::Winding);
}

// The copy takes in all of m_dc, with its mapping, clip, selected objects and current position.
// The object table and the path under construction are not part of it. Saves beyond the depth
// limit are dropped.
void Player::operator()(const SaveDc&) {
    if (m_saved.size() < kMaxSaveDepth) {
        m_saved.push_back(m_dc);
    }
}

void Player::operator()(const RestoreDc& r) {
    // Negative: counted back from the newest save; positive: the save's number.
    const std::int64_t depth = static_cast<std::int64_t>(m_saved.size());
    // With three saves, -1 gives index 2, the newest, and 2 gives index 1, the second one made.
    const std::int64_t keep = r.which < 0 ? depth + r.which : std::int64_t{r.which} - 1;
    if (r.which == 0 || keep < 0 || keep >= depth) {
        return;
    }
    m_dc = std::move(m_saved[static_cast<std::size_t>(keep)]);
    // The restored entry goes together with all newer ones, so no state can be restored twice.
    m_saved.resize(static_cast<std::size_t>(keep));
    // The restored state may differ in both mapping and clip, so whatever was derived from or sent
    // for the old one has to be renewed.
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
            // The record's transform acts before the current one. With a current shift of 10 and a
            // record that doubles, 5 becomes 10 and then 20; the right multiply below gives 15 and
            // then 30.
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
    // The file's floats may be infinite or not a number, and products can overflow. Such a result
    // is dropped and the old transform stays.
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
    // A font record holds just an index, which is resolved here so that the table stores complete
    // definitions and SelectObject can treat all kinds alike. Creating into an occupied slot
    // replaces its object.
    if (const auto* font = std::get_if<FontRef>(&r.object)) {
        m_objects.insert_or_assign(r.index, m_pic.fonts[font->font]);
    } else if (const auto* pen = std::get_if<PenDef>(&r.object)) {
        m_objects.insert_or_assign(r.index, *pen);
    } else {
        m_objects.insert_or_assign(r.index, std::get<BrushDef>(r.object));
    }
}

// The definition is copied into the drawing state. Deleting or replacing the slot later therefore
// doesn't affect what is already selected, and SaveDc keeps the selection with the rest. An
// unknown number leaves the selection as it was.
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
    // Erasing an empty slot does nothing, and a selected object stays in use through its copy in
    // m_dc.
    m_objects.erase(r.index);
}

void Player::operator()(const Box& r) {
    PathData* out = Begin();
    if (out == nullptr) {
        return;
    }
    // The corners may come in any order; sorting them keeps the radii from going negative. Working
    // in double also keeps the sums and differences from overflowing.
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
            // The record gives the full width and height of the corner ellipse, so the radii are
            // half of that, capped at half the box. In a box 100 wide, a corner width of 300 gives
            // 50, and the straight top edge shrinks to nothing.
            const double cx = std::min(std::abs(double(r.a.x)) / 2, rx);
            const double cy = std::min(std::abs(double(r.a.y)) / 2, ry);
            if (cx <= 0 || cy <= 0) {
                AppendRect(*out, ToDevice(), l, t, rt, b);
                break;
            }
            // The outline runs clockwise from the left end of the top edge: top right, bottom
            // right, bottom left, top left. No arc starts a new figure, so the joining lines
            // become the straight sides.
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
            // A flat box has no usable angles, and the divisions by the radii below would fail.
            if (rx <= 0 || ry <= 0) {
                return;
            }
            // Dividing by the radii turns the ellipse into a unit circle, so the result is the arc
            // parameter and not the plain angle. With radii 100 and 50, a point 100 right and 50
            // above the centre gives 45 degrees, though it is seen at about 27. The point needn't
            // lie on the ellipse.
            auto angle = [&](PointL p) { return std::atan2(-(p.y - c.y) / ry, (p.x - c.x) / rx); };
            const double from = angle(r.a);
            double sweep = angle(r.b) - from;
            // Arcs turn as seen on the surface: a mirroring mapping reverses the
            // logical sense.
            const bool clockwise = m_dc.clockwise != (ToDevice().Det() < 0);
            // The plain difference may have the wrong sign for the wanted direction. From 90 to 0
            // degrees it is -90, which stands for a clockwise arc but becomes 270
            // counter-clockwise. Equal radials give a full turn.
            if (!clockwise && sweep <= 0) {
                sweep += 2 * kPi;
            } else if (clockwise && sweep >= 0) {
                sweep -= 2 * kPi;
            }
            // The centre comes first, so the joining line to the arc is one side of the slice and
            // Close draws the other. For a chord, Close draws the straight edge between the arc's
            // ends.
            if (r.kind == BoxKind::Pie) {
                out->MoveTo(Map(c));
            } else if (r.kind == BoxKind::ArcTo) {
                StartFigureAtCurrent(*out);
            }
            AppendArc(*out, ToDevice(), c, rx, ry, from, sweep,
                      r.kind == BoxKind::Arc || r.kind == BoxKind::Chord);
            if (r.kind == BoxKind::ArcTo) {
                const double end = from + sweep;
                // This is AppendArc's formula at the end parameter, minus sign included; the two
                // must agree or the next line would start off the arc.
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
    // Whole turns are taken off the start before sine and cosine are used: 725 degrees becomes 5.
    const double from = std::fmod(double(r.start), 360.0) * kPi / 180;
    const double radius = r.radius;
    const PointD c{double(r.centre.x), double(r.centre.y)};
    // The record draws a line from the current position to the start of the arc, hence the false
    // for a new figure in the next call.
    StartFigureAtCurrent(*out);
    AppendArc(*out, ToDevice(), c, radius, radius, from, sweep, false);
    const double end = from + sweep;
    m_dc.current = {c.x + radius * std::cos(end), c.y - radius * std::sin(end)};
    Finish(PathPaint::Stroke);
}

// A path goes from None to Open at Begin, to Closed at End, and back to None once it is used or
// aborted. Its points were mapped as they were recorded, so a transform set afterwards doesn't
// move them.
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
    // Painting and clipping need a finished path; while one is still open, or with none, these
    // records do nothing and leave the state alone.
    if (m_pathState != PathState::Closed) {
        return;
    }
    if (r.kind == PathOpKind::SelectClip) {
        if (const std::optional<ClipOp> op = RegionOp(r.mode)) {
            CombineClip(*op, m_path, m_dc.fillRule);
        }
    } else {
        // The path becomes the scratch figure and the state is reset before Finish, which then
        // paints it like a shape drawn outside a path.
        m_scratch = std::move(m_path);
        m_pathState = PathState::None;
        Finish(r.kind == PathOpKind::Fill     ? PathPaint::Fill
               : r.kind == PathOpKind::Stroke ? PathPaint::Stroke
                                              : PathPaint::FillAndStroke);
    }
    // The path is used up even when the clip mode was unknown and nothing was combined.
    m_path.Clear();
    m_pathState = PathState::None;
}

void Player::operator()(const ClipRegion& r) {
    const std::optional<ClipOp> op = RegionOp(r.mode);
    if (!op) {
        return;
    }
    // A region record without rectangles removes the clip if its mode is replace; with the other
    // modes it changes nothing.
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
    // With the winding rule, overlapping rectangles of the same orientation form a union; the
    // alternate rule would cut out their overlap.
    CombineClip(*op, area, FillRule::Winding);
}

void Player::operator()(const PatBlt& r) {
    const BlockOp op = ClassifyRop3(r.rop, false);
    if (op.mix == Mix::Nop) {
        return;
    }
    // Mixes that ignore the brush still need one to paint with.
    const bool usesBrush = MixUsesSource(op.mix);
    const BrushSpec brush = usesBrush ? CurrentBrush() : BrushSpec{};
    // A hollow brush stops the fill just for mixes that use the brush, as the others were given a
    // default one above.
    if (brush.hollow) {
        return;
    }
    PathData area;
    const double x = r.dest.left, y = r.dest.top;
    // The rectangle's right and bottom hold width and height: left 10 with 30 gives a far edge at
    // 40. The sums are in double, so extreme values can't overflow.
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
    // The charge grows with the image's size, so many records drawing one large image use up the
    // allowance sooner than small ones.
    if (!Afford(kDrawingCost + pixels / kPixelsPerUnit)) {
        return;
    }
    const Affine& m = ToDevice();
    const PointD origin = Map(r.dest.left, r.dest.top);
    // The edges are vectors, mapped without the shift. At scale 2 and shift 5, left 10 and width
    // 30 give an origin of 25 and an edge of 60. A negative width gives a reversed edge.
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
    // The top byte is all ones, so the image's alpha survives. A pixel of 0xFF804020 under a pure
    // green brush becomes 0xFF004000.
    const std::uint32_t mask =
        0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    // The image belongs to the shared, constant picture and may be drawn again, so the mask is
    // applied to a copy.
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
    // A coordinate of 10.4 goes to 10 and 10.5 to 11. Stopping one short of the limit keeps the
    // far side, x + 1, within it.
    const double x = std::min(std::floor(p.x + 0.5), kCoordLimit - 1);
    const double y = std::min(std::floor(p.y + 0.5), kCoordLimit - 1);
    PathData square;
    square.MoveTo({x, y});
    square.LineTo({x + 1, y});
    square.LineTo({x + 1, y + 1});
    square.LineTo({x, y + 1});
    square.Close();
    SendBrush(BrushSpec{false, r.colour, HatchStyle::None});
    // The pixel takes its own colour as it is, so the selected brush and line mix play no part.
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
    const SymbolFont symbols = SymbolFontOf(m_dc.font.face, m_dc.font.charset);
    if (symbols == SymbolFont::None) {
        run.text = ToUtf8(content.chars);
    } else {
        std::u32string mapped = content.chars;
        // One character is replaced by one character, so the advances still match the text.
        for (char32_t& c : mapped) {
            c = SymbolToUnicode(symbols, c);
        }
        run.text = ToUtf8(mapped);
        run.font.face = kSymbolFace;
    }
    // The escapement turns counter-clockwise as seen on the surface, glyphs
    // upright, whichever way the mapping runs y, in both graphics modes.
    run.angle = m_dc.font.escapement * kPi / 1800 + std::atan2(-m.m12, m.m11);
    // This is the length on the surface of one logical unit along x, whatever its direction: m11 =
    // 3 and m12 = 4 give 5, so an advance of 10 becomes 50 pixels.
    const double xScale = std::hypot(m.m11, m.m12);
    for (const std::int32_t a : content.advances) {
        run.advances.push_back(Clamp(a * xScale));
    }
    // Horizontal and vertical alignment share one word in separate bit fields. Values not
    // recognised below fall back to left and top.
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
    // The background rectangle has to be painted before the glyphs, or it would cover them. With
    // an empty text it is all that gets drawn.
    if (opaque) {
        SendBrush(BrushSpec{false, m_dc.bkColour, HatchStyle::None});
        m_painter.DrawPath(box, FillRule::Winding, PathPaint::Fill);
    }
    SendBackground();
    const bool clipped = (r.options & kEtoClipped) != 0;
    if (clipped) {
        // The text's own clip is the current one cut down to the box. It goes straight to the
        // painter and leaves m_dc.clip as it was.
        std::vector<ClipStep> steps = m_dc.clip ? *m_dc.clip : std::vector<ClipStep>{};
        steps.push_back({ClipOp::Intersect, box, FillRule::Winding});
        m_painter.SetClip(steps);
        m_clipSent = true;
    }
    if (run.font.height > 0 && !run.text.empty()) {
        m_painter.DrawText(run);
    }
    if (clipped) {
        // The painter still holds the narrowed clip, so it is marked as out of date; otherwise
        // later records would be cut to this text's box.
        ClipChanged();
    }
}

}  // namespace emf_play

// The player lives for this one call, so objects, saved states and paths never carry over to the
// next. The picture is constant and can be played again at another size.
void PlayEnhMetaFile(Painter& painter, const EmfPicture& picture, const TargetRect& target) {
    emf_play::Player(painter, picture, target).Play();
}

}  // namespace orvalen
