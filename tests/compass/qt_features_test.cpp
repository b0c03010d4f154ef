// Pictures whose look depends on how the surface draws: thin pens, text
// spacing, symbol fonts, bitmaps and raster operations, pixels, line mixes
// and pattern brushes. Each is checked on the rendered pixels where a wrong
// drawing shows.
#include <QColor>
#include <QImage>
#include <string_view>

#include "emf_fixture.h"
#include "platform/qt/qt_painter.h"

namespace orvalen {
namespace {

using emf::PointL;
using emf::RectL;

constexpr std::uint32_t kNullPen = 0x80000008;
constexpr std::uint32_t kPsSolid = 0, kPsDash = 1, kBsSolid = 0;
constexpr std::uint32_t kSymbolCharset = 2;
constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086, kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kR2Xor = 7, kR2Not = 6;
constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// Played onto white at `side` pixels square; the plain header's frame is 1000 units.
QImage Render(const std::vector<std::uint8_t>& bytes, int side = 100) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto picture = ParseEnhMetaFile(bytes);
    EXPECT_NE(picture, nullptr);
    if (picture) {
        QtPainter painter(image);
        PlayEnhMetaFile(painter, *picture, {0, 0, side, side});
    }
    return image;
}

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000;
}

bool Ink(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Inked columns of a row band, as first and last column of each run.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int top, int bottom) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            ink = Ink(image, x, y);
        }
        if (ink && (runs.empty() || runs.back().second != x - 1)) {
            runs.push_back({x, x});
        } else if (ink) {
            runs.back().second = x;
        }
    }
    return runs;
}

EmfRecord Font(std::uint32_t index, std::int32_t height, std::string_view face,
               std::int32_t width = 0, std::int32_t escapement = 0, std::uint8_t charset = 0) {
    EmfRecord r(emf::kExtCreateFontIndirectW);
    r.U32(index).I32(height).I32(width).I32(escapement).I32(escapement).I32(400);
    r.U8(0).U8(0).U8(0).U8(charset).U32(0);
    r.Latin1AsUtf16(face);
    for (std::size_t i = face.size(); i < 32; ++i) {
        r.U16(0);
    }
    return r;
}

// A wide text record; advances in logical units, one per unit, or none.
EmfRecord Text(PointL at, std::u16string_view units, const std::vector<std::int32_t>& advances = {},
               std::uint32_t graphicsMode = 1) {
    const auto n = static_cast<std::uint32_t>(units.size());
    const std::uint32_t textAt = 76, padded = (2 * n + 3) / 4 * 4;
    EmfRecord r(emf::kExtTextOutW);
    r.Rect({}).U32(graphicsMode).F32(1).F32(1);
    r.Point(at).U32(n).U32(textAt).U32(0).Rect({}).U32(advances.empty() ? 0 : textAt + padded);
    for (const char16_t u : units) {
        r.U16(u);
    }
    r.Pad();
    for (const std::int32_t a : advances) {
        r.I32(a);
    }
    return r;
}

// A device-independent bitmap: 40-byte header, palette, rows bottom first.
struct Dib {
    int width, height, bits;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> rows;

    std::uint32_t InfoBytes() const { return 40 + 4 * static_cast<std::uint32_t>(palette.size()); }
    void Write(EmfRecord& r) const {
        r.U32(40).I32(width).I32(height).U16(1).U16(static_cast<std::uint16_t>(bits));
        r.U32(0).U32(0).U32(0).U32(0).U32(static_cast<std::uint32_t>(palette.size())).U32(0);
        for (const std::uint32_t c : palette) {
            r.U32(c);
        }
        r.Bytes(rows);
    }
};

