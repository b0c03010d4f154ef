// Parse, first draw and later draws of a large picture and of the default
// card: a later draw copies the rendered layer and adds the needle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compass/compass_image.h"
#include "compass/emf.h"
#include "compass/emf_writer.h"
#include "compass/needle.h"
#include "geodesy/coordinates.h"

#ifdef ORVALEN_BENCH_QT
#include <QGuiApplication>
#include <QImage>

#include "platform/qt/qt_painter.h"
#endif

using namespace orvalen;

namespace {

using emf::PointL;

constexpr int kBox = 200;  // pixels, about the window's compass box

// Shapes, polylines, pens and some text: well over 10,000 records.
std::vector<std::uint8_t> LargePicture() {
    EmfWriter w({{0, 0, 999, 999}, {0, 0, 10000, 10000}, {1000, 1000}, {100, 100}, 4});
    // The first field, 3, is the handle slot that SelectObject(3) picks below; the rest follows
    // the LOGFONTW layout, height first.
    EmfRecord font(emf::kExtCreateFontIndirectW);
    font.U32(3).I32(-30).I32(0).I32(0).I32(0).I32(400).U32(0).U32(0);
    // The face name of a LOGFONTW has a fixed 32 UTF-16 units, so all are written even when
    // unused.
    for (int i = 0; i < 32; ++i) {
        font.U16(0);
    }
    w.Add(font).SelectObject(3);
    // The bound is on records, not on passes. It is tested between passes only, so the count may
    // end a little above 12,000.
    for (int i = 0; w.RecordCount() < 12'000; ++i) {
        // 37 and 91 share no factor with 1000, so x and y each take all 1000 values before
        // repeating: i = 28 gives x = 36, y = 548.
        const int x = (i * 37) % 1000, y = (i * 91) % 1000;
        const auto shade = static_cast<std::uint8_t>(i % 256);
        w.CreatePen(1, 0, 1 + i % 5, {shade, 0, static_cast<std::uint8_t>(255 - shade)});
        w.SelectObject(1);
        // The last point repeats the first, so the polyline comes out closed like the polygon it
        // alternates with.
        const PointL pts[] = {{x, y},           {x + 40, y + 5},  {x + 60, y + 50},
                              {x + 20, y + 70}, {x - 10, y + 30}, {x, y}};
        w.Poly(i % 2 ? emf::kPolyline16 : emf::kPolygon16, pts, true);
        w.Ellipse({x, y, x + 30, y + 20});
        // Frees slot 1, which the next pass fills again with its own pen.
        w.SelectObject(0x80000007).DeleteObject(1);  // back to the black pen, then delete
        if (i % 50 == 0) {
            EmfRecord text(emf::kExtTextOutW);
            // 4 is the length of "Nord" in characters. 76 is where the string starts, counted from
            // the start of the record: 8 bytes of record header, 28 up to the scales, then 40 of
            // text fields.
            text.Rect({}).U32(1).F32(1).F32(1).Point({x, y}).U32(4).U32(76).U32(0).Rect({});
            text.U32(0).Latin1AsUtf16("Nord");
            w.Add(text);
        }
    }
    return w.Finish();
}

std::vector<std::uint8_t> DefaultCard() {
    std::ifstream in(ORVALEN_SOURCE_DIR "/resources/mobile.emf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Both pictures are built on the first call, whichever is asked for, and kept for the whole run.
// Callers fetch their bytes before the timed loop, so building them is never measured.
const std::vector<std::uint8_t>& Bytes(bool large) {
    static const std::vector<std::uint8_t> big = LargePicture();
    static const std::vector<std::uint8_t> card = DefaultCard();
    return large ? big : card;
}

void Parse(benchmark::State& state, bool large) {
    const auto& bytes = Bytes(large);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseEnhMetaFile(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(Parse, large, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Parse, default_card, false)->Unit(benchmark::kMicrosecond);

#ifdef ORVALEN_BENCH_QT
// Draws over whatever the painter already holds, so it has to follow the card.
void DrawNeedle(Painter& painter, double angle) {
    const NeedlePoint c = NeedleCentre(kBox, kBox), tip = NeedleTip(angle, kBox, kBox);
    painter.SetPen(NeedlePen());
    painter.DrawLine(c.x, c.y, tip.x, tip.y);
}

// A fresh CompassImage each time: the picture is played into a new layer.
void FirstDraw(benchmark::State& state, bool large) {
    const auto picture = ParseEnhMetaFile(Bytes(large));
    QImage image(kBox, kBox, QImage::Format_RGB32);
    for (auto _ : state) {
        CompassImage compass(picture);
        // Made and destroyed within the pass, so the cost of opening and ending a painter is part
        // of the time.
        QtPainter painter(image);
        compass.Draw(painter);
        DrawNeedle(painter, 0.5);
    }
}
BENCHMARK_CAPTURE(FirstDraw, large, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstDraw, default_card, false)->Unit(benchmark::kMicrosecond);

// The rendered layer reused, the needle at a new angle every time.
void LaterDraw(benchmark::State& state, bool large) {
    CompassImage compass(ParseEnhMetaFile(Bytes(large)));
    QImage image(kBox, kBox, QImage::Format_RGB32);
    {
        // Renders the layer before timing starts. The braces end this painter before the loop
        // opens its own on the same image.
        QtPainter painter(image);
        compass.Draw(painter);
    }
    int azimuth = 0;
    for (auto _ : state) {
        QtPainter painter(image);
        compass.Draw(painter);
        // 7 and 360 share no factor, so every whole degree comes up once before any repeats: after
        // 357 comes 4.
        azimuth = (azimuth + 7) % 360;
        // Twice atan2(1, 1) is π/2, the radians in a quarter turn.
        DrawNeedle(painter, azimuth * (2 * std::atan2(1.0, 1.0)) * kDegreesToQuarterTurns);
    }
}
BENCHMARK_CAPTURE(LaterDraw, large, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LaterDraw, default_card, false)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef ORVALEN_BENCH_QT
    // Set only when the user has chosen no platform, and before QGuiApplication, which reads it as
    // it starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // text needs the font database
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
