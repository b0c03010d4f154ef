// Where logical points land: frame onto target, map modes, window and
// viewport, world transforms, saved states.
#include <functional>
#include <string>

#include "emf_fixture.h"

using namespace orvalen;

namespace {

using emf::PointL;
using emf::Xform;

// Numbered from 1 without gaps, because the values go into the records as they stand; inserting or
// reordering a name would shift the ones after it. kAnisotropic comes out as 8.
enum MapMode : std::uint32_t {
    kText = 1,
    kLoMetric,
    kHiMetric,
    kLoEnglish,
    kHiEnglish,
    kTwips,
    kIsotropic,
    kAnisotropic
};
constexpr std::uint32_t kLeftMultiply = 2, kRightMultiply = 3, kIdentity = 1;

// Both checks are non-fatal, so a wrong x still lets y be reported under the same case name.
void ExpectNear(PointD got, PointD want, const std::string& name) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << name;
    EXPECT_NEAR(got.y, want.y, 1e-6) << name;
}

// Probes at two opposite corners and the centre fix offset and scale on both axes. At 10 pixels
// per millimetre, 1000 hundredths of a millimetre is pixel 100. The frame is 200 x 400 pixels and
// the target 200 x 100, so x keeps its scale and y shrinks to a quarter: (200, 400) lands at 10 +
// 100 and 20 + 200 / 4, that is (110, 70).
TEST(EmfMapping, FrameNotBoundsIsStretchedOntoTheTarget) {
    // Frame: reference pixels 100..300 x 200..600 (0.1 mm per pixel); the
    // bounds say something else and must not matter.
    EmfWriter w({{0, 0, 50, 50}, {1000, 2000, 3000, 6000}, {1000, 1000}, {100, 100}, 1});
    Probe(w, {100, 200});
    Probe(w, {300, 600});
    Probe(w, {200, 400});
    const auto points = FirstPoints(PlayBytes(w.Finish(), {10, 20, 210, 120}));
    ASSERT_EQ(points.size(), 3u);
    ExpectNear(points[0], {10, 20}, "frame top-left");
    ExpectNear(points[1], {210, 120}, "frame bottom-right");
    ExpectNear(points[2], {110, 70}, "frame centre");
}

struct MappingCase {
    std::string name;
    std::function<void(EmfWriter&)> setup;
    PointL logical;
    PointD device;
    PointL deviceSize = {1000, 1000};  // of the reference device, on 100 x 100 mm
};

