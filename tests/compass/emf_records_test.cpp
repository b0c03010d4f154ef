// What the drawing records hand to the painter.
#include <cmath>
#include <numbers>

#include "emf_fixture.h"

using namespace orvalen;

namespace {

using emf::PointL;
using emf::RectL;
using Verb = PathData::Verb;

// The high bit marks a stock object, which can be selected without a record creating it first and
// cannot collide with the small indices the tests assign.
constexpr std::uint32_t kStock = 0x80000000;
constexpr std::uint32_t kNullBrush = kStock | 5, kNullPen = kStock | 8;
constexpr std::uint32_t kSystemFixedFont = kStock | 16;
constexpr std::uint32_t kPsDash = 1, kPsNull = 5;
constexpr std::uint32_t kBsSolid = 0, kBsHatched = 2, kHsCross = 4;
constexpr std::uint32_t kRgnOr = 2, kRgnAnd = 1, kRgnCopy = 5;
constexpr TargetRect kHalfScale{0, 0, 500, 500};  // logical units become half pixels

// Keeps the path draws and drops clips, text and images, so an index into the result counts drawn
// shapes.
std::vector<PaintLog::Path> Paths(const std::vector<std::uint8_t>& bytes,
                                  TargetRect target = {0, 0, 1000, 1000}) {
    return PlayBytes(bytes, target).All<PaintLog::Path>();
}

// Counts verbs, not points: a cubic counts once although it adds three points, and a close adds
// none.
int Count(const PathData& p, Verb v) {
    return static_cast<int>(std::count(p.Verbs().begin(), p.Verbs().end(), v));
}

// The tolerance absorbs rounding in computed curve points; plain corners are compared exactly
// elsewhere.
void ExpectPoint(PointD got, PointD want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

// Ten rectangles are drawn and nine paths expected, because the one with neither pen nor brush is
// dropped. The first eight keep their order as paths[0] to paths[7], and the last becomes
// paths[8]. Half scale puts the pen widths on both sides of one pixel.
TEST(EmfRecords, PensAndBrushes) {
    EmfWriter w(PlainHeader(8));
    const RectL box{0, 0, 100, 100};
    w.Rectangle(box);  // the defaults: black one-pixel pen, white brush
    w.CreatePen(1, 0, 20, {255, 0, 0}).SelectObject(1).Rectangle(box);
    w.CreatePen(2, kPsDash, 3, {}).SelectObject(2).Rectangle(box);  // wide plain pens are solid
    // Half a pixel wide, so it counts as thin and keeps its dashes, unlike the same style at width
    // 3.
    w.CreatePen(3, kPsDash, 1, {}).SelectObject(3).Rectangle(box);
    // A geometric extended pen: dashes, flat ends, mitred joins, 40 units wide.
    w.Add(EmfRecord(95)
              .U32(4)
              .U32(0)
              .U32(0)
              .U32(0)
              .U32(0)
              .U32(0x10000 | 0x2000 | 0x200 | kPsDash)
              .U32(40)
              .U32(kBsSolid)
              .Colour({0, 0, 255})
              .U32(0)
              .U32(0));
    w.SelectObject(4).Rectangle(box);
    // Selecting a brush leaves the pen alone, so objects stay in force until another of their own
    // kind replaces them. The following steps rely on this.
    w.CreateBrush(5, kBsHatched, {0, 128, 0}, kHsCross).SelectObject(5).Rectangle(box);
    w.SelectObject(kNullPen).Rectangle(box);
    w.SelectObject(1).SelectObject(kNullBrush).Rectangle(box);
    w.SelectObject(kNullPen).Rectangle(box);  // neither: nothing to draw
    // A created pen of the null style must act like the stock null pen. Brush 5 is selected again
    // because the null brush is still in force; without it nothing would be drawn and the count
    // would fall to eight.
    w.CreatePen(6, kPsNull, 1, {}).SelectObject(6).SelectObject(5).Rectangle(box);
    const auto paths = Paths(w.Finish(), kHalfScale);
    ASSERT_EQ(paths.size(), 9u);

    // A pen of a pixel or less is the device's thin line.
    EXPECT_EQ(paths[0].pen,
              (PenSpec{{0, 0, 0}, 1.0, PenCap::Round, PenStyle::Solid, PenJoin::Round, true}));
    EXPECT_EQ(paths[0].brush, (BrushSpec{false, {255, 255, 255}}));
    EXPECT_EQ(paths[0].paint, PathPaint::FillAndStroke);
    // 20 units become 10 pixels. Members left out of the expected value take the defaults of
    // PenSpec, so those are compared as well.
    EXPECT_EQ(paths[1].pen, (PenSpec{{255, 0, 0}, 10.0, PenCap::Round}));
    EXPECT_EQ(paths[2].pen.style, PenStyle::Solid);
    EXPECT_FALSE(paths[2].pen.thin);  // 1.5 pixels
    EXPECT_EQ(paths[3].pen.style, PenStyle::Dash);
    EXPECT_TRUE(paths[3].pen.thin);
    // At 20 pixels this pen stays dashed, where the plain pen of 1.5 pixels turned solid: the
    // width rule applies to plain pens.
    EXPECT_EQ(paths[4].pen,
              (PenSpec{{0, 0, 255}, 20.0, PenCap::Flat, PenStyle::Dash, PenJoin::Miter}));
    EXPECT_EQ(paths[5].brush, (BrushSpec{false, {0, 128, 0}, HatchStyle::Cross}));
    EXPECT_EQ(paths[6].paint, PathPaint::Fill);
    EXPECT_EQ(paths[7].paint, PathPaint::Stroke);
    EXPECT_EQ(paths[8].paint, PathPaint::Fill);
}

TEST(EmfRecords, RectanglesEllipsesAndRoundRectangles) {
    EmfWriter w(PlainHeader());
    w.Rectangle({200, 100, 0, 0});  // reversed corners are put in order
    w.Ellipse({0, 0, 200, 100});
    w.Add(EmfRecord(emf::kRoundRect).Rect({0, 0, 200, 100}).Point({40, 20}));
    const auto paths = Paths(w.Finish());
    ASSERT_EQ(paths.size(), 3u);

    const PathData& rect = paths[0].path;
    EXPECT_EQ(rect.Verbs(),
              (std::vector<Verb>{Verb::Move, Verb::Line, Verb::Line, Verb::Line, Verb::Close}));
    // The outline starts at the top left and runs clockwise on the surface. The last side comes
    // from the close, so the first corner is not repeated.
    EXPECT_EQ(rect.Points(), (std::vector<PointD>{{0, 0}, {200, 0}, {200, 100}, {0, 100}}));

    const PathData& ellipse = paths[1].path;
    // Fatal because e[12] is read below: one start point and four cubics of three points make 13.
    ASSERT_EQ(Count(ellipse, Verb::Cubic), 4);
    const auto& e = ellipse.Points();  // start, then three points per quarter
    // The quarters run from the right over the top, the left and the bottom back to the right,
    // counter-clockwise as seen.
    ExpectPoint(e[0], {200, 50});
    ExpectPoint(e[3], {100, 0});
    ExpectPoint(e[6], {0, 50});
    ExpectPoint(e[9], {100, 100});
    ExpectPoint(e[12], {200, 50});
    // The quarter's middle lies on the ellipse within a fraction of a pixel.
    const PointD mid{(e[0].x + 3 * e[1].x + 3 * e[2].x + e[3].x) / 8,
                     (e[0].y + 3 * e[1].y + 3 * e[2].y + e[3].y) / 8};
    // Dividing by the radii 100 and 50 turns the ellipse into a unit circle, so the distance from
    // the centre should be 1. An error of 1e-3 is at most a tenth of a pixel on the longer radius.
    EXPECT_NEAR(std::hypot((mid.x - 100) / 100, (mid.y - 50) / 50), 1.0, 1e-3);

    const PathData& round = paths[2].path;
    EXPECT_EQ(Count(round, Verb::Cubic), 4);
    EXPECT_EQ(Count(round, Verb::Close), 1);
    // The corner size of 40 x 20 is a full ellipse, so the radii are 20 and 10 and the top edge
    // starts at x = 20. The outline returns to that point before it closes.
    ExpectPoint(round.Points().front(), {20, 0});
    ExpectPoint(round.Points().back(), {20, 0});
}

TEST(EmfRecords, ArcsTurnAsSeenOnTheSurface) {
    const RectL box{0, 0, 200, 100};
    // Both points lie outside the box, since they give directions from its centre (100, 50) and
    // not ends of the arc. East meets the ellipse at (200, 50) and north at (100, 0).
    const PointL east{300, 50}, north{100, -100};
    EmfWriter w(PlainHeader());
    w.Arc(box, east, north);                     // counter-clockwise: one quarter
    w.SetArcDirection(2).Arc(box, east, north);  // clockwise: three quarters
    // The direction is state that later records use. Without going back to counter-clockwise, the
    // pie and chord would take three quarters and have three cubics.
    w.SetArcDirection(1);
    w.Add(EmfRecord(emf::kPie).Rect(box).Point(east).Point(north));
    w.Add(EmfRecord(emf::kChord).Rect(box).Point(east).Point(north));
    // A mapping with y upwards: east to north is still a quarter on the surface.
    w.SetMapMode(8).SetViewportExt(1, -1);
    w.Arc({0, -100, 200, 0}, {300, -50}, {100, 100});
    const auto paths = Paths(w.Finish());
    ASSERT_EQ(paths.size(), 5u);

    const PathData& ccw = paths[0].path;
    // An arc stays open and is stroked without a fill, even though the default brush is selected.
    EXPECT_EQ(ccw.Verbs(), (std::vector<Verb>{Verb::Move, Verb::Cubic}));
    ExpectPoint(ccw.Points().front(), {200, 50});
    ExpectPoint(ccw.Points().back(), {100, 0});
    EXPECT_EQ(paths[0].paint, PathPaint::Stroke);

    const PathData& cw = paths[1].path;
    EXPECT_EQ(Count(cw, Verb::Cubic), 3);
    // Point 3 ends the first cubic. The bottom of the ellipse there proves the turn goes the long
    // way round, which the shared end point could not show.
    ExpectPoint(cw.Points()[3], {100, 100});  // through the bottom
    ExpectPoint(cw.Points().back(), {100, 0});

    const PathData& pie = paths[2].path;
    EXPECT_EQ(pie.Verbs(), (std::vector<Verb>{Verb::Move, Verb::Line, Verb::Cubic, Verb::Close}));
    // A pie begins at the centre and has a line to the start of the arc. The chord below has
    // neither and closes straight from end to start.
    ExpectPoint(pie.Points()[0], {100, 50});
    EXPECT_EQ(paths[2].paint, PathPaint::FillAndStroke);
    EXPECT_EQ(paths[3].path.Verbs(), (std::vector<Verb>{Verb::Move, Verb::Cubic, Verb::Close}));

    const PathData& flipped = paths[4].path;
    EXPECT_EQ(Count(flipped, Verb::Cubic), 1);
    ExpectPoint(flipped.Points().front(), {200, 50});
    ExpectPoint(flipped.Points().back(), {100, 0});
}

// Six drawing records give five paths, as the malformed curve is skipped.
TEST(EmfRecords, PolygonsPolylinesAndBeziers) {
    EmfWriter w(PlainHeader());
    const PointL triangle[] = {{-10, -20}, {30, 0}, {0, 40}};
    // Read without a sign, -10 would come back as 65526. The last argument asks for 16-bit points.
    w.Poly(emf::kPolygon16, triangle, true);  // 16-bit points keep their sign
    // Set after the first polygon, so that one shows the default alternate rule and the next one
    // the winding rule.
    w.Words(emf::kSetPolyFillMode, {2});
    EmfRecord twice(emf::kPolyPolygon);
    // After the bounds come the number of polygons, the total of points and the count for each
    // polygon; the points follow in one run. The total must equal the sum of the counts, here 3 +
    // 3 = 6.
    twice.Rect({}).U32(2).U32(6).U32(3).U32(3);
    for (int i = 0; i < 2; ++i) {
        for (const PointL& p : triangle) {
            twice.Point(p);
        }
    }
    w.Add(twice);
    const PointL curve[] = {{0, 0}, {10, 0}, {20, 10}, {20, 20}};
    w.Poly(emf::kPolyBezier, curve);
    const PointL notACurve[] = {{0, 0}, {10, 0}, {20, 10}, {20, 20}, {5, 5}};
    w.Poly(emf::kPolyBezier, notACurve);  // 3n + 1 points or nothing
    w.MoveTo(100, 100);
    const PointL onwards[] = {{110, 100}, {110, 110}};
    // The current position becomes the first point, so two stored points give three in the path,
    // and the position moves on to (110, 110).
    w.Poly(emf::kPolylineTo16, onwards, true);
    w.LineTo(100, 110);  // continues from the end of the polyline
    const auto paths = Paths(w.Finish());
    ASSERT_EQ(paths.size(), 5u);

    EXPECT_EQ(paths[0].path.Points(), (std::vector<PointD>{{-10, -20}, {30, 0}, {0, 40}}));
    EXPECT_EQ(paths[0].path.Verbs().back(), Verb::Close);
    EXPECT_EQ(paths[0].rule, FillRule::Alternate);

    // Both triangles arrive in one path, not two draws, so the fill rule works across them
    // together.
    EXPECT_EQ(Count(paths[1].path, Verb::Move), 2);
    EXPECT_EQ(Count(paths[1].path, Verb::Close), 2);
    EXPECT_EQ(paths[1].rule, FillRule::Winding);
    EXPECT_EQ(paths[1].paint, PathPaint::FillAndStroke);

    EXPECT_EQ(paths[2].path.Verbs(), (std::vector<Verb>{Verb::Move, Verb::Cubic}));
    EXPECT_EQ(paths[2].paint, PathPaint::Stroke);

    EXPECT_EQ(paths[3].path.Points(), (std::vector<PointD>{{100, 100}, {110, 100}, {110, 110}}));
    EXPECT_EQ(paths[4].path.Points(), (std::vector<PointD>{{110, 110}, {100, 110}}));
}

// Between begin and end, shapes are collected and not painted. The count of two shows both that
// the lines and the rectangle inside the brackets draw nothing themselves and that the two failed
// strokes leave no trace.
TEST(EmfRecords, PathBracketsDrawOnlyWhenFilledOrStroked) {
    EmfWriter w(PlainHeader());
    w.Words(emf::kBeginPath, {});
    w.MoveTo(0, 0).LineTo(100, 0).LineTo(100, 100).Words(emf::kCloseFigure, {});
    // Joins the same path as a second figure, after the triangle that the close record has just
    // finished.
    w.Rectangle({200, 200, 300, 300});
    w.Words(emf::kEndPath, {});
    w.Add(EmfRecord(emf::kFillPath).Rect({}));
    // Stroking an unfinished path does nothing, nor does an aborted one.
    w.Words(emf::kBeginPath, {}).LineTo(5, 5).Add(EmfRecord(emf::kStrokePath).Rect({}));
    w.Words(emf::kAbortPath, {}).Add(EmfRecord(emf::kStrokePath).Rect({}));
    // Begins afresh after the aborted path; neither its point (5, 5) nor the figures already
    // filled may turn up here.
    w.Words(emf::kBeginPath, {}).MoveTo(1, 1).LineTo(2, 2).Words(emf::kEndPath, {});
    w.Add(EmfRecord(emf::kStrokeAndFillPath).Rect({}));
    const auto paths = Paths(w.Finish());
    ASSERT_EQ(paths.size(), 2u);

    EXPECT_EQ(paths[0].paint, PathPaint::Fill);
    EXPECT_EQ(paths[0].path.Verbs(),
              (std::vector<Verb>{Verb::Move, Verb::Line, Verb::Line, Verb::Close, Verb::Move,
                                 Verb::Line, Verb::Line, Verb::Line, Verb::Close}));
    EXPECT_EQ(paths[1].paint, PathPaint::FillAndStroke);
    // Filling an open figure adds no closing point to it.
    EXPECT_EQ(paths[1].path.Points(), (std::vector<PointD>{{1, 1}, {2, 2}}));
}

// Builds corners and verbs in the order the painter receives for a rectangle record, so whole
// paths can be compared for equality. Arguments are target pixels, with any scaling already
// applied.
PathData RectPath(double l, double t, double r, double b) {
    PathData p;
    p.MoveTo({l, t});
    p.LineTo({r, t});
    p.LineTo({r, b});
    p.LineTo({l, b});
    p.Close();
    return p;
}

// Clip changes are gathered and handed over when something is drawn, so each probe brings out the
// clip in force at that moment. Half scale and the shifted window origin make it visible which
// space a shape was given in.
TEST(EmfRecords, ClippingFollowsRectanglesRegionsPathsAndSavedStates) {
    EmfWriter w(PlainHeader());
    w.SetWindowOrg(-100, 0);  // moves logical rectangles, not region rectangles
    // The origin shifts x 0..400 to 100..500, and half scale makes that 50..250; y becomes 0..200.
    w.Add(EmfRecord(emf::kIntersectClipRect).Rect({0, 0, 400, 400}));
    Probe(w, {0, 0});
    w.SaveDc();
    // Made after the save, so the restore below must take this step away and leave the first one.
    w.Add(EmfRecord(emf::kExcludeClipRect).Rect({0, 0, 100, 100}));
    Probe(w, {0, 0});
    w.RestoreDc(-1);
    Probe(w, {0, 0});
    EmfRecord region(emf::kExtSelectClipRgn);
    // The size covers a 32-byte region header and two rectangles of 16 bytes. Changing the number
    // of rectangles means changing this size as well as the count and byte total in the header
    // below.
    region.U32(32 + 32).U32(kRgnOr);
    region.U32(32).U32(1).U32(2).U32(32).Rect({0, 0, 20, 20});
    region.Rect({0, 0, 10, 10}).Rect({10, 10, 20, 20});
    w.Add(region);
    // Changes without drawing in between reach the painter once.
    w.Words(emf::kBeginPath, {}).Rectangle({0, 0, 50, 50}).Words(emf::kEndPath, {});
    // The bracketed path becomes a clip step. It follows the region with no probe in between, so
    // both must show up together in clips[4].
    w.Words(emf::kSelectClipPath, {kRgnAnd});
    Probe(w, {0, 0});
    w.Words(emf::kExtSelectClipRgn, {0, kRgnCopy});  // no region: no clip
    Probe(w, {0, 0});
    const auto clips = PlayBytes(w.Finish(), kHalfScale).All<PaintLog::Clip>();

    // Five probes and the two resets make seven; handing over each change separately would give
    // more.
    ASSERT_EQ(clips.size(), 7u);  // reset, one before each probe, reset at the end
    const ClipStep intersect{ClipOp::Intersect, RectPath(50, 0, 250, 200), FillRule::Winding};
    EXPECT_TRUE(clips[0].steps.empty());
    EXPECT_EQ(clips[1].steps, std::vector<ClipStep>{intersect});
    ASSERT_EQ(clips[2].steps.size(), 2u);
    EXPECT_EQ(clips[2].steps[1].op, ClipOp::Subtract);
    EXPECT_EQ(clips[3].steps, std::vector<ClipStep>{intersect});  // restored
    ASSERT_EQ(clips[4].steps.size(), 3u);
    EXPECT_EQ(clips[4].steps[1].op, ClipOp::Unite);
    // One step holds both rectangles, eight points in all. They start at x = 0 and not 50, which
    // shows that the window origin was left out while the half scale was applied.
    EXPECT_EQ(
        clips[4].steps[1].area.Points(),
        (std::vector<PointD>{{0, 0}, {5, 0}, {5, 5}, {0, 5}, {5, 5}, {10, 5}, {10, 10}, {5, 10}}));
    EXPECT_EQ(clips[4].steps[2].op, ClipOp::Intersect);
    // Logical 0..50 moves to 100..150 and halves to 50..75: unlike the region, a path clip does
    // follow the window origin.
    EXPECT_EQ(clips[4].steps[2].area, RectPath(50, 0, 75, 25));
    EXPECT_TRUE(clips[5].steps.empty());
    EXPECT_TRUE(clips[6].steps.empty());
}

// Builds the record that creates a font: the fields in stored order, weight fixed at 700, and
// italic on. The escapement is in tenths of a degree.
EmfRecord Font(std::uint32_t index, std::int32_t height, std::int32_t escapement,
               std::string_view face) {
    EmfRecord r(emf::kExtCreateFontIndirectW);
    r.U32(index).I32(height).I32(0).I32(escapement).I32(0).I32(700);
    r.U8(1).U8(0).U8(0).U8(0).U32(0);  // italic
    r.Latin1AsUtf16(face);
    // The face name field has a fixed length of 32 units, so shorter names are filled up with
    // zeros. A longer name would not be cut and would push the record out of shape.
    for (std::size_t i = face.size(); i < 32; ++i) {
        r.U16(0);
    }
    return r;
}

// A text record whose characters are the given code units (wide) or bytes.
EmfRecord TextRecord(bool wide, PointL at, std::uint32_t options, RectL rect,
                     std::initializer_list<std::uint16_t> units) {
    EmfRecord r(wide ? emf::kExtTextOutW : emf::kExtTextOutA);
    r.Rect({}).U32(1).F32(1).F32(1);
    // The characters start at byte 76, straight after the fixed part: 8 bytes of type and size, 28
    // of bounds, mode and scales, and 40 from the position to the spacing offset written next.
    r.Point(at).U32(static_cast<std::uint32_t>(units.size())).U32(76).U32(options).Rect(rect);
    // A zero offset means that no spacing array follows.
    r.U32(0);
    for (std::uint16_t u : units) {
        if (wide) {
            r.U16(u);
        } else {
            // Keeps the low byte, so narrow text must be given as values up to 0xFF.
            r.U8(static_cast<std::uint8_t>(u));
        }
    }
    // Records must end on a four-byte boundary, and an odd number of characters would not.
    return r.Pad();
}

TEST(EmfRecords, TextWithItsFontColourAlignmentAndOptions) {
    EmfWriter w(PlainHeader());
    // A negative height measures the characters and not the cell, hence 20 pixels at half scale
    // and cellHeight false. The escapement of 900 is 90 degrees.
    w.Add(Font(1, -40, 900, "Arial")).SelectObject(1);
    // Colours keep red in the lowest byte, so 0x0000FF is red.
    w.Words(emf::kSetTextColor, {0x0000FF}).Words(emf::kSetBkColor, {0x00FF00});
    w.Words(emf::kSetTextAlign, {6 | 24});
    w.Add(TextRecord(true, {500, 500}, 2, {0, 0, 100, 100},
                     {'N', 'o', 'r', 'd', ' ', 0xE9, 0xD83E, 0xDDED, 0xDC00}));
    // With this alignment the position stored in the record, (900, 900), is ignored. The text
    // starts at the current position (10, 20), which is (5, 10) at half scale.
    w.SelectObject(kSystemFixedFont).Words(emf::kSetTextAlign, {1});  // from the current position
    w.MoveTo(10, 20).Add(TextRecord(false, {900, 900}, 0, {}, {0x80, 0xE9}));
    const PaintLog log = PlayBytes(w.Finish(), kHalfScale);
    const auto texts = log.All<PaintLog::Text>();
    ASSERT_EQ(texts.size(), 2u);

    const TextRun& nord = texts[0].run;
    // The surrogate pair 0xD83E 0xDDED becomes one four-byte character, U+1F9ED. The lone 0xDC00
    // has no partner and becomes the replacement character, U+FFFD.
    EXPECT_EQ(nord.text, "Nord \xC3\xA9\xF0\x9F\xA7\xAD\xEF\xBF\xBD");
    ExpectPoint(nord.origin, {250, 250});
    EXPECT_EQ(nord.font.face, "Arial");
    EXPECT_DOUBLE_EQ(nord.font.height, 20);
    EXPECT_FALSE(nord.font.cellHeight);
    EXPECT_EQ(nord.font.weight, 700);
    EXPECT_TRUE(nord.font.italic);
    EXPECT_NEAR(nord.angle, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(nord.hAlign, TextHAlign::Centre);
    EXPECT_EQ(nord.vAlign, TextVAlign::Baseline);
    EXPECT_EQ(nord.colour, (Rgb{255, 0, 0}));
    // The opaque option fills the rectangle with the background colour first.
    const auto fills = log.All<PaintLog::Path>();
    // The second text lacks the opaque option, so it adds no fill.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].brush.colour, (Rgb{0, 255, 0}));
    EXPECT_EQ(fills[0].path, RectPath(0, 0, 50, 50));

    const TextRun& euro = texts[1].run;
    // Byte 0x80 is the euro sign in Windows code page 1252; in Latin-1 it would be a control
    // character.
    EXPECT_EQ(euro.text, "\xE2\x82\xAC\xC3\xA9");
    ExpectPoint(euro.origin, {5, 10});
    EXPECT_TRUE(euro.font.fixedPitch);
    EXPECT_TRUE(euro.font.cellHeight);
    EXPECT_DOUBLE_EQ(euro.font.height, 8);
    EXPECT_EQ(euro.hAlign, TextHAlign::Left);
    EXPECT_EQ(euro.vAlign, TextVAlign::Top);
}

TEST(EmfRecords, BlocksWithoutSourceFillWithTheBrushOrPlainColours) {
    // Makes a block transfer to (10, 20), 30 wide and 40 high. The 14 zero words hold the source
    // position, transform and colour and the bitmap offsets and sizes; zero sizes mean that there
    // is no bitmap.
    auto blt = [](std::uint32_t rop) {
        EmfRecord r(emf::kBitBlt);
        r.Rect({}).I32(10).I32(20).I32(30).I32(40).U32(rop);
        for (int i = 0; i < 14; ++i) {
            r.U32(0);
        }
        return r;
    };
    EmfWriter w(PlainHeader());
    w.CreateBrush(1, kBsSolid, {1, 2, 3}).SelectObject(1);
    w.Add(blt(0x00F00021));  // the brush
    w.Add(blt(0x00000042));  // black
    w.Add(blt(0x00550009));  // inverts the surface
    w.Add(blt(0x005A0049));  // the brush, exclusive-or the surface
    w.Add(blt(0x00AA0029));  // leaves the surface: not drawn
    w.Add(blt(0x00CC0020));  // a copy without its bitmap: not drawn
    // Kept in a variable because the same bytes are played again at the end of the test.
    const std::vector<std::uint8_t> bytes = w.Finish();
    auto paths = Paths(bytes);
    // Operations that read the surface find white paper under the picture.
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0].path, RectPath(0, 0, 1000, 1000));
    EXPECT_EQ(paths[0].brush.colour, (Rgb{255, 255, 255}));
    // Drops the white paper so that the indices match the order of the blocks.
    paths.erase(paths.begin());
    // The record stores a size, so the far corner is 10 + 30 and 20 + 40.
    EXPECT_EQ(paths[0].path, RectPath(10, 20, 40, 60));
    EXPECT_EQ(paths[0].paint, PathPaint::Fill);
    EXPECT_EQ(paths[0].brush.colour, (Rgb{1, 2, 3}));
    EXPECT_EQ(paths[0].mix, Mix::Copy);
    EXPECT_EQ(paths[1].mix, Mix::Black);
    EXPECT_EQ(paths[2].mix, Mix::Not);
    EXPECT_EQ(paths[3].mix, Mix::Xor);
    EXPECT_EQ(paths[3].brush.colour, (Rgb{1, 2, 3}));

    // What the surface gets next paints over again.
    PaintLog log;
    RecordingPainter painter({1000, 1000}, log);
    // Plays straight into a painter that outlives the picture, so that its state can be tested
    // afterwards. The last block drawn used exclusive-or, and the path below must not inherit it.
    PlayEnhMetaFile(painter, *ParseEnhMetaFile(bytes), {0, 0, 1000, 1000});
    painter.DrawPath(RectPath(0, 0, 1, 1), FillRule::Winding, PathPaint::Fill);
    EXPECT_EQ(log.All<PaintLog::Path>().back().mix, Mix::Copy);
}

// A STRETCHDIBITS record of a bitmap given as rows of bytes, bottom row first
// unless `topDown`.
EmfRecord StretchDib(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                     std::vector<std::uint8_t> pixels, RectL dest, RectL source) {
    // A 40-byte bitmap header and four bytes per palette entry; the offset of the pixels below
    // depends on this.
    const std::uint32_t infoBytes = 40 + 4 * static_cast<std::uint32_t>(palette.size());
    EmfRecord r(emf::kStretchDiBits);
    r.Rect({}).I32(dest.left).I32(dest.top);
    r.I32(source.left).I32(source.top).I32(source.right).I32(source.bottom);
    // The fixed part of the record takes 80 bytes, so the bitmap information starts there and the
    // pixels follow it. A field added before this point would make both offsets wrong.
    r.U32(80).U32(infoBytes).U32(80 + infoBytes).U32(static_cast<std::uint32_t>(pixels.size()));
    r.U32(0).U32(0x00CC0020).I32(dest.right).I32(dest.bottom);
    r.U32(40).I32(width).I32(height).U16(1).U16(static_cast<std::uint16_t>(bits));
    r.U32(0).U32(0).U32(0).U32(0).U32(static_cast<std::uint32_t>(palette.size())).U32(0);
    for (std::uint32_t c : palette) {
        r.U32(c);
    }
    return r.Bytes(pixels).Pad();
}

TEST(EmfRecords, StretchedBitmapsComeTopRowFirst) {
    EmfWriter w(PlainHeader());
    // 2 x 2, 24 bits, bottom-up: blue green / then red white; rows padded to 8 bytes.
    w.Add(StretchDib(2, 2, 24, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0},
                     {100, 200, 300, 400}, {0, 0, 2, 2}));
    // 3 x 2, one bit, top-down, a two-colour palette; only the middle column.
    w.Add(StretchDib(3, -2, 1, {0x000000, 0xFF8000}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}, {0, 0, 10, 10},
                     {1, 0, 1, 2}));
    const auto images = PlayBytes(w.Finish()).All<PaintLog::Image>();
    ASSERT_EQ(images.size(), 2u);

    // The stored bytes run blue, green, red from the bottom row up. The picture has full alpha and
    // the top row first: red and white, then blue and green.
    EXPECT_EQ(images[0].picture.argb,
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));
    ExpectPoint(images[0].origin, {100, 200});
    // The edges are vectors from the origin and not corners: 300 across and 400 down.
    ExpectPoint(images[0].xEdge, {300, 0});
    ExpectPoint(images[0].yEdge, {0, 400});

    EXPECT_EQ(images[1].picture.width, 1);
    // The rows begin with the bits 101 and 010, so the middle column reads 0 then 1, which selects
    // the first and then the second palette entry. The picture is cut to that single column.
    EXPECT_EQ(images[1].picture.argb, (std::vector<std::uint32_t>{0xFF000000, 0xFFFF8000}));
}

