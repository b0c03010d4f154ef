// A bounds-checked little-endian view of bytes: the reader's only way into a
// file. Reads outside the view give 0, so a check that was forgotten cannot
// read past the buffer.
#pragma once

#include <cstdint>
#include <cstring>

#include "compass/emf_picture.h"

namespace orvalen {

namespace emf {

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

}  // namespace emf

}  // namespace orvalen
