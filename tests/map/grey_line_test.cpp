// The grey line on the map card against PyEphem: at each of a table of
// moments, points a few degrees of the Sun's elevation either side of the
// terminator and of the end of civil twilight are painted day, twilight or
// night as PyEphem's elevation there says.
#include "map/grey_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "astro/sun.h"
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

UtcSeconds At(int year, int month, int day, int hour, int minute) {
    return *SecondsFromUtc({year, month, day, hour, minute, 0});
}

// A map without the grey line draws nothing in the twilight or night tones;
// the option adds them, and a card made for the same moment twice is the same.
TEST(GreyLine, OnlyWhenAskedAndTheSameForTheSameMoment) {
    const GeoPoint paris{48.6458, 2.0417};
    const ProjectedLand land(LandData::Builtin(), paris, kAntipodeKm);
    const auto shades = [&](const MapCardOptions& options) {
        const auto picture = ParseEnhMetaFile(BuildMapCard(land, options));
        PaintLog log;
        RecordingPainter painter({500, 500}, log);
        PlayEnhMetaFile(painter, *picture, {0, 0, 500, 500});
        int count = 0;
        for (const PaintLog::Path& p : log.All<PaintLog::Path>()) {
            count += !p.brush.hollow &&
                     (p.brush.colour == kMapSeaNight || p.brush.colour == kMapSeaTwilight);
        }
        return count;
    };
    EXPECT_EQ(shades({}), 0);
    MapCardOptions withNight;
    withNight.greyLine = ProjectGreyLine(At(2027, 1, 4, 16, 0), paris, kAntipodeKm);
    EXPECT_EQ(shades(withNight), 2);
    EXPECT_EQ(BuildMapCard(land, withNight), BuildMapCard(land, withNight));
}

// Even-odd areas: an area around the station's antipode is the space between
// its edge and the rim.
TEST(GreyLine, TheCapHoldingTheAntipodeIsClosedByTheRim) {
    // The Sun over the station: night only towards the rim, all round it.
    const GreyLine noon = ProjectGreyLine(GeoPoint{10, 20}, GeoPoint{10, 20}, kAntipodeKm);
    ASSERT_EQ(noon.dark.size(), 2u);
    EXPECT_EQ(noon.terminator.size(), 1u);
    // The Sun under the station's feet: the dark cap is the middle of the map.
    const GreyLine midnight = ProjectGreyLine(GeoPoint{-10, -160}, GeoPoint{10, 20}, kAntipodeKm);
    ASSERT_EQ(midnight.dark.size(), 1u);
    EXPECT_EQ(midnight.terminator.size(), 1u);
}

#ifdef ORVALEN_MAP_QT

struct Reference {
    double lat, lon, elevation;
};

std::vector<Reference> PyephemElevations(UtcSeconds when) {
    const UtcDateTime t = UtcFromSeconds(when);
    char moment[32];
    std::snprintf(moment, sizeof moment, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    const std::string command =
        std::string(ORVALEN_SYSTEM_PYTHON " " ORVALEN_PYEPHEM_ELEVATIONS " ") + moment;
    std::vector<Reference> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    Reference r{};
    while (std::fscanf(pipe, "%lf %lf %lf", &r.lat, &r.lon, &r.elevation) == 3) {
        out.push_back(r);
    }
    pclose(pipe);
    return out;
}

enum class Tone { Day, Twilight, Night, Other };

Tone ToneOf(QColor c) {
    const auto near = [&c](Rgb want) {
        return std::abs(c.red() - want.r) <= 3 && std::abs(c.green() - want.g) <= 3 &&
               std::abs(c.blue() - want.b) <= 3;
    };
    if (near(kMapSea) || near(kMapLand)) {
        return Tone::Day;
    }
    if (near(kMapSeaTwilight) || near(kMapLandTwilight)) {
        return Tone::Twilight;
    }
    return near(kMapSeaNight) || near(kMapLandNight) ? Tone::Night : Tone::Other;
}

Tone Expected(double elevation) {
    if (elevation > kSunriseElevationDeg) {
        return Tone::Day;
    }
    return elevation > kCivilTwilightDeg ? Tone::Twilight : Tone::Night;
}

TEST(GreyLineQt, PointsEitherSideOfTheTerminatorAreOnTheirSide) {
    struct Case {
        const char* name;
        GeoPoint centre;
        double radiusKm;
        UtcSeconds when;
    };
    const Case cases[] = {
        {"Europe at dusk", {48.6458, 2.0417}, kAntipodeKm, At(2027, 1, 4, 16, 0)},
        {"June dawn", {48.6458, 2.0417}, kAntipodeKm, At(2027, 6, 21, 4, 0)},
        {"equinox noon, Pacific", {-41, -174}, kAntipodeKm, At(2027, 3, 20, 12, 0)},
        {"December midnight, Lapland", {70, 20}, 5000, At(2027, 12, 21, 23, 30)},
        {"September, date line", {0, 179.5}, 12000, At(2027, 9, 23, 18, 45)},
    };
    constexpr int kSide = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Reference> points = PyephemElevations(c.when);
        ASSERT_GT(points.size(), 100u);
        const ProjectedLand land(LandData::Builtin(), c.centre, c.radiusKm);
        MapCardOptions options;
        options.greyLine = ProjectGreyLine(c.when, c.centre, c.radiusKm);
        const auto picture = ParseEnhMetaFile(BuildMapCard(land, options));
        ASSERT_NE(picture, nullptr);
        QImage image(kSide, kSide, QImage::Format_RGB32);
        image.fill(Qt::white);
        QtPainter painter(image);
        PlayEnhMetaFile(painter, *picture, {0, 0, kSide, kSide});

        const AzimuthalEquidistant projection(c.centre);
        int onMap = 0, checked = 0;
        for (const Reference& r : points) {
            const PlanePoint p = projection.Forward({r.lat, r.lon});
            if (std::hypot(p.x, p.y) > land.RadiusKm() * 0.97) {
                continue;
            }
            ++onMap;
            const PointD card = CardPoint(p, land.RadiusKm());
            const int x = static_cast<int>(kSide / 2 + card.x * kSide / (2.0 * kCardHalf));
            const int y = static_cast<int>(kSide / 2 + card.y * kSide / (2.0 * kCardHalf));
            const Tone tone = ToneOf(image.pixelColor(x, y));
            if (tone == Tone::Other) {
                continue;  // a ring, a label, a coast's edge
            }
            ++checked;
            EXPECT_EQ(tone, Expected(r.elevation))
                << r.lat << " " << r.lon << " elevation " << r.elevation;
        }
        EXPECT_GT(onMap, 20);
        EXPECT_GT(checked, onMap * 8 / 10);
    }
}

#endif

}  // namespace
}  // namespace orvalen
