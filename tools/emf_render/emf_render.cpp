// Draws an enhanced metafile as the compass box shows it, without the needle:
// a layer of the box's size with the picture's frame stretched onto it, over
// white, saved as PNG. Used to compare pictures by hand and in scripts.
//
//   emf_render FILE.emf WIDTH HEIGHT OUT.png
//
// Exit status: 0 the file was read and drawn, 1 it was refused (a white image
// is still written), 2 bad arguments or the image could not be written.
#include <QGuiApplication>
#include <QImage>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "compass/compass_image.h"
#include "compass/emf.h"
#include "platform/qt/qt_painter.h"

namespace orvalen {
namespace {

constexpr int kMaxSide = 8192;  // pixels; larger images would only waste memory

bool ParseSide(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out > 0 && out <= kMaxSide;
}

}  // namespace
}  // namespace orvalen

int main(int argc, char** argv) {
    using namespace orvalen;
    int width = 0, height = 0;
    if (argc != 5 || !ParseSide(argv[2], width) || !ParseSide(argv[3], height)) {
        std::fprintf(stderr, "usage: emf_render FILE.emf WIDTH HEIGHT OUT.png (sides 1 to %d)\n",
                     kMaxSide);
        return 2;
    }
    // Nothing is shown: the off-screen platform serves the fonts without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);

    const auto picture = LoadEnhMetaFile(argv[1]);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (picture) {
        CompassImage compass(picture);
        QtPainter painter(image);
        compass.Draw(painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[4]), "PNG")) {
        std::fprintf(stderr, "emf_render: cannot write %s\n", argv[4]);
        return 2;
    }
    if (!picture) {
        std::fprintf(stderr, "emf_render: %s is not a readable enhanced metafile\n", argv[1]);
        return 1;
    }
    return 0;
}
