// The Status message of the WSJT-X network protocol, as WSJT-X and JTDX send
// it over UDP whenever their state changes. Only what following the
// correspondent needs is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvalen {

inline constexpr std::uint32_t kWsjtMagic = 0xADBCCBDA;
inline constexpr std::uint32_t kWsjtStatusType = 1;
// The largest payload a UDP datagram over IPv4 can carry.
inline constexpr std::size_t kMaxDatagramSize = 65507;

struct WsjtStatus {
    std::string id;                   // the sending program's instance name
    std::uint64_t dialFrequency = 0;  // Hz
    std::string mode;
    std::string dxCall;
    std::string deCall;
    std::string deGrid;
    std::string dxGrid;  // as sent: empty also when the field was null
};

// The fields up to the DX grid of a Status datagram of schema 2 or 3; the
// fields after it (added by later versions) are not read. nullopt for any
// other message type, schema or magic number, and for a datagram that ends
// inside a field or whose lengths do not fit it.
std::optional<WsjtStatus> DecodeWsjtStatus(std::span<const std::uint8_t> datagram);

}  // namespace orvalen
