// Builds enhanced-metafile bytes record by record: our compass card
// generator and the tests' fixtures are written with it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "compass/emf_picture.h"

namespace orvalen {

namespace emf {
// Values the writers' records carry, as GDI numbers them.
inline constexpr std::uint32_t kSolidPenStyle = 0;
inline constexpr std::uint32_t kSolidBrushStyle = 0;
inline constexpr std::uint32_t kNullPenObject = 0x80000008;    // stock object 8
inline constexpr std::uint32_t kNullBrushObject = 0x80000005;  // stock object 5
inline constexpr std::uint32_t kAnisotropicMapMode = 8;
}  // namespace emf

// The body of one record, after its type and size.
class EmfRecord {
  public:
    explicit EmfRecord(std::uint32_t type) : m_type(type) {}

    EmfRecord& U32(std::uint32_t v);
    EmfRecord& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    EmfRecord& F32(float v);
    EmfRecord& U16(std::uint16_t v);
    EmfRecord& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    EmfRecord& U8(std::uint8_t v);
    EmfRecord& Point(emf::PointL p) { return I32(p.x).I32(p.y); }
    EmfRecord& Rect(emf::RectL r) { return I32(r.left).I32(r.top).I32(r.right).I32(r.bottom); }
    EmfRecord& Colour(Rgb c) { return U8(c.r).U8(c.g).U8(c.b).U8(0); }
    // UTF-16LE of an ASCII or Latin-1 text, without terminator.
    EmfRecord& Latin1AsUtf16(std::string_view text);
    EmfRecord& Bytes(std::span<const std::uint8_t> bytes);
    // Zero bytes up to the next multiple of four.
    EmfRecord& Pad();

    std::uint32_t Type() const { return m_type; }
    const std::vector<std::uint8_t>& Body() const { return m_body; }

  private:
    std::uint32_t m_type;
    std::vector<std::uint8_t> m_body;
};

class EmfWriter {
  public:
    struct Header {
        emf::RectL bounds;  // reference-device pixels
        emf::RectL frame;   // 0.01 mm
        emf::PointL deviceSize = {1000, 1000};
        emf::PointL millimetres = {100, 100};
        std::uint16_t handles = 1;  // slot 0 is the picture itself
    };

    explicit EmfWriter(const Header& header);

    // The record with its size; a body that is not whole words is padded.
    EmfWriter& Add(const EmfRecord& record);
    // A record whose body is these 32-bit words.
    EmfWriter& Words(std::uint32_t type, std::initializer_list<std::int32_t> words);

    EmfWriter& SetMapMode(std::uint32_t mode) {
        return Words(emf::kSetMapMode, {std::int32_t(mode)});
    }
    EmfWriter& SetWindowOrg(int x, int y) { return Words(emf::kSetWindowOrgEx, {x, y}); }
    EmfWriter& SetWindowExt(int cx, int cy) { return Words(emf::kSetWindowExtEx, {cx, cy}); }
    EmfWriter& SetViewportOrg(int x, int y) { return Words(emf::kSetViewportOrgEx, {x, y}); }
    EmfWriter& SetViewportExt(int cx, int cy) { return Words(emf::kSetViewportExtEx, {cx, cy}); }
    EmfWriter& MoveTo(int x, int y) { return Words(emf::kMoveToEx, {x, y}); }
    EmfWriter& LineTo(int x, int y) { return Words(emf::kLineTo, {x, y}); }
    EmfWriter& Rectangle(emf::RectL r) { return Add(EmfRecord(emf::kRectangle).Rect(r)); }
    EmfWriter& Ellipse(emf::RectL r) { return Add(EmfRecord(emf::kEllipse).Rect(r)); }
    EmfWriter& Arc(emf::RectL box, emf::PointL start, emf::PointL end);
    // 32-bit points, or 16-bit ones when `sixteenBit`.
    EmfWriter& Poly(std::uint32_t type, std::span<const emf::PointL> points,
                    bool sixteenBit = false);
    EmfWriter& CreatePen(std::uint32_t index, std::uint32_t style, std::uint32_t width, Rgb colour);
    EmfWriter& CreateBrush(std::uint32_t index, std::uint32_t style, Rgb colour,
                           std::uint32_t hatch = 0);
    EmfWriter& SelectObject(std::uint32_t index) {
        return Words(emf::kSelectObject, {std::int32_t(index)});
    }
    EmfWriter& DeleteObject(std::uint32_t index) {
        return Words(emf::kDeleteObject, {std::int32_t(index)});
    }
    EmfWriter& SetArcDirection(std::uint32_t d) {
        return Words(emf::kSetArcDirection, {std::int32_t(d)});
    }
    EmfWriter& SaveDc() { return Words(emf::kSaveDc, {}); }
    EmfWriter& RestoreDc(int which) { return Words(emf::kRestoreDc, {which}); }
    EmfWriter& WorldTransform(const emf::Xform& x, std::uint32_t mode);

    std::size_t RecordCount() const { return m_records; }
    // The bytes with the end-of-file record and the header's totals filled in.
    std::vector<std::uint8_t> Finish();

  private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_records = 1;  // the header
};

}  // namespace orvalen
