/*
 * Keeps the latest scene and repaints it through the compass whenever the canvas asks; Show and
 * CardReady merely invalidate. A null m_window means closed, so every use tests it first and the
 * object can outlive its window.
 */
#include "window/map_window.h"

namespace orvalen {

MapWindow::MapWindow(DialogHost& host, std::string_view title, const CanvasGeometry& geometry,
                     std::function<void()> cardReady)
    : m_window(host.OpenCanvasWindow(title, geometry, *this)), m_lastGeometry(geometry) {
    if (cardReady) {
        m_compass.MakeCardsOffThread(std::move(cardReady));
    }
}

// The card maker stops before the window goes.
MapWindow::~MapWindow() {
    m_compass.StopMakingCards();
}

void MapWindow::CardReady() {
    if (m_window) {
        m_window->Invalidate();
    }
}

void MapWindow::Show(const MapScene& scene) {
    if (scene == m_scene) {
        return;
    }
    m_scene = scene;
    if (m_window) {
        m_window->Invalidate();
    }
}

void MapWindow::Raise() {
    if (m_window) {
        m_window->Raise();
    }
}

CanvasGeometry MapWindow::LastGeometry() const {
    return m_window ? m_window->Geometry() : m_lastGeometry;
}

void MapWindow::OnCanvasPaint(Painter& painter) {
    DrawMapScene(painter, m_compass, m_scene);
}

void MapWindow::OnCanvasToggleFullScreen() {
    if (m_window) {
        m_window->SetFullScreen(!m_window->Geometry().fullScreen);
    }
}

// The geometry is copied before the reset because LastGeometry falls back on it once the window is
// gone. A second call finds m_window null and keeps that copy.
void MapWindow::OnCanvasClosed() {
    if (m_window) {
        m_lastGeometry = m_window->Geometry();
        m_window.reset();
    }
}

}  // namespace orvalen