TEST(EmfMapping, ModesExtentsOriginsTransformsAndSavedStates) {
    // At 10 pixels per millimetre a low metric unit is one pixel, and an inch, whether 100 low
    // English units or 1440 twips, is 254. The fixed-unit modes point y upwards, so negative
    // logical y gives positive device y.
    const MappingCase cases[] = {
        {"text", [](EmfWriter&) {}, {123, 456}, {123, 456}},
        {"low metric, y up",
         [](EmfWriter& w) { w.SetMapMode(kLoMetric); },
         {100, -200},
         {100, 200}},
        {"high metric", [](EmfWriter& w) { w.SetMapMode(kHiMetric); }, {1000, -2000}, {100, 200}},
        {"low English", [](EmfWriter& w) { w.SetMapMode(kLoEnglish); }, {100, -50}, {254, 127}},
        {"high English", [](EmfWriter& w) { w.SetMapMode(kHiEnglish); }, {1000, -500}, {254, 127}},
        {"twips", [](EmfWriter& w) { w.SetMapMode(kTwips); }, {1440, -720}, {254, 127}},
        {"metric mode with origins",
         [](EmfWriter& w) { w.SetMapMode(kLoMetric).SetWindowOrg(100, 0).SetViewportOrg(5, 500); },
         {200, -100},
         {105, 600}},
        {"anisotropic",
         [](EmfWriter& w) {
             // x is (300 - 100) * 500 / 200 + 10 = 510 and y is (150 - 50) * 400 / 100 + 20 = 420.
             w.SetMapMode(kAnisotropic).SetWindowExt(200, 100).SetViewportExt(500, 400);
             w.SetWindowOrg(100, 50).SetViewportOrg(10, 20);
         },
         {300, 150},
         {510, 420}},
        {"isotropic keeps units square",
         [](EmfWriter& w) {
             // The wider viewport side shrinks to match the other, 800 to 400, and the sign of
             // -400 survives. So 50 units are 200 pixels: right to 700, up to 300.
             w.SetMapMode(kIsotropic).SetWindowExt(100, 100).SetViewportExt(800, -400);
             w.SetViewportOrg(500, 500);
         },
         {50, 50},
         {700, 300}},
        {"isotropic measures units physically",
         [](EmfWriter& w) {
             // These pixels are twice as tall as wide, so 1000 x 500 of them is already a physical
             // square and nothing shrinks. Comparing pixel counts instead would halve x to 250.
             w.SetMapMode(kIsotropic).SetWindowExt(100, 100).SetViewportExt(1000, 500);
         },
         {50, 50},
         {500, 500},
         {1000, 500}},
        {"extents do nothing outside the scalable modes",
         [](EmfWriter& w) { w.SetWindowExt(10, 10).SetViewportExt(1000, 1000); },
         {123, 456},
         {123, 456}},
        {"anisotropic starts from the metric extents",
         [](EmfWriter& w) { w.SetMapMode(kLoMetric).SetMapMode(kAnisotropic); },
         {100, -200},
         {100, 200}},
        {"zero extent refused",
         [](EmfWriter& w) { w.SetMapMode(kAnisotropic).SetWindowExt(0, 10); },
         {123, 456},
         {123, 456}},
        {"scaled window extent",
         [](EmfWriter& w) {
             // Numerator and denominator for x, then for y. Halving and quartering the window
             // extent makes the picture two and four times larger.
             w.SetMapMode(kAnisotropic).Words(emf::kScaleWindowExtEx, {1, 2, 1, 4});
         },
         {10, 10},
         {20, 40}},
        {"world rotation",
         [](EmfWriter& w) {
             w.WorldTransform({0, 1, -1, 0, 500, 0}, emf::kSetTransform);
         },
         {100, 0},
         {500, 100}},
        {"world, left multiplied: the new transform first",
         [](EmfWriter& w) {
             // Doubling first gives (200, 0), which the rotation takes to (500, 200). The opposite
             // order would give (1000, 200).
             w.WorldTransform({0, 1, -1, 0, 500, 0}, emf::kSetTransform);
             w.WorldTransform({2, 0, 0, 2, 0, 0}, kLeftMultiply);
         },
         {100, 0},
         {500, 200}},
        {"world, right multiplied: the new transform last",
         [](EmfWriter& w) {
             // Rotation gives (500, 100), then the shift adds 10 to x. Shifting first would end at
             // (500, 110).
             w.WorldTransform({0, 1, -1, 0, 500, 0}, emf::kSetTransform);
             w.WorldTransform({1, 0, 0, 1, 10, 0}, kRightMultiply);
         },
         {100, 0},
         {510, 100}},
        {"world reset",
         [](EmfWriter& w) {
             w.WorldTransform({3, 0, 0, 3, 7, 7}, emf::kSetTransform);
             w.WorldTransform({}, kIdentity);
         },
         {100, 0},
         {100, 0}},
        {"world before page",
         [](EmfWriter& w) {
             // The world shift moves 0 to 10 and the page then doubles it to 20; the reverse order
             // would give 10.
             w.SetMapMode(kAnisotropic).SetWindowExt(1, 1).SetViewportExt(2, 2);
             w.WorldTransform({1, 0, 0, 1, 10, 0}, emf::kSetTransform);
         },
         {0, 0},
         {20, 0}},
        {"restore undoes what followed the save",
         [](EmfWriter& w) {
             w.SetWindowOrg(-5, 0).SaveDc().SetWindowOrg(-100, -100).SetMapMode(kLoMetric);
             w.RestoreDc(-1);
         },
         {0, 0},
         {5, 0}},
        {"restore two levels back",
         [](EmfWriter& w) {
             // Relative restores count back from the newest save, so -2 reaches the origin of 0;
             // -1 would give 1.
             w.SaveDc().SetWindowOrg(-1, 0).SaveDc().SetWindowOrg(-2, 0).RestoreDc(-2);
         },
         {0, 0},
         {0, 0}},
        {"restore by number",
         [](EmfWriter& w) {
             // A positive number counts from the oldest save. The second one holds origin -1,
             // hence x = 1.
             w.SaveDc().SetWindowOrg(-1, 0).SaveDc().SetWindowOrg(-2, 0).SaveDc();
             w.SetWindowOrg(-3, 0).RestoreDc(2);
         },
         {0, 0},
         {1, 0}},
        {"restore past the saves does nothing",
         [](EmfWriter& w) {
             // The second restore finds no saved state left, so the origin of -7 must stay.
             w.SaveDc().SetWindowOrg(-1, 0).RestoreDc(-1).SetWindowOrg(-7, 0).RestoreDc(-1);
         },
         {0, 0},
         {7, 0}},
    };
    for (const MappingCase& c : cases) {
        // A fresh writer per case keeps state from leaking between them. The 100 mm frame covers
        // the whole reference device whatever its pixel count.
        EmfWriter w({{0, 0, 999, 999}, {0, 0, 10000, 10000}, c.deviceSize, {100, 100}, 1});
        c.setup(w);
        Probe(w, c.logical);
        const auto points = FirstPoints(PlayBytes(w.Finish()));
        // Fatal, since points[0] is read next; a missing probe therefore also ends the remaining
        // cases.
        ASSERT_EQ(points.size(), 1u) << c.name;
        ExpectNear(points[0], c.device, c.name);
    }
}

}  // namespace
