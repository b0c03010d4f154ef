// Malformed and hostile files: no picture or a partial one, never a crash,
// a hang or unbounded memory.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "emf_fixture.h"

using namespace orvalen;

namespace {

using emf::PointL;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFirstRecord = 108;  // after the header our writer makes
constexpr std::size_t kTotalBytes = 48;    // header field: the file's length
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Writes v in little-endian order, as EMF stores its integers: 110 becomes 6E 00 00 00.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// A file whose records are `first`, then a probe at (7, 9).
Bytes File(const std::function<void(EmfWriter&)>& first, EmfWriter::Header header = PlainHeader()) {
    EmfWriter w(header);
    first(w);
    // Comes after the records under test, so finding it in the log shows that playing went on past
    // them.
    Probe(w, {7, 9});
    return w.Finish();
}

Bytes Patched(Bytes b, std::size_t at, std::uint32_t v) {
    Put32(b, at, v);
    return b;
}

// The header's length is lowered with the cut, so that the parser meets the broken end itself and
// not a total that exceeds the file.
Bytes Cut(Bytes b, std::size_t length) {
    b.resize(length);
    Put32(b, kTotalBytes, static_cast<std::uint32_t>(length));
    return b;
}

// The count is free to differ from the points that follow. 0x20000001 points of 8 bytes make
// 0x100000008, which in 32 bits is 8, just the size of the one point present, so a 32-bit check
// would let it through.
EmfRecord PolylineClaiming(std::uint32_t count, int pointsPresent) {
    EmfRecord r(emf::kPolyline);
    r.Rect({}).U32(count);
    for (int i = 0; i < pointsPresent; ++i) {
        r.Point({i, i});
    }
    return r;
}

Bytes Plain() {
    return File([](EmfWriter&) {});
}

const PointD kProbe{7, 9};

bool ProbeDrawn(const PaintLog& log) {
    for (const PointD& p : FirstPoints(log)) {
        if (p == kProbe) {
            return true;
        }
    }
    return false;
}

// Every coordinate handed to the painter is a number within the clamp.
void ExpectTame(const PaintLog& log) {
    for (const PaintLog::Path& p : log.All<PaintLog::Path>()) {
        for (const PointD& q : p.path.Points()) {
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            EXPECT_LE(std::abs(q.x), 1e5);
            EXPECT_LE(std::abs(q.y), 1e5);
        }
        EXPECT_TRUE(std::isfinite(p.pen.width));
        EXPECT_LE(p.pen.width, 1000);
    }
    for (const PaintLog::Text& t : log.All<PaintLog::Text>()) {
        EXPECT_TRUE(std::isfinite(t.run.origin.x) && std::isfinite(t.run.origin.y));
        EXPECT_TRUE(std::isfinite(t.run.angle) && std::isfinite(t.run.font.stretch));
        EXPECT_GT(t.run.font.height, 0);
        EXPECT_LE(t.run.font.height, 2000);
    }
}

// parses is what ParseEnhMetaFile must answer, a picture or null. check sees the log of a picture
// that was played, so it has no use in a row that does not parse.
struct BadCase {
    std::string name;
    Bytes bytes;
    bool parses;
    std::function<void(const PaintLog&)> check = nullptr;  // besides ExpectTame
};

// One rectangle present; its region header claims `headerBytes` and `rects`.
EmfRecord ClipRegionClaiming(std::uint32_t rects, std::uint32_t headerBytes = 32) {
    EmfRecord r(emf::kExtSelectClipRgn);
    // 48 is the size of the region data: a header of 32 bytes, then one rectangle of 16. Two
    // rectangles would need 64.
    r.U32(48).U32(5).U32(headerBytes).U32(1).U32(rects).U32(16).Rect({}).Rect({0, 0, 1, 1});
    return r;
}

// A poly-polyline with `polys` counts claimed, two present, and two points.
EmfRecord PolyPolylineClaiming(std::uint32_t polys) {
    EmfRecord r(emf::kPolyPolyline);
    // The total of two points matches what follows; the number of counts is what can be wrong. 20
    // counts would take 80 bytes, and 24 are left.
    return r.Rect({}).U32(polys).U32(2).U32(1).U32(1).Point({}).Point({1, 1});
}

EmfRecord TextAt(std::uint32_t offset, std::uint32_t chars) {
    EmfRecord r(emf::kExtTextOutW);
    // The fixed fields end at byte 76 from the record's start, where two UTF-16 letters follow and
    // end the record at 80. Three letters from 76 would need 82. An offset of 0xFFFFFFFE plus 4
    // bytes wraps to 2 in 32 bits and would seem to lie inside.
    r.Rect({}).U32(1).F32(1).F32(1).Point({}).U32(chars).U32(offset).U32(0).Rect({}).U32(0);
    return r.U32(0x00410041);
}

// A 4 x 4 bitmap of 32 bits whose info or bits sit where told, followed by
// `pixelWords` pixels.
EmfRecord Dib(std::uint32_t offBits, std::uint32_t cbBits, int pixelWords = 8,
              std::uint32_t cbBmi = 40) {
    EmfRecord r(emf::kStretchDiBits);
    r.Rect({}).I32(0).I32(0).I32(0).I32(0).I32(4).I32(4);
    // The bitmap information sits at byte 80 and takes 40, so the pixels start at 120. Four rows
    // of 16 bytes need 64, or 16 words; the default 8 words end the record at 152, which 76 bytes
    // of information from 80 would pass.
    r.U32(80).U32(cbBmi).U32(offBits).U32(cbBits).U32(0).U32(0x00CC0020).I32(4).I32(4);
    r.U32(40).I32(4).I32(4).U16(1).U16(32).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    for (int i = 0; i < pixelWords; ++i) {
        r.U32(0xFF00FF);
    }
    return r;
}

// A whole one-bit bitmap of `width` x `height`, all of its bits present.
EmfRecord MonoDib(std::int32_t width, std::int32_t height) {
    // Rows are padded to whole 32-bit words: 2000 bits need 63 words, 252 bytes. The information
    // takes 48 bytes, 40 of header and two colours, which puts the bits at 80 + 48 = 128.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    const std::uint32_t bits = rowBytes * static_cast<std::uint32_t>(height);
    EmfRecord r(emf::kStretchDiBits);
    r.Rect({}).I32(0).I32(0).I32(0).I32(0).I32(width).I32(height);
    r.U32(80).U32(48).U32(128).U32(bits).U32(0).U32(0x00CC0020).I32(4).I32(4);
    r.U32(40).I32(width).I32(height).U16(1).U16(1).U32(0).U32(0).U32(0).U32(0).U32(2).U32(0);
    r.U32(0).U32(0xFFFFFF);
    for (std::uint32_t i = 0; i < bits / 4; ++i) {
        r.U32(0);
    }
    return r;
}

std::vector<BadCase> Cases() {
    const Bytes plain = Plain();
    // The end record takes 20 bytes and the probe 44: 8 of type and size, 16 of bounds, 4 of count
    // and two points of 8. Cutting at probeStart + 20 therefore splits the probe, while cutting 20
    // off the end takes away the end record alone.
    const std::size_t probeStart = plain.size() - 20 - 44;  // the probe record, then the end
    // Size patches go to kFirstRecord + 4, the second word of the record. A size of 0 would keep a
    // reader on the same record for ever, and 0xFFFFFFFC added to 108 wraps to 104 in 32 bits,
    // back inside the header. Fields that reach outside their record refuse the whole file; a
    // bitmap whose bits are too few for its rows is left out and the probe still appears.
    std::vector<BadCase> cases = {
        {"empty", {}, false},
        {"header cut short", Bytes(plain.begin(), plain.begin() + 60), false},
        {"not a header first", Patched(plain, 0, 2), false},
        {"wrong signature", Patched(plain, 40, 0x464D4521), false},
        {"header size not whole words", Patched(plain, 4, 110), false},
        {"total past the end of the file", Patched(plain, kTotalBytes, plain.size() + 4), false},
        {"total inside the header", Patched(plain, kTotalBytes, 80), false},
        {"truncated inside a record", Cut(plain, probeStart + 20), false},
        {"truncated before the end record", Cut(plain, plain.size() - 20), true, ProbeDrawn},
        {"record size zero", Patched(plain, kFirstRecord + 4, 0), false},
        {"record size below its head", Patched(plain, kFirstRecord + 4, 4), false},
        {"record size not whole words", Patched(plain, kFirstRecord + 4, 14), false},
        {"record size past the end", Patched(plain, kFirstRecord + 4, 0x7FFFFFF0), false},
        {"record size wrapping 32 bits", Patched(plain, kFirstRecord + 4, 0xFFFFFFFC), false},
        {"a second header", File([](EmfWriter& w) { w.Add(EmfRecord(emf::kHeader).U32(0)); }),
         false},
        {"record shorter than its fields",
         File([](EmfWriter& w) { w.Add(EmfRecord(emf::kSelectObject)); }), false},
        {"point count past the record",
         File([](EmfWriter& w) { w.Add(PolylineClaiming(1000, 2)); }), false},
        {"one point claimed more than present",
         File([](EmfWriter& w) { w.Add(PolylineClaiming(3, 2)); }), false},
        {"as many points claimed as present",
         File([](EmfWriter& w) { w.Add(PolylineClaiming(2, 2)); }), true},
        {"poly counts past the record, their total matching",
         File([](EmfWriter& w) { w.Add(PolyPolylineClaiming(20)); }), false},
        {"point count wrapping 32 bits",
         File([](EmfWriter& w) { w.Add(PolylineClaiming(0x20000001, 1)); }), false},
        {"poly counts wrapping 32 bits", File([](EmfWriter& w) {
             // 0xFFFFFFFF + 3 is 2 in 32 bits, equal to the claimed total and to the points
             // present, so a 32-bit sum would not notice.
             w.Add(EmfRecord(emf::kPolyPolyline)
                       .Rect({})
                       .U32(2)
                       .U32(2)
                       .U32(0xFFFFFFFF)
                       .U32(3)
                       .Point({})
                       .Point({}));
         }),
         false},
        {"text past the record", File([](EmfWriter& w) { w.Add(TextAt(76, 3)); }), false},
        {"text offset wrapping", File([](EmfWriter& w) { w.Add(TextAt(0xFFFFFFFE, 2)); }), false},
        {"region rectangles past the record",
         File([](EmfWriter& w) { w.Add(ClipRegionClaiming(2)); }), false},
        {"region header one word short",
         File([](EmfWriter& w) { w.Add(ClipRegionClaiming(1, 28)); }), false},
        {"region of one rectangle", File([](EmfWriter& w) { w.Add(ClipRegionClaiming(1)); }), true,
         ProbeDrawn},
        {"bitmap information past the record",
         File([](EmfWriter& w) { w.Add(Dib(120, 32, 8, 76)); }), false},
        {"bitmap bits past the record", File([](EmfWriter& w) { w.Add(Dib(120, 64)); }), false},
        {"bitmap bits shorter than its rows", File([](EmfWriter& w) { w.Add(Dib(120, 16)); }), true,
         [](const PaintLog& log) {
             // The 16 bytes claimed lie within the record, so the file parses, but they hold one
             // row of four.
             EXPECT_TRUE(log.All<PaintLog::Image>().empty());
             EXPECT_TRUE(ProbeDrawn(log));
         }},
        {"bitmap bits one row short", File([](EmfWriter& w) { w.Add(Dib(120, 48, 12)); }), true,
         [](const PaintLog& log) {
             EXPECT_TRUE(log.All<PaintLog::Image>().empty());
             EXPECT_TRUE(ProbeDrawn(log));
         }},
        {"bitmap bits all there", File([](EmfWriter& w) { w.Add(Dib(120, 64, 16)); }), true,
         [](const PaintLog& log) { EXPECT_EQ(log.All<PaintLog::Image>().size(), 1u); }},
        {"more pixels than the cap over two bitmaps",
         File([](EmfWriter& w) { w.Add(MonoDib(2000, 1001)).Add(MonoDib(2000, 1001)); }), true,
         [](const PaintLog& log) {
             // Each bitmap has 2,002,000 pixels. One is drawn and the other is not, so the cap
             // counts over the whole play, and passing it does not stop the records that follow.
             EXPECT_EQ(log.All<PaintLog::Image>().size(), 1u);
             EXPECT_TRUE(ProbeDrawn(log));
         }},
        {"zero-sized frame",
         File([](EmfWriter&) {}, {{}, {100, 100, 100, 200}, {1000, 1000}, {100, 100}, 1}), false},
        {"upside-down frame",
         File([](EmfWriter&) {}, {{}, {0, 200, 100, 100}, {1000, 1000}, {100, 100}, 1}), false},
        {"no reference device",
         File([](EmfWriter&) {}, {{}, {0, 0, 100, 100}, {0, 1000}, {100, 100}, 1}), false},
        {"more points than the cap", File([](EmfWriter& w) {
             // One point over a million refuses the file at parsing, before a painter sees it; the
             // zigzag row further down has 999,000 points and does parse.
             const std::vector<PointL> many(1'000'001, PointL{1, 1});
             w.Poly(emf::kPolyline16, many, true);
         }),
         false},
        {"more points than the cap over two records", File([](EmfWriter& w) {
             // Neither record passes a million by itself; their sum, 1,000,002, does.
             const std::vector<PointL> half(500'001, PointL{1, 1});
             w.Poly(emf::kPolyline16, half, true).Poly(emf::kPolyline16, half, true);
         }),
         false},
        {"comments and unknown records are skipped", File([](EmfWriter& w) {
             w.Add(EmfRecord(emf::kComment).U32(8).U32(0x2B464D45).U32(0x4001));  // EMF+
             w.Add(EmfRecord(0x7FFF).U32(1).U32(2));
         }),
         true, ProbeDrawn},
        {"bad and stock handle indices", File([](EmfWriter& w) {
             w.CreatePen(0, 0, 50, {255, 0, 0});           // the picture's own slot
             w.CreatePen(8, 0, 50, {255, 0, 0});           // past the table
             w.CreatePen(0x80000007, 0, 50, {255, 0, 0});  // a stock object
             // The header has 8 handles, so 1 to 7 can be used. Slot 3 is among them but nothing
             // was created there, and the selection has to leave the default black pen of width 1.
             w.SelectObject(0).SelectObject(8).SelectObject(0x80000063).SelectObject(3);
             w.DeleteObject(0x80000007).DeleteObject(12345);
         }),
         true,
         [](const PaintLog& log) {
             const auto paths = log.All<PaintLog::Path>();
             ASSERT_EQ(paths.size(), 1u);
             EXPECT_EQ(paths[0].pen.colour, (Rgb{0, 0, 0}));
             EXPECT_EQ(paths[0].pen.width, 1.0);
         }},
        {"a deep save chain and a restore past it", File([](EmfWriter& w) {
             for (int i = 0; i < 100'000; ++i) {
                 w.SaveDc();
             }
             // A window origin of -5 moves x by 5, so (2, 9) lands on (7, 9) while the shift is in
             // force. The later restore by -1 drops the shift, and the probe that File adds lands
             // on (7, 9) unshifted.
             w.SetWindowOrg(-5, 0).RestoreDc(-200'000);
             Probe(w, {2, 9});  // lands on (7, 9): the restore did nothing
             w.RestoreDc(-1);   // back to the newest save that was kept
         }),
         true,
         [](const PaintLog& log) {
             const auto points = FirstPoints(log);
             ASSERT_EQ(points.size(), 2u);
             EXPECT_EQ(points[0], kProbe);
             EXPECT_EQ(points[1], kProbe);
         }},
        {"huge and non-finite coordinates", File([](EmfWriter& w) {
             const PointL far[] = {{kMax, kMin}, {kMin, kMax}};
             w.Poly(emf::kPolyline, far);
             w.WorldTransform({1e38, 0, 0, 1e38, 0, 0}, emf::kSetTransform);
             w.Poly(emf::kPolyline, far);
             w.WorldTransform({std::nan(""), 0, 0, 1, 0, 0}, emf::kSetTransform);  // refused
             // Takes the 1e38 scale away again; with it still in force the probe would not land on
             // (7, 9).
             w.WorldTransform({}, 1);
         }),
         true,
         [](const PaintLog& log) {
             const auto paths = log.All<PaintLog::Path>();
             ASSERT_EQ(paths.size(), 3u);
             EXPECT_EQ(paths[0].path.Points()[0], (PointD{1e5, -1e5}));
             EXPECT_EQ(paths[2].path.Points()[0], kProbe);
         }},
        {"huge extents", File([](EmfWriter& w) {
             w.SetMapMode(8).SetWindowExt(1, kMin).SetViewportExt(kMax, 1);
             // Each step would multiply the width by nearly 2 to the 31st, so 40 of them go well
             // past 2 to the 1024th, where a double ends.
             for (int i = 0; i < 40; ++i) {  // past the largest double: the last ones are refused
                 w.Words(emf::kScaleViewportExtEx, {kMax, 1, kMax, 1});
             }
             w.SetViewportOrg(kMax, kMin);
             w.Add(TextAt(76, 2));
             // The world transform on top overflows the whole mapping.
             w.WorldTransform({1e38, 0, 0, 1e38, 0, 0}, emf::kSetTransform).Add(TextAt(76, 2));
             Probe(w, {1, 1});
         }),
         true},
        {"a pixel far past the surface", File([](EmfWriter& w) {
             w.Add(EmfRecord(emf::kSetPixelV).Point({kMax, kMin}).Colour({}));
         }),
         true,
         [](const PaintLog& log) {
             const auto paths = log.All<PaintLog::Path>();
             ASSERT_EQ(paths.size(), 2u);
             for (const PointD& p : paths[0].path.Points()) {
                 EXPECT_LE(std::abs(p.x), 1e5);
                 EXPECT_LE(std::abs(p.y), 1e5);
             }
         }},
        {"huge pen width",
         File([](EmfWriter& w) { w.CreatePen(1, 0, 0xFFFFFFFF, {}).SelectObject(1); }), true},
        {"more drawings than a play allows", File([](EmfWriter& w) {
             // 200,000 lines in all. The log must hold fewer, and no probe, which shows that a
             // play has a budget and draws nothing more once it is spent. The bounds are wide, so
             // the budget can change without touching them.
             for (int i = 0; i < 100'000; ++i) {
                 w.LineTo(0, 0).LineTo(1000, 1000);
             }
         }),
         true,
         [](const PaintLog& log) {
             const std::size_t drawn = log.All<PaintLog::Path>().size();
             EXPECT_GT(drawn, 10'000u);
             EXPECT_LT(drawn, 200'000u);
             EXPECT_FALSE(ProbeDrawn(log));
         }},
        {"one polyline costing more than a whole play", File([](EmfWriter& w) {
             // 999,000 points stay under the parser's cap, so the file loads, but the line costs
             // more than a play may spend. It is left out whole, and the empty log shows that the
             // probe after it is not drawn either.
             std::vector<PointL> zigzag(999'000);
             for (std::size_t i = 0; i < zigzag.size(); ++i) {
                 zigzag[i] = {static_cast<std::int32_t>(i % 1000),
                              static_cast<std::int32_t>(i % 2)};
             }
             w.Poly(emf::kPolyline, zigzag);
         }),
         true, [](const PaintLog& log) { EXPECT_TRUE(log.All<PaintLog::Path>().empty()); }},
        {"angle arcs with huge or non-finite angles", File([](EmfWriter& w) {
             w.Add(EmfRecord(emf::kAngleArc).Point({0, 0}).U32(0xFFFFFFFF).F32(1e30f).F32(-1e30f));
             w.Add(EmfRecord(emf::kAngleArc).Point({0, 0}).U32(10).F32(std::nanf("")).F32(90));
         }),
         true,
         [](const PaintLog& log) {
             const auto paths = log.All<PaintLog::Path>();
             ASSERT_EQ(paths.size(), 2u);
             // A full circle takes four curves, one to a quarter; a sweep of -1e30 degrees must
             // not add more for each of its turns.
             EXPECT_LE(std::count(paths[0].path.Verbs().begin(), paths[0].path.Verbs().end(),
                                  PathData::Verb::Cubic),
                       4);
         }},
    };
    return cases;
}

TEST(EmfMalformed, NoPictureOrAPartialOneNeverACrash) {
    for (const BadCase& c : Cases()) {
        const auto picture = ParseEnhMetaFile(c.bytes);
        // The first wrong answer ends the test with the row's name, and the rows after it are not
        // run.
        ASSERT_EQ(picture != nullptr, c.parses) << c.name;
        if (!picture) {
            continue;
        }
        PaintLog log;
        RecordingPainter painter({1000, 1000}, log);
        PlayEnhMetaFile(painter, *picture, {0, 0, 1000, 1000});
        SCOPED_TRACE(c.name);
        ExpectTame(log);
        if (c.check) {
            // An ASSERT that fails inside check leaves the lambda alone, so the loop goes on with
            // the next row.
            c.check(log);
        }
    }
}

TEST(EmfMalformed, LoadingReadsTheWholeFileWithinItsCap) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvalen_emf_load";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const Bytes& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    EXPECT_NE(LoadEnhMetaFile(write("plain.emf", Plain())), nullptr);
    EXPECT_EQ(LoadEnhMetaFile((dir / "missing.emf").string()), nullptr);
    EXPECT_EQ(LoadEnhMetaFile(dir.string()), nullptr);  // a folder
    const std::string fifo = (dir / "fifo.emf").string();
    // mkfifo fails on a name that exists, so the remove_all at the end is what lets the test run
    // again.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadEnhMetaFile(fifo), nullptr);  // returns at once: nobody writes to it

    // A valid picture padded past the cap is refused unread, from disk and from memory.
    Bytes big = Plain();
    // The header's length goes on naming the plain picture, so the padding alone is the reason for
    // refusal; one word beyond the cap is enough.
    big.resize(kMaxEmfFileBytes + 4, 0);
    Put32(big, kTotalBytes, static_cast<std::uint32_t>(Plain().size()));
    EXPECT_EQ(LoadEnhMetaFile(write("big.emf", big)), nullptr);
    EXPECT_EQ(ParseEnhMetaFile(big), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
