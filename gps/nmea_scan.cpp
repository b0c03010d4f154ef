#include "gps/nmea_scan.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "platform/ascii.h"

namespace orvalen::nmea {

namespace {

bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits of a whole number below 2^53, which a double holds exactly.
constexpr int kPlainDigits = 15;
// Every one of them is an exact double.
constexpr std::array<double, kPlainDigits + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

Checksum CheckSentence(const char* line) {
    unsigned sum = 0;
    const char* p = line + 1;
    for (;; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Letters, digits, commas and full stops lie above '*': one comparison
        // passes them.
        if (c <= '*') {
            if (c == '*') {
                break;
            }
            if (c == '\0' || c == '\n') {
                return Checksum::Absent;
            }
        }
        sum ^= c;
    }
    const int high = HexDigitValue(p[1]);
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
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') {
        ++q;
    }
    const char* const digits = q;
    bool anyDigit = false;
    for (; IsDigit(*q); ++q) {
        anyDigit = true;
    }
    if (*q == '.') {
        for (++q; IsDigit(*q); ++q) {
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
        if (IsDigit(*e)) {
            for (q = e; IsDigit(*q); ++q) {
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

// The form receivers send: digits with at most one full stop between them,
// and nothing behind that could continue the number. With at most 15 digits
// the digits read as a whole number and the power of ten of the fraction are
// both exact doubles, so their quotient, rounded once, is the correctly
// rounded value that from_chars gives for the same text. Anything else is
// left to the general scan.
bool ScanNumber(const char*& p, double* value) {
    const char* q = p;
    // More than 19 digits wrap around; the count then sends them on.
    std::uint64_t digits = 0;
    for (; IsDigit(*q); ++q) {
        digits = digits * 10 + static_cast<unsigned>(*q - '0');
    }
    const char* fractionStart = q;
    if (*q == '.' && q != p && IsDigit(q[1])) {
        for (fractionStart = ++q; IsDigit(*q); ++q) {
            digits = digits * 10 + static_cast<unsigned>(*q - '0');
        }
    }
    const std::ptrdiff_t fraction = q - fractionStart;
    const std::ptrdiff_t count = q - p - (fraction > 0 ? 1 : 0);
    if (count == 0 || count > kPlainDigits || *q == '.' || *q == 'e' || *q == 'E') {
        // An empty field: no number can start at its end.
        return *p == ',' || *p == '*' || *p == '\0' ? false : ScanNumberGeneral(p, value);
    }
    if (value != nullptr) {
        *value = static_cast<double>(digits) / kPowersOfTen[static_cast<std::size_t>(fraction)];
    }
    p = q;
    return true;
}

// A whole field that must be one number and nothing else; `p` moves to the
// field's end either way. False for an empty field or any other text.
bool ScanNumberField(const char*& p, double& value) {
    const char* q = p;
    const bool number = ScanNumber(q, &value) && IsFieldEnd(*q);
    SkipField(p);
    return number;
}

}  // namespace orvalen::nmea
