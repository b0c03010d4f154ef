// The reader: every size, offset and count is checked against the bytes that
// hold it, in 64-bit arithmetic, before anything is read. A file that fails
// any check gives no picture.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "compass/emf.h"
#include "compass/emf_picture.h"

namespace {

using namespace emf;

constexpr std::uint32_t kHeaderBytes = 88;  // the fields every version has
constexpr std::uint32_t kRecordHead = 8;    // type and size

// Caps that keep a hostile file's cost bounded.
constexpr std::size_t kMaxPoints = 1'000'000;       // over the whole picture
constexpr std::size_t kMaxImagePixels = 4'000'000;  // over the whole picture

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kDibRgbColours = 0;
constexpr std::uint32_t kBitmapInfoHeaderBytes = 40;
constexpr std::uint32_t kMaxPaletteEntries = 256;

// A bounds-checked view of one record; reads outside it give 0.
class View {
  public:
    View(const std::uint8_t* data, std::uint64_t size) : m_data(data), m_size(size) {}

    std::uint64_t Size() const { return m_size; }
    bool Holds(std::uint64_t offset, std::uint64_t bytes) const {
        return offset <= m_size && bytes <= m_size - offset;
    }
    std::uint8_t U8(std::uint64_t at) const { return Holds(at, 1) ? m_data[at] : 0; }
    std::uint16_t U16(std::uint64_t at) const {
        return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8);
    }
    std::uint32_t U32(std::uint64_t at) const {
        return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
    }
    std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::int16_t I16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    float F32(std::uint64_t at) const {
        const std::uint32_t bits = U32(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    PointL Point(std::uint64_t at) const { return {I32(at), I32(at + 4)}; }
    RectL Rect(std::uint64_t at) const { return {I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
    Rgb Colour(std::uint64_t at) const { return {U8(at), U8(at + 1), U8(at + 2)}; }
    View Sub(std::uint64_t offset, std::uint64_t bytes) const {
        return Holds(offset, bytes) ? View(m_data + offset, bytes) : View(m_data, 0);
    }

  private:
    const std::uint8_t* m_data;
    std::uint64_t m_size;
};

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// UTF-16LE units up to the first NUL; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const View& v, std::uint64_t at, std::uint64_t units) {
    std::string out;
    for (std::uint64_t i = 0; i < units; ++i) {
        std::uint32_t c = v.U16(at + 2 * i);
        if (c == 0) {
            break;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const std::uint32_t low = v.U16(at + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

std::string Cp1252ToUtf8(const View& v, std::uint64_t at, std::uint64_t bytes) {
    std::string out;
    for (std::uint64_t i = 0; i < bytes; ++i) {
        const std::uint8_t c = v.U8(at + i);
        if (c == 0) {
            break;
        }
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

class Reader {
  public:
    explicit Reader(EmfPicture& picture) : m_pic(picture) {}

    // False when the record is malformed; unknown records are skipped.
    bool Read(std::uint32_t type, const View& r);

  private:
    bool AddPoints(const View& r, std::uint64_t at, std::uint64_t count, bool sixteenBit,
                   PointRun& run);
    bool ReadPoly(const View& r, PolyKind kind, bool sixteenBit);
    bool ReadPolyPoly(const View& r, bool polygons, bool sixteenBit);
    bool ReadText(const View& r, bool wide);
    bool ReadClipRegion(const View& r);
    bool ReadBitBlt(const View& r);
    bool ReadStretchDiBits(const View& r);
    std::optional<Picture> DecodeDib(const View& info, const View& bits, std::int32_t xSrc,
                                     std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc);
    void Add(Record record) { m_pic.records.push_back(std::move(record)); }

    EmfPicture& m_pic;
    std::size_t m_imagePixels = 0;
};

// Fixed part of each known record, including type and size.
std::uint64_t MinimumSize(std::uint32_t type) {
    switch (type) {
        case kPolyBezier:
        case kPolygon:
        case kPolyline:
        case kPolyBezierTo:
        case kPolylineTo:
        case kPolyBezier16:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16:
        case kPolylineTo16:
            return 28;
        case kPolyPolyline:
        case kPolyPolygon:
        case kPolyPolyline16:
        case kPolyPolygon16:
            return 32;
        case kSetWindowExtEx:
        case kSetWindowOrgEx:
        case kSetViewportExtEx:
        case kSetViewportOrgEx:
        case kMoveToEx:
        case kLineTo:
            return 16;
        case kSetMapMode:
        case kSetBkMode:
        case kSetPolyFillMode:
        case kSetTextAlign:
        case kSetTextColor:
        case kSetBkColor:
        case kSetArcDirection:
        case kRestoreDc:
        case kSelectObject:
        case kDeleteObject:
        case kSelectClipPath:
            return 12;
        case kExcludeClipRect:
        case kIntersectClipRect:
        case kEllipse:
        case kRectangle:
        case kScaleViewportExtEx:
        case kScaleWindowExtEx:
        case kCreateBrushIndirect:
        case kFillPath:
        case kStrokeAndFillPath:
        case kStrokePath:
            return 24;
        case kSetWorldTransform:
            return 32;
        case kModifyWorldTransform:
            return 36;
        case kCreatePen:
            return 28;
        case kExtCreatePen:
            return 52;
        case kAngleArc:
            return 28;
        case kRoundRect:
            return 32;
        case kArc:
        case kChord:
        case kPie:
        case kArcTo:
            return 40;
        case kExtSelectClipRgn:
            return 16;
        case kBitBlt:
            return 100;
        case kStretchDiBits:
            return 80;
        case kExtCreateFontIndirectW:
            return 104;
        case kExtTextOutA:
        case kExtTextOutW:
            return 76;
        default:
            return kRecordHead;
    }
}

bool Reader::AddPoints(const View& r, std::uint64_t at, std::uint64_t count, bool sixteenBit,
                       PointRun& run) {
    const std::uint64_t each = sixteenBit ? 4 : 8;
    if (count > r.Size() / each || !r.Holds(at, count * each) ||
        count > kMaxPoints - m_pic.points.size()) {
        return false;
    }
    run = {static_cast<std::uint32_t>(m_pic.points.size()), static_cast<std::uint32_t>(count)};
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t p = at + i * each;
        m_pic.points.push_back(sixteenBit ? PointL{r.I16(p), r.I16(p + 2)} : r.Point(p));
    }
    return true;
}

bool Reader::ReadPoly(const View& r, PolyKind kind, bool sixteenBit) {
    Poly poly{kind, {}};
    if (!AddPoints(r, 28, r.U32(24), sixteenBit, poly.points)) {
        return false;
    }
    Add(poly);
    return true;
}

bool Reader::ReadPolyPoly(const View& r, bool polygons, bool sixteenBit) {
    const std::uint64_t polyCount = r.U32(24);
    const std::uint64_t pointCount = r.U32(28);
    if (!r.Holds(32, polyCount * 4)) {
        return false;
    }
    std::uint64_t total = 0;  // 64 bits: the counts cannot wrap
    for (std::uint64_t i = 0; i < polyCount; ++i) {
        total += r.U32(32 + 4 * i);
    }
    PolyPoly pp{polygons,
                static_cast<std::uint32_t>(m_pic.polyCounts.size()),
                static_cast<std::uint32_t>(polyCount),
                {}};
    if (total != pointCount ||
        !AddPoints(r, 32 + polyCount * 4, pointCount, sixteenBit, pp.points)) {
        return false;
    }
    for (std::uint64_t i = 0; i < polyCount; ++i) {
        m_pic.polyCounts.push_back(r.U32(32 + 4 * i));
    }
    Add(pp);
    return true;
}

bool Reader::ReadText(const View& r, bool wide) {
    // Bounds, graphics mode and scales come first; then the text block.
    constexpr std::uint64_t kText = 36;
    const std::uint64_t chars = r.U32(kText + 8);
    const std::uint64_t offset = r.U32(kText + 12);
    const std::uint64_t bytes = chars * (wide ? 2 : 1);
    if (!r.Holds(offset, bytes)) {
        return false;
    }
    Text t{r.Point(kText), r.U32(kText + 16), r.Rect(kText + 20),
           wide ? Utf16ToUtf8(r, offset, chars) : Cp1252ToUtf8(r, offset, chars)};
    Add(std::move(t));
    return true;
}

bool Reader::ReadClipRegion(const View& r) {
    const std::uint64_t dataBytes = r.U32(8);
    const std::uint32_t mode = r.U32(12);
    if (!r.Holds(16, dataBytes)) {
        return false;
    }
    ClipRegion region{mode, static_cast<std::uint32_t>(m_pic.rects.size()), 0};
    if (dataBytes > 0) {
        constexpr std::uint64_t kRegionHeader = 32;
        const View data = r.Sub(16, dataBytes);
        const std::uint64_t headerBytes = data.U32(0);
        const std::uint64_t count = data.U32(8);
        if (headerBytes < kRegionHeader || count > data.Size() / 16 ||
            !data.Holds(headerBytes, count * 16)) {
            return false;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            m_pic.rects.push_back(data.Rect(headerBytes + 16 * i));
        }
        region.rectCount = static_cast<std::uint32_t>(count);
    }
    Add(region);
    return true;
}

bool Reader::ReadBitBlt(const View& r) {
    const RectL dest{r.I32(24), r.I32(28), r.I32(32), r.I32(36)};
    const std::uint32_t rop = r.U32(40);
    const std::uint64_t bmiBytes = r.U32(88);
    if (bmiBytes == 0) {
        Add(PatBlt{dest, rop});
    }
    return true;  // blocks from a source bitmap are not drawn
}

bool Reader::ReadStretchDiBits(const View& r) {
    const RectL dest{r.I32(24), r.I32(28), r.I32(72), r.I32(76)};
    const std::uint64_t offBmi = r.U32(48), cbBmi = r.U32(52);
    const std::uint64_t offBits = r.U32(56), cbBits = r.U32(60);
    const std::uint32_t usage = r.U32(64);
    constexpr std::uint32_t kSrcCopy = 0x00CC0020;
    if (!r.Holds(offBmi, cbBmi) || !r.Holds(offBits, cbBits)) {
        return false;
    }
    if (usage != kDibRgbColours || r.U32(68) != kSrcCopy) {
        return true;  // palette-relative colours and mixing operations are not drawn
    }
    std::optional<Picture> image = DecodeDib(r.Sub(offBmi, cbBmi), r.Sub(offBits, cbBits),
                                             r.I32(32), r.I32(36), r.I32(40), r.I32(44));
    if (image) {
        Add(Bitmap{dest, static_cast<std::uint32_t>(m_pic.images.size())});
        m_pic.images.push_back(std::move(*image));
    }
    return true;
}

// Position of the lowest set bit and the mask's largest value.
struct Channel {
    std::uint32_t mask, shift, max;
};

Channel MakeChannel(std::uint32_t mask) {
    if (mask == 0) {
        return {0, 0, 0};
    }
    std::uint32_t shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    return {mask, shift, mask >> shift};
}

std::uint8_t Extract(const Channel& c, std::uint32_t pixel) {
    if (c.max == 0) {
        return 0;
    }
    const std::uint64_t v = (pixel & c.mask) >> c.shift;
    return static_cast<std::uint8_t>(v * 255 / c.max);
}

// Decodes the source rectangle of a device-independent bitmap into top-down
// ARGB rows. Unsupported forms give nothing.
std::optional<Picture> Reader::DecodeDib(const View& info, const View& bits, std::int32_t xSrc,
                                         std::int32_t ySrc, std::int32_t cxSrc,
                                         std::int32_t cySrc) {
    const std::uint32_t headerBytes = info.U32(0);
    const std::int64_t width = info.I32(4);
    const std::int64_t rawHeight = info.I32(8);
    const std::uint32_t bitCount = info.U16(14);
    const std::uint32_t compression = info.U32(16);
    if (headerBytes < kBitmapInfoHeaderBytes || !info.Holds(0, headerBytes) || width <= 0 ||
        rawHeight == 0) {
        return std::nullopt;
    }
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    const bool masked = compression == kBiBitfields && (bitCount == 16 || bitCount == 32);
    if (!(compression == kBiRgb || masked) ||
        !(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
          bitCount == 32)) {
        return std::nullopt;
    }

    // The source rectangle, clipped to the bitmap; bottom-up rows count from the bottom.
    const std::int64_t x0 = std::max<std::int64_t>(xSrc, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{xSrc} + cxSrc, width);
    const std::int64_t y0 = std::max<std::int64_t>(ySrc, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{ySrc} + cySrc, height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    const std::uint64_t outW = static_cast<std::uint64_t>(x1 - x0);
    const std::uint64_t outH = static_cast<std::uint64_t>(y1 - y0);
    if (outW * outH > kMaxImagePixels - m_imagePixels) {
        return std::nullopt;
    }

    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    if (static_cast<std::uint64_t>(height) > bits.Size() / stride) {
        return std::nullopt;
    }

    std::uint64_t paletteAt = headerBytes;
    Channel red = MakeChannel(bitCount == 16 ? 0x7C00 : 0xFF0000);
    Channel green = MakeChannel(bitCount == 16 ? 0x03E0 : 0x00FF00);
    Channel blue = MakeChannel(bitCount == 16 ? 0x001F : 0x0000FF);
    if (masked) {
        // Masks follow a plain info header, or sit inside a longer one.
        const std::uint64_t at = kBitmapInfoHeaderBytes;
        if (!info.Holds(at, 12)) {
            return std::nullopt;
        }
        red = MakeChannel(info.U32(at));
        green = MakeChannel(info.U32(at + 4));
        blue = MakeChannel(info.U32(at + 8));
        if (headerBytes == kBitmapInfoHeaderBytes) {
            paletteAt += 12;
        }
    }
    std::vector<std::uint32_t> palette;
    if (bitCount <= 8) {
        std::uint64_t entries = info.U32(32);
        const std::uint64_t most = std::uint64_t{1} << bitCount;
        if (entries == 0 || entries > most) {
            entries = most;
        }
        entries = std::min<std::uint64_t>(
            entries, (info.Size() - std::min<std::uint64_t>(paletteAt, info.Size())) / 4);
        entries = std::min<std::uint64_t>(entries, kMaxPaletteEntries);
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::uint64_t p = paletteAt + 4 * i;
            palette.push_back(0xFF000000u | std::uint32_t{info.U8(p + 2)} << 16 |
                              std::uint32_t{info.U8(p + 1)} << 8 | info.U8(p));
        }
    }

    Picture out;
    out.width = static_cast<int>(outW);
    out.height = static_cast<int>(outH);
    out.argb.reserve(outW * outH);
    for (std::uint64_t k = 0; k < outH; ++k) {
        // Output rows go top first; bottom-up bitmaps store and count rows from the bottom.
        const std::int64_t stored =
            topDown ? y0 + static_cast<std::int64_t>(k) : y1 - 1 - static_cast<std::int64_t>(k);
        const std::uint64_t line = static_cast<std::uint64_t>(stored) * stride;
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::uint64_t ux = static_cast<std::uint64_t>(x);
            std::uint32_t argb = 0xFF000000u;
            if (bitCount <= 8) {
                const std::uint64_t bit = ux * bitCount;
                const std::uint32_t byte = bits.U8(line + bit / 8);
                const std::uint32_t shift = 8 - bitCount - static_cast<std::uint32_t>(bit % 8);
                const std::uint32_t index = (byte >> shift) & ((1u << bitCount) - 1);
                argb = index < palette.size() ? palette[index] : argb;
            } else if (bitCount == 24) {
                const std::uint64_t p = line + ux * 3;
                argb |= std::uint32_t{bits.U8(p + 2)} << 16 | std::uint32_t{bits.U8(p + 1)} << 8 |
                        bits.U8(p);
            } else {
                const std::uint32_t pixel =
                    bitCount == 16 ? bits.U16(line + ux * 2) : bits.U32(line + ux * 4);
                argb |= std::uint32_t{Extract(red, pixel)} << 16 |
                        std::uint32_t{Extract(green, pixel)} << 8 | Extract(blue, pixel);
            }
            out.argb.push_back(argb);
        }
    }
    m_imagePixels += outW * outH;
    return out;
}

bool Reader::Read(std::uint32_t type, const View& r) {
    if (r.Size() < MinimumSize(type)) {
        return false;
    }
    switch (type) {
        case kPolyBezier:
            return ReadPoly(r, PolyKind::Bezier, false);
        case kPolygon:
            return ReadPoly(r, PolyKind::Polygon, false);
        case kPolyline:
            return ReadPoly(r, PolyKind::Polyline, false);
        case kPolyBezierTo:
            return ReadPoly(r, PolyKind::BezierTo, false);
        case kPolylineTo:
            return ReadPoly(r, PolyKind::PolylineTo, false);
        case kPolyBezier16:
            return ReadPoly(r, PolyKind::Bezier, true);
        case kPolygon16:
            return ReadPoly(r, PolyKind::Polygon, true);
        case kPolyline16:
            return ReadPoly(r, PolyKind::Polyline, true);
        case kPolyBezierTo16:
            return ReadPoly(r, PolyKind::BezierTo, true);
        case kPolylineTo16:
            return ReadPoly(r, PolyKind::PolylineTo, true);
        case kPolyPolyline:
            return ReadPolyPoly(r, false, false);
        case kPolyPolygon:
            return ReadPolyPoly(r, true, false);
        case kPolyPolyline16:
            return ReadPolyPoly(r, false, true);
        case kPolyPolygon16:
            return ReadPolyPoly(r, true, true);
        case kSetWindowExtEx:
            Add(Extent{false, r.I32(8), r.I32(12)});
            break;
        case kSetViewportExtEx:
            Add(Extent{true, r.I32(8), r.I32(12)});
            break;
        case kSetWindowOrgEx:
            Add(Origin{false, r.I32(8), r.I32(12)});
            break;
        case kSetViewportOrgEx:
            Add(Origin{true, r.I32(8), r.I32(12)});
            break;
        case kScaleViewportExtEx:
        case kScaleWindowExtEx:
            Add(ScaleExtent{type == kScaleViewportExtEx, r.I32(8), r.I32(12), r.I32(16),
                            r.I32(20)});
            break;
        case kSetMapMode:
            Add(Setting{SettingKind::MapMode, r.U32(8)});
            break;
        case kSetBkMode:
            Add(Setting{SettingKind::BkMode, r.U32(8)});
            break;
        case kSetPolyFillMode:
            Add(Setting{SettingKind::PolyFillMode, r.U32(8)});
            break;
        case kSetTextAlign:
            Add(Setting{SettingKind::TextAlign, r.U32(8)});
            break;
        case kSetTextColor:
            Add(Setting{SettingKind::TextColour, r.U32(8)});
            break;
        case kSetBkColor:
            Add(Setting{SettingKind::BkColour, r.U32(8)});
            break;
        case kSetArcDirection:
            Add(Setting{SettingKind::ArcDirection, r.U32(8)});
            break;
        case kMoveToEx:
            Add(MoveTo{r.Point(8)});
            break;
        case kLineTo:
            Add(LineTo{r.Point(8)});
            break;
        case kExcludeClipRect:
            Add(ClipRect{true, r.Rect(8)});
            break;
        case kIntersectClipRect:
            Add(ClipRect{false, r.Rect(8)});
            break;
        case kSaveDc:
            Add(SaveDc{});
            break;
        case kRestoreDc:
            Add(RestoreDc{r.I32(8)});
            break;
        case kSetWorldTransform:
        case kModifyWorldTransform:
            Add(WorldTransform{{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)},
                               type == kSetWorldTransform ? kSetTransform : r.U32(32)});
            break;
        case kSelectObject:
            Add(SelectObject{r.U32(8)});
            break;
        case kDeleteObject:
            Add(DeleteObject{r.U32(8)});
            break;
        case kCreatePen:
            Add(CreateObject{r.U32(8), PenDef{r.U32(12), r.U32(16), r.Colour(24), false, false}});
            break;
        case kExtCreatePen: {
            constexpr std::uint32_t kBsNull = 1;
            Add(CreateObject{
                r.U32(8), PenDef{r.U32(28), r.U32(32), r.Colour(40), true, r.U32(36) == kBsNull}});
            break;
        }
        case kCreateBrushIndirect:
            Add(CreateObject{r.U32(8), BrushDef{r.U32(12), r.Colour(16), r.U32(20)}});
            break;
        case kExtCreateFontIndirectW: {
            constexpr std::uint64_t kFont = 12;  // the font description after the index
            constexpr std::uint32_t kFixedPitch = 1;
            constexpr std::uint64_t kFaceUnits = 32;
            Add(CreateObject{r.U32(8),
                             FontDef{r.I32(kFont), r.I32(kFont + 8), r.I32(kFont + 16),
                                     r.U8(kFont + 20) != 0, r.U8(kFont + 21) != 0,
                                     r.U8(kFont + 22) != 0, (r.U8(kFont + 27) & 3) == kFixedPitch,
                                     Utf16ToUtf8(r, kFont + 28, kFaceUnits)}});
            break;
        }
        case kEllipse:
            Add(Box{BoxKind::Ellipse, r.Rect(8), {}, {}});
            break;
        case kRectangle:
            Add(Box{BoxKind::Rectangle, r.Rect(8), {}, {}});
            break;
        case kRoundRect:
            Add(Box{BoxKind::RoundRect, r.Rect(8), r.Point(24), {}});
            break;
        case kArc:
            Add(Box{BoxKind::Arc, r.Rect(8), r.Point(24), r.Point(32)});
            break;
        case kChord:
            Add(Box{BoxKind::Chord, r.Rect(8), r.Point(24), r.Point(32)});
            break;
        case kPie:
            Add(Box{BoxKind::Pie, r.Rect(8), r.Point(24), r.Point(32)});
            break;
        case kArcTo:
            Add(Box{BoxKind::ArcTo, r.Rect(8), r.Point(24), r.Point(32)});
            break;
        case kAngleArc:
            Add(AngleArc{r.Point(8), r.U32(16), r.F32(20), r.F32(24)});
            break;
        case kBeginPath:
            Add(PathOp{PathOpKind::Begin, 0});
            break;
        case kEndPath:
            Add(PathOp{PathOpKind::End, 0});
            break;
        case kCloseFigure:
            Add(PathOp{PathOpKind::CloseFigure, 0});
            break;
        case kFillPath:
            Add(PathOp{PathOpKind::Fill, 0});
            break;
        case kStrokePath:
            Add(PathOp{PathOpKind::Stroke, 0});
            break;
        case kStrokeAndFillPath:
            Add(PathOp{PathOpKind::StrokeAndFill, 0});
            break;
        case kAbortPath:
            Add(PathOp{PathOpKind::Abort, 0});
            break;
        case kSelectClipPath:
            Add(PathOp{PathOpKind::SelectClip, r.U32(8)});
            break;
        case kExtSelectClipRgn:
            return ReadClipRegion(r);
        case kBitBlt:
            return ReadBitBlt(r);
        case kStretchDiBits:
            return ReadStretchDiBits(r);
        case kExtTextOutA:
            return ReadText(r, false);
        case kExtTextOutW:
            return ReadText(r, true);
        default:
            break;  // comments (plain and EMF+) and everything else: skipped
    }
    return true;
}

}  // namespace

std::shared_ptr<const EmfPicture> ParseEnhMetaFile(std::span<const std::uint8_t> bytes) {
    const View file(bytes.data(), bytes.size());
    if (file.Size() > kMaxEmfFileBytes || file.Size() < kHeaderBytes || file.U32(0) != kHeader ||
        file.U32(40) != kEmfSignature) {
        return nullptr;
    }
    const std::uint64_t headerSize = file.U32(4);
    const std::uint64_t total = file.U32(48);  // nBytes
    if (headerSize < kHeaderBytes || headerSize % 4 != 0 || total < headerSize ||
        total > file.Size()) {
        return nullptr;
    }
    auto pic = std::make_shared<EmfPicture>();
    pic->bounds = file.Rect(8);
    pic->frame = file.Rect(24);
    pic->handleCount = file.U16(56);
    pic->deviceSize = file.Point(72);
    pic->millimetres = file.Point(80);
    const std::int64_t frameW = std::int64_t{pic->frame.right} - pic->frame.left;
    const std::int64_t frameH = std::int64_t{pic->frame.bottom} - pic->frame.top;
    if (frameW <= 0 || frameH <= 0 || pic->deviceSize.x <= 0 || pic->deviceSize.y <= 0 ||
        pic->millimetres.x <= 0 || pic->millimetres.y <= 0) {
        return nullptr;
    }

    Reader reader(*pic);
    std::uint64_t at = headerSize;
    while (at < total) {
        if (total - at < kRecordHead) {
            return nullptr;
        }
        const std::uint32_t type = file.U32(at);
        const std::uint64_t size = file.U32(at + 4);
        if (size < kRecordHead || size % 4 != 0 || size > total - at) {
            return nullptr;
        }
        if (type == kEof) {
            break;
        }
        if (type == kHeader || !reader.Read(type, file.Sub(at, size))) {
            return nullptr;
        }
        at += size;
    }
    return pic;
}

std::shared_ptr<const EmfPicture> LoadEnhMetaFile(const std::string& path) {
    // Only plain files: a FIFO or a device could block the window or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    while (in) {
        in.read(reinterpret_cast<char*>(chunk), sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > kMaxEmfFileBytes) {
            return nullptr;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (in.bad()) {
        return nullptr;
    }
    return ParseEnhMetaFile(bytes);
}