TEST(EmfRecords, BitsToTheSurfaceKeepTheSourceSize) {
    // The same bitmap as a STRETCHDIBITS record would carry it, with the rows'
    // first scan line and count instead of a destination size.
    auto toDevice = [](std::uint32_t startScan, std::uint32_t scans) {
        EmfRecord stretched =
            StretchDib(2, 2, 24, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0},
                       {}, {0, 0, 2, 2});
        // Type and size, 8 bytes, are not part of the body, so the information at byte 80 of the
        // record is at 72 here.
        std::vector<std::uint8_t> body = stretched.Body();
        EmfRecord r(emf::kSetDiBitsToDevice);
        r.Rect({}).I32(100).I32(200).I32(0).I32(0).I32(2).I32(1);
        // This record has a fixed part of 76 bytes, which puts the rows at 76 + 40 = 116. Two rows
        // padded to 8 bytes make the 16.
        r.U32(76).U32(40).U32(116).U32(16).U32(0).U32(startScan).U32(scans);
        // The bitmap information and rows, from where the stretched record keeps them.
        return r.Bytes(std::span(body).subspan(72)).Pad();
    };
    EmfWriter w(PlainHeader());
    // Only the first record supplies both scan lines. The other two carry part of the bitmap and
    // are not drawn, hence the single image.
    w.Add(toDevice(0, 2)).Add(toDevice(1, 1)).Add(toDevice(0, 1));
    const auto images = PlayBytes(w.Finish()).All<PaintLog::Image>();
    ASSERT_EQ(images.size(), 1u);
    // Source rows of a bottom-up bitmap count from its bottom.
    EXPECT_EQ(images[0].picture.argb, (std::vector<std::uint32_t>{0xFF0000FF, 0xFF00FF00}));
    ExpectPoint(images[0].origin, {100, 200});
    // Two source pixels by one row cover just as much of the surface at this scale.
    ExpectPoint(images[0].xEdge, {2, 0});
    ExpectPoint(images[0].yEdge, {0, 1});
}

}  // namespace
