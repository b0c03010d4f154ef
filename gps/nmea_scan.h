// The pieces of NMEA 0183 sentences that every decoder reads the same way:
// the checksum, numbers with the full stop whatever the locale, fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/ascii.h"

namespace orvalen::nmea {

enum class Checksum { Absent, Agrees, Wrong };

// The exclusive or of the bytes between "$" and "*" against the two hex digits
// behind "*". A "*" without two hex digits behind it is a damaged checksum.
Checksum CheckSentence(const char* line);
// A line without a checksum passes.
bool ChecksumAgrees(const char* line);

// A number element of formatted input, read with the full stop: white space,
// then the longest prefix forming a decimal number. False when none starts
// there, or when `value` is wanted and a double cannot hold it.
bool ScanNumberGeneral(const char*& p, double* value);

// Digits of a whole number below 2^53, which a double holds exactly.
inline constexpr int kPlainDigits = 15;
// Every one of them is an exact double.
inline constexpr std::array<double, kPlainDigits + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The same scan, quicker for the form receivers send: digits with at most
// one full stop between them, and nothing behind that could continue the
// number. With at most 15 digits the digits read as a whole number and the
// power of ten of the fraction are both exact doubles, so their quotient,
// rounded once, is the correctly rounded value that from_chars gives for the
// same text. Anything else goes to the general scan. Inline, so that a
// decoder keeps its position in a register from field to field.
inline bool ScanNumber(const char*& p, double* value) {
    const char* q = p;
    // More than 19 digits wrap around; the count then sends them on.
    std::uint64_t digits = 0;
    for (; IsAsciiDigit(*q); ++q) {
        digits = digits * 10 + static_cast<unsigned>(*q - '0');
    }
    const char* fractionStart = q;
    if (*q == '.' && q != p && IsAsciiDigit(q[1])) {
        for (fractionStart = ++q; IsAsciiDigit(*q); ++q) {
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

// A character element: the next byte, whatever it is, unless the text ends.
inline bool ScanChar(const char*& p, char* value) {
    if (*p == '\0') {
        return false;
    }
    if (value != nullptr) {
        *value = *p;
    }
    ++p;
    return true;
}
inline bool ScanComma(const char*& p) {
    if (*p != ',') {
        return false;
    }
    ++p;
    return true;
}
// ',', '*', CR, LF and the zero byte, as one bit each of a 64-bit mask.
inline constexpr std::uint64_t kFieldEnds =
    1ULL << ',' | 1ULL << '*' | 1ULL << '\r' | 1ULL << '\n' | 1ULL << 0;
inline bool IsFieldEnd(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 64 && ((kFieldEnds >> byte) & 1) != 0;
}
// Moves `p` to the end of the field it is in.
inline void SkipField(const char*& p) {
    while (!IsFieldEnd(*p)) {
        ++p;
    }
}
// A whole field that must be one number and nothing else; `p` moves to the
// field's end either way. False for an empty field or any other text.
inline bool ScanNumberField(const char*& p, double& value) {
    const char* q = p;
    const bool number = ScanNumber(q, &value) && IsFieldEnd(*q);
    // A number that starts with a digit holds no field end: its end is the
    // field's. White space before one may hold a line end.
    if (number && IsAsciiDigit(*p)) {
        p = q;
    } else {
        SkipField(p);
    }
    return number;
}

}  // namespace orvalen::nmea
