// Helpers that build NMEA text for the tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orvalen {

// "$" + body + "*hh\r\n" with the checksum the body needs.
inline std::string Sentence(std::string_view body) {
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + std::string(body) + tail;
}

}  // namespace orvalen
