// Pictures rendered through QtPainter into real images.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "compass/compass_image.h"
#include "compass/needle.h"
#include "emf_fixture.h"
#include "platform/qt/qt_painter.h"

using namespace orvalen;

namespace {

// The high bit marks a stock object in an EMF handle, and index 8 is the null pen. Selecting it
// fills shapes without an outline, so pixels at their edges show the brush colour alone.
constexpr std::uint32_t kNullPen = 0x80000008;

// A new QImage has undefined pixels until it is filled, so each picture starts from this white
// ground.
QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Returns the largest gap found in a single channel, not a sum: (10, 20, 30) against (12, 20, 25)
// gives 5. The loops run over the size of `a`, so `b` must be at least as large; alpha is left
// out.
int MaxChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            worst = std::max({worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                              std::abs(p.blue() - q.blue())});
        }
    }
    return worst;
}

// Reads exactly the first two points, so it suits the paths made by Segment and nothing longer or
// emptier.
QPainterPath ToPath(const PathData& p) {
    QPainterPath out(QPointF(p.Points()[0].x, p.Points()[0].y));
    out.lineTo(p.Points()[1].x, p.Points()[1].y);
    return out;
}

// Found through the source directory given by the build, so the working directory does not matter.
// Callers assert that the result is not null before using it.
std::shared_ptr<const EmfPicture> DefaultCard() {
    return LoadEnhMetaFile(std::string(ORVALEN_SOURCE_DIR) + "/resources/mobile.emf");
}

TEST(QtRender, FrameIsStretchedOntoTheImageAxisByAxis) {
    EmfWriter w(PlainHeader());
    w.CreateBrush(1, 0, {255, 0, 0}).SelectObject(1).SelectObject(kNullPen);
    w.Rectangle({0, 0, 500, 1000});  // the left half of the frame
    const auto picture = ParseEnhMetaFile(w.Finish());
    ASSERT_NE(picture, nullptr);

    QImage image = WhiteImage(100, 50);
    {
        // The inner block destroys the painter before the pixels are read.
        QtPainter painter(image);
        PlayEnhMetaFile(painter, *picture, {0, 0, 100, 50});
    }
    EXPECT_EQ(image.pixelColor(10, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(49, 49), QColor(255, 0, 0));
    // 500 of 1000 units on 100 pixels is 50, so column 49 is the last red one and column 50 the
    // first white one. Vertically the same 1000 units shrink to 50 pixels.
    EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(99, 25), QColor(Qt::white));
}

TEST(QtRender, DefaultCardAt150) {
    const auto card = DefaultCard();
    ASSERT_NE(card, nullptr);
    CompassImage compass(card);
    QImage image = WhiteImage(150, 150);
    {
        QtPainter painter(image);
        compass.Draw(painter);
    }
    ASSERT_TRUE(image.save(QString(ORVALEN_TEST_OUTPUT_DIR) + "/mobile_150.png"));

    EXPECT_EQ(image.pixelColor(2, 2), QColor(246, 244, 236));  // paper in the corner
    EXPECT_EQ(image.pixelColor(75, 75), QColor(40, 40, 40));   // the hub
    EXPECT_EQ(image.pixelColor(75, 60), QColor(Qt::white));    // the face
    // The red N sits on the upper half only.
    auto redIn = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 150; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The paper (246, 244, 236) fails on green and the hub (40, 40, 40) on red, so
                // neither is counted.
                n += c.red() > 150 && c.green() < 100;
            }
        }
        return n;
    };
    EXPECT_GT(redIn(30, 48), 20);
    // A card played upside down would put its red pixels in these rows.
    EXPECT_EQ(redIn(75, 150), 0);
}

TEST(QtRender, LayerCopyLooksLikePlayingAndHidesEarlierNeedles) {
    const auto card = DefaultCard();
    ASSERT_NE(card, nullptr);
    QImage played = WhiteImage(150, 150);
    {
        QtPainter painter(played);
        PlayEnhMetaFile(painter, *card, {0, 0, 150, 150});
    }
    CompassImage compass(card);
    QImage shown = WhiteImage(150, 150);
    for (const double angle : {0.0, 1.5707963267948966}) {
        QtPainter painter(shown);
        // Each round draws the whole card first, which has to cover the needle left by the round
        // before.
        compass.Draw(painter);
        painter.SetPen(NeedlePen());
        // At angle 0 the needle runs up from (75, 75) and crosses (75, 45); at half pi it runs
        // right and crosses (105, 75). Those are the two pixels checked below.
        const NeedlePoint c = NeedleCentre(150, 150), tip = NeedleTip(angle, 150, 150);
        painter.DrawLine(c.x, c.y, tip.x, tip.y);
    }
    // Only the second needle (pointing right) is left; the first one's place shows the card.
    EXPECT_LE(std::abs(shown.pixelColor(75, 45).red() - played.pixelColor(75, 45).red()), 2);
    EXPECT_EQ(shown.pixelColor(105, 75), QColor(0, 0, 0));
    // A further Draw from the same object onto fresh paper, without a needle: the earlier needles
    // must not have changed what the object draws.
    QImage again = WhiteImage(150, 150);
    {
        QtPainter painter(again);
        compass.Draw(painter);
    }
    EXPECT_LE(MaxChannelDifference(again, played), 2);
}

PathData Segment(PointD a, PointD b) {
    PathData p;
    p.MoveTo(a);
    p.LineTo(b);
    return p;
}

