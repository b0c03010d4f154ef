/*
 * Serialises a metafile into one growing buffer. An EmfRecord collects a body in little-endian
 * order, and EmfWriter::Add puts type and size before it and counts it. The constructor writes the
 * header with its totals at zero, since they are known only at the end, where Finish patches them
 * in. Records land in the order of the calls, which is the order a player runs them.
 */
#include "compass/emf_writer.h"

#include <cstring>

namespace orvalen {

namespace {

constexpr std::uint32_t kHeaderSize = 108;  // up to and with the size in micrometres
constexpr std::uint32_t kVersion = 0x10000;
constexpr std::uint32_t kEofSize = 20;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// Overwrites four bytes that must already exist; `at` counts from the start of the file.
void Patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

}  // namespace

EmfRecord& EmfRecord::U32(std::uint32_t v) {
    Put32(m_body, v);
    return *this;
}

EmfRecord& EmfRecord::F32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern; a cast to an integer would convert the value instead.
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
}

EmfRecord& EmfRecord::U16(std::uint16_t v) {
    m_body.push_back(static_cast<std::uint8_t>(v));
    m_body.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

EmfRecord& EmfRecord::U8(std::uint8_t v) {
    m_body.push_back(v);
    return *this;
}

EmfRecord& EmfRecord::Latin1AsUtf16(std::string_view text) {
    for (char c : text) {
        // Without the cast a signed char would extend its sign: 0xE9 must become 0x00E9, not
        // 0xFFE9.
        U16(static_cast<unsigned char>(c));
    }
    return *this;
}

EmfRecord& EmfRecord::Bytes(std::span<const std::uint8_t> bytes) {
    m_body.insert(m_body.end(), bytes.begin(), bytes.end());
    return *this;
}

EmfRecord& EmfRecord::Pad() {
    while (m_body.size() % 4 != 0) {
        m_body.push_back(0);
    }
    return *this;
}

// The fields must add up to kHeaderSize: 8 bytes of type and size, then 100 of body. A field added
// before the totals would also move the offsets that Finish patches.
EmfWriter::EmfWriter(const Header& h) {
    EmfRecord r(emf::kHeader);
    r.Rect(h.bounds).Rect(h.frame).U32(emf::kEmfSignature).U32(kVersion);
    r.U32(0).U32(0);  // total bytes and records, filled in by Finish
    r.U16(h.handles).U16(0);
    r.U32(0).U32(0).U32(0);  // no description, no palette
    r.Point(h.deviceSize).Point(h.millimetres);
    r.U32(0).U32(0).U32(0);  // no pixel format, no OpenGL
    r.I32(h.millimetres.x * 1000).I32(h.millimetres.y * 1000);
    Put32(m_bytes, r.Type());
    Put32(m_bytes, kHeaderSize);
    m_bytes.insert(m_bytes.end(), r.Body().begin(), r.Body().end());
}

EmfWriter& EmfWriter::Add(const EmfRecord& record) {
    // A body of 6 bytes is padded to 8, so the size field says 16 and two zero bytes follow; the
    // caller's record stays as it was.
    const std::size_t padded = (record.Body().size() + 3) / 4 * 4;
    Put32(m_bytes, record.Type());
    Put32(m_bytes, static_cast<std::uint32_t>(8 + padded));
    m_bytes.insert(m_bytes.end(), record.Body().begin(), record.Body().end());
    m_bytes.resize(m_bytes.size() + padded - record.Body().size(), 0);
    ++m_records;
    return *this;
}

EmfWriter& EmfWriter::Words(std::uint32_t type, std::initializer_list<std::int32_t> words) {
    EmfRecord r(type);
    for (std::int32_t w : words) {
        r.I32(w);
    }
    return Add(r);
}

EmfWriter& EmfWriter::Arc(emf::RectL box, emf::PointL start, emf::PointL end) {
    return Add(EmfRecord(emf::kArc).Rect(box).Point(start).Point(end));
}

EmfWriter& EmfWriter::Poly(std::uint32_t type, std::span<const emf::PointL> points,
                           bool sixteenBit) {
    // The caller has to pair `type` with `sixteenBit`: the flag changes how points are stored, not
    // the record's type.
    EmfRecord r(type);
    r.Rect({}).U32(static_cast<std::uint32_t>(points.size()));
    for (const emf::PointL& p : points) {
        if (sixteenBit) {
            // Keeps the low 16 bits, so 40000 would turn into -25536.
            r.I16(static_cast<std::int16_t>(p.x)).I16(static_cast<std::int16_t>(p.y));
        } else {
            r.Point(p);
        }
    }
    return Add(r);
}

EmfWriter& EmfWriter::CreatePen(std::uint32_t index, std::uint32_t style, std::uint32_t width,
                                Rgb colour) {
    // The width is stored as a point of which GDI uses x alone, hence the zero after it.
    return Add(EmfRecord(emf::kCreatePen).U32(index).U32(style).U32(width).U32(0).Colour(colour));
}

EmfWriter& EmfWriter::CreateBrush(std::uint32_t index, std::uint32_t style, Rgb colour,
                                  std::uint32_t hatch) {
    return Add(
        EmfRecord(emf::kCreateBrushIndirect).U32(index).U32(style).Colour(colour).U32(hatch));
}

EmfWriter& EmfWriter::WorldTransform(const emf::Xform& x, std::uint32_t mode) {
    EmfRecord r(mode == emf::kSetTransform ? emf::kSetWorldTransform : emf::kModifyWorldTransform);
    r.F32(float(x.m11)).F32(float(x.m12)).F32(float(x.m21)).F32(float(x.m22));
    r.F32(float(x.dx)).F32(float(x.dy));
    // The plain set record ends after the six floats; the modifying one needs its mode as well.
    if (mode != emf::kSetTransform) {
        r.U32(mode);
    }
    return Add(r);
}

std::vector<std::uint8_t> EmfWriter::Finish() {
    // Works on a copy, so records can still be added and Finish called again.
    std::vector<std::uint8_t> out = m_bytes;
    Put32(out, emf::kEof);
    Put32(out, kEofSize);
    Put32(out, 0);         // no palette
    Put32(out, 16);        // offset of the (absent) palette
    Put32(out, kEofSize);  // the record's size, repeated last
    Patch32(out, 48, static_cast<std::uint32_t>(out.size()));
    // The end-of-file record did not go through Add, so it is counted here.
    Patch32(out, 52, static_cast<std::uint32_t>(m_records + 1));
    return out;
}

}  // namespace orvalen
