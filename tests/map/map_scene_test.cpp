// The map's own window drawn by the real painter at the sizes a car's tablet
// and a shack's screen give it; the images are left in the build folder.
#include <gtest/gtest.h>

#ifdef ORVALEN_MAP_QT
#include <QColor>
#include <QImage>
#include <QString>
#include <cmath>
#include <numbers>

#include "astro/sky.h"
#include "map/map_card.h"
#include "map/map_scene.h"
#include "platform/qt/qt_painter.h"

namespace orvalen {
namespace {

MapScene JapanFromParis() {
    MapScene scene;
    scene.placed = true;
    scene.view.centre = {48.6458, 2.0417};
    scene.view.radiusKm = kAntipodeKm;
    scene.view.target = MapTarget{9725.4, 36};
    scene.view.greyLineMinute = *SecondsFromUtc({2027, 1, 4, 16, 0, 0});
    scene.beamDeg = 36;
    scene.antennaDeg = 10;
    scene.vehicleHeadingDeg = 60;
    scene.centreLabel = "JN18AP";
    scene.targetLabel = "PM95UQ";
    scene.targetDetail = "9725,4 km, 36°";
    return scene;
}

bool Near(QColor c, Rgb want, int slack = 6) {
    return std::abs(c.red() - want.r) <= slack && std::abs(c.green() - want.g) <= slack &&
           std::abs(c.blue() - want.b) <= slack;
}

TEST(MapSceneQt, TheDotItsLabelAndTheBeamAtEverySize) {
    const PixelSize sizes[] = {{300, 300}, {1000, 1000}, {2000, 2000}, {1600, 900}};
    for (const PixelSize size : sizes) {
        SCOPED_TRACE(size.cx);
        QImage image(size.cx, size.cy, QImage::Format_RGB32);
        MapCompass compass;
        {
            QtPainter painter(image);
            DrawMapScene(painter, compass, JapanFromParis());
        }
        image.save(
            QString(ORVALEN_TEST_OUTPUT_DIR "/map_window_%1x%2.png").arg(size.cx).arg(size.cy));
        const PixelRect square = MapSquare(size);
        const double side = square.right - square.left;
        const double cx = square.left + side / 2, cy = square.top + side / 2;
        // The dot, on the true azimuth at its distance.
        const PointD card = TargetCardPoint({9725.4, 36}, kAntipodeKm);
        const double k = side / (2.0 * kCardHalf);
        const int dx = static_cast<int>(cx + card.x * k), dy = static_cast<int>(cy + card.y * k);
        EXPECT_TRUE(Near(image.pixelColor(dx, dy), kMapPath)) << dx << " " << dy;
        // The beam, black, beyond the dot (the path hides it before).
        const double a = 36 * std::numbers::pi / 180, reach = side * 0.28;
        EXPECT_TRUE(Near(image.pixelColor(static_cast<int>(cx + reach * std::sin(a)),
                                          static_cast<int>(cy - reach * std::cos(a))),
                         Rgb{0, 0, 0}, 40));
        // The label's box beside the dot, to its right, white.
        const double labelHeight = std::max(12.0, side * 0.022);
        EXPECT_TRUE(Near(image.pixelColor(static_cast<int>(dx + labelHeight * 1.6),
                                          static_cast<int>(dy - labelHeight * 1.1)),
                         Rgb{255, 255, 255}, 2));
    }
}

}  // namespace
}  // namespace orvalen
#endif
