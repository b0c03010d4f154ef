// A painter that draws nothing and records every call in order, for tests.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "platform/painter.h"

namespace orvalen {

// The ordered result of painting, one variant entry per recorded call. Entries hold their data by
// value, except that a drawn layer is a shared link to its own log, so logs nest as layers do.
// Tests read entries directly when the order matters, or use All for one kind.
struct PaintLog {
    struct Clear {
        Rgb colour;
    };
    struct Pen {
        PenSpec pen;
    };
    struct Line {
        int x1, y1, x2, y2;
        PenSpec pen;  // the pen it was drawn with
    };
    struct LayerCreated {
        PixelSize size;
    };
    struct LayerDrawn {
        std::shared_ptr<const PaintLog> content;  // what was painted into the layer
        PixelSize size;
        int x, y;
    };
    struct LayerTransformed {
        std::shared_ptr<const PaintLog> content;
        PixelSize size;
        PointD origin, xEdge, yEdge;
    };
    struct Brush {
        BrushSpec brush;
    };
    struct Background {
        bool opaque;
        Rgb colour;
    };
    struct Clip {
        std::vector<ClipStep> steps;
    };
    struct Path {
        PathData path;
        FillRule rule;
        PathPaint paint;
        PenSpec pen;  // the current pen, brush and mix when it was drawn
        BrushSpec brush;
        Mix mix;
    };
    struct Text {
        TextRun run;
    };
    struct Image {
        Picture picture;
        PointD origin, xEdge, yEdge;
        Mix mix;
    };
    using Entry = std::variant<Clear, Pen, Line, LayerCreated, LayerDrawn, LayerTransformed, Brush,
                               Background, Clip, Path, Text, Image>;

    std::vector<Entry> entries;

    // Every entry of one kind, in order.
    template <class T>
    std::vector<T> All() const {
        // Copies the matches, so the result stays valid when the log grows. For the entries Clear,
        // Line, Line, All<Line>() gives two elements and All<Text>() none. T must be one of the
        // variant's types, or get_if does not compile.
        std::vector<T> out;
        for (const Entry& e : entries) {
            if (const T* t = std::get_if<T>(&e)) {
                out.push_back(*t);
            }
        }
        return out;
    }
};

// Appends to a log owned elsewhere, so entries survive the painter, and several painters can add
// to one log in turn. Pen, brush and mix start afresh with each painter.
class RecordingPainter : public Painter {
  public:
    RecordingPainter(PixelSize size, PaintLog& log);

    PixelSize Size() const override { return m_size; }
    void Clear(Rgb colour) override;
    void SetPen(const PenSpec& pen) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    std::unique_ptr<Layer> CreateLayer(PixelSize size) override;
    // Records layers of this kind only.
    void DrawLayer(const Layer& layer, int x, int y) override;
    void DrawLayerTransformed(const Layer& layer, PointD origin, PointD xEdge,
                              PointD yEdge) override;
    void SetBrush(const BrushSpec& brush) override;
    void SetBackground(bool opaque, Rgb colour) override;
    void SetClip(std::span<const ClipStep> clip) override;
    // Adds no entry of its own; the mix is seen only in the Path and Image entries made after it.
    void SetMix(Mix mix) override { m_mix = mix; }
    void DrawPath(const PathData& path, FillRule rule, PathPaint paint) override;
    void DrawText(const TextRun& run) override;
    void DrawImage(const Picture& picture, PointD origin, PointD xEdge, PointD yEdge) override;

  private:
    PixelSize m_size;
    // The log must outlive the painter.
    PaintLog& m_log;
    PenSpec m_pen;
    BrushSpec m_brush;
    Mix m_mix = Mix::Copy;
};

}  // namespace orvalen
