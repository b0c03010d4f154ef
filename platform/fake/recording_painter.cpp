/*
 * Turns drawing calls into PaintLog entries instead of pixels. Pen, brush and mix are also kept as
 * current state and copied into the later entries that use them, so a test can check one entry
 * without replaying those before it. A layer has a log and a painter of its own, and drawing the
 * layer links that log into the target's entry.
 */
#include "platform/fake/recording_painter.h"

namespace orvalen {

namespace {

class RecordingLayer : public Layer {
  public:
    explicit RecordingLayer(PixelSize size)
        : m_content(std::make_shared<PaintLog>()), m_painter(size, *m_content) {}

    PixelSize Size() const override { return m_painter.Size(); }
    Painter& Paint() override { return m_painter; }
    // Shared ownership keeps the log alive in recorded entries after the layer is gone; what is
    // painted into the layer later shows there too.
    std::shared_ptr<const PaintLog> Content() const { return m_content; }

  private:
    // Must be declared before m_painter, which takes a reference to this log when it is built.
    std::shared_ptr<PaintLog> m_content;
    RecordingPainter m_painter;
};

}  // namespace

RecordingPainter::RecordingPainter(PixelSize size, PaintLog& log) : m_size(size), m_log(log) {}

void RecordingPainter::Clear(Rgb colour) {
    m_log.entries.emplace_back(PaintLog::Clear{colour});
}

void RecordingPainter::SetPen(const PenSpec& pen) {
    m_pen = pen;
    m_log.entries.emplace_back(PaintLog::Pen{pen});
}

void RecordingPainter::DrawLine(int x1, int y1, int x2, int y2) {
    m_log.entries.emplace_back(PaintLog::Line{x1, y1, x2, y2, m_pen});
}

std::unique_ptr<Layer> RecordingPainter::CreateLayer(PixelSize size) {
    // Only the creation is logged here; what is painted into the layer goes to the layer's own
    // log.
    m_log.entries.emplace_back(PaintLog::LayerCreated{size});
    return std::make_unique<RecordingLayer>(size);
}

void RecordingPainter::DrawLayer(const Layer& layer, int x, int y) {
    // A layer of another class has no PaintLog to link, so it leaves no entry.
    if (const auto* recording = dynamic_cast<const RecordingLayer*>(&layer)) {
        m_log.entries.emplace_back(PaintLog::LayerDrawn{recording->Content(), layer.Size(), x, y});
    }
}

void RecordingPainter::DrawLayerTransformed(const Layer& layer, PointD origin, PointD xEdge,
                                            PointD yEdge) {
    if (const auto* recording = dynamic_cast<const RecordingLayer*>(&layer)) {
        m_log.entries.emplace_back(
            PaintLog::LayerTransformed{recording->Content(), layer.Size(), origin, xEdge, yEdge});
    }
}

void RecordingPainter::SetBrush(const BrushSpec& brush) {
    m_brush = brush;
    m_log.entries.emplace_back(PaintLog::Brush{brush});
}

void RecordingPainter::SetBackground(bool opaque, Rgb colour) {
    // Not kept as state: Text entries carry no background, so a test must look for the last
    // Background entry before them.
    m_log.entries.emplace_back(PaintLog::Background{opaque, colour});
}

void RecordingPainter::SetClip(std::span<const ClipStep> clip) {
    // A span does not own its steps, so they are copied for the entry to outlive the caller's
    // array.
    m_log.entries.emplace_back(PaintLog::Clip{{clip.begin(), clip.end()}});
}

void RecordingPainter::DrawPath(const PathData& path, FillRule rule, PathPaint paint) {
    m_log.entries.emplace_back(PaintLog::Path{path, rule, paint, m_pen, m_brush, m_mix});
}

void RecordingPainter::DrawText(const TextRun& run) {
    m_log.entries.emplace_back(PaintLog::Text{run});
}

void RecordingPainter::DrawImage(const Picture& picture, PointD origin, PointD xEdge,
                                 PointD yEdge) {
    m_log.entries.emplace_back(PaintLog::Image{picture, origin, xEdge, yEdge, m_mix});
}

}  // namespace orvalen
