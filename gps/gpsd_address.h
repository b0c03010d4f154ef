// A gpsd daemon named as a GPS port: gpsd://HOST[:PORT][/DEVICE].
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvalen {

inline constexpr std::string_view kGpsdScheme = "gpsd://";
inline constexpr int kDefaultGpsdPort = 2947;

struct GpsdAddress {
    std::string host;    // a name, an IPv4 address or a bracketed IPv6 address without brackets
    int port;            // 1 to 65535
    std::string device;  // the receiver's path on the daemon's machine; empty: every receiver

    bool operator==(const GpsdAddress&) const = default;
};

// Whether a port target names a gpsd daemon at all (well formed or not).
bool IsGpsdTarget(std::string_view target);

// The address, or nothing when `target` is not a well-formed gpsd address.
std::optional<GpsdAddress> ParseGpsdAddress(std::string_view target);

// What is wrong with a gpsd target, in French, naming it, as the reason of a
// refused port (lower case, no final stop); empty when it is well formed.
std::string GpsdAddressProblem(std::string_view target);

// The line that asks the daemon for the raw NMEA of its receivers (or of
// `device` alone), ending in a line feed.
std::string GpsdWatchRequest(const GpsdAddress& address);

}  // namespace orvalen
