// The painter on a QImage, with QPainter. The host owns the image; what is
// drawn is in the image once the painter is destroyed.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/painter.h"

namespace orvalen {

class QtPainter : public Painter {
  public:
    explicit QtPainter(QImage& image);
    // Changes no pixel outside `limit`, whatever the clip asked for later.
    QtPainter(QImage& image, const QRect& limit);
    ~QtPainter() override;
    QtPainter(const QtPainter&) = delete;
    QtPainter& operator=(const QtPainter&) = delete;

    PixelSize Size() const override;
    void Clear(Rgb colour) override;
    void SetPen(const PenSpec& pen) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    // A transparent image of the same kind.
    std::unique_ptr<Layer> CreateLayer(PixelSize size) override;
    // Draws layers made by a QtPainter; others are ignored.
    void DrawLayer(const Layer& layer, int x, int y) override;
    void DrawLayerTransformed(const Layer& layer, PointD origin, PointD xEdge,
                              PointD yEdge) override;
    void SetBrush(const BrushSpec& brush) override;
    void SetBackground(bool opaque, Rgb colour) override;
    void SetClip(std::span<const ClipStep> clip) override;
    void SetMix(Mix mix) override;
    void DrawPath(const PathData& path, FillRule rule, PathPaint paint) override;
    void DrawText(const TextRun& run) override;
    void DrawImage(const Picture& picture, PointD origin, PointD xEdge, PointD yEdge) override;

  private:
    QImage& m_image;
    QRect m_limit;
    bool m_limited;
    QPainter m_painter;
    QPen m_pen;
    bool m_thinPen = false;
    QBrush m_brush;
    Mix m_mix = Mix::Copy;
};

}  // namespace orvalen
