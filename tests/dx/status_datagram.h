// Datagrams of the WSJT-X network protocol written field by field, as Qt's
// data stream lays them out, for the tests of the decoder and the listener.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalen::test {

class DatagramWriter {
  public:
    DatagramWriter& U8(std::uint8_t v) { return Big(v, 1); }
    DatagramWriter& U32(std::uint32_t v) { return Big(v, 4); }
    DatagramWriter& U64(std::uint64_t v) { return Big(v, 8); }
    DatagramWriter& Bool(bool v) { return U8(v ? 1 : 0); }
    // nullopt is the null string (length 0xFFFFFFFF, no bytes).
    DatagramWriter& Utf8(std::optional<std::string_view> text) {
        if (!text) {
            return U32(0xFFFFFFFF);
        }
        U32(static_cast<std::uint32_t>(text->size()));
        m_bytes.insert(m_bytes.end(), text->begin(), text->end());
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

  private:
    DatagramWriter& Big(std::uint64_t v, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        }
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

struct StatusFields {
    std::uint32_t magic = 0xADBCCBDA;
    std::uint32_t schema = 3;
    std::uint32_t type = 1;
    std::optional<std::string_view> id = "WSJT-X";
    std::uint64_t dialFrequency = 14074000;
    std::optional<std::string_view> mode = "FT8";
    std::optional<std::string_view> dxCall = "F5ABC";
    std::optional<std::string_view> deCall = "F4XYZ";
    std::optional<std::string_view> deGrid = "JN18";
    std::optional<std::string_view> dxGrid = "JN03TJ";
    // The fields that later versions add after the DX grid.
    bool laterFields = true;
};

inline std::vector<std::uint8_t> StatusDatagram(const StatusFields& f = {}) {
    DatagramWriter w;
    w.U32(f.magic).U32(f.schema).U32(f.type).Utf8(f.id);
    w.U64(f.dialFrequency).Utf8(f.mode).Utf8(f.dxCall).Utf8("-12").Utf8("FT8");
    w.Bool(true).Bool(false).Bool(true).U32(1500).U32(1200);
    w.Utf8(f.deCall).Utf8(f.deGrid).Utf8(f.dxGrid);
    if (f.laterFields) {
        // watchdog, sub-mode, fast mode, special operation, tolerance, period,
        // configuration name, Tx message
        w.Bool(false).Utf8("").Bool(false).U8(0).U32(0xFFFFFFFF).U32(15);
        w.Utf8("Default").Utf8("F5ABC F4XYZ JN18");
    }
    return w.Bytes();
}

inline std::vector<std::uint8_t> StatusDatagram(std::string_view dxGrid) {
    StatusFields f;
    f.dxGrid = dxGrid;
    return StatusDatagram(f);
}

}  // namespace orvalen::test
