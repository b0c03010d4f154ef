// The map's window on Qt: a top-level widget owned by the dialog's window,
// so that the dialog's modal run does not block it, painted through
// QtPainter into an image the size of the window.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string_view>

#include "platform/canvas_window.h"

namespace orvalen {

class CanvasWidget : public QWidget {
  public:
    CanvasWidget(QWidget* owner, CanvasEvents& events);

    void DetachEvents() { m_events = nullptr; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    CanvasEvents* m_events;
    QImage m_image;
};

class QtCanvasWindow : public CanvasWindow {
  public:
    QtCanvasWindow(QWidget* owner, std::string_view title, const CanvasGeometry& geometry,
                   CanvasEvents& events);
    ~QtCanvasWindow() override;

    PixelSize Size() const override;
    void Invalidate() override;
    void SetFullScreen(bool on) override;
    CanvasGeometry Geometry() const override;
    void Raise() override;

    QWidget* Widget() const { return m_widget; }

  private:
    QPointer<CanvasWidget> m_widget;
};

// Whether windows can be placed and their place known: not on Wayland.
bool PlatformPlacesWindows();

}  // namespace orvalen
