#include "compass/needle.h"

#include <algorithm>
#include <cmath>

namespace orvalen {

namespace {

constexpr double kTipReach = 0.75;  // of the half-width and half-height
constexpr double kNeedleWidth = 10;
constexpr double kAntennaNeedleWidth = 4;
constexpr Rgb kAntennaNeedleColour{0, 90, 220};
constexpr int kMaxReach = 1 << 16;  // pixels; keeps the bounds' arithmetic in range

// The products stay within [-0.125, 0.875] of the side, so they fit an int;
// only a non-finite angle needs catching.
int Truncate(double v) {
    return std::isfinite(v) ? static_cast<int>(v) : 0;
}

}  // namespace

NeedlePoint NeedleCentre(int right, int bottom) {
    return {right / 2, bottom / 2};
}

NeedlePoint NeedleTip(double angle, int right, int bottom) {
    if (!std::isfinite(angle)) {
        return NeedleCentre(right, bottom);
    }
    const double y = (1 - std::cos(angle) * kTipReach) * bottom * 0.5;
    const double x = (std::sin(angle) * kTipReach + 1) * right * 0.5;
    return {Truncate(x), Truncate(y)};
}

PixelRect NeedleBounds(NeedlePoint a, NeedlePoint b, const PenSpec& pen) {
    // Round ends reach half the width from a point, the corners of square
    // ones that times the square root of two, and a thin pen one pixel.
    const double half = pen.thin                    ? 1
                        : pen.cap == PenCap::Square ? std::max(pen.width, 1.0) * std::sqrt(0.5)
                                                    : std::max(pen.width, 1.0) / 2;
    const int reach = static_cast<int>(std::ceil(half <= kMaxReach ? half : kMaxReach)) + 1;
    return {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach + 1,
            std::max(a.y, b.y) + reach + 1};
}

PenSpec NeedlePen() {
    return PenSpec{Rgb{0, 0, 0}, kNeedleWidth, PenCap::Round};
}

PenSpec AntennaNeedlePen() {
    return PenSpec{kAntennaNeedleColour, kAntennaNeedleWidth, PenCap::Round};
}

}  // namespace orvalen
