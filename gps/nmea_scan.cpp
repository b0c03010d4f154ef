/*
 * Verifies sentence checksums and reads decimal numbers the same way in every locale.
 * ScanNumberGeneral is the slower path behind the header's ScanNumber, which hands it signs,
 * exponents, leading white space and long numbers. It works on a copy of the position, so a failed
 * scan leaves the caller's pointer where it was.
 */
#include "gps/nmea_scan.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/ascii.h"

namespace orvalen::nmea {

namespace {

bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The exclusive or of the bytes from `begin` to `end`, eight at a time.
unsigned XorOfBytes(const char* begin, const char* end) {
    std::uint64_t words = 0;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word = 0;
        // memcpy because `begin` may have any alignment.
        std::memcpy(&word, begin, sizeof word);
        words ^= word;
    }
    // Folds the eight byte columns into the lowest byte. Exclusive or ignores order, so the
    // machine's byte order does not change the result.
    words ^= words >> 32;
    words ^= words >> 16;
    words ^= words >> 8;
    auto sum = static_cast<unsigned>(words & 0xFF);
    for (; begin != end; ++begin) {
        sum ^= static_cast<unsigned char>(*begin);
    }
    return sum;
}

}  // namespace

Checksum CheckSentence(const char* line) {
    // The line ends at its line feed or where the text ends; the star must
    // come before that.
    const char* const first = line + 1;
    // strchrnul gives the terminating zero when there is no line feed, so `end` is valid either
    // way.
    const char* const end = strchrnul(first, '\n');
    const auto* p =
        static_cast<const char*>(std::memchr(first, '*', static_cast<std::size_t>(end - first)));
    if (p == nullptr) {
        return Checksum::Absent;
    }
    const unsigned sum = XorOfBytes(first, p);
    const int high = HexDigitValue(p[1]);
    // p[2] is read only after a valid p[1]; if the text ended right behind the star, p[2] would
    // lie beyond it.
    const int low = high < 0 ? -1 : HexDigitValue(p[2]);
    return low >= 0 && static_cast<unsigned>(high * 16 + low) == sum ? Checksum::Agrees
                                                                     : Checksum::Wrong;
}

bool ChecksumAgrees(const char* line) {
    return CheckSentence(line) != Checksum::Wrong;
}

bool ScanNumberGeneral(const char*& p, double* value) {
    const char* q = p;
    while (IsScanSpace(*q)) {
        ++q;
    }
    // The sign is taken here because from_chars accepts no plus; it then starts at `digits`.
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') {
        ++q;
    }
    const char* const digits = q;
    bool anyDigit = false;
    for (; IsAsciiDigit(*q); ++q) {
        anyDigit = true;
    }
    if (*q == '.') {
        for (++q; IsAsciiDigit(*q); ++q) {
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return false;
    }
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') {
            ++e;
        }
        // An exponent counts only with a digit in it: "12e+" reads as 12 and stops at the "e".
        if (IsAsciiDigit(*e)) {
            for (q = e; IsAsciiDigit(*q); ++q) {
            }
        }
    }
    if (value != nullptr) {
        double magnitude = 0.0;
        const auto [end, ec] = std::from_chars(digits, q, magnitude);
        if (ec != std::errc() || end != q) {
            return false;
        }
        *value = negative ? -magnitude : magnitude;
    }
    p = q;
    return true;
}

}  // namespace orvalen::nmea
