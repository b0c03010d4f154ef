// The drawing surface seen by the logic. The compass picture player and the
// needle draw through it; the Qt back end implements it with QPainter, the
// fakes record what was drawn.
//
// Every coordinate is in device pixels of the surface: origin at the top-left
// corner, x to the right, y downwards. The caller applies its own transforms.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace orvalen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

enum class PenCap { Round, Square, Flat };
enum class PenJoin { Round, Bevel, Miter };
enum class PenStyle {
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Alternate,
    Null
};  // Alternate: every other pixel

struct PenSpec {
    Rgb colour;
    double width = 1.0;  // device pixels; 0 is the thinnest line the surface draws
    PenCap cap = PenCap::Round;
    PenStyle style = PenStyle::Solid;
    PenJoin join = PenJoin::Round;
    // One pixel wide whatever `width` says: aliased, flat ends, through the
    // centres of the pixels nearest to the points, dashes counted in pixels.
    bool thin = false;
    bool operator==(const PenSpec&) const = default;
};

enum class HatchStyle {
    None,
    Horizontal,
    Vertical,
    ForwardDiagonal,
    BackwardDiagonal,
    Cross,
    DiagonalCross
};

struct BrushSpec {
    bool hollow = false;  // fills nothing
    Rgb colour;
    HatchStyle hatch = HatchStyle::None;  // lines in `colour` over the background
    // Tiles of this picture, repeated from the surface's origin, instead of `colour`.
    std::shared_ptr<const Picture> pattern = nullptr;
    bool operator==(const BrushSpec&) const = default;
};

struct PixelSize {
    int cx = 0, cy = 0;
    bool operator==(const PixelSize&) const = default;
};

// Pixels from (left, top) up to, not including, (right, bottom).
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect United(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

struct PointD {
    double x = 0, y = 0;
    bool operator==(const PointD&) const = default;
};

enum class FillRule { Alternate, Winding };

// Figures of straight and cubic segments. A figure starts with Move; Close
// joins its end to its start.
class PathData {
  public:
    enum class Verb : std::uint8_t { Move, Line, Cubic, Close };

    void MoveTo(PointD p) { Add(Verb::Move, {p}); }
    void LineTo(PointD p) { Add(Verb::Line, {p}); }
    void CubicTo(PointD c1, PointD c2, PointD end) { Add(Verb::Cubic, {c1, c2, end}); }
    void Close() { Add(Verb::Close, {}); }
    void Clear() {
        m_verbs.clear();
        m_points.clear();
    }

    bool Empty() const { return m_verbs.empty(); }
    // Move and Line take one point, Cubic three, Close none.
    const std::vector<Verb>& Verbs() const { return m_verbs; }
    const std::vector<PointD>& Points() const { return m_points; }
    bool operator==(const PathData&) const = default;

  private:
    void Add(Verb verb, std::initializer_list<PointD> points) {
        m_verbs.push_back(verb);
        m_points.insert(m_points.end(), points);
    }

    std::vector<Verb> m_verbs;
    std::vector<PointD> m_points;
};

enum class PathPaint { Fill, Stroke, FillAndStroke };

// The clip is the whole surface combined with each step in turn.
enum class ClipOp { Intersect, Unite, Xor, Subtract, Replace };
struct ClipStep {
    ClipOp op = ClipOp::Replace;
    PathData area;
    FillRule rule = FillRule::Alternate;
    bool operator==(const ClipStep&) const = default;
};

enum class TextHAlign { Left, Centre, Right };
enum class TextVAlign { Top, Baseline, Bottom };

struct FontSpec {
    std::string face;         // UTF-8; empty: the surface's default face
    double height = 16;       // device pixels
    bool cellHeight = false;  // height is ascent + descent rather than the em
    double stretch = 1.0;     // horizontal scale of the glyphs
    int weight = 400;         // 1 to 1000, 400 normal, 700 bold
    bool italic = false, underline = false, strikeOut = false;
    bool fixedPitch = false;
    double width = 0;  // average glyph width in device pixels; 0: the face's own
    bool operator==(const FontSpec&) const = default;
};

struct TextRun {
    PointD origin;     // the anchor named by the alignment
    std::string text;  // UTF-8
    FontSpec font;
    double angle = 0;  // radians, counter-clockwise as seen on the surface
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    Rgb colour;
    // Where each character's successor starts, in device pixels along the
    // baseline, one per character; empty: as the font spaces them.
    std::vector<double> advances;
    bool operator==(const TextRun&) const = default;
};

// How a drawing's colour S (pen, brush, glyph or image) combines with the
// surface's colour D, bit by bit: the sixteen functions of two inputs, in the
// order of their usual numbering.
enum class Mix : std::uint8_t {
    Black,           // 0
    NotMerge,        // ~(S | D)
    MaskNotSource,   // ~S & D
    NotCopy,         // ~S
    MaskSourceNot,   // S & ~D
    Not,             // ~D
    Xor,             // S ^ D
    NotMask,         // ~(S & D)
    Mask,            // S & D
    NotXor,          // ~(S ^ D)
    Nop,             // D
    MergeNotSource,  // ~S | D
    Copy,            // S
    MergeSourceNot,  // S | ~D
    Merge,           // S | D
    White,           // 1
};

class Painter;

// An off-screen image to render into once and copy from many times. It starts
// fully transparent.
class Layer {
  public:
    virtual ~Layer() = default;
    virtual PixelSize Size() const = 0;
    virtual Painter& Paint() = 0;
};

class Painter {
  public:
    virtual ~Painter() = default;

    virtual PixelSize Size() const = 0;

    // Fill the whole surface with a plain colour (no transform, no clip).
    virtual void Clear(Rgb colour) = 0;

    virtual void SetPen(const PenSpec& pen) = 0;
    // A straight line with the current pen, in device pixels.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

    virtual std::unique_ptr<Layer> CreateLayer(PixelSize size) = 0;
    // Copy a layer's pixels with its top-left corner at (x, y), over what is
    // there: transparent parts of the layer leave the surface as it was.
    virtual void DrawLayer(const Layer& layer, int x, int y) = 0;
    // The same, resampled smoothly onto a parallelogram: the layer's top-left
    // corner at `origin`, its top edge along `xEdge`, its left edge along `yEdge`.
    virtual void DrawLayerTransformed(const Layer& layer, PointD origin, PointD xEdge,
                                      PointD yEdge) = 0;

    virtual void SetBrush(const BrushSpec& brush) = 0;
    // Opaque: hatches, pen gaps and text cells are backed by `colour`.
    virtual void SetBackground(bool opaque, Rgb colour) = 0;
    // Empty: the whole surface.
    virtual void SetClip(std::span<const ClipStep> clip) = 0;
    // Applies to every later path, text and image; Copy paints over.
    virtual void SetMix(Mix mix) = 0;

    // Fills with the current brush and strokes with the current pen. Open
    // figures are closed for filling.
    virtual void DrawPath(const PathData& path, FillRule rule, PathPaint paint) = 0;
    virtual void DrawText(const TextRun& run) = 0;
    // The picture's top-left corner goes to `origin`, its top edge along
    // `xEdge` and its left edge along `yEdge` (both vectors from the origin).
    virtual void DrawImage(const Picture& picture, PointD origin, PointD xEdge, PointD yEdge) = 0;
};

}  // namespace orvalen
