/*
 * Works out a device path for each of the three ports in two passes. The first walks the parport
 * directory and notes, for each known base address, the number of the port that reports it. The
 * second takes the store's entry for the name and, when that is empty, builds a path from the
 * noted number. No path is tested for existence, and directory errors only lead to the fallback.
 */
#include "platform/linux/lpt_ports.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <system_error>

namespace orvalen {

namespace {

constexpr std::string_view kParportPrefix = "parport";
// base-addr holds a line of two decimal numbers (base and high base).
constexpr std::size_t kMaxBaseAddrText = 64;

// K of a directory named parportK, or nullopt.
std::optional<unsigned> ParportNumber(const std::string& name) {
    if (!name.starts_with(kParportPrefix) || name.size() == kParportPrefix.size()) {
        return std::nullopt;
    }
    unsigned k = 0;
    const char* first = name.data() + kParportPrefix.size();
    const char* last = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(first, last, k);
    // The whole rest of the name must be digits: "parport0" gives 0, while "parport0x" stops early
    // and "parport-1" fails, since an unsigned parse accepts no sign.
    if (ec != std::errc{} || ptr != last) {
        return std::nullopt;
    }
    return k;
}

std::optional<unsigned> BaseAddress(const std::filesystem::path& file) {
    std::ifstream in(file);
    char text[kMaxBaseAddrText] = {};
    in.read(text, sizeof text - 1);
    // A file that did not open leaves this count at 0, so the parse below gets an empty range and
    // fails.
    const std::size_t size = static_cast<std::size_t>(in.gcount());
    unsigned base = 0;
    // Parsing stops at the first character that is no digit: of "888 1912" only 888, which is
    // 0x378, is read.
    const auto [ptr, ec] = std::from_chars(text, text + size, base);
    if (ec != std::errc{} || ptr == text) {
        return std::nullopt;
    }
    return base;
}

}  // namespace

std::array<std::string, 3> ResolveLptPorts(ProfileStore& store,
                                           const std::filesystem::path& parportProc,
                                           const std::filesystem::path& deviceDir) {
    std::array<std::optional<unsigned>, 3> byAddress;
    std::error_code ec;
    // A missing directory leaves the loop unentered; an error midway ends it but keeps the matches
    // found so far.
    for (std::filesystem::directory_iterator it(parportProc, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto k = ParportNumber(it->path().filename().string());
        const auto base = k ? BaseAddress(it->path() / "base-addr") : std::nullopt;
        for (std::size_t n = 0; base && n < kLptBaseAddress.size(); ++n) {
            // Two ports claiming one address: the lower number wins, as the
            // order of a directory listing is arbitrary.
            if (*base == kLptBaseAddress[n] && (!byAddress[n] || *k < *byAddress[n])) {
                byAddress[n] = *k;
            }
        }
    }

    std::array<std::string, 3> targets;
    for (std::size_t n = 0; n < targets.size(); ++n) {
        const std::string name = "LPT" + std::to_string(n + 1);
        targets[n] = store.GetProfileString(kPortsSection, name, "");
        if (targets[n].empty()) {
            // Without a match the index serves as the number: LPT2 becomes parport1.
            const unsigned k = byAddress[n] ? *byAddress[n] : static_cast<unsigned>(n);
            targets[n] = (deviceDir / (std::string(kParportPrefix) + std::to_string(k))).string();
        }
    }
    return targets;
}

}  // namespace orvalen
