// The map card in the window: making the whole-world card (projection, the
// picture, its first rendering at the window's size) and a redraw at a new
// heading, which turns the rendered layer and adds the path, the dot and the
// needle.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "compass/needle.h"
#include "map/map_card.h"
#include "map/map_compass.h"
#include "map/map_scene.h"
#include "platform/qt/qt_painter.h"

using namespace orvalen;

namespace {

constexpr int kBox = 240;  // pixels, the window's square compass box with the default font
const GeoPoint kParis{48.6458, 2.0417};

void ProjectLand(benchmark::State& state) {
    for (auto _ : state) {
        ProjectedLand land(LandData::Builtin(), kParis, kAntipodeKm);
        benchmark::DoNotOptimize(land.Rings().data());
    }
}
BENCHMARK(ProjectLand)->Unit(benchmark::kMillisecond);

void BuildCard(benchmark::State& state) {
    const ProjectedLand land(LandData::Builtin(), kParis, kAntipodeKm);
    for (auto _ : state) {
        auto bytes = BuildMapCard(land, {});
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BuildCard)->Unit(benchmark::kMillisecond);

// Everything a new centre costs in the window, the first draw included.
void MakeWholeWorldMap(benchmark::State& state) {
    QImage image(kBox, kBox, QImage::Format_RGB32);
    double lon = 2;
    for (auto _ : state) {
        MapCompass compass;
        QtPainter painter(image);
        compass.Draw(painter, {{48.6, lon}, kAntipodeKm, 0, MapTarget{9000, 40}, std::nullopt});
        lon += 0.1;
    }
}
BENCHMARK(MakeWholeWorldMap)->Unit(benchmark::kMillisecond);

// The same with the night of a new minute, as the window makes it each minute.
void MakeWholeWorldMapWithGreyLine(benchmark::State& state) {
    QImage image(kBox, kBox, QImage::Format_RGB32);
    UtcSeconds minute = *SecondsFromUtc({2027, 1, 4, 16, 0, 0});
    MapCompass compass;
    for (auto _ : state) {
        QtPainter painter(image);
        MapView view{kParis, kAntipodeKm, 0, MapTarget{9000, 40}, std::nullopt};
        view.greyLineMinute = minute;
        compass.Draw(painter, view);
        minute += 60;
    }
    state.counters["cards_made"] = compass.CardsMade();
}
BENCHMARK(MakeWholeWorldMapWithGreyLine)->Unit(benchmark::kMillisecond);

void RedrawAtNewHeading(benchmark::State& state) {
    QImage image(kBox, kBox, QImage::Format_RGB32);
    MapCompass compass;
    {
        QtPainter painter(image);
        compass.Draw(painter, {kParis, kAntipodeKm, 0, MapTarget{9000, 40}, std::nullopt});
    }
    int heading = 0;
    for (auto _ : state) {
        heading = (heading + 7) % 360;
        QtPainter painter(image);
        painter.Clear({240, 240, 240});
        compass.Draw(painter,
                     {kParis, kAntipodeKm, double(heading), MapTarget{9000, 40}, std::nullopt});
        painter.SetPen(NeedlePen());
        const double a = (40 - heading) * 3.14159265358979323846 / 180;
        const NeedlePoint c = NeedleCentre(kBox, kBox), tip = NeedleTip(a, kBox, kBox);
        painter.DrawLine(c.x, c.y, tip.x, tip.y);
    }
    state.counters["cards_made"] = compass.CardsMade();
}
BENCHMARK(RedrawAtNewHeading)->Unit(benchmark::kMillisecond);

// The map's own window at 1,000 x 1,000 pixels, heading up: a redraw for a
// new heading turns the card already rendered and draws the rest over it.
MapScene WindowScene(double heading, double lon) {
    MapScene scene;
    scene.placed = true;
    scene.view = {{48.6, lon}, kAntipodeKm, heading, MapTarget{9725, 36}, std::nullopt};
    scene.view.greyLineMinute = *SecondsFromUtc({2027, 1, 4, 16, 0, 0});
    scene.beamDeg = 36;
    scene.antennaDeg = 30;
    scene.vehicleHeadingDeg = heading;
    scene.centreLabel = "JN18AP";
    scene.targetLabel = "PM95UQ";
    scene.targetDetail = "9725,4 km, 36°";
    return scene;
}

void MapWindowRedrawAtNewHeading(benchmark::State& state) {
    QImage image(1000, 1000, QImage::Format_RGB32);
    MapCompass compass;
    {
        QtPainter painter(image);
        DrawMapScene(painter, compass, WindowScene(0, 2));
    }
    int heading = 0;
    for (auto _ : state) {
        heading = (heading + 7) % 360;
        QtPainter painter(image);
        DrawMapScene(painter, compass, WindowScene(heading, 2));
    }
    state.counters["cards_made"] = compass.CardsMade();
}
BENCHMARK(MapWindowRedrawAtNewHeading)->Unit(benchmark::kMillisecond);

// A station that moved: a new card (the land projected, the night, the
// picture made and read, rendered at 1,000 pixels), then the redraw.
void MapWindowAfterTheStationMoved(benchmark::State& state) {
    QImage image(1000, 1000, QImage::Format_RGB32);
    MapCompass compass;
    double lon = 2;
    for (auto _ : state) {
        lon += 3;  // 220 km: more than the hundredth of the radius that makes a new card
        QtPainter painter(image);
        DrawMapScene(painter, compass, WindowScene(0, lon));
    }
    state.counters["cards_made"] = compass.CardsMade();
}
BENCHMARK(MapWindowAfterTheStationMoved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // text needs the font database
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
