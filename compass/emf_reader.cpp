// The reader: every size, offset and count is checked against the bytes that
// hold it, in 64-bit arithmetic, before anything is read. A file that fails
// any check gives no picture.
#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "compass/emf.h"
#include "compass/emf_dib.h"
#include "compass/emf_objects.h"
#include "compass/emf_picture.h"
#include "compass/emf_text.h"
#include "compass/emf_view.h"

namespace orvalen {

namespace {

using namespace emf;

// The last fixed header field used, kMillimetres, is a point at 80, so it ends at byte 88.
// ParseEnhMetaFile compares both the file's size and the header record's own size with this before
// it relies on those fields.
constexpr std::uint32_t kHeaderBytes = 88;  // the fields every version has
// Also the smallest size a record may state. A smaller one is refused; a size of 0 would leave the
// walk over the records at the same place for ever.
constexpr std::uint32_t kRecordHead = 8;    // type and size

// Caps that keep a hostile file's cost bounded.
constexpr std::size_t kMaxPoints = 1'000'000;       // over the whole picture
// A small record can name a huge bitmap, so pixels need a cap of their own beside the one on the
// file's size.
constexpr std::size_t kMaxImagePixels = 4'000'000;  // over the whole picture

// The usage value under which a bitmap's colours are plain RGB rather than indexes into a palette.
// AddBlock draws no other usage.
constexpr std::uint32_t kDibRgbColours = 0;
constexpr std::uint32_t kBsPattern = 3, kBsDibPatternPt = 6;
constexpr std::uint32_t kEtoPdy = 0x2000;  // advances come in pairs, x then y

// Where the fields of each record layout sit, counted from the record's type.
namespace record {
constexpr std::uint64_t kType = 0, kSize = 4;
}
namespace header {
constexpr std::uint64_t kBounds = 8, kFrame = 24, kSignature = 40, kBytes = 48, kHandles = 56,
                        kDevice = 72, kMillimetres = 80;
}
namespace poly {  // the bounds, then the count and the points
constexpr std::uint64_t kCount = 24, kPoints = 28;
}
namespace polypoly {  // the bounds, the counts, then each figure's count and the points
constexpr std::uint64_t kFigures = 24, kPointTotal = 28, kCounts = 32;
}
namespace one_value {  // mode and colour settings, object indexes, RestoreDc
constexpr std::uint64_t kValue = 8;
}
namespace pair {  // extents, origins, MoveToEx, LineTo
constexpr std::uint64_t kX = 8, kY = 12;
}
namespace scale {
constexpr std::uint64_t kXNum = 8, kXDenom = 12, kYNum = 16, kYDenom = 20;
}
// Rectangles, ellipses, clip rectangles and the arcs; the corner is a round
// rectangle's corner size or an arc's start radial.
namespace box {
constexpr std::uint64_t kBox = 8, kCorner = 24, kEnd = 32;
}
namespace xform {
constexpr std::uint64_t kXform = 8, kMode = 32;
}
namespace pen {
constexpr std::uint64_t kIndex = 8, kStyle = 12, kWidth = 16, kColour = 24;
}
namespace ext_pen {  // the index, the bitmap's place, then the pen
// Bytes 12 to 27 hold the bitmap's place, which is not read; that is why the style sits at 28 here
// and at 12 in a plain pen.
constexpr std::uint64_t kIndex = 8, kStyle = 28, kWidth = 32, kBrushStyle = 36, kColour = 40;
}
namespace brush {
constexpr std::uint64_t kIndex = 8, kStyle = 12, kColour = 16, kHatch = 20;
}
namespace font {  // the index, then the logical font
constexpr std::uint64_t kIndex = 8, kHeight = 12, kWidth = 16, kEscapement = 20, kWeight = 28,
                        kItalic = 32, kUnderline = 33, kStrikeOut = 34, kCharset = 35, kPitch = 39,
                        kFace = 40;
// Counted in UTF-16 units, so the face takes 64 bytes from 40 to 104, which is exactly the minimum
// size the table asks of a font record.
constexpr std::uint64_t kFaceUnits = 32;
// The pitch is the low two bits of its byte and the bits above are masked off: 0x31 & 3 is 1, a
// fixed pitch.
constexpr std::uint32_t kPitchMask = 3, kFixedPitch = 1;
}  // namespace font
namespace angle_arc {
constexpr std::uint64_t kCentre = 8, kRadius = 16, kStart = 20, kSweep = 24;
}
namespace clip_region {
constexpr std::uint64_t kDataBytes = 8, kMode = 12, kData = 16;
// The region data's own header.
constexpr std::uint64_t kHeaderSize = 0, kCount = 8;
// A region header may state more than 32 bytes, and the rectangles then start after the larger
// size. Each rectangle is four 32-bit values.
constexpr std::uint64_t kMinHeader = 32, kRectBytes = 16;
}  // namespace clip_region
namespace bit_blt {  // the destination, the operation, then the source bitmap
constexpr std::uint64_t kDest = 24, kRop = 40, kSourceX = 44, kSourceY = 48, kUsage = 80,
                        kBmiOffset = 84, kBmiBytes = 88, kBitsOffset = 92, kBitsBytes = 96;
// Stretched blocks add the source's size.
constexpr std::uint64_t kSourceCx = 100, kSourceCy = 104;
}  // namespace bit_blt
namespace dib_to_device {  // the destination's corner, the source, its bitmap, then the rows held
constexpr std::uint64_t kDestX = 24, kDestY = 28, kSource = 32, kBmiOffset = 48, kBmiBytes = 52,
                        kBitsOffset = 56, kBitsBytes = 60, kUsage = 64, kStartScan = 68,
                        kScans = 72;
}  // namespace dib_to_device
namespace pattern_brush {
constexpr std::uint64_t kIndex = 8, kUsage = 12, kBmiOffset = 16, kBmiBytes = 20, kBitsOffset = 24,
                        kBitsBytes = 28;
}
namespace pixel {
constexpr std::uint64_t kPoint = 8, kColour = 16;
}
namespace stretch_dib {
constexpr std::uint64_t kDestX = 24, kDestY = 28, kSource = 32, kBmiOffset = 48, kBmiBytes = 52,
                        kBitsOffset = 56, kBitsBytes = 60, kUsage = 64, kRop = 68, kDestCx = 72,
                        kDestCy = 76;
}
namespace text {  // the bounds, graphics mode and scales, then the text block
constexpr std::uint64_t kReference = 36, kChars = 44, kStringOffset = 48, kOptions = 52, kRect = 56,
                        kAdvancesOffset = 72;
}

// Where a record keeps its bitmap: the information header and the pixel rows.
struct BitmapPlace {
    // Offsets count from the first byte of the record, not of the file. The values come straight
    // from the record, so they must pass View::Holds before the bytes are used. They are 64 bits
    // wide to match the checks.
    std::uint64_t offBmi, cbBmi, offBits, cbBits;
};

// Turns one record at a time into entries of the picture. Read finds the table row for the type,
// checks the minimum size and calls the row's function, which either adds a small record directly
// or goes through one of the Read methods. Data of varying length goes to the picture's shared
// lists (points, polyCounts, rects, texts, fonts, images), and the record keeps an index or a run
// into them. The order of records is the order of drawing, so they are appended as they come.
class Reader {
  public:
    explicit Reader(EmfPicture& picture) : m_pic(picture) {}

