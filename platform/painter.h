// The drawing surface seen by the logic. The compass picture player and the
// needle draw through it; the Qt back end implements it with QPainter, the
// fakes record what was drawn.
#pragma once

#include <cstdint>
#include <memory>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

enum class PenCap { Round, Square, Flat };

struct PenSpec {
    Rgb colour;
    double width = 1.0;  // device pixels
    PenCap cap = PenCap::Round;
    bool operator==(const PenSpec&) const = default;
};

struct PixelSize {
    int cx = 0, cy = 0;
    bool operator==(const PixelSize&) const = default;
};

class Painter;

// An off-screen image to render into once and copy from many times.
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
    // Copy a layer's pixels with its top-left corner at (x, y).
    virtual void DrawLayer(const Layer& layer, int x, int y) = 0;
};