TEST(QtRender, StrokesFarPastTheImageDrawOnlyWhatShowsAndQuickly) {
    // Qt's own stroke of the short, visible piece is the reference.
    auto reference = [](const PenSpec& wanted, PointD a, PointD b) {
        QImage image = WhiteImage(150, 150);
        {
            QtPainter ours(image);
            ours.SetPen(wanted);
            ours.DrawPath(Segment(a, b), FillRule::Winding, PathPaint::Stroke);
        }
        return image;
    };
    const PenSpec wide{{0, 0, 0}, 3, PenCap::Round};
    QImage far = WhiteImage(150, 150);
    const auto start = std::chrono::steady_clock::now();
    {
        QtPainter painter(far);
        painter.SetPen(wide);
        for (int i = 0; i < 200; ++i) {  // unclipped, each of these took about 50 ms
            painter.DrawPath(Segment({-1e5, -1e5}, {1e5, 1e5}), FillRule::Winding,
                             PathPaint::Stroke);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // At about 50 ms each, 200 unclipped strokes would need some 10 seconds, five times this
    // limit.
    EXPECT_LT(seconds, 2.0);
    // The timed image cannot be compared, because 200 antialiased strokes on top of each other
    // darken the soft edges. One stroke is drawn afresh for that.
    QImage once = WhiteImage(150, 150);
    {
        QtPainter painter(once);
        painter.SetPen(wide);
        painter.DrawPath(Segment({-1e5, -1e5}, {1e5, 1e5}), FillRule::Winding, PathPaint::Stroke);
    }
    // The reference lies on the same diagonal and ends 20 pixels outside the image, so its round
    // caps, 1.5 pixels in radius, do not show.
    EXPECT_LE(MaxChannelDifference(once, reference(wide, {-20, -20}, {170, 170})), 2);

    // A dotted line keeps its dots where an uncut stroke puts them (short enough
    // for Qt to dot it: past some thousands of dots Qt draws a solid line).
    const PenSpec dotted{{0, 0, 0}, 3, PenCap::Flat, PenStyle::Dot};
    QImage cut = WhiteImage(150, 150);
    {
        QtPainter painter(cut);
        painter.SetPen(dotted);
        // Qt's dots are one pen width long with gaps of two, here 3 and 6 pixels. The image edge
        // lies 3000.5 pixels along the line, which is 333 periods of 9 plus 3.5, so a pattern
        // restarted at the edge would be visibly shifted.
        painter.DrawPath(Segment({-3000.5, 75}, {3000, 75}), FillRule::Winding, PathPaint::Stroke);
    }
    QImage whole = WhiteImage(150, 150);
    {
        QPainter direct(&whole);
        // The stroke covers y from 73.5 to 76.5 and starts at a half pixel. Without antialiasing
        // these half-covered pixels would differ by far more than the 8 levels allowed.
        direct.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, 3, Qt::DotLine, Qt::FlatCap);
        direct.strokePath(ToPath(Segment({-3000.5, 75}, {3000, 75})), pen);
    }
    EXPECT_LE(MaxChannelDifference(cut, whole), 8);

    int inked = 0;
    for (int x = 0; x < 150; ++x) {
        inked += cut.pixelColor(x, 75).red() < 128;
    }
    // With 3 inked pixels in every 9, about 50 of the 150 columns are dark.
    EXPECT_GT(inked, 30);  // dots, not a solid line nor nothing
    EXPECT_LT(inked, 120);
}

TEST(QtRender, TextIsDrawnAroundItsAnchor) {
    EmfWriter w(PlainHeader());
    EmfRecord font(emf::kExtCreateFontIndirectW);
    font.U32(1).I32(-200).I32(0).I32(0).I32(0).I32(700).U8(0).U8(0).U8(0).U8(0).U32(0);
    font.Latin1AsUtf16("DejaVu Sans");
    // The face name takes a fixed 32 UTF-16 units; "DejaVu Sans" fills 11 and zeros fill the rest.
    for (int i = 11; i < 32; ++i) {
        font.U16(0);
    }
    w.Add(font).SelectObject(1);
    w.Words(emf::kSetTextAlign, {6 | 24});  // centred on the baseline
    w.Words(emf::kSetBkMode, {1});          // transparent
    EmfRecord text(emf::kExtTextOutW);
    text.Rect({}).U32(1).F32(1).F32(1);
    // The text starts at byte 76, right after the fixed fields and the 8-byte record header. The
    // last zero means that no advances follow, so the font's own spacing applies.
    text.Point({500, 500}).U32(2).U32(76).U32(0).Rect({}).U32(0);
    text.Latin1AsUtf16("HH").Pad();
    w.Add(text);
    const auto picture = ParseEnhMetaFile(w.Finish());
    ASSERT_NE(picture, nullptr);

    QImage image = WhiteImage(100, 100);
    {
        QtPainter painter(image);
        PlayEnhMetaFile(painter, *picture, {0, 0, 100, 100});
    }
    int above = 0, below = 0, far = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool ink = image.pixelColor(x, y).red() < 128;
            // Rows 50 to 52 near the anchor fall into none of the three counts, which leaves room
            // for soft edges at the baseline.
            if (std::abs(x - 50) < 20 && y < 50 && y > 30) {
                above += ink;
            } else if (y > 52) {
                below += ink;
            } else if (std::abs(x - 50) > 30) {
                far += ink;
            }
        }
    }
    EXPECT_GT(above, 40);  // capitals of 20 pixels stand on the baseline at y = 50
    EXPECT_EQ(below, 0);
    EXPECT_EQ(far, 0);
}

}  // namespace
