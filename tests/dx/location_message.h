// Our own reading of a Location message, for the tests of what Orvalen sends
// WSJT-X: the header, the instance's id and the grid, nothing after them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvalen::test {

struct LocationMessage {
    std::uint32_t schema = 0;
    std::string id;
    std::string grid;
};

inline std::optional<LocationMessage> DecodeLocationMessage(const std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    const auto u32 = [&](std::uint32_t& v) {
        if (b.size() - at < 4) {
            return false;
        }
        v = std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
            std::uint32_t(b[at + 2]) << 8 | b[at + 3];
        at += 4;
        return true;
    };
    const auto utf8 = [&](std::string& s) {
        std::uint32_t n = 0;
        if (!u32(n) || b.size() - at < n) {
            return false;
        }
        s.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        at += n;
        return true;
    };
    LocationMessage m;
    std::uint32_t magic = 0, type = 0;
    if (!u32(magic) || magic != 0xADBCCBDA || !u32(m.schema) || !u32(type) || type != 11 ||
        !utf8(m.id) || !utf8(m.grid) || at != b.size()) {
        return std::nullopt;
    }
    return m;
}

}  // namespace orvalen::test
