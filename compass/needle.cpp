#include "compass/needle.h"

#include <cmath>

namespace orvalen {

namespace {

constexpr double kTipReach = 0.75;  // of the half-width and half-height
constexpr double kNeedleWidth = 10;
constexpr double kAntennaNeedleWidth = 4;
constexpr Rgb kAntennaNeedleColour{0, 90, 220};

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

PenSpec NeedlePen() {
    return PenSpec{Rgb{0, 0, 0}, kNeedleWidth, PenCap::Round};
}

PenSpec AntennaNeedlePen() {
    return PenSpec{kAntennaNeedleColour, kAntennaNeedleWidth, PenCap::Round};
}

}  // namespace orvalen