    // False when the record is malformed; unknown records are skipped.
    bool Read(std::uint32_t type, const View& r);

    // These readers and Add are public because the functions in kRecords, which stand outside the
    // class, call them. They rely on Read having checked the minimum size, so they are not to be
    // called on a record that has not passed it.
    bool ReadPoly(const View& r, PolyKind kind, bool sixteenBit);
    bool ReadPolyPoly(const View& r, bool polygons, bool sixteenBit);
    bool ReadText(const View& r, bool wide);
    bool ReadClipRegion(const View& r);
    bool ReadBlock(const View& r, bool stretched);
    bool ReadStretchDiBits(const View& r);
    bool ReadDiBitsToDevice(const View& r);
    bool ReadPatternBrush(const View& r, bool monochrome);
    bool ReadRop2(const View& r);
    bool ReadFont(const View& r);
    // Returns true so that a reader can end with it: once the fields are read, adding the record
    // cannot make the file malformed.
    bool Add(const Record& record) {
        m_pic.records.push_back(record);
        return true;
    }

  private:
    // Appends count points found at byte at and describes them in run. On false nothing has been
    // appended and run is unchanged.
    bool AddPoints(const View& r, std::uint64_t at, std::uint64_t count, bool sixteenBit,
                   PointRun& run);
    // The bitmap of a block or brush as an image of the picture; false when it
    // runs past the record. Undecodable bitmaps give no image and no failure.
    bool AddImage(const View& r, const BitmapPlace& place, const SourceRect& source,
                  std::optional<std::uint32_t>& image);
    // The common end of the three block readers. True with no record added means a bitmap that is
    // well placed but cannot be drawn; false rejects the whole file.
    bool AddBlock(const View& r, const RectL& dest, std::uint32_t rop, std::uint32_t usage,
                  const BitmapPlace& place, const SourceRect& source);

