/*
 * Shows the map in its own window and passes what the user does there to a CanvasEvents receiver.
 * Painting, the full-screen keys, a left double click and closing each become one call on it, and
 * the receiver decides what follows. The outer object steers the widget through a guarded pointer,
 * since the widget may be deleted first along with its Qt parent. Its destructor cuts the receiver
 * off before the widget goes.
 */
#include "platform/qt/qt_canvas_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_widgets.h"

namespace orvalen {

bool PlatformPlacesWindows() {
    // A prefix test, so that variants such as "wayland-egl" count too.
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

CanvasWidget::CanvasWidget(QWidget* owner, CanvasEvents& events)
    : QWidget(owner, Qt::Window), m_events(&events) {
    // The image covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 1.5 a 400 x 300 widget gets a 600 x 450 image.
    const QSize pixels = size() * ratio;
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_RGB32);
    }
    // Painted in device pixels; shown at the screen's ratio.
    m_image.setDevicePixelRatio(1);
    if (m_events != nullptr) {
        QtPainter painter(m_image);
        m_events->OnCanvasPaint(painter);
    }
    // Without the ratio, 600 pixels would be drawn 600 units wide and overflow the 400-unit
    // widget.
    m_image.setDevicePixelRatio(ratio);
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_image);
}

void CanvasWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F11 && m_events != nullptr) {
        m_events->OnCanvasToggleFullScreen();
        return;
    }
    // Escape only leaves full screen; in a normal window it goes on to QWidget.
    if (e->key() == Qt::Key_Escape && isFullScreen() && m_events != nullptr) {
        m_events->OnCanvasToggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && m_events != nullptr) {
        m_events->OnCanvasToggleFullScreen();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

void CanvasWidget::closeEvent(QCloseEvent* e) {
    e->accept();
    if (m_events != nullptr) {
        // The owner destroys the window object, which deletes this widget
        // later, once the event is over.
        m_events->OnCanvasClosed();
    }
}

QtCanvasWindow::QtCanvasWindow(QWidget* owner, std::string_view title,
                               const CanvasGeometry& geometry, CanvasEvents& events)
    : m_widget(new CanvasWidget(owner, events)) {
    m_widget->setWindowTitle(ToQt(title));
    m_widget->resize(geometry.size.cx, geometry.size.cy);
    if (geometry.position && PlatformPlacesWindows()) {
        m_widget->move(geometry.position->x, geometry.position->y);
    }
    if (geometry.fullScreen) {
        m_widget->showFullScreen();
    } else {
        m_widget->show();
    }
}

QtCanvasWindow::~QtCanvasWindow() {
    if (m_widget) {
        // This may run inside the widget's own closeEvent, hence the deferred deletion; once
        // detached, a late event reaches nobody.
        m_widget->DetachEvents();
        m_widget->hide();
        m_widget->deleteLater();
    }
}

PixelSize QtCanvasWindow::Size() const {
    if (!m_widget) {
        return {};
    }
    // The same product as in paintEvent, so this is the size of the painted image.
    const QSize pixels = m_widget->size() * m_widget->devicePixelRatioF();
    return {pixels.width(), pixels.height()};
}

void QtCanvasWindow::Invalidate() {
    if (m_widget) {
        m_widget->update();
    }
}

void QtCanvasWindow::SetFullScreen(bool on) {
    if (!m_widget) {
        return;
    }
    if (on) {
        m_widget->showFullScreen();
    } else {
        m_widget->showNormal();
    }
}

CanvasGeometry QtCanvasWindow::Geometry() const {
    CanvasGeometry g;
    if (!m_widget) {
        return g;
    }
    g.fullScreen = m_widget->isFullScreen();
    // In full screen the size to keep is the one the window returns to.
    const QRect normal = g.fullScreen ? m_widget->normalGeometry() : m_widget->geometry();
    g.size = {normal.width(), normal.height()};
    if (PlatformPlacesWindows()) {
        // Out of full screen, pos() is the frame's corner, which the constructor's move() takes.
        const QPoint corner = g.fullScreen ? normal.topLeft() : m_widget->pos();
        g.position = ScreenPoint{corner.x(), corner.y()};
    }
    return g;
}

void QtCanvasWindow::Raise() {
    if (m_widget) {
        m_widget->raise();
        m_widget->activateWindow();
    }
}

}  // namespace orvalen