// A stretched block from `dib` onto `dest` (left, top, width, height).
EmfRecord StretchBlt(RectL dest, const Dib& dib, std::uint32_t rop) {
    constexpr std::uint32_t kBitmapAt = 108;
    EmfRecord r(emf::kStretchBlt);
    r.Rect({}).I32(dest.left).I32(dest.top).I32(dest.right).I32(dest.bottom).U32(rop);
    r.I32(0).I32(0).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0xFFFFFF).U32(0);
    r.U32(kBitmapAt).U32(dib.InfoBytes()).U32(kBitmapAt + dib.InfoBytes());
    r.U32(static_cast<std::uint32_t>(dib.rows.size())).I32(dib.width).I32(dib.height);
    dib.Write(r);
    return r.Pad();
}

TEST(QtFeatures, ThinPensDrawOneAliasedPixelWithFlatEnds) {
    // One unit wide is a tenth of a pixel at this size: the device's thin line.
    EmfWriter w(PlainHeader());
    w.CreatePen(1, kPsSolid, 1, {0, 0, 0}).SelectObject(1);
    w.MoveTo(305, 100).LineTo(305, 900);  // x = 30.5 pixels: the nearest centre is pixel 31
    w.CreatePen(2, kPsDash, 1, {0, 0, 0}).SelectObject(2);
    w.MoveTo(0, 950).LineTo(1000, 950);  // row 95
    const QImage image = Render(w.Finish());

    for (int y = 12; y < 88; ++y) {
        ASSERT_EQ(At(image, 31, y), kBlack) << y;
        ASSERT_EQ(At(image, 30, y), kWhite) << y;
        ASSERT_EQ(At(image, 32, y), kWhite) << y;
    }
    // From the first point's pixel up to the last one's, which stays unlit; no
    // round cap past the ends.
    EXPECT_EQ(At(image, 31, 10), kBlack);
    EXPECT_EQ(At(image, 31, 89), kBlack);
    EXPECT_EQ(At(image, 31, 90), kWhite);
    EXPECT_EQ(At(image, 31, 9), kWhite);
    // Dashes of 18 pixels with gaps of 6, whole pixels only.
    std::vector<int> dashes;
    int run = 0;
    for (int x = 0; x < 100; ++x) {
        const QRgb p = At(image, x, 95);
        ASSERT_TRUE(p == kBlack || p == kWhite) << x;
        if (p == kBlack) {
            ++run;
        } else if (run > 0) {
            dashes.push_back(run);
            run = 0;
        }
        EXPECT_EQ(At(image, x, 94), kWhite) << x;
        EXPECT_EQ(At(image, x, 96), kWhite) << x;
    }
    ASSERT_GE(dashes.size(), 3u);
    EXPECT_EQ(dashes[0], 18);
    EXPECT_EQ(dashes[1], 18);
}

TEST(QtFeatures, TextFollowsItsAdvancesAndTheFontWidth) {
    auto render = [](const std::vector<std::int32_t>& advances, std::int32_t width) {
        EmfWriter w(PlainHeader());
        w.Add(Font(1, -200, "DejaVu Sans", width)).SelectObject(1);
        w.Words(emf::kSetBkMode, {kTransparent});
        w.Add(Text({100, 300}, u"III", advances));
        return Render(w.Finish(), 200);
    };
    // Advances of 300 units are 60 pixels: the strokes start 60 pixels apart.
    const auto spaced = InkRuns(render({300, 300, 300}, 0), 60, 100);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_NEAR(spaced[1].first - spaced[0].first, 60, 1);
    EXPECT_NEAR(spaced[2].first - spaced[1].first, 60, 1);
    const auto natural = InkRuns(render({}, 0), 60, 100);
    ASSERT_EQ(natural.size(), 3u);
    EXPECT_LT(natural[1].first - natural[0].first, 30);
    // Twice the face's own average width doubles each glyph's width.
    const auto wide = InkRuns(render({300, 300, 300}, 230), 60, 100);
    ASSERT_EQ(wide.size(), 3u);
    const int thin = natural[0].second - natural[0].first + 1;
    EXPECT_GT(wide[0].second - wide[0].first + 1, thin * 3 / 2);
}