    // Not owned: the picture must outlive the reader. After a failed Read it may hold points or
    // other data that no record refers to, which does no harm because ParseEnhMetaFile then drops
    // the picture.
    EmfPicture& m_pic;
    // Kept for the reader's whole life and handed to each DecodeDib call, so that many bitmaps of
    // moderate size come under the same cap as one large one.
    std::size_t m_imageBudget = kMaxImagePixels;
};

// One row per record type the player draws or keeps: the fixed part of the
// record (with type and size) and how its fields become a parsed record. The
// player picks its action by the parsed record's kind, so each reader here has
// exactly one player.
struct RecordEntry {
    std::uint32_t type;
    std::uint32_t minimumSize;
    bool (*read)(Reader&, const View&);
};

// The value is stored as found. A mode that is not known passes through here and is left for the
// player to deal with.
Setting ValueSetting(SettingKind kind, const View& r) {
    return {kind, r.U32(one_value::kValue)};
}

// Reads just the fields that the kind's minimum size covers: 24 bytes for an ellipse or rectangle,
// 32 for a round rectangle with its corner, 40 for the arcs with two radials. Reading kEnd for a
// round rectangle would go past a record of 32 bytes. Fields that a kind lacks are zero points.
Box BoxRecord(BoxKind kind, const View& r) {
    const bool corners = kind != BoxKind::Ellipse && kind != BoxKind::Rectangle;
    const bool radials = corners && kind != BoxKind::RoundRect;
    return {kind, r.Rect(box::kBox), corners ? r.Point(box::kCorner) : PointL{},
            radials ? r.Point(box::kEnd) : PointL{}};
}

// For the operations without a value of their own; the 0 fills the field that SelectClip uses for
// its mode.
PathOp Path(PathOpKind kind) {
    return {kind, 0};
}

// The minimum size must reach the end of the last fixed field its function reads, since the
// functions do not check those again: a BitBlt's last field, kBitsBytes, starts at 96, hence 100.
// Whatever lies at an offset or has a count given by the record is checked by the reader itself. A
// new row needs a type below kMaxKnownType and one not yet listed.
constexpr RecordEntry kRecords[] = {
    {kPolyBezier, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::Bezier, false); }},
    {kPolygon, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::Polygon, false); }},
    {kPolyline, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::Polyline, false); }},
    {kPolyBezierTo, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::BezierTo, false); }},
    {kPolylineTo, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::PolylineTo, false); }},
    {kPolyBezier16, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::Bezier, true); }},
    {kPolygon16, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::Polygon, true); }},
    {kPolyline16, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::Polyline, true); }},
    {kPolyBezierTo16, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::BezierTo, true); }},
    {kPolylineTo16, 28,
     [](Reader& d, const View& r) { return d.ReadPoly(r, PolyKind::PolylineTo, true); }},
    {kPolyPolyline, 32, [](Reader& d, const View& r) { return d.ReadPolyPoly(r, false, false); }},
    {kPolyPolygon, 32, [](Reader& d, const View& r) { return d.ReadPolyPoly(r, true, false); }},
    {kPolyPolyline16, 32, [](Reader& d, const View& r) { return d.ReadPolyPoly(r, false, true); }},
    {kPolyPolygon16, 32, [](Reader& d, const View& r) { return d.ReadPolyPoly(r, true, true); }},
    {kSetWindowExtEx, 16,
     [](Reader& d, const View& r) {
         // The flag in Extent, Origin and ScaleExtent is false for the window and true for the
         // viewport.
         return d.Add(Extent{false, r.I32(pair::kX), r.I32(pair::kY)});
     }},
    {kSetViewportExtEx, 16,
     [](Reader& d, const View& r) {
         return d.Add(Extent{true, r.I32(pair::kX), r.I32(pair::kY)});
     }},
    {kSetWindowOrgEx, 16,
     [](Reader& d, const View& r) {
         return d.Add(Origin{false, r.I32(pair::kX), r.I32(pair::kY)});
     }},
    {kSetViewportOrgEx, 16,
     [](Reader& d, const View& r) {
         return d.Add(Origin{true, r.I32(pair::kX), r.I32(pair::kY)});
     }},
    {kScaleViewportExtEx, 24,
     [](Reader& d, const View& r) {
         return d.Add(ScaleExtent{true, r.I32(scale::kXNum), r.I32(scale::kXDenom),
                                  r.I32(scale::kYNum), r.I32(scale::kYDenom)});
     }},
    {kScaleWindowExtEx, 24,
     [](Reader& d, const View& r) {
         return d.Add(ScaleExtent{false, r.I32(scale::kXNum), r.I32(scale::kXDenom),
                                  r.I32(scale::kYNum), r.I32(scale::kYDenom)});
     }},
    {kSetMapMode, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::MapMode, r)); }},
    {kSetBkMode, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::BkMode, r)); }},
    {kSetPolyFillMode, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::PolyFillMode, r)); }},
    {kSetTextAlign, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::TextAlign, r)); }},
    {kSetTextColor, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::TextColour, r)); }},
    {kSetBkColor, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::BkColour, r)); }},
    {kSetRop2, 12, [](Reader& d, const View& r) { return d.ReadRop2(r); }},
    {kSetPixelV, 20,
     [](Reader& d, const View& r) {
         return d.Add(Pixel{r.Point(pixel::kPoint), r.Colour(pixel::kColour)});
     }},
    {kSetArcDirection, 12,
     [](Reader& d, const View& r) { return d.Add(ValueSetting(SettingKind::ArcDirection, r)); }},
    {kMoveToEx, 16, [](Reader& d, const View& r) { return d.Add(MoveTo{r.Point(pair::kX)}); }},
    {kLineTo, 16, [](Reader& d, const View& r) { return d.Add(LineTo{r.Point(pair::kX)}); }},
    {kExcludeClipRect, 24,
     [](Reader& d, const View& r) {
         // True takes the rectangle out of the clip, false intersects with it.
         return d.Add(ClipRect{true, r.Rect(box::kBox)});
     }},
    {kIntersectClipRect, 24,
     [](Reader& d, const View& r) {
         return d.Add(ClipRect{false, r.Rect(box::kBox)});
     }},
    {kSaveDc, kRecordHead, [](Reader& d, const View&) { return d.Add(SaveDc{}); }},
    {kRestoreDc, 12,
     [](Reader& d, const View& r) { return d.Add(RestoreDc{r.I32(one_value::kValue)}); }},
    {kSetWorldTransform, 32,
     [](Reader& d, const View& r) {
         constexpr std::uint64_t x = xform::kXform;
         // This record has no mode field and may end at byte 32, so the mode is filled in as
         // kSetTransform. Setting and modifying thus share one parsed record, and the player tells
         // them apart by the mode.
         return d.Add(WorldTransform{r.F32(x), r.F32(x + 4), r.F32(x + 8), r.F32(x + 12),
                                     r.F32(x + 16), r.F32(x + 20), kSetTransform});
     }},
    {kModifyWorldTransform, 36,
     [](Reader& d, const View& r) {
         constexpr std::uint64_t x = xform::kXform;
         return d.Add(WorldTransform{r.F32(x), r.F32(x + 4), r.F32(x + 8), r.F32(x + 12),
                                     r.F32(x + 16), r.F32(x + 20), r.U32(xform::kMode)});
     }},
    {kSelectObject, 12,
     [](Reader& d, const View& r) { return d.Add(SelectObject{r.U32(one_value::kValue)}); }},
    {kDeleteObject, 12,
     [](Reader& d, const View& r) { return d.Add(DeleteObject{r.U32(one_value::kValue)}); }},
    {kCreatePen, 28,
     [](Reader& d, const View& r) {
         return d.Add(CreateObject{
             r.U32(pen::kIndex),
             PenDef{r.U32(pen::kStyle), r.U32(pen::kWidth), r.Colour(pen::kColour), false, false}});
     }},
    {kExtCreatePen, 52,
     [](Reader& d, const View& r) {
         constexpr std::uint32_t kBsNull = 1;
         // The two flags that end PenDef are false for a plain pen. Here the first is true to mark
         // an extended pen, and the second tells whether its brush style is null, as such a pen
         // has its brush style in a field apart from its pen style.
         return d.Add(CreateObject{
             r.U32(ext_pen::kIndex),
             PenDef{r.U32(ext_pen::kStyle), r.U32(ext_pen::kWidth), r.Colour(ext_pen::kColour),
                    true, r.U32(ext_pen::kBrushStyle) == kBsNull}});
     }},
    {kCreateBrushIndirect, 24,
     [](Reader& d, const View& r) {
         return d.Add(CreateObject{
             r.U32(brush::kIndex),
             BrushDef{r.U32(brush::kStyle), r.Colour(brush::kColour), r.U32(brush::kHatch)}});
     }},
    {kCreateMonoBrush, 32, [](Reader& d, const View& r) { return d.ReadPatternBrush(r, true); }},
    {kCreateDibPatternBrushPt, 32,
     [](Reader& d, const View& r) { return d.ReadPatternBrush(r, false); }},
    {kExtCreateFontIndirectW, 104, [](Reader& d, const View& r) { return d.ReadFont(r); }},
    {kEllipse, 24, [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::Ellipse, r)); }},
    {kRectangle, 24,
     [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::Rectangle, r)); }},
    {kRoundRect, 32,
     [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::RoundRect, r)); }},
    {kArc, 40, [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::Arc, r)); }},
    {kChord, 40, [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::Chord, r)); }},
    {kPie, 40, [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::Pie, r)); }},
    {kArcTo, 40, [](Reader& d, const View& r) { return d.Add(BoxRecord(BoxKind::ArcTo, r)); }},
    {kAngleArc, 28,
     [](Reader& d, const View& r) {
         return d.Add(AngleArc{r.Point(angle_arc::kCentre), r.U32(angle_arc::kRadius),
                               r.F32(angle_arc::kStart), r.F32(angle_arc::kSweep)});
     }},
    {kBeginPath, kRecordHead,
     [](Reader& d, const View&) { return d.Add(Path(PathOpKind::Begin)); }},
    {kEndPath, kRecordHead, [](Reader& d, const View&) { return d.Add(Path(PathOpKind::End)); }},
    {kCloseFigure, kRecordHead,
     [](Reader& d, const View&) { return d.Add(Path(PathOpKind::CloseFigure)); }},
    {kFillPath, 24, [](Reader& d, const View&) { return d.Add(Path(PathOpKind::Fill)); }},
    {kStrokePath, 24, [](Reader& d, const View&) { return d.Add(Path(PathOpKind::Stroke)); }},
    {kStrokeAndFillPath, 24,
     [](Reader& d, const View&) { return d.Add(Path(PathOpKind::StrokeAndFill)); }},
    {kAbortPath, kRecordHead,
     [](Reader& d, const View&) { return d.Add(Path(PathOpKind::Abort)); }},
    {kSelectClipPath, 12,
     [](Reader& d, const View& r) {
         return d.Add(PathOp{PathOpKind::SelectClip, r.U32(one_value::kValue)});
     }},
    {kExtSelectClipRgn, 16, [](Reader& d, const View& r) { return d.ReadClipRegion(r); }},
    {kBitBlt, 100, [](Reader& d, const View& r) { return d.ReadBlock(r, false); }},
    {kStretchBlt, 108, [](Reader& d, const View& r) { return d.ReadBlock(r, true); }},
    {kStretchDiBits, 80, [](Reader& d, const View& r) { return d.ReadStretchDiBits(r); }},
    {kSetDiBitsToDevice, 76, [](Reader& d, const View& r) { return d.ReadDiBitsToDevice(r); }},
    {kExtTextOutA, 76, [](Reader& d, const View& r) { return d.ReadText(r, false); }},
    {kExtTextOutW, 76, [](Reader& d, const View& r) { return d.ReadText(r, true); }},
};

