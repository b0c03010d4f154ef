// From a picture's logical units to the target surface's pixels: the world
// transform, the page mapping (map mode, window and viewport) and the frame
// stretched onto the target.
#pragma once

#include <cmath>
#include <cstdint>

#include "compass/emf.h"
#include "compass/emf_picture.h"

namespace orvalen {

namespace emf {

enum MapMode : std::uint32_t {
    kMmText = 1,
    kMmLoMetric = 2,
    kMmHiMetric = 3,
    kMmLoEnglish = 4,
    kMmHiEnglish = 5,
    kMmTwips = 6,
    kMmIsotropic = 7,
    kMmAnisotropic = 8,
};

inline bool ScalableMode(std::uint32_t mode) {
    return mode == kMmIsotropic || mode == kMmAnisotropic;
}

struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    PointD Apply(double x, double y) const {
        return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy};
    }
    PointD Linear(double x, double y) const { return {x * m11 + y * m21, x * m12 + y * m22}; }
    // This transform first, then `next`.
    Affine Then(const Affine& n) const {
        return {m11 * n.m11 + m12 * n.m21,      m11 * n.m12 + m12 * n.m22,
                m21 * n.m11 + m22 * n.m21,      m21 * n.m12 + m22 * n.m22,
                dx * n.m11 + dy * n.m21 + n.dx, dx * n.m12 + dy * n.m22 + n.dy};
    }
    double Det() const { return m11 * m22 - m12 * m21; }
    bool Finite() const {
        return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) &&
               std::isfinite(m22) && std::isfinite(dx) && std::isfinite(dy);
    }
};

// Far outside the surface nothing shows: device coordinates are kept within
// this many pixels of the origin, so that any file's drawing stays cheap.
inline constexpr double kCoordLimit = 100'000;

double Clamp(double v);
inline PointD Clamp(PointD p) {
    return {Clamp(p.x), Clamp(p.y)};
}

// The page mapping's part of the drawing state.
struct Page {
    std::uint32_t mapMode = kMmText;
    PointD windowOrg, viewportOrg;
    PointD windowExt{1, 1}, viewportExt{1, 1};  // as set; isotropic mode adjusts on use
};

// Reference-device pixels to the target, the frame stretched onto it axis by axis.
Affine FrameToTarget(const EmfPicture& pic, const TargetRect& target);
// The extents a fixed map mode implies; other modes get 1 by 1.
void FixedExtents(const EmfPicture& pic, std::uint32_t mode, PointD& window, PointD& viewport);
// Logical units to reference-device pixels.
Affine PageTransform(const EmfPicture& pic, const Page& page);

}  // namespace emf

}  // namespace orvalen
