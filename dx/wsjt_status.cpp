#include "dx/wsjt_status.h"

namespace orvalen {
namespace {

// A string's length field with this value stands for a null string.
constexpr std::uint32_t kNullLength = 0xFFFFFFFF;
constexpr std::uint32_t kFirstSchema = 2;
constexpr std::uint32_t kLastSchema = 3;

// Qt's data stream over the datagram: big-endian integers, booleans as one
// byte, byte arrays as a 32-bit length and the bytes. Every read checks what
// is left; after the first failure every read fails.
class StreamReader {
  public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }

    std::uint64_t Unsigned(std::size_t width) {
        if (!Take(width)) {
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = value << 8 | m_bytes[m_at - width + i];
        }
        return value;
    }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() { return Unsigned(8); }
    void SkipBool() { Take(1); }

    std::string Utf8() {
        const std::uint32_t length = U32();
        if (!m_ok || length == kNullLength) {
            return {};
        }
        // Compared with what is left, so no sum can wrap.
        if (!Take(length)) {
            return {};
        }
        const auto* first = reinterpret_cast<const char*>(m_bytes.data() + (m_at - length));
        return std::string(first, length);
    }

  private:
    bool Take(std::size_t count) {
        if (!m_ok || count > m_bytes.size() - m_at) {
            m_ok = false;
            return false;
        }
        m_at += count;
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace

std::optional<WsjtStatus> DecodeWsjtStatus(std::span<const std::uint8_t> datagram) {
    StreamReader in(datagram);
    if (in.U32() != kWsjtMagic) {
        return std::nullopt;
    }
    const std::uint32_t schema = in.U32();
    if (schema < kFirstSchema || schema > kLastSchema || in.U32() != kWsjtStatusType || !in.Ok()) {
        return std::nullopt;
    }
    WsjtStatus status;
    status.id = in.Utf8();
    status.dialFrequency = in.U64();
    status.mode = in.Utf8();
    status.dxCall = in.Utf8();
    in.Utf8();      // report
    in.Utf8();      // Tx mode
    in.SkipBool();  // Tx enabled
    in.SkipBool();  // transmitting
    in.SkipBool();  // decoding
    in.U32();       // Rx audio offset
    in.U32();       // Tx audio offset
    status.deCall = in.Utf8();
    status.deGrid = in.Utf8();
    status.dxGrid = in.Utf8();
    if (!in.Ok()) {
        return std::nullopt;
    }
    return status;
}

}  // namespace orvalen