// Record types are small numbers: one slot each, found without a search.
constexpr std::uint32_t kMaxKnownType = 128;
// Runs at compile time for kRecordIndex, so a row whose type is 128 or more stops the build
// instead of writing past the array. Types without a row keep a null pointer. Two rows of the same
// type would not be noticed: the later one would win.
constexpr std::array<const RecordEntry*, kMaxKnownType> MakeIndex() {
    std::array<const RecordEntry*, kMaxKnownType> index{};
    for (const RecordEntry& e : kRecords) {
        index[e.type] = &e;
    }
    return index;
}
constexpr std::array<const RecordEntry*, kMaxKnownType> kRecordIndex = MakeIndex();

bool Reader::Read(std::uint32_t type, const View& r) {
    // The type comes from the file and can be any 32-bit value, so it is compared with the array's
    // length before it is used as an index.
    const RecordEntry* entry = type < kMaxKnownType ? kRecordIndex[type] : nullptr;
    if (entry == nullptr) {
        return true;  // comments (plain and EMF+) and everything else: skipped
    }
    // The order matters: the row's function reads its fixed fields without further checks, so it
    // must not run on a record shorter than the minimum.
    return r.Size() >= entry->minimumSize && entry->read(*this, r);
}

bool Reader::AddPoints(const View& r, std::uint64_t at, std::uint64_t count, bool sixteenBit,
                       PointRun& run) {
    // A 16-bit point is two values of 2 bytes, a 32-bit point two of 4. Three 16-bit points at 28
    // thus need the bytes from 28 to 40.
    const std::uint64_t each = sixteenBit ? 4 : 8;
    // The division comes first, so the product in the second test is no larger than the record.
    // The subtraction in the third cannot wrap, because this same test keeps the list at or below
    // kMaxPoints.
    if (count > r.Size() / each || !r.Holds(at, count * each) ||
        count > kMaxPoints - m_pic.points.size()) {
        return false;
    }
    // Taken before the points are appended, so that the size is the index of the first new one.
    // The cap of a million makes both casts to 32 bits exact.
    run = {static_cast<std::uint32_t>(m_pic.points.size()), static_cast<std::uint32_t>(count)};
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t p = at + i * each;
        // Both layouts end up as 32-bit points, so nothing after this needs to know which one the
        // record had.
        m_pic.points.push_back(sixteenBit ? PointL{r.I16(p), r.I16(p + 2)} : r.Point(p));
    }
    return true;
}

