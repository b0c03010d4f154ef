// The map in a window of its own, beside the main window: opened by its
// button or a double click on the compass, resizable, F11 or a double click
// for full screen. It never holds the program open: the main window's end
// closes it, and closing it leaves the main window as it was.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "map/map_compass.h"
#include "map/map_scene.h"
#include "platform/canvas_window.h"
#include "platform/dialog.h"

namespace orvalen {

class MapWindow : private CanvasEvents {
  public:
    // Opens at `geometry` on `host`; nothing opens on a host without windows
    // of their own.
    // With `cardReady`, its cards are made off the window thread and
    // `cardReady` runs (on that thread) when one waits: the window then calls
    // CardReady.
    MapWindow(DialogHost& host, std::string_view title, const CanvasGeometry& geometry,
              std::function<void()> cardReady = nullptr);
    ~MapWindow() override;
    MapWindow(const MapWindow&) = delete;
    MapWindow& operator=(const MapWindow&) = delete;

    bool IsOpen() const { return m_window != nullptr; }
    // Shows `scene`; the window is painted again only when it changed.
    void Show(const MapScene& scene);
    void Raise();
    // A card made off the window thread waits: painted at the next paint.
    void CardReady();
    // The size and place it had the last time it was seen open.
    CanvasGeometry LastGeometry() const;
    // How many times a card was made, for tests and benchmarks.
    int CardsMade() const { return m_compass.CardsMade(); }

  private:
    void OnCanvasPaint(Painter& painter) override;
    void OnCanvasToggleFullScreen() override;
    void OnCanvasClosed() override;

    std::unique_ptr<CanvasWindow> m_window;
    MapCompass m_compass;
    MapScene m_scene;
    CanvasGeometry m_lastGeometry;
};

}  // namespace orvalen
