/*
 * Splits a gpsd address into host, port and device, words the reason when one is refused, and
 * builds the request that asks the daemon for NMEA sentences. ParseGpsdAddress and
 * GpsdAddressProblem both run Parse, one keeping the address and the other the fault, so they
 * agree on what is valid. Parse removes the scheme without looking at it, so both test
 * IsGpsdTarget first. GpsdWatchRequest does no escaping and needs an address that passed Parse.
 */
#include "gps/gpsd_address.h"

#include <charconv>

#include "platform/translation.h"

namespace orvalen {

namespace {

constexpr int kMaxTcpPort = 65535;

enum class Fault { None, NoHost, BadPort, EmptyDevice, BadDevice };

// With a fault set, the address holds only the parts read before it.
struct Parsed {
    GpsdAddress address;
    Fault fault;
};

bool IsControl(char c) {
    // Where char is signed, the bytes of an accented letter are negative and would pass for
    // control characters without the cast.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

Parsed Parse(std::string_view target) {
    Parsed p{{"", kDefaultGpsdPort, ""}, Fault::None};
    std::string_view rest = target.substr(kGpsdScheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) {
        // The slash stays in the device, making it an absolute path; a size of 1 is therefore a
        // slash with nothing after it.
        p.address.device = std::string(rest.substr(slash));
        if (p.address.device.size() == 1) {
            p.fault = Fault::EmptyDevice;
            return p;
        }
        for (const char c : p.address.device) {
            if (IsControl(c) || c == '"' || c == '\\') {
                p.fault = Fault::BadDevice;
                return p;
            }
        }
    }
    std::string_view portText;
    // Tells "host", which keeps the default port, from "host:", which is refused as a bad port.
    bool hasPort = false;
    // Brackets let a host contain colons, as IPv6 addresses do. Without them the first colon
    // starts the port, so a bare ::1 has an empty host and is refused.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            p.fault = Fault::NoHost;
            return p;
        }
        p.address.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                p.fault = Fault::NoHost;
                return p;
            }
            portText = after.substr(1);
            hasPort = true;
        }
    } else {
        const std::size_t colon = authority.find(':');
        p.address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            hasPort = true;
        }
    }
    if (p.address.host.empty()) {
        p.fault = Fault::NoHost;
        return p;
    }
    for (const char c : p.address.host) {
        if (IsControl(c) || c == ' ' || c == '[' || c == ']' || c == '@') {
            p.fault = Fault::NoHost;
            return p;
        }
    }
    if (hasPort) {
        int port = 0;
        const auto [end, ec] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character that is no digit, so the test of end refuses
        // "3000x". 70000 fits an int and fails the range; a number too big for int sets ec.
        if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() ||
            port < 1 || port > kMaxTcpPort) {
            p.fault = Fault::BadPort;
            return p;
        }
        p.address.port = port;
    }
    return p;
}

}  // namespace

bool IsGpsdTarget(std::string_view target) {
    return target.starts_with(kGpsdScheme);
}

std::optional<GpsdAddress> ParseGpsdAddress(std::string_view target) {
    if (!IsGpsdTarget(target)) {
        return std::nullopt;
    }
    Parsed p = Parse(target);
    if (p.fault != Fault::None) {
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(p.address);
}

std::string GpsdAddressProblem(std::string_view target) {
    const std::string quoted = Quoted(target);
    if (!IsGpsdTarget(target)) {
        return {};
    }
    switch (Parse(target).fault) {
        case Fault::None:
            return {};
        case Fault::NoHost:
            return FillText(ORV_TR("GpsPort",
                                   "adresse gpsd incorrecte, %1 ne nomme aucune machine (forme "
                                   "attendue : gpsd://MACHINE[:PORT][/APPAREIL])"),
                            {quoted});
        case Fault::BadPort:
            return FillText(ORV_TR("GpsPort",
                                   "adresse gpsd incorrecte, le port de %1 doit être un nombre "
                                   "entier de 1 à 65535"),
                            {quoted});
        case Fault::EmptyDevice:
            return FillText(ORV_TR("GpsPort", "adresse gpsd incorrecte, l'appareil de %1 est vide"),
                            {quoted});
        case Fault::BadDevice:
            // What the request to the daemon could not carry as it is.
            return FillText(ORV_TR("GpsPort",
                                   "adresse gpsd incorrecte, l'appareil de %1 n'est pas un chemin "
                                   "utilisable : ni guillemet, ni barre oblique inverse, ni "
                                   "caractère de contrôle"),
                            {quoted});
    }
    return {};
}

std::string GpsdWatchRequest(const GpsdAddress& address) {
    // The device path holds no quote, backslash or control character (the
    // parser refuses them), so it goes into the JSON string as it is.
    std::string request = R"(?WATCH={"enable":true,"nmea":true)";
    // With no device the key is left out altogether. With /dev/ttyS0 the line ends in
    // ,"device":"/dev/ttyS0"} and a newline.
    if (!address.device.empty()) {
        request += R"(,"device":")" + address.device + '"';
    }
    return request + "}\n";
}

}  // namespace orvalen