bool Reader::ReadPoly(const View& r, PolyKind kind, bool sixteenBit) {
    Poly poly{kind, {}};
    if (!AddPoints(r, poly::kPoints, r.U32(poly::kCount), sixteenBit, poly.points)) {
        return false;
    }
    return Add(poly);
}

bool Reader::ReadPolyPoly(const View& r, bool polygons, bool sixteenBit) {
    const std::uint64_t polyCount = r.U32(polypoly::kFigures);
    const std::uint64_t pointCount = r.U32(polypoly::kPointTotal);
    // The array of counts must lie within the record before the loop below reads it; this also
    // bounds the loop by the record's size. Two figures need bytes 32 to 40, and their points then
    // start at 40.
    if (!r.Holds(polypoly::kCounts, polyCount * 4)) {
        return false;
    }
    std::uint64_t total = 0;  // 64 bits: the counts cannot wrap
    for (std::uint64_t i = 0; i < polyCount; ++i) {
        total += r.U32(polypoly::kCounts + 4 * i);
    }
    // Its second field is where this record's counts will start in polyCounts, so it is read
    // before any are appended.
    PolyPoly pp{polygons,
                static_cast<std::uint32_t>(m_pic.polyCounts.size()),
                static_cast<std::uint32_t>(polyCount),
                {}};
    // The stated total must equal the sum of the figures' counts. With counts of 3 and 4 it has to
    // be 7. Otherwise a player that walks the figures by their counts would leave this record's
    // run of points. The counts are stored only after the points have been accepted.
    if (total != pointCount ||
        !AddPoints(r, polypoly::kCounts + polyCount * 4, pointCount, sixteenBit, pp.points)) {
        return false;
    }
    for (std::uint64_t i = 0; i < polyCount; ++i) {
        m_pic.polyCounts.push_back(r.U32(polypoly::kCounts + 4 * i));
    }
    return Add(pp);
}

