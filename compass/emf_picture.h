// The parsed form of an enhanced metafile, shared by the reader and the
// player. Every record kept here has passed the reader's checks: sizes and
// counts agree with the file, and every index points inside the pools.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/painter.h"
#include "platform/picture.h"

namespace orvalen {

namespace emf {

// Record types (the numbers every enhanced metafile uses).
enum RecordType : std::uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetPixelV = 15,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kAngleArc = 41,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kArcTo = 55,
    kSetArcDirection = 57,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kComment = 70,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
};

inline constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"

struct PointL {
    std::int32_t x = 0, y = 0;
};

struct RectL {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// A run of points in EmfPicture::points.
struct PointRun {
    std::uint32_t first = 0, count = 0;
};

enum class PolyKind { Bezier, Polygon, Polyline, BezierTo, PolylineTo };
struct Poly {
    PolyKind kind;
    PointRun points;
};

// Several polygons or polylines; their point counts are in
// EmfPicture::polyCounts and add up to points.count.
struct PolyPoly {
    bool polygons;
    std::uint32_t firstCount, polyCount;
    PointRun points;
};

struct Extent {
    bool viewport;
    std::int32_t cx, cy;
};

struct Origin {
    bool viewport;
    std::int32_t x, y;
};

struct ScaleExtent {
    bool viewport;
    std::int32_t xNum, xDenom, yNum, yDenom;
};

enum class SettingKind {
    MapMode,
    BkMode,
    PolyFillMode,
    TextAlign,
    TextColour,
    BkColour,
    ArcDirection,
    Rop2
};
struct Setting {
    SettingKind kind;
    std::uint32_t value;
};

struct MoveTo {
    PointL p;
};

struct LineTo {
    PointL p;
};

struct ClipRect {
    bool exclude;
    RectL rect;
};

struct SaveDc {};

struct RestoreDc {
    std::int32_t which;  // negative: relative to the newest
};

inline constexpr std::uint32_t kSetTransform = 4;  // the mode that replaces the transform
struct WorldTransform {
    float m11, m12, m21, m22, dx, dy;  // as the file has them, in Xform's order
    std::uint32_t mode;                // 1 identity, 2 left multiply, 3 right multiply, 4 set
};

struct PenDef {
    std::uint32_t style;  // style, end cap, join and type bits
    std::uint32_t width;  // logical units; 0 one pixel
    Rgb colour;
    bool extended;  // from an extended pen, whose type bits count
    bool hollowBrush;
};

inline constexpr std::uint32_t kNoImage = 0xFFFFFFFF;
struct BrushDef {
    std::uint32_t style;
    Rgb colour;
    std::uint32_t hatch;
    std::uint32_t pattern = kNoImage;  // index in EmfPicture::images
    bool monochrome =
        false;  // the pattern's dark pixels take the text colour, light ones the background
};

struct FontDef {
    std::int32_t height, escapement, weight;
    bool italic, underline, strikeOut, fixedPitch;
    std::string face;          // UTF-8
    std::int32_t width = 0;    // average character width; 0 the face's own
    std::uint8_t charset = 0;  // 2: a symbol font's own encoding
};

// Fonts are kept apart, as their names would make every record larger.
struct FontRef {
    std::uint32_t font;  // index in EmfPicture::fonts
};

struct CreateObject {
    std::uint32_t index;
    std::variant<PenDef, BrushDef, FontRef> object;
};

struct SelectObject {
    std::uint32_t index;
};

struct DeleteObject {
    std::uint32_t index;
};

enum class BoxKind { Ellipse, Rectangle, RoundRect, Arc, Chord, Pie, ArcTo };
struct Box {
    BoxKind kind;
    RectL box;
    PointL a, b;  // corner size for RoundRect; start and end radials for the arcs
};

struct AngleArc {
    PointL centre;
    std::uint32_t radius;
    float start, sweep;  // degrees
};

enum class PathOpKind { Begin, End, CloseFigure, Fill, Stroke, StrokeAndFill, Abort, SelectClip };
struct PathOp {
    PathOpKind kind;
    std::uint32_t mode;  // the region mode of SelectClip
};

// Rectangles in reference-device pixels, in EmfPicture::rects.
struct ClipRegion {
    std::uint32_t mode;
    std::uint32_t firstRect, rectCount;
};

// A destination rectangle filled without a source bitmap.
struct PatBlt {
    RectL dest;  // left, top, width, height in logical units
    std::uint32_t rop;
};

// A block from a source bitmap, combined with the surface by a raster
// operation of source, brush and surface.
struct Bitmap {
    RectL dest;           // left, top, width, height in logical units
    std::uint32_t image;  // index in EmfPicture::images
    std::uint32_t rop;
};

struct Pixel {
    PointL p;
    Rgb colour;
};

// The characters of a text record, kept apart so that records stay small.
struct TextContent {
    std::u32string chars;
    std::vector<std::int32_t> advances;  // logical units, one per character, or none
};

struct Text {
    PointL reference;
    std::uint32_t options;
    RectL rect;
    std::uint32_t content;  // index in EmfPicture::texts
};

using Record =
    std::variant<Poly, PolyPoly, Extent, Origin, ScaleExtent, Setting, MoveTo, LineTo, ClipRect,
                 SaveDc, RestoreDc, WorldTransform, CreateObject, SelectObject, DeleteObject, Box,
                 AngleArc, PathOp, ClipRegion, PatBlt, Bitmap, Pixel, Text>;

}  // namespace emf

class EmfPicture {
  public:
    emf::RectL bounds;        // reference-device pixels
    emf::RectL frame;         // 0.01 mm, inclusive
    emf::PointL deviceSize;   // reference device in pixels
    emf::PointL millimetres;  // reference device in millimetres
    std::uint32_t handleCount = 0;

    std::vector<emf::Record> records;
    std::vector<emf::PointL> points;
    std::vector<std::uint32_t> polyCounts;
    std::vector<emf::RectL> rects;
    std::vector<Picture> images;
    std::vector<emf::TextContent> texts;
    std::vector<emf::FontDef> fonts;
    // Some record combines its colours with what the surface already shows.
    bool readsSurface = false;
};

}  // namespace orvalen
