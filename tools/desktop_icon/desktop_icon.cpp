// Writes the program's icon for the desktop's icon theme: one drawing, kept
// here as a few shapes, written as a scalable SVG and painted into PNGs.
//   desktop_icon OUTPUT_FOLDER SIZE...
// makes OUTPUT_FOLDER/scalable/apps/orvalen.svg and
// OUTPUT_FOLDER/SIZExSIZE/apps/orvalen.png for each size.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The drawing's own square, in units; every size scales it.
constexpr double kSide = 256.0;
// 256 / 2 = 128. The SVG text spells out 256 and 128 itself, so a change of kSide has to be
// repeated in Svg().
constexpr double kCentre = kSide / 2;

// Three orbits crossing over a nucleus, as the window's own icon shows it.
struct Orbit {
    double degrees;  // turn of the long axis, clockwise from horizontal
    // Goes into the SVG as text and into QColor for the PNGs, so it needs a form both accept, such
    // as #rrggbb.
    const char* colour;
};
// With half the stroke added, an orbit reaches 116 + 14 / 2 = 123 units from the centre, whatever
// its turn, so it stays inside the 128 to the edge.
constexpr double kOrbitRadiusX = 116.0;
constexpr double kOrbitRadiusY = 42.0;
constexpr double kOrbitWidth = 14.0;
// Both outputs draw in this order: where orbits cross, the later one covers the earlier.
constexpr Orbit kOrbits[] = {{0.0, "#2040c0"}, {60.0, "#008a2e"}, {-60.0, "#c020c0"}};

constexpr double kNucleusRadius = 30.0;
// The stroke straddles the circle's edge: with radius 30 it covers 27 to 33 units from the centre.
constexpr double kNucleusOutline = 6.0;
constexpr const char* kNucleusColour = "#8c1010";
constexpr const char* kNucleusLight = "#ff4040";  // the highlight, up and left
constexpr double kLightRadius = 10.0;
// Added to both coordinates, with y downwards: 128 - 10 = 118 each way.
constexpr double kLightOffset = -10.0;

// Builds the same shapes as Paint(), in the same order. The int casts keep the decimals of
// std::to_string out of the text, but also drop any fraction, so the constants must stay whole
// numbers for the two drawings to agree.
std::string Svg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n";
    for (const Orbit& o : kOrbits) {
        svg += "  <ellipse cx=\"128\" cy=\"128\" rx=\"" + std::to_string(int(kOrbitRadiusX)) +
               "\" ry=\"" + std::to_string(int(kOrbitRadiusY)) + "\" fill=\"none\" stroke=\"" +
               o.colour + "\" stroke-width=\"" + std::to_string(int(kOrbitWidth)) +
               "\" transform=\"rotate(" + std::to_string(int(o.degrees)) + " 128 128)\"/>\n";
    }
    svg += "  <circle cx=\"128\" cy=\"128\" r=\"" + std::to_string(int(kNucleusRadius)) +
           "\" fill=\"" + kNucleusColour + "\" stroke=\"#000000\" stroke-width=\"" +
           std::to_string(int(kNucleusOutline)) + "\"/>\n";
    svg += "  <circle cx=\"" + std::to_string(int(kCentre + kLightOffset)) + "\" cy=\"" +
           std::to_string(int(kCentre + kLightOffset)) + "\" r=\"" +
           std::to_string(int(kLightRadius)) + "\" fill=\"" + kNucleusLight + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

QImage Paint(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; what no shape covers must be made transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on everything is in drawing units: at size 64 the factor is 0.25 and an orbit's
    // stroke is 3.5 pixels wide.
    p.scale(size / kSide, size / kSide);
    for (const Orbit& o : kOrbits) {
        // Without the save and restore, each orbit's shift and turn would add to those of the one
        // before.
        p.save();
        // The origin moves first, so that the turn is about the centre and not the image's corner.
        p.translate(kCentre, kCentre);
        p.rotate(o.degrees);
        p.setPen(QPen(QColor(o.colour), kOrbitWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), kOrbitRadiusX, kOrbitRadiusY);
        p.restore();
    }
    p.setPen(QPen(Qt::black, kNucleusOutline));
    p.setBrush(QColor(kNucleusColour));
    p.drawEllipse(QPointF(kCentre, kCentre), kNucleusRadius, kNucleusRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kNucleusLight));
    p.drawEllipse(QPointF(kCentre + kLightOffset, kCentre + kLightOffset), kLightRadius,
                  kLightRadius);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // A folder without sizes is enough: only the SVG is written then.
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_icon OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    fs::create_directories(out / "scalable" / "apps");
    std::ofstream(out / "scalable" / "apps" / "orvalen.svg") << Svg();
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        // Made from the parsed number, not the argument's text: "048" gives 48x48.
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::create_directories(out / name / "apps");
        // The first icon that cannot be saved ends the run; those already written stay.
        if (!Paint(size).save(
                QString::fromStdString((out / name / "apps" / "orvalen.png").string()), "PNG")) {
            std::fprintf(stderr, "desktop_icon: cannot write the %s icon\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
