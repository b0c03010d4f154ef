#include "gps/nmea_scan.h"

#include <charconv>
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

}  // namespace

Checksum CheckSentence(const char* line) {
    unsigned sum = 0;
    const char* p = line + 1;
    for (; *p != '*'; ++p) {
        if (*p == '\0' || *p == '\n') {
            return Checksum::Absent;
        }
        sum ^= static_cast<unsigned char>(*p);
    }
    const int high = HexDigitValue(p[1]);
    const int low = high < 0 ? -1 : HexDigitValue(p[2]);
    return low >= 0 && static_cast<unsigned>(high * 16 + low) == sum ? Checksum::Agrees
                                                                     : Checksum::Wrong;
}

bool ChecksumAgrees(const char* line) {
    return CheckSentence(line) != Checksum::Wrong;
}

// A number element of formatted input, read with the full stop: white space,
// then the longest prefix forming a decimal number. False when none starts
// there, or when `value` is wanted and a double cannot hold it.
bool ScanNumber(const char*& p, double* value) {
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

// A character element: the next byte, whatever it is, unless the text ends.
bool ScanChar(const char*& p, char* value) {
    if (*p == '\0') {
        return false;
    }
    if (value != nullptr) {
        *value = *p;
    }
    ++p;
    return true;
}

bool IsFieldEnd(char c) {
    return c == ',' || c == '*' || c == '\r' || c == '\n' || c == '\0';
}

// A whole field that must be one number and nothing else; `p` moves to the
// field's end either way. False for an empty field or any other text.
bool ScanNumberField(const char*& p, double& value) {
    const char* q = p;
    const bool number = ScanNumber(q, &value) && IsFieldEnd(*q);
    while (!IsFieldEnd(*p)) {
        ++p;
    }
    return number;
}

bool ScanComma(const char*& p) {
    if (*p != ',') {
        return false;
    }
    ++p;
    return true;
}

void SkipField(const char*& p) {
    while (!IsFieldEnd(*p)) {
        ++p;
    }
}

}  // namespace orvalen::nmea
