// A window of its own beside a dialog, resizable and non-modal, that shows
// one drawing surface: the map's window. The dialog that opens it keeps
// working; closing the dialog closes it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/painter.h"

namespace orvalen {

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The window's place: its size and its corner on the screen when not full
// screen, and whether it is full screen.
struct CanvasGeometry {
    PixelSize size{600, 600};
    // Where the platform lets a program place its windows and tells where
    // they are (X11); none on a Wayland session.
    std::optional<ScreenPoint> position;
    bool fullScreen = false;
    bool operator==(const CanvasGeometry&) const = default;
};

// What happens to the window, on the dialog's thread.
class CanvasEvents {
  public:
    virtual ~CanvasEvents() = default;
    // The whole surface, at its present size.
    virtual void OnCanvasPaint(Painter& painter) = 0;
    // F11 or a double click.
    virtual void OnCanvasToggleFullScreen() = 0;
    // The user closed the window; the owner may destroy it from here.
    virtual void OnCanvasClosed() = 0;
};

class CanvasWindow {
  public:
    // Destroying the object closes the window.
    virtual ~CanvasWindow() = default;
    virtual PixelSize Size() const = 0;
    // Repaints the whole surface soon (OnCanvasPaint).
    virtual void Invalidate() = 0;
    virtual void SetFullScreen(bool on) = 0;
    // The size and place it has out of full screen, and whether it is full screen.
    virtual CanvasGeometry Geometry() const = 0;
    // Brings it to the front.
    virtual void Raise() = 0;
};

}  // namespace orvalen
