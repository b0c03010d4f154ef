// Reader and player together: any input either gives no picture or plays
// into a painter that checks every value it is handed stays tame.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "compass/emf.h"

using namespace orvalen;

namespace {

// Far outside the surface nothing shows; the player keeps within these.
constexpr double kCoordLimit = 1e5;
constexpr double kMaxPenWidth = 1000;
constexpr double kMaxFontHeight = 2000;

// Aborts so that the fuzzer records the input as a crash; unlike assert, this also works in builds
// with NDEBUG.
void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void CheckPoint(PointD p) {
    Check(std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= kCoordLimit &&
          std::abs(p.y) <= kCoordLimit);
}

void CheckPath(const PathData& path) {
    std::size_t needed = 0;
    for (const PathData::Verb v : path.Verbs()) {
        // Points each verb uses up: three for a cubic, none for a close, one for any other. A
        // cubic, a close and one other verb need 3 + 0 + 1 = 4 points; with fewer, a painter
        // walking both lists would read past the end.
        needed += v == PathData::Verb::Cubic ? 3 : v == PathData::Verb::Close ? 0 : 1;
    }
    Check(needed == path.Points().size());
    for (const PointD& p : path.Points()) {
        CheckPoint(p);
    }
}

// Draws nothing: overrides with an empty body accept whatever they are given, the others abort on
// a value out of range.
class CheckingPainter : public Painter {
  public:
    PixelSize Size() const override { return {150, 150}; }
    void Clear(Rgb) override {}
    void SetPen(const PenSpec& pen) override {
        Check(std::isfinite(pen.width) && pen.width >= 0 && pen.width <= kMaxPenWidth);
    }
    void DrawLine(int, int, int, int) override {}
    std::unique_ptr<Layer> CreateLayer(PixelSize) override { return nullptr; }
    void DrawLayer(const Layer&, int, int) override {}
    void DrawLayerTransformed(const Layer&, PointD, PointD, PointD) override {}
    void SetBrush(const BrushSpec&) override {}
    void SetBackground(bool, Rgb) override {}
    void SetClip(std::span<const ClipStep> clip) override {
        for (const ClipStep& step : clip) {
            CheckPath(step.area);
        }
    }
    // Relies on White having the highest value in Mix; an enumerator placed after it would abort
    // here.
    void SetMix(Mix mix) override { Check(static_cast<int>(mix) <= static_cast<int>(Mix::White)); }
    void DrawPath(const PathData& path, FillRule, PathPaint) override { CheckPath(path); }
    void DrawText(const TextRun& run) override {
        CheckPoint(run.origin);
        Check(std::isfinite(run.angle) && std::isfinite(run.font.stretch));
        // The height must be above zero, while a width of zero is accepted below. A NaN height
        // fails both comparisons, so it needs no isfinite.
        Check(run.font.height > 0 && run.font.height <= kMaxFontHeight);
        Check(std::isfinite(run.font.width) && run.font.width >= 0);
        for (const double a : run.advances) {
            Check(std::isfinite(a) && std::abs(a) <= kCoordLimit);
        }
    }
    void DrawImage(const Picture& picture, PointD origin, PointD xEdge, PointD yEdge) override {
        // Each side is widened before multiplying: 50000 by 50000 pixels is 2500000000, too large
        // for a 32-bit int.
        Check(picture.argb.size() ==
              static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
        CheckPoint(origin);
        CheckPoint(xEdge);
        CheckPoint(yEdge);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = ParseEnhMetaFile(std::span<const std::uint8_t>(data, size));
    // Input that does not parse is a normal outcome; only an accepted picture is played.
    if (picture) {
        CheckingPainter painter;
        PlayEnhMetaFile(painter, *picture, {0, 0, 150, 150});
    }
    return 0;
}