bool Reader::ReadText(const View& r, bool wide) {
    // A count of code units, not of characters or bytes: a wide text takes two bytes for each. The
    // offset next to it counts from the start of the record.
    const std::uint64_t units = r.U32(text::kChars);
    const std::uint64_t offset = r.U32(text::kStringOffset);
    if (!r.Holds(offset, units * (wide ? 2 : 1))) {
        return false;
    }
    const std::uint32_t options = r.U32(text::kOptions);
    DecodedText decoded = wide ? DecodeUtf16(r, offset, units) : DecodeCp1252(r, offset, units);
    // Advances that do not fit the record are left out: the font spaces the text.
    std::vector<std::int32_t> advances;
    const std::uint64_t advancesAt = r.U32(text::kAdvancesOffset);
    // With kEtoPdy each unit has an x and a y advance, 8 bytes in all. The loop below steps over
    // the pair and reads the x alone.
    const std::uint64_t step = options & kEtoPdy ? 8 : 4;
    // An offset of 0 means that the record has no advances. The division keeps the product in the
    // next test within the record's size.
    if (advancesAt != 0 && !decoded.chars.empty() && units <= r.Size() / step &&
        r.Holds(advancesAt, units * step)) {
        std::uint64_t unit = 0;
        // The file has one advance for each code unit, while the picture keeps one for each
        // character. A surrogate pair takes two units, so advances of 9 and 0 become a single 9.
        // The unit counter runs on across characters; a text cut short at a NUL leaves the
        // remaining advances unread.
        for (const std::uint8_t used : decoded.units) {
            std::int64_t sum = 0;
            for (std::uint8_t k = 0; k < used; ++k, ++unit) {
                sum += r.I32(advancesAt + unit * step);
            }
            // Two 32-bit advances can add up to more than 32 bits hold, so the sum is kept in 64
            // bits and limited to the range here.
            advances.push_back(
                static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
        }
    }
    // Taken before the text is appended: the index of the entry that the next line adds and that
    // the Text record refers to.
    const auto content = static_cast<std::uint32_t>(m_pic.texts.size());
    m_pic.texts.push_back({std::move(decoded.chars), std::move(advances)});
    return Add(Text{r.Point(text::kReference), options, r.Rect(text::kRect), content});
}

bool Reader::ReadFont(const View& r) {
    // The font goes to the picture's list and the object holds just its index there. That index is
    // not the object index, which the record gives at font::kIndex.
    const auto font = static_cast<std::uint32_t>(m_pic.fonts.size());
    m_pic.fonts.push_back(FontDef{r.I32(font::kHeight), r.I32(font::kEscapement),
                                  r.I32(font::kWeight), r.U8(font::kItalic) != 0,
                                  r.U8(font::kUnderline) != 0, r.U8(font::kStrikeOut) != 0,
                                  (r.U8(font::kPitch) & font::kPitchMask) == font::kFixedPitch,
                                  ToUtf8(DecodeUtf16(r, font::kFace, font::kFaceUnits).chars),
                                  r.I32(font::kWidth), r.U8(font::kCharset)});
    return Add(CreateObject{r.U32(font::kIndex), FontRef{font}});
}

bool Reader::ReadRop2(const View& r) {
    const std::uint32_t value = r.U32(one_value::kValue);
    // The flag is raised here and never cleared, so one mix that reads the surface marks the whole
    // picture. A value without a known mix leaves the flag alone but is still recorded below.
    if (const std::optional<Mix> mix = MixOfRop2(value); mix && MixReadsSurface(*mix)) {
        m_pic.readsSurface = true;
    }
    return Add(Setting{SettingKind::Rop2, value});
}

bool Reader::AddImage(const View& r, const BitmapPlace& place, const SourceRect& source,
                      std::optional<std::uint32_t>& image) {
    // Header and rows are checked apart, as each has an offset of its own and they need not lie
    // next to each other.
    if (!r.Holds(place.offBmi, place.cbBmi) || !r.Holds(place.offBits, place.cbBits)) {
        return false;
    }
    std::optional<Picture> decoded =
        DecodeDib(r.Sub(place.offBmi, place.cbBmi), r.Sub(place.offBits, place.cbBits), source,
                  m_imageBudget);
    // When decoding fails, image stays empty and the result is still true. That lets callers tell
    // a bitmap that cannot be shown, which costs one drawing, from one that runs past its record,
    // which costs the whole picture.
    if (decoded) {
        image = static_cast<std::uint32_t>(m_pic.images.size());
        m_pic.images.push_back(std::move(*decoded));
    }
    return true;
}

bool Reader::ReadClipRegion(const View& r) {
    using namespace clip_region;
    const std::uint64_t dataBytes = r.U32(kDataBytes);
    const std::uint32_t mode = r.U32(kMode);
    if (!r.Holds(kData, dataBytes)) {
        return false;
    }
    // Starts with no rectangles; a record without region data is added that way. The second field
    // is where this region's rectangles will begin in the shared list.
    ClipRegion region{mode, static_cast<std::uint32_t>(m_pic.rects.size()), 0};
    if (dataBytes > 0) {
        const View data = r.Sub(kData, dataBytes);
        const std::uint64_t headerBytes = data.U32(kHeaderSize);
        const std::uint64_t count = data.U32(kCount);
        // The rectangles start after the header size that the data states, and offsets here count
        // from the start of the region data. With a header of 32 and two rectangles, they sit at
        // 32 and 48 and the data needs at least 64 bytes.
        if (headerBytes < kMinHeader || count > data.Size() / kRectBytes ||
            !data.Holds(headerBytes, count * kRectBytes)) {
            return false;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            m_pic.rects.push_back(data.Rect(headerBytes + kRectBytes * i));
        }
        region.rectCount = static_cast<std::uint32_t>(count);
    }
    return Add(region);
}

// A block with a source bitmap draws the bitmap; one whose operation ignores
// the source fills with the brush.
bool Reader::ReadBlock(const View& r, bool stretched) {
    using namespace bit_blt;
    const RectL dest = r.Rect(kDest);
    const std::uint32_t rop = r.U32(kRop);
    const std::uint64_t cbBmi = r.U32(kBmiBytes);
    const BlockOp op = ClassifyRop3(rop, cbBmi != 0);
    // Done before the branch, so that a fill which combines with what is already drawn raises the
    // flag as a bitmap does.
    m_pic.readsSurface = m_pic.readsSurface || MixReadsSurface(op.mix);
    if (op.kind == BlockOp::Kind::Fill) {
        // Returns before the bitmap's place is read, so a fill needs no valid offsets.
        return Add(PatBlt{dest, rop});
    }
    // The destination holds a corner and a size: right and bottom are the width and height, not
    // the far corner. An unstretched block has no source size of its own and takes the
    // destination's.
    const SourceRect source{r.I32(kSourceX), r.I32(kSourceY),
                            stretched ? r.I32(kSourceCx) : dest.right,
                            stretched ? r.I32(kSourceCy) : dest.bottom};
    return AddBlock(r, dest, rop, r.U32(kUsage),
                    {r.U32(kBmiOffset), cbBmi, r.U32(kBitsOffset), r.U32(kBitsBytes)}, source);
}

bool Reader::ReadStretchDiBits(const View& r) {
    using namespace stretch_dib;
    // Built field by field because the size stands apart from the corner in this record, at 72 and
    // 76. As in ReadBlock, right and bottom carry the width and height.
    const RectL dest{r.I32(kDestX), r.I32(kDestY), r.I32(kDestCx), r.I32(kDestCy)};
    const std::uint32_t rop = r.U32(kRop);
    const std::uint64_t cbBmi = r.U32(kBmiBytes);
    const BitmapPlace place{r.U32(kBmiOffset), cbBmi, r.U32(kBitsOffset), r.U32(kBitsBytes)};
    // Checked before the operation is looked at, so here a bitmap that runs past the record
    // rejects the file even if the operation turns out to be a fill.
    if (!r.Holds(place.offBmi, place.cbBmi) || !r.Holds(place.offBits, place.cbBits)) {
        return false;
    }
    const BlockOp op = ClassifyRop3(rop, cbBmi != 0);
    m_pic.readsSurface = m_pic.readsSurface || MixReadsSurface(op.mix);
    if (op.kind == BlockOp::Kind::Fill) {
        return Add(PatBlt{dest, rop});
    }
    const SourceRect source{r.I32(kSource), r.I32(kSource + 4), r.I32(kSource + 8),
                            r.I32(kSource + 12)};
    return AddBlock(r, dest, rop, r.U32(kUsage), place, source);
}

// A copy at the source's own size. Rows given from a later scan line on, or
// fewer than the bitmap has, are not drawn.
bool Reader::ReadDiBitsToDevice(const View& r) {
    using namespace dib_to_device;
    const BitmapPlace place{r.U32(kBmiOffset), r.U32(kBmiBytes), r.U32(kBitsOffset),
                            r.U32(kBitsBytes)};
    // AddImage makes the same check, but the height is read from the bitmap's header before that
    // is reached.
    if (!r.Holds(place.offBmi, place.cbBmi) || !r.Holds(place.offBits, place.cbBits)) {
        return false;
    }
    constexpr std::uint64_t kInfoHeight = 8;  // in the bitmap information header
    const std::int64_t height = r.Sub(place.offBmi, place.cbBmi).I32(kInfoHeight);
    // A negative height means that the rows run from the top down, and the number of rows is its
    // absolute value: -40 gives 40 rows. In 64 bits even INT32_MIN can be negated.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (r.U32(kStartScan) != 0 || r.U32(kScans) < rows) {
        return true;
    }
    const SourceRect source{r.I32(kSource), r.I32(kSource + 4), r.I32(kSource + 8),
                            r.I32(kSource + 12)};
    constexpr std::uint32_t kSrcCopy = 0x00CC0020;
    // The record has neither an operation nor a destination size. The first is a plain copy, the
    // second is the source's size, so nothing is scaled.
    return AddBlock(r, {r.I32(kDestX), r.I32(kDestY), source.cx, source.cy}, kSrcCopy,
                    r.U32(kUsage), place, source);
}

