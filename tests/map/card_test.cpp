// The map card: read back by our own reader, played through the recording
// painter and, when Qt is built, rendered into real images.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compass/emf.h"
#include "compass/emf_picture.h"
#include "map/map_card.h"
#include "platform/fake/recording_painter.h"

#ifdef ORVALEN_MAP_QT
#include <QColor>
#include <QImage>

#include "platform/qt/qt_painter.h"
#endif

namespace orvalen {
namespace {

const GeoPoint kParis{48.6458, 2.0417};  // JN18AP
const GeoPoint kMidPacific{0, -150};
// Central Australia's antipode, in the Atlantic: the rim of its whole-world map is land.
const GeoPoint kAustraliaAntipode{25, -46};

std::shared_ptr<const EmfPicture> Card(GeoPoint centre, double radiusKm,
                                       const MapCardOptions& options = {}) {
    const ProjectedLand land(LandData::Builtin(), centre, radiusKm);
    return ParseEnhMetaFile(BuildMapCard(land, options));
}

PaintLog Played(const EmfPicture& picture, int side = 1000) {
    PaintLog log;
    RecordingPainter painter({side, side}, log);
    PlayEnhMetaFile(painter, picture, {0, 0, side, side});
    return log;
}

PointD Centroid(const PathData& path) {
    PointD sum;
    for (const PointD& p : path.Points()) {
        sum.x += p.x, sum.y += p.y;
    }
    const double n = static_cast<double>(path.Points().size());
    return {sum.x / n, sum.y / n};
}

TEST(MapCard, OurReaderTakesEveryCard) {
    struct Case {
        GeoPoint centre;
        double radius;
        MapCardOptions options;
    };
    const Case cases[] = {
        {kParis, kAntipodeKm, {}},
        {kParis, 500, {}},
        {kMidPacific, 3000, {90, MapTarget{2500, 45}, 150, std::nullopt}},
        {{89.99, 0}, kAntipodeKm, {}},
        {{-90, 0}, 8000, {}},
        {{-41, -174},
         kAntipodeKm,
         {359, MapTarget{30000, 359}, 100, std::nullopt}},  // antipode in Spain
    };
    for (const Case& c : cases) {
        const auto picture = Card(c.centre, c.radius, c.options);
        ASSERT_NE(picture, nullptr) << c.centre.lat << " " << c.centre.lon;
        const PaintLog log = Played(*picture);
        EXPECT_GT(log.All<PaintLog::Path>().size(), 10u);
    }
}

TEST(MapCard, RangeRingsSuitTheRadius) {
    struct Case {
        double radius;
        const char* first;
        std::size_t rings;
    };
    const Case cases[] = {
        {kAntipodeKm, "5000 km", 3}, {30000, "5000 km", 3},
        {500, "100 km", 4},          {100, "100 km", 4},  // below the least radius: 500 km
        {1000, "200 km", 4},         {2000, "500 km", 3},
    };
    for (const Case& c : cases) {
        const auto picture = Card(kParis, c.radius);
        ASSERT_NE(picture, nullptr);
        const auto texts = Played(*picture).All<PaintLog::Text>();
        ASSERT_EQ(texts.size(), c.rings) << c.radius;
        EXPECT_EQ(texts[0].run.text, c.first) << c.radius;
    }
}

TEST(MapCard, TurnsWithTheHeading) {
    // The red N: at the top north up, at the left when heading east.
    for (const auto& [heading, expectX, expectY] :
         {std::tuple{0.0, 500.0, 45.0}, {90.0, 45.0, 500.0}, {180.0, 500.0, 955.0}}) {
        const auto picture = Card(kParis, kAntipodeKm, {heading, std::nullopt, 100, std::nullopt});
        ASSERT_NE(picture, nullptr);
        bool found = false;
        for (const PaintLog::Path& p : Played(*picture).All<PaintLog::Path>()) {
            if (p.pen.colour == Rgb{190, 30, 30}) {
                const PointD c = Centroid(p.path);
                EXPECT_NEAR(c.x, expectX, 8) << heading;
                EXPECT_NEAR(c.y, expectY, 8) << heading;
                found = true;
            }
        }
        EXPECT_TRUE(found) << heading;
    }
}

TEST(MapCard, TheDotLiesAtTheDistanceAndAzimuth) {
    // 5,000 km at 45° on a 10,000 km map: half way to the rim, up and right.
    const auto picture = Card(kParis, 10000, {0, MapTarget{5000, 45}, 100, std::nullopt});
    ASSERT_NE(picture, nullptr);
    const PaintLog log = Played(*picture);
    const double r = 0.5 * kMapDiscRadius / 2;  // in pixels of 1000 x 1000
    const PointD expected{500 + r * std::sqrt(0.5), 500 - r * std::sqrt(0.5)};
    bool found = false;
    for (const PaintLog::Path& p : log.All<PaintLog::Path>()) {
        if (p.brush.colour == kMapPath && !p.brush.hollow) {
            const PointD c = Centroid(p.path);
            EXPECT_NEAR(c.x, expected.x, 2);
            EXPECT_NEAR(c.y, expected.y, 2);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // Beyond the radius the dot waits on the rim.
    const PointD rim = TargetCardPoint({15000, 90}, 10000);
    EXPECT_NEAR(rim.x, kMapDiscRadius, 1e-9);
    EXPECT_NEAR(rim.y, 0, 1e-9);
}

TEST(MapCard, ProjectedLandKeepsOnlyWhatShows) {
    const ProjectedLand world(LandData::Builtin(), kParis, kAntipodeKm);
    const ProjectedLand near(LandData::Builtin(), kParis, 500);
    EXPECT_GT(world.Rings().size(), 100u);
    EXPECT_LT(near.Rings().size(), 20u);
    // No edge of the whole-world map jumps across it: the edges near the
    // antipode are cut until they follow the rim.
    for (const GeoPoint centre : {kParis, kAustraliaAntipode, GeoPoint{-41, -174}}) {
        const ProjectedLand land(LandData::Builtin(), centre, kAntipodeKm);
        double longest = 0;
        for (const auto& ring : land.Rings()) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const PlanePoint a = ring[i], b = ring[(i + 1) % ring.size()];
                longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
            }
        }
        EXPECT_LT(longest, 0.05 * kAntipodeKm) << centre.lat << " " << centre.lon;
    }
}

#ifdef ORVALEN_MAP_QT

QImage Render(const EmfPicture& picture, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QtPainter painter(image);
    PlayEnhMetaFile(painter, picture, {0, 0, side, side});
    return image;
}

bool Near(QColor c, Rgb want) {
    return std::abs(c.red() - want.r) <= 3 && std::abs(c.green() - want.g) <= 3 &&
           std::abs(c.blue() - want.b) <= 3;
}

TEST(MapCardQt, LandAndSeaWhereTheyAre) {
    constexpr int kSide = 800;
    const double rimPixels = kSide / 2.0 * kMapDiscRadius / kCardHalf;
    // Just off the hub, 15 km from the station on a 500 km map.
    const int nearCentre = kSide / 2 - 10;
    const auto europe = Card(kParis, 500);
    const auto pacific = Card(kMidPacific, 500);
    ASSERT_NE(europe, nullptr);
    ASSERT_NE(pacific, nullptr);
    const QImage e = Render(*europe, kSide), p = Render(*pacific, kSide);
    e.save(QString(ORVALEN_TEST_OUTPUT_DIR) + "/map_europe_500.png");
    EXPECT_TRUE(Near(e.pixelColor(kSide / 2, nearCentre), kMapLand));
    EXPECT_TRUE(Near(p.pixelColor(kSide / 2, nearCentre), kMapSea));

    // On a whole-world map the rim is the antipode: land when it lies in
    // Australia, sea when it lies off New Zealand.
    const auto rimLand = Card(kAustraliaAntipode, kAntipodeKm);
    const auto rimSea = Card(kParis, kAntipodeKm);
    ASSERT_NE(rimLand, nullptr);
    ASSERT_NE(rimSea, nullptr);
    const QImage l = Render(*rimLand, kSide), s = Render(*rimSea, kSide);
    l.save(QString(ORVALEN_TEST_OUTPUT_DIR) + "/map_atlantic_world.png");
    s.save(QString(ORVALEN_TEST_OUTPUT_DIR) + "/map_europe_world.png");
    for (const double deg : {10.0, 100.0, 200.0, 300.0}) {
        const double a = deg * 3.14159265358979323846 / 180, r = rimPixels - 8;
        const int x = static_cast<int>(kSide / 2 + r * std::sin(a));
        const int y = static_cast<int>(kSide / 2 - r * std::cos(a));
        EXPECT_TRUE(Near(l.pixelColor(x, y), kMapLand)) << deg;
        EXPECT_TRUE(Near(s.pixelColor(x, y), kMapSea)) << deg;
    }
}

#endif

}  // namespace
}  // namespace orvalen
