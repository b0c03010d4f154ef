/*
 * Turns outlines on the globe into a metafile of a round map card, and draws a target on a
 * painter. ProjectArea brings rings into the plane about the centre, in kilometres, cutting long
 * edges and adding a rim ring where the area holds the antipode; ProjectedLand keeps the result
 * with its radius. BuildMapCard scales these rings to logical units through CardPoint and records
 * the card back to front, each layer covering the one before. DrawMapTarget uses the same
 * TargetCardPoint, so its path and dot agree with the card's when radius and heading are the same.
 */
#include "map/map_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "compass/compass_face.h"
#include "compass/emf_writer.h"
#include "geodesy/angle.h"

namespace orvalen {

namespace {

using emf::PointL;
using emf::RectL;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Edges are cut until they are this share of the radius on the map, over at
// most this many halvings; only near the map do they need it.
constexpr double kMaxEdgeShare = 0.01;
constexpr int kMaxHalvings = 12;
constexpr double kNearMapShare = 1.05;
// An edge still long after every halving runs round the antipode: it follows
// the rim, in steps of this many degrees.
constexpr double kNearRimShare = 0.98;
constexpr double kRimStepDeg = 2;
constexpr int kRimRingPoints = 360;

// Range rings: the largest round step that gives at least three rings, none
// closer to the rim than this share of the radius.
constexpr double kMinRingsPerRadius = 3;
constexpr double kRingRimGap = 0.02;

// GDI's numbers.
constexpr std::uint32_t kAlternate = 1;
constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kRgnAnd = 1;
constexpr std::uint32_t kRgnCopy = 5;
constexpr std::uint32_t kTaCentreBaseline = 6 | 24;
constexpr std::uint32_t kGmCompatible = 1;
constexpr std::uint32_t kFwNormal = 400;
constexpr std::uint32_t kFaceChars = 32;

// Object slots.
enum : std::uint32_t {
    // Slot 0 belongs to the metafile itself, so the objects start at 1, and kSlots, one past the
    // last, is the size of the handle table. New slots go before it.
    kPaperBrush = 1,
    kSeaBrush,
    kLandBrush,
    kInkBrush,
    kPathBrush,
    kSeaTwilightBrush,
    kLandTwilightBrush,
    kSeaNightBrush,
    kLandNightBrush,
    kTerminatorPen,
    kRingPen,
    kRimPen,
    kShortTickPen,
    kLongTickPen,
    kNorthPen,
    kLetterPen,
    kPathPen,
    kDotPen,
    kLabelFont,
    kSlots
};

// The face's colours are the compass card's (compass_face); the rings' is the map's own.
constexpr Rgb kRing{118, 142, 164};

// Radii and sizes in logical units.
constexpr int kTickInner = kMapDiscRadius + 10;
constexpr int kShortTickOuter = 875;
constexpr int kLongTickOuter = 915;
constexpr int kLetterRadius = 910;
constexpr LetterSize kLetter{42, 58};
constexpr int kLabelHeight = 80;
constexpr int kLabelGap = 14;  // between a ring and its label's baseline
constexpr int kHubRadius = 14;
// The dot is drawn over the needle (10 pixels wide on a box of about 200):
// it must stand out beside it.
constexpr int kDotRadius = 50;
constexpr int kPathWidth = 16;
constexpr int kDotOutline = 10;
constexpr int kTerminatorWidth = 5;

double Length(PlanePoint a, PlanePoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Distance from the centre to the segment a-b.
double DistanceFromCentre(PlanePoint a, PlanePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The nearest point is held between the ends: from (-10, 3) to (10, 3), t is 200 / 400 = 0.5
    // and the distance 3, though both ends are over 10 away. This is how Edge notices an edge that
    // crosses the map with both ends outside. Equal ends give t = 0.
    const double t = len2 > 0 ? std::clamp(-(a.x * dx + a.y * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx, a.y + t * dy);
}

// Projects closed rings about one centre. A straight edge between two projected points strays from
// the true outline, so Edge halves it on the globe and projects the middle until the pieces are
// short enough.
class RingProjector {
  public:
    RingProjector(GeoPoint centre, double radiusKm)
        : m_projection(centre),
          m_maxEdge(radiusKm * kMaxEdgeShare),
          m_nearMap(radiusKm * kNearMapShare) {}

    std::vector<PlanePoint> Project(const LandData::Ring& ring) const {
        std::vector<PlanePoint> out;
        if (ring.empty()) {
            return out;
        }
        out.reserve(ring.size());
        const PlanePoint first = m_projection.Forward(ring[0]);
        out.push_back(first);
        PlanePoint previous = first;
        // The last round, i equal to the size, is the closing edge back to the first point, cut
        // like the others. It reuses the first projection, and the repeated point is dropped
        // afterwards.
        for (std::size_t i = 1; i <= ring.size(); ++i) {
            const GeoPoint& b = ring[i % ring.size()];
            const PlanePoint pb = i == ring.size() ? first : m_projection.Forward(b);
            Edge(ring[i - 1], previous, b, pb, 0, out);
            previous = pb;
        }
        out.pop_back();  // the first point again
        return out;
    }

  private:
    // Appends the points after a, up to and with b.
    void Edge(GeoPoint a, PlanePoint pa, GeoPoint b, PlanePoint pb, int depth,
              std::vector<PlanePoint>& out) const {
        const double length = Length(pa, pb);
        // On a map of 1000 km, an edge is cut only if it is longer than 10 km and comes within
        // 1050 km of the centre. Others stay whole, which keeps distant coasts cheap.
        if (length > m_maxEdge && DistanceFromCentre(pa, pb) < m_nearMap) {
            if (depth < kMaxHalvings) {
                // The middle in latitude and longitude, the short way round: between 170 and -170
                // it lies at 180, not at 0. Each half appends only its own end, so the middle
                // enters the ring once and in order.
                const GeoPoint mid{(a.lat + b.lat) / 2, a.lon + AngleDifference(a.lon, b.lon) / 2};
                const PlanePoint pm = m_projection.Forward(mid);
                Edge(a, pa, mid, pm, depth + 1, out);
                Edge(mid, pm, b, pb, depth + 1, out);
                return;
            }
            // Adds only the points between the ends, and none unless both ends lie near the
            // antipode's circle; the edge's end follows below in either case.
            FollowRim(pa, pb, out);
        }
        out.push_back(pb);
    }

    static void FollowRim(PlanePoint pa, PlanePoint pb, std::vector<PlanePoint>& out) {
        const double rim = kAntipodeKm * kNearRimShare;
        if (std::hypot(pa.x, pa.y) < rim || std::hypot(pb.x, pb.y) < rim) {
            return;
        }
        const double from = std::atan2(pa.x, pa.y) / kRadiansPerDegree;
        const double turn = AngleDifference(from, std::atan2(pb.x, pb.y) / kRadiansPerDegree);
        // A turn of 9 degrees gives 4 steps and so points at 2.25, 4.5 and 6.75 degrees; the
        // caller adds the end. Below 4 degrees there is nothing to add, and with no steps the
        // division is never reached.
        const int steps = static_cast<int>(std::fabs(turn) / kRimStepDeg);
        for (int k = 1; k < steps; ++k) {
            out.push_back(PlaneFromPolar(kAntipodeKm, from + turn * k / steps));
        }
    }

    AzimuthalEquidistant m_projection;
    double m_maxEdge, m_nearMap;
};

// Compares bounding boxes, so a ring near a corner may pass though nothing of it shows. A ring
// that surrounds the map is kept, as it must be to fill the disc. The ring must not be empty.
bool MissesMap(const std::vector<PlanePoint>& ring, double radiusKm) {
    double minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
    for (const PlanePoint& p : ring) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return minX > radiusKm || maxX < -radiusKm || minY > radiusKm || maxY < -radiusKm;
}

double RingStep(double radiusKm) {
    const double most = radiusKm / kMinRingsPerRadius;
    double step = std::pow(10.0, std::floor(std::log10(most)));
    for (const double factor : {5.0, 2.0}) {
        if (step * factor <= most) {
            return step * factor;
        }
    }
    return step;
}

PointL Rounded(PointD p) {
    return {static_cast<std::int32_t>(std::lround(p.x)),
            static_cast<std::int32_t>(std::lround(p.y))};
}

// A poly-polygon or poly-polyline with 32-bit points.
EmfRecord PolyPoly(std::uint32_t type, const std::vector<std::vector<PointL>>& rings) {
    std::uint32_t total = 0;
    for (const auto& r : rings) {
        total += static_cast<std::uint32_t>(r.size());
    }
    EmfRecord rec(type);
    rec.Rect({-kCardHalf, -kCardHalf, kCardHalf, kCardHalf});
    rec.U32(static_cast<std::uint32_t>(rings.size())).U32(total);
    // The record holds the point counts of all the rings before the first point, hence two passes
    // over them.
    for (const auto& r : rings) {
        rec.U32(static_cast<std::uint32_t>(r.size()));
    }
    for (const auto& r : rings) {
        for (const PointL& p : r) {
            rec.Point(p);
        }
    }
    return rec;
}

EmfRecord Font(std::uint32_t slot, int height, std::string_view face) {
    EmfRecord r(emf::kExtCreateFontIndirectW);
    // A negative height asks GDI for the size of the em rather than of the cell; TextOut scales
    // its advances by the same em, so both need the same height.
    r.U32(slot).I32(-height).I32(0).I32(0).I32(0).U32(kFwNormal);
    r.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);  // italic ... pitch and family
    r.Latin1AsUtf16(face);
    for (std::size_t i = face.size(); i < kFaceChars; ++i) {
        r.U16(0);
    }
    return r;
}

// The advance of a label's character in thousandths of the em, as the
// usual sans-serif faces have it; players that place each character by
// these advances then space the label as its font would.
int Advance(char c) {
    switch (c) {
        case ' ':
            return 278;
        case 'k':
            return 500;
        case 'm':
            return 833;
        default:
            return 556;  // the digits
    }
}

EmfRecord TextOut(PointL at, std::string_view text, int height) {
    constexpr std::uint32_t kTextOffset = 76;  // from the record's start
    const auto chars = static_cast<std::uint32_t>(text.size());
    // The advances follow the text, which takes two bytes a character and is padded to four: the 7
    // characters of "5000 km" take 14 bytes, rounded up to 16, so the offset is 92. It must agree
    // with the Pad call below.
    const std::uint32_t dxOffset = kTextOffset + (chars * 2 + 3) / 4 * 4;
    std::vector<int> dx;
    int width = 0;
    for (const char c : text) {
        // Each advance is rounded by itself and the width sums the rounded ones: "500 km" at
        // height 80 gives 44 three times, 22, 40 and 67, together 261.
        dx.push_back(static_cast<int>(std::lround(height * Advance(c) / 1000.0)));
        width += dx.back();
    }
    EmfRecord r(emf::kExtTextOutW);
    r.Rect({at.x - width / 2, at.y - height, at.x + width / 2, at.y});
    r.U32(kGmCompatible).F32(1).F32(1);
    r.Point(at).U32(chars).U32(kTextOffset).U32(0).Rect({}).U32(dxOffset);
    r.Latin1AsUtf16(text).Pad();
    for (const int d : dx) {
        r.I32(d);
    }
    return r;
}

std::string RingLabel(double km) {
    return std::to_string(static_cast<long long>(std::lround(km))) + " km";
}

// Rings of the map plane on the card, without repeated points or rings too
// small to show.
std::vector<std::vector<PointL>> CardRings(const std::vector<std::vector<PlanePoint>>& rings,
                                           double radius) {
    std::vector<std::vector<PointL>> out;
    out.reserve(rings.size());
    for (const auto& ring : rings) {
        std::vector<PointL> points;
        points.reserve(ring.size());
        for (const PlanePoint& p : ring) {
            const PointL q = Rounded(CardPoint(p, radius));
            if (points.empty() || q.x != points.back().x || q.y != points.back().y) {
                points.push_back(q);
            }
        }
        if (points.size() >= 3) {
            out.push_back(std::move(points));
        }
    }
    return out;
}

// The sea and the land again in their twilight tone inside the dark area,
// then in their night tone inside the night, each clipped to its area.
void DrawGreyLine(EmfWriter& w, const GreyLine& line,
                  const std::vector<std::vector<PointL>>& landRings, double radius) {
    struct Shade {
        const std::vector<std::vector<PlanePoint>>& area;
        std::uint32_t sea, land;
    };
    // The night lies inside the dark area, so it must come second; the other way round, the
    // twilight tone would cover it.
    for (const Shade& shade : {Shade{line.dark, kSeaTwilightBrush, kLandTwilightBrush},
                               Shade{line.night, kSeaNightBrush, kLandNightBrush}}) {
        const auto area = CardRings(shade.area, radius);
        if (area.empty()) {
            continue;
        }
        // The path narrows the caller's clip to this area within the map disc. Restoring
        // afterwards gives the disc back, so that the next shade is not cut by this one and the
        // terminator is not cut by either.
        w.SaveDc();
        w.Words(emf::kBeginPath, {}).Add(PolyPoly(emf::kPolyPolygon, area));
        w.Words(emf::kEndPath, {}).Words(emf::kSelectClipPath, {std::int32_t(kRgnAnd)});
        w.SelectObject(emf::kNullPenObject).SelectObject(shade.sea);
        w.Ellipse(CardSquare({0, 0}, kMapDiscRadius));
        if (!landRings.empty()) {
            w.SelectObject(shade.land).Add(PolyPoly(emf::kPolyPolygon, landRings));
        }
        w.RestoreDc(-1);
    }
    auto edge = CardRings(line.terminator, radius);
    for (auto& ring : edge) {
        // A polyline does not close itself as a polygon does, so the first point is repeated.
        ring.push_back(ring.front());
    }
    if (!edge.empty()) {
        w.SelectObject(kTerminatorPen).SelectObject(emf::kNullBrushObject);
        w.Add(PolyPoly(emf::kPolyPolyline, edge));
    }
}

}  // namespace

// A setting that is not finite means the whole globe. Applying this to its own result changes
// nothing, so callers may pass a radius that is already limited.
double MapRadiusKm(double settingKm) {
    return std::isfinite(settingKm) ? std::clamp(settingKm, kMinMapRadiusKm, kAntipodeKm)
                                    : kAntipodeKm;
}

// The plane's y grows northward and the card's downward, hence the sign: on a map of 1000 km, a
// point 500 km north lands half a disc radius above the centre.
PointD CardPoint(PlanePoint p, double radiusKm) {
    const double scale = kMapDiscRadius / radiusKm;
    return {p.x * scale, -p.y * scale};
}

// A target beyond the map is held at the rim in its true direction: one 3000 km away on a map of
// 1000 km is drawn at 1000 km.
PointD TargetCardPoint(const MapTarget& target, double radiusKm) {
    return CardPoint(PlaneFromPolar(std::min(target.distanceKm, radiusKm), target.trueAzimuthDeg),
                     radiusKm);
}

std::vector<std::vector<PlanePoint>> ProjectArea(std::span<const LandData::Ring> rings,
                                                 bool holdsAntipode, GeoPoint centre,
                                                 double radiusKm) {
    std::vector<std::vector<PlanePoint>> out;
    const double radius = MapRadiusKm(radiusKm);
    const RingProjector projector(centre, radius);
    for (const LandData::Ring& ring : rings) {
        std::vector<PlanePoint> projected = projector.Project(ring);
        if (projected.size() >= 3 && !MissesMap(projected, radius)) {
            out.push_back(std::move(projected));
        }
    }
    // The projection spreads the antipode over the whole rim, so an area holding it lies outside
    // its own projected ring. With the rim added, the even-odd rule fills between the two; if the
    // other rings miss the map, the rim alone fills the disc. It must stay last, since
    // ProjectGreyLine removes the last ring to get the terminator.
    if (holdsAntipode) {
        std::vector<PlanePoint> rim;
        rim.reserve(kRimRingPoints);
        for (int k = 0; k < kRimRingPoints; ++k) {
            rim.push_back(PlaneFromPolar(kAntipodeKm, 360.0 * k / kRimRingPoints));
        }
        out.push_back(std::move(rim));
    }
    return out;
}

ProjectedLand::ProjectedLand(const LandData& land, GeoPoint centre, double radiusKm)
    : m_centre(centre),
      m_radiusKm(MapRadiusKm(radiusKm)),
      m_rings(ProjectArea(land.Rings(), land.Contains(Antipode(centre)), centre, radiusKm)) {}

std::vector<std::uint8_t> BuildMapCard(const ProjectedLand& land, const MapCardOptions& options) {
    const double radius = land.RadiusKm();
    const int mm = std::max(options.sizeMm, 1);
    // The frame is in hundredths of a millimetre, and the reference device has 1000 pixels across
    // mm millimetres, so bounds, frame and device describe one square.
    EmfWriter w({{0, 0, 999, 999}, {0, 0, mm * 100, mm * 100}, {1000, 1000}, {mm, mm}, kSlots});
    w.SetMapMode(emf::kAnisotropicMapMode)
        .SetWindowOrg(-kCardHalf, -kCardHalf)
        .SetWindowExt(2 * kCardHalf, 2 * kCardHalf)
        .SetViewportOrg(0, 0)
        .SetViewportExt(1000, 1000);
    // Turns the card against the heading, so that the heading points up: at 90 degrees, north at
    // (0, -r) moves to (-r, 0), the left side. Everything recorded from here on turns with it, the
    // target included.
    if (options.headingDeg != 0) {
        const double h = options.headingDeg * kRadiansPerDegree;
        w.WorldTransform({std::cos(h), -std::sin(h), std::sin(h), std::cos(h), 0, 0},
                         emf::kSetTransform);
    }

    w.CreateBrush(kPaperBrush, emf::kSolidBrushStyle, kCardPaper)
        .CreateBrush(kSeaBrush, emf::kSolidBrushStyle, kMapSea)
        .CreateBrush(kLandBrush, emf::kSolidBrushStyle, kMapLand)
        .CreateBrush(kInkBrush, emf::kSolidBrushStyle, kCardInk)
        .CreateBrush(kPathBrush, emf::kSolidBrushStyle, kMapPath)
        .CreateBrush(kSeaTwilightBrush, emf::kSolidBrushStyle, kMapSeaTwilight)
        .CreateBrush(kLandTwilightBrush, emf::kSolidBrushStyle, kMapLandTwilight)
        .CreateBrush(kSeaNightBrush, emf::kSolidBrushStyle, kMapSeaNight)
        .CreateBrush(kLandNightBrush, emf::kSolidBrushStyle, kMapLandNight)
        .CreatePen(kTerminatorPen, emf::kSolidPenStyle, kTerminatorWidth, kMapTerminator)
        .CreatePen(kRingPen, emf::kSolidPenStyle, 4, kRing)
        .CreatePen(kRimPen, emf::kSolidPenStyle, 12, kCardInk)
        .CreatePen(kShortTickPen, emf::kSolidPenStyle, 8, kCardInk)
        .CreatePen(kLongTickPen, emf::kSolidPenStyle, 16, kCardInk)
        .CreatePen(kNorthPen, emf::kSolidPenStyle, 20, kCardNorthRed)
        .CreatePen(kLetterPen, emf::kSolidPenStyle, 16, kCardInk)
        .CreatePen(kPathPen, emf::kSolidPenStyle, kPathWidth, kMapPath)
        .CreatePen(kDotPen, emf::kSolidPenStyle, kDotOutline, kCardWhite)
        .Add(Font(kLabelFont, kLabelHeight, "Arial"));

    // A round card, so that a turned card leaves nothing bare.
    w.SelectObject(emf::kNullPenObject)
        .SelectObject(kPaperBrush)
        .Ellipse(CardSquare({0, 0}, kCardHalf));
    w.SelectObject(kSeaBrush).Ellipse(CardSquare({0, 0}, kMapDiscRadius));

    // Clips land, night and range rings to the disc, as projected rings may reach far past it. The
    // matching restore must come before the rim and the ticks, which lie on or outside its edge.
    w.SaveDc();
    w.Words(emf::kBeginPath, {})
        .Ellipse(CardSquare({0, 0}, kMapDiscRadius))
        .Words(emf::kEndPath, {});
    w.Words(emf::kSelectClipPath, {std::int32_t(kRgnCopy)});
    const std::vector<std::vector<PointL>> rings = CardRings(land.Rings(), radius);
    // Makes the rings even-odd: a lake inside land, or a ring inside the added rim, stays bare.
    // DrawGreyLine relies on this mode for its clip paths too.
    w.Words(emf::kSetPolyFillMode, {std::int32_t(kAlternate)});
    if (!rings.empty()) {
        // Filled only: a coastline stroke would cost more than the fill.
        w.SelectObject(emf::kNullPenObject)
            .SelectObject(kLandBrush)
            .Add(PolyPoly(emf::kPolyPolygon, rings));
    }
    if (options.greyLine) {
        DrawGreyLine(w, *options.greyLine, rings, radius);
    }

    const double step = RingStep(radius);
    w.SelectObject(kRingPen).SelectObject(emf::kNullBrushObject);
    w.Words(emf::kSetBkMode, {std::int32_t(kTransparent)});
    w.Words(emf::kSetTextAlign, {std::int32_t(kTaCentreBaseline)});
    w.Add(EmfRecord(emf::kSetTextColor).Colour(kRing)).SelectObject(kLabelFont);
    // With a step of 200 on a map of 1000 km, rings stand at 200 to 800; the one at 1000 is past
    // the limit of 980 and would fall on the rim.
    for (double km = step; km < radius * (1 - kRingRimGap); km += step) {
        const int r = static_cast<int>(std::lround(km / radius * kMapDiscRadius));
        w.Ellipse(CardSquare({0, 0}, r));
        w.Add(TextOut({0, -r - kLabelGap}, RingLabel(km), kLabelHeight));
    }
    w.RestoreDc(-1);

    w.SelectObject(kRimPen)
        .SelectObject(emf::kNullBrushObject)
        .Ellipse(CardSquare({0, 0}, kMapDiscRadius));
    w.SelectObject(kShortTickPen);
    DrawCardTicks(w, 10, 30, kTickInner, kShortTickOuter);
    w.SelectObject(kLongTickPen);
    DrawCardTicks(w, 30, 90, kTickInner, kLongTickOuter);
    DrawCardLetters(w, kLetterRadius, kLetter, kNorthPen, kLetterPen, ShownWestLetter());

    if (options.target) {
        // The azimuth is used without the heading, because the world transform already turns this
        // point with the card.
        const PointL dot = Rounded(TargetCardPoint(*options.target, radius));
        w.SelectObject(kPathPen).MoveTo(0, 0).LineTo(dot.x, dot.y);
        w.SelectObject(kDotPen).SelectObject(kPathBrush).Ellipse(CardSquare(dot, kDotRadius));
    }
    w.SelectObject(emf::kNullPenObject)
        .SelectObject(kInkBrush)
        .Ellipse(CardSquare({0, 0}, kHubRadius));
    return w.Finish();
}

void DrawMapTarget(Painter& painter, PixelSize surface, const MapTarget& target, double radiusKm,
                   double headingDeg) {
    DrawMapTarget(painter, PixelRect{0, 0, surface.cx, surface.cy}, target, radiusKm, headingDeg);
}

void DrawMapTarget(Painter& painter, const PixelRect& area, const MapTarget& target,
                   double radiusKm, double headingDeg) {
    const double r = MapRadiusKm(radiusKm);
    // A painter has no card transform here, so the heading is taken off the azimuth instead: a
    // target at 90 degrees with a heading of 30 is drawn at 60. Pass the radius and heading of the
    // card underneath, or the dot will not match the map.
    const PointD card = TargetCardPoint({target.distanceKm, target.trueAzimuthDeg - headingDeg}, r);
    const double width = area.right - area.left, height = area.bottom - area.top;
    // Each axis has its own scale, so in an area that is not square the dot is stretched just as
    // the card is. Pen widths take the smaller scale, as a stroke has only one width.
    const double sx = width / (2.0 * kCardHalf), sy = height / (2.0 * kCardHalf);
    const PointD centre{area.left + width / 2.0, area.top + height / 2.0};
    const PointD dot{centre.x + card.x * sx, centre.y + card.y * sy};
    PathData path;
    path.MoveTo(centre);
    path.LineTo(dot);
    painter.SetPen({kMapPath, kPathWidth * std::min(sx, sy), PenCap::Round});
    painter.DrawPath(path, FillRule::Winding, PathPaint::Stroke);

    PathData disc;
    const double rx = kDotRadius * sx, ry = kDotRadius * sy;
    constexpr int kSides = 24;
    // Corners stand every 15 degrees; the first is not repeated, since closing the path joins the
    // last to it.
    for (int k = 0; k < kSides; ++k) {
        const double a = 2 * std::numbers::pi * k / kSides;
        const PointD p{dot.x + rx * std::cos(a), dot.y + ry * std::sin(a)};
        if (k == 0) {
            disc.MoveTo(p);
        } else {
            disc.LineTo(p);
        }
    }
    disc.Close();
    painter.SetPen({kCardWhite, kDotOutline * std::min(sx, sy), PenCap::Round});
    painter.SetBrush({false, kMapPath, HatchStyle::None});
    painter.DrawPath(disc, FillRule::Winding, PathPaint::FillAndStroke);
}

}  // namespace orvalen