bool Reader::AddBlock(const View& r, const RectL& dest, std::uint32_t rop, std::uint32_t usage,
                      const BitmapPlace& place, const SourceRect& source) {
    if (usage != kDibRgbColours) {
        return true;  // palette-relative colours are not drawn
    }
    std::optional<std::uint32_t> image;
    if (!AddImage(r, place, source, image)) {
        return false;
    }
    // Without an image this is true and no record is added; the rest of the picture is still read.
    return !image || Add(Bitmap{dest, *image, rop});
}

bool Reader::ReadPatternBrush(const View& r, bool monochrome) {
    using namespace pattern_brush;
    // A monochrome brush's colours come from the text and background colours.
    if (r.U32(kUsage) != kDibRgbColours && !monochrome) {
        return true;  // palette-relative colours: the slot stays empty
    }
    constexpr std::int32_t kWhole = INT32_MAX;  // clipped to the bitmap
    std::optional<std::uint32_t> image;
    if (!AddImage(r, {r.U32(kBmiOffset), r.U32(kBmiBytes), r.U32(kBitsOffset), r.U32(kBitsBytes)},
                  {0, 0, kWhole, kWhole}, image)) {
        return false;
    }
    // As with a palette brush, no object is created. A later record that selects this index finds
    // no brush from here.
    if (!image) {
        return true;
    }
    // The colour and hatch are left at zero because the pattern takes their place; it is an index
    // into the picture's images.
    BrushDef brush{monochrome ? kBsPattern : kBsDibPatternPt, {}, 0};
    brush.pattern = *image;
    brush.monochrome = monochrome;
    return Add(CreateObject{r.U32(kIndex), brush});
}

}  // namespace

