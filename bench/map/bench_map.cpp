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
        compass.Draw(painter, {{48.6, lon}, kAntipodeKm, 0, MapTarget{9000, 40}});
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
        MapView view{kParis, kAntipodeKm, 0, MapTarget{9000, 40}};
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
        compass.Draw(painter, {kParis, kAntipodeKm, 0, MapTarget{9000, 40}});
    }
    int heading = 0;
    for (auto _ : state) {
        heading = (heading + 7) % 360;
        QtPainter painter(image);
        painter.Clear({240, 240, 240});
        compass.Draw(painter, {kParis, kAntipodeKm, double(heading), MapTarget{9000, 40}});
        painter.SetPen(NeedlePen());
        const double a = (40 - heading) * 3.14159265358979323846 / 180;
        const NeedlePoint c = NeedleCentre(kBox, kBox), tip = NeedleTip(a, kBox, kBox);
        painter.DrawLine(c.x, c.y, tip.x, tip.y);
    }
    state.counters["cards_made"] = compass.CardsMade();
}
BENCHMARK(RedrawAtNewHeading)->Unit(benchmark::kMillisecond);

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
