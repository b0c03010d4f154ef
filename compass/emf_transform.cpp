/*
 * Builds the two scalings that carry a picture to its target. PageTransform takes logical units to
 * reference-device pixels and FrameToTarget takes those to the target, so they chain with Then in
 * that order. Neither rotates or shears. Zero extents or sizes are not refused: they leave
 * infinite or NaN entries, which Affine::Finite detects.
 */
#include "compass/emf_transform.h"

#include <algorithm>

namespace orvalen {

namespace emf {

double Clamp(double v) {
    // A NaN fails both comparisons inside std::clamp and would come back unchanged; infinities end
    // at the limit.
    if (std::isnan(v)) {
        return 0;
    }
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

Affine FrameToTarget(const EmfPicture& pic, const TargetRect& target) {
    // Reference pixels to 0.01 mm, then the frame onto the target, each axis on its own.
    const double frameW = double(pic.frame.right) - pic.frame.left;
    const double frameH = double(pic.frame.bottom) - pic.frame.top;
    const double sx = (double(target.right) - target.left) / frameW;
    const double sy = (double(target.bottom) - target.top) / frameH;
    // 100 mm over 1000 pixels make 10 hundredths a pixel; a frame 10000 wide on 500 target pixels
    // has sx 0.05, so 0.5 in all.
    const double hundredthsX = pic.millimetres.x * 100.0 / pic.deviceSize.x;
    const double hundredthsY = pic.millimetres.y * 100.0 / pic.deviceSize.y;
    return {hundredthsX * sx,
            0,
            0,
            hundredthsY * sy,
            target.left - pic.frame.left * sx,
            target.top - pic.frame.top * sy};
}

void FixedExtents(const EmfPicture& pic, std::uint32_t mode, PointD& window, PointD& viewport) {
    // Just the ratio of the two extents matters: 100 mm over 1000 pixels gives kMmLoMetric 1000
    // units on 1000 pixels, a scale of 1 in x and -1 in y.
    double unitsPerMm = 0;
    switch (mode) {
        case kMmLoMetric:
            unitsPerMm = 10;
            break;
        case kMmHiMetric:
            unitsPerMm = 100;
            break;
        case kMmLoEnglish:
            unitsPerMm = 100 / 25.4;
            break;
        case kMmHiEnglish:
            unitsPerMm = 1000 / 25.4;
            break;
        case kMmTwips:
            unitsPerMm = 1440 / 25.4;
            break;
        default:
            window = viewport = {1, 1};
            return;
    }
    // The metric and English modes run y upwards.
    window = {pic.millimetres.x * unitsPerMm, pic.millimetres.y * unitsPerMm};
    viewport = {double(pic.deviceSize.x), -double(pic.deviceSize.y)};
}

Affine PageTransform(const EmfPicture& pic, const Page& page) {
    PointD w = page.windowExt, v = page.viewportExt;
    if (!ScalableMode(page.mapMode)) {
        FixedExtents(pic, page.mapMode, w, v);
    } else if (page.mapMode == kMmIsotropic) {
        // Logical units get the same physical size on both axes: the larger one shrinks.
        const double pixelW = double(pic.millimetres.x) / pic.deviceSize.x;
        const double pixelH = double(pic.millimetres.y) / pic.deviceSize.y;
        const double unitW = std::abs(v.x) * pixelW / std::abs(w.x);
        const double unitH = std::abs(v.y) * pixelH / std::abs(w.y);
        // A viewport of 200 by 100 on a square window with square pixels shrinks to 100 by 100;
        // copysign keeps a mirrored axis mirrored.
        if (unitW > unitH) {
            v.x = std::copysign(unitH * std::abs(w.x) / pixelW, v.x);
        } else if (unitH > unitW) {
            v.y = std::copysign(unitW * std::abs(w.y) / pixelH, v.y);
        }
    }
    const double sx = v.x / w.x, sy = v.y / w.y;
    return {sx,
            0,
            0,
            sy,
            page.viewportOrg.x - page.windowOrg.x * sx,
            page.viewportOrg.y - page.windowOrg.y * sy};
}

}  // namespace emf

}  // namespace orvalen