TEST(QtFeatures, SymbolFontsShowTheirOwnCharacters) {
    auto render = [](std::string_view face, std::uint8_t charset, std::u16string_view text) {
        EmfWriter w(PlainHeader());
        w.Add(Font(1, -400, face, 0, 0, charset)).SelectObject(1);
        w.Words(emf::kSetBkMode, {kTransparent});
        w.Add(Text({200, 200}, text));
        return Render(w.Finish(), 100);
    };
    const QImage alpha = render("DejaVu Sans", 0, u"\u03B1\u2211");
    EXPECT_FALSE(InkRuns(alpha, 0, 100).empty());
    // "a" and "\xE5" in the symbol font are alpha and the summation sign, also
    // as the private-use codes that symbol texts often carry.
    EXPECT_EQ(render("Symbol", kSymbolCharset, u"a\u00E5"), alpha);
    EXPECT_EQ(render("Symbol", 0, u"\uF061\uF0E5"), alpha);
    EXPECT_NE(render("DejaVu Sans", 0, u"a\u00E5"), alpha);
    // Wingdings: a filled circle and a check mark.
    EXPECT_EQ(render("Wingdings", kSymbolCharset, u"l\u00FC"),
              render("DejaVu Sans", 0, u"\u25CF\u2713"));
}

TEST(QtFeatures, MaskAndImageBlocksMakeTransparentBitmaps) {
    // A 2 x 1 bitmap: the left pixel is the picture (blue), the right one is
    // transparent. Its mask is black where the picture is, white elsewhere.
    const Dib mask{2, 1, 1, {0x000000, 0xFFFFFF}, {0x40, 0, 0, 0}};
    const Dib image{2, 1, 24, {}, {0xFF, 0, 0, 0, 0, 0, 0, 0}};  // blue, black
    EmfWriter w(PlainHeader());
    w.CreateBrush(1, kBsSolid, {255, 0, 0}).SelectObject(1).SelectObject(kNullPen);
    w.Rectangle({0, 0, 1000, 1000});  // red under everything
    w.Add(StretchBlt({0, 0, 1000, 1000}, mask, kSrcAnd));
    w.Add(StretchBlt({0, 0, 1000, 1000}, image, kSrcPaint));
    // Copied, the same bitmap hides what is below.
    w.Add(StretchBlt({0, 500, 1000, 500}, image, kSrcCopy));
    const QImage shown = Render(w.Finish());
    EXPECT_EQ(At(shown, 25, 25), 0xFF0000FF);  // the picture
    EXPECT_EQ(At(shown, 75, 25), 0xFFFF0000);  // the red shows through
    EXPECT_EQ(At(shown, 75, 75), kBlack);
    EXPECT_EQ(At(shown, 25, 75), 0xFF0000FF);
}

TEST(QtFeatures, PixelsAreSetOneByOne) {
    EmfWriter w(PlainHeader());
    for (int i = 0; i < 100; ++i) {
        w.Add(EmfRecord(emf::kSetPixelV).Point({i * 10, i * 10}).Colour({0, 128, 0}));
    }
    const QImage image = Render(w.Finish());
    int set = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool diagonal = x == y;
            EXPECT_EQ(At(image, x, y), diagonal ? 0xFF008000 : kWhite) << x << "," << y;
            set += diagonal;
        }
    }
    EXPECT_EQ(set, 100);
}

TEST(QtFeatures, LineMixesCombineWithTheSurface) {
    EmfWriter w(PlainHeader());
    w.CreateBrush(1, kBsSolid, {0, 0, 0}).SelectObject(1).SelectObject(kNullPen);
    w.Rectangle({0, 0, 500, 1000});  // black on the left, white paper on the right
    w.CreatePen(2, kPsSolid, 30, {255, 255, 255}).SelectObject(2);
    w.Words(emf::kSetRop2, {kR2Xor});
    w.MoveTo(0, 200).LineTo(1000, 200);  // white where black, black where white
    w.Words(emf::kSetRop2, {kR2Not});
    w.MoveTo(0, 600).LineTo(1000, 600);  // twice: back to the surface
    w.MoveTo(0, 600).LineTo(1000, 600);
    const QImage image = Render(w.Finish());
    EXPECT_EQ(At(image, 25, 20), kWhite);
    EXPECT_EQ(At(image, 75, 20), kBlack);
    EXPECT_EQ(At(image, 25, 60), kBlack);
    EXPECT_EQ(At(image, 75, 60), kWhite);
}