// Checks the header, then walks the records from the end of the header to the stated total or the
// end-of-file record. The result is a complete picture or null, never one read halfway. Bytes
// after the stated total are ignored.
std::shared_ptr<const EmfPicture> ParseEnhMetaFile(std::span<const std::uint8_t> bytes) {
    const View file(bytes.data(), bytes.size());
    // The sizes are tested first so that the header's fields are read only when 88 bytes are
    // there.
    if (file.Size() > kMaxEmfFileBytes || file.Size() < kHeaderBytes ||
        file.U32(record::kType) != kHeader || file.U32(header::kSignature) != kEmfSignature) {
        return nullptr;
    }
    const std::uint64_t headerSize = file.U32(record::kSize);
    const std::uint64_t total = file.U32(header::kBytes);
    // A header may be longer than 88 bytes, as later versions add fields; the walk starts after
    // its stated size and so skips them. Total must lie between the header's size and the file's,
    // which keeps each later total - at from wrapping.
    if (headerSize < kHeaderBytes || headerSize % 4 != 0 || total < headerSize ||
        total > file.Size()) {
        return nullptr;
    }
    auto pic = std::make_shared<EmfPicture>();
    pic->bounds = file.Rect(header::kBounds);
    pic->frame = file.Rect(header::kFrame);
    pic->handleCount = file.U16(header::kHandles);
    pic->deviceSize = file.Point(header::kDevice);
    pic->millimetres = file.Point(header::kMillimetres);
    // Widened before subtracting: with a left of -2000000000 and a right of 2000000000 the width
    // does not fit 32 bits.
    const std::int64_t frameW = std::int64_t{pic->frame.right} - pic->frame.left;
    const std::int64_t frameH = std::int64_t{pic->frame.bottom} - pic->frame.top;
    // Empty or reversed frames and devices without a size are refused here, so code that uses the
    // picture can divide by these values.
    if (frameW <= 0 || frameH <= 0 || pic->deviceSize.x <= 0 || pic->deviceSize.y <= 0 ||
        pic->millimetres.x <= 0 || pic->millimetres.y <= 0) {
        return nullptr;
    }

    // One slot per record, counted first: growing the list as it fills would
    // at times hold it twice.
    std::size_t count = 0;
    // Just an estimate for the reservation. It stops at the first size that cannot be right and
    // leaves the refusal to the loop below. It also counts skipped types and anything after the
    // end-of-file record, so it may be higher than the number of records added.
    for (std::uint64_t at = headerSize; total - at >= kRecordHead;) {
        const std::uint64_t size = file.U32(at + record::kSize);
        if (size < kRecordHead || size > total - at) {
            break;
        }
        ++count;
        at += size;
    }
    pic->records.reserve(count);

    Reader reader(*pic);
    std::uint64_t at = headerSize;
    while (at < total) {
        // Between 1 and 7 bytes left over cannot hold a type and a size, so the file is malformed.
        // With none left the loop simply ends: an end-of-file record is not required.
        if (total - at < kRecordHead) {
            return nullptr;
        }
        const std::uint32_t type = file.U32(at + record::kType);
        const std::uint64_t size = file.U32(at + record::kSize);
        // Compared with what is left rather than by adding to at. The lower limit also guarantees
        // that each round moves forward.
        if (size < kRecordHead || size % 4 != 0 || size > total - at) {
            return nullptr;
        }
        if (type == kEof) {
            break;
        }
        // A second header is malformed. The reader gets a view of this record alone, so its checks
        // are against the record's end and not the file's.
        if (type == kHeader || !reader.Read(type, file.Sub(at, size))) {
            return nullptr;
        }
        at += size;
    }
    return pic;
}

// Gives the system's error number when the file cannot be read. A file that is read but is not a
// valid metafile gives a null picture with error 0.
EmfLoad ReadEnhMetaFile(const std::string& path) {
    // Only plain files: a FIFO or a device could block the window or never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return {nullptr, error.value()};
    }
    if (std::filesystem::is_directory(status)) {
        return {nullptr, EISDIR};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {};
    }
    // Opening a stream need not set errno, so it is cleared first. An old value cannot then pass
    // for the reason, and EIO stands in when none is given.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {nullptr, errno != 0 ? errno : EIO};
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, yet its bytes still count, so
    // they are appended before the state is tested again. A file of 70000 bytes gives 65536, then
    // 4464, and the loop ends.
    while (in) {
        in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Tested before appending, so the buffer never exceeds the cap. The bytes read are counted
        // instead of asking for the file's size, which could change in the meantime.
        if (bytes.size() + got > kMaxEmfFileBytes) {
            return {};
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // The end of the file sets the fail state too, so only bad tells a real read error from a
    // normal end.
    if (in.bad()) {
        return {nullptr, EIO};
    }
    return {ParseEnhMetaFile(bytes), 0};
}

// For callers that need no reason: an unreadable file and a malformed one both give null.
std::shared_ptr<const EmfPicture> LoadEnhMetaFile(const std::string& path) {
    return ReadEnhMetaFile(path).picture;
}

}  // namespace orvalen