TEST(QtFeatures, PatternBrushesTileFromTheSurfaceOrigin) {
    // A 2 x 2 checkerboard, and a monochrome brush coloured by the text and
    // background colours.
    const Dib checks{2, 2, 1, {0x0000FF, 0xFFFF00}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}};
    auto brushRecord = [&](std::uint32_t type, std::uint32_t index) {
        EmfRecord r(type);
        r.U32(index).U32(0).U32(32).U32(checks.InfoBytes()).U32(32 + checks.InfoBytes());
        r.U32(static_cast<std::uint32_t>(checks.rows.size()));
        checks.Write(r);
        return r;
    };
    EmfWriter w(PlainHeader());
    w.SelectObject(kNullPen);
    w.Add(brushRecord(emf::kCreateDibPatternBrushPt, 1)).SelectObject(1);
    w.Rectangle({0, 0, 1000, 500});
    w.Words(emf::kSetTextColor, {0x00FF00}).Words(emf::kSetBkColor, {0xFF00FF});
    w.Add(brushRecord(emf::kCreateMonoBrush, 2)).SelectObject(2);
    w.Rectangle({0, 500, 1000, 1000});
    const QImage image = Render(w.Finish());
    // The bitmap's top row is yellow then blue, its bottom row the other way;
    // the monochrome brush shows its dark pixels in the text colour (green)
    // and its light ones in the background colour (magenta).
    for (int y = 10; y < 14; ++y) {
        for (int x = 10; x < 14; ++x) {
            const bool even = (x + y) % 2 == 0;
            EXPECT_EQ(At(image, x, y), even ? 0xFFFFFF00 : 0xFF0000FF) << x << "," << y;
            EXPECT_EQ(At(image, x, y + 50), even ? 0xFFFF00FF : 0xFF00FF00) << x << "," << y;
        }
    }
}

TEST(QtFeatures, EmptyTextsDoNotUseUpTheDrawingBudget) {
    EmfWriter w(PlainHeader());
    for (int i = 0; i < 30'000; ++i) {
        w.Add(Text({i % 1000, 0}, u""));
    }
    w.CreateBrush(1, kBsSolid, {0, 0, 255}).SelectObject(1);
    w.Ellipse({200, 200, 800, 800});
    const QImage image = Render(w.Finish());
    EXPECT_EQ(At(image, 50, 50), 0xFF0000FF);
    EXPECT_EQ(At(image, 5, 5), kWhite);
}

TEST(QtFeatures, RotatedTextUnderAnUpwardMappingTurnsAsSeen) {
    // y runs upwards (logical 0..1000 from the bottom); an escapement of 90
    // degrees runs the text up the surface in both graphics modes, glyphs
    // upright, as LibreOffice draws such files.
    for (const std::uint32_t mode : {1u, 2u}) {
        EmfWriter w(PlainHeader());
        w.SetMapMode(8).SetWindowExt(1000, 1000).SetViewportExt(1000, -1000);
        w.SetViewportOrg(0, 1000);
        w.Add(Font(1, -150, "DejaVu Sans", 0, 900)).SelectObject(1);
        w.Words(emf::kSetBkMode, {kTransparent}).Words(emf::kSetTextAlign, {24});  // baseline
        w.Add(Text({500, 200}, u"HHHH", {}, mode));  // the anchor at pixel (50, 80)
        const QImage image = Render(w.Finish());
        int above = 0, below = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 30; x < 60; ++x) {
                if (y < 78) {
                    above += Ink(image, x, y);
                } else if (y > 82) {
                    below += Ink(image, x, y);
                }
            }
        }
        EXPECT_GT(above, 100) << mode;
        EXPECT_EQ(below, 0) << mode;
    }
}

}  // namespace
}  // namespace orvalen
