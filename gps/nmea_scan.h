// The pieces of NMEA 0183 sentences that every decoder reads the same way:
// the checksum, numbers with the full stop whatever the locale, fields.
#pragma once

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
bool ScanNumber(const char*& p, double* value);
// The same scan without the shortcut that ScanNumber takes for the plain
// digits receivers send; both give the same answer on every text.
bool ScanNumberGeneral(const char*& p, double* value);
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
inline bool IsFieldEnd(char c) {
    return c == ',' || c == '*' || c == '\r' || c == '\n' || c == '\0';
}
// A whole field that must be one number and nothing else; `p` moves to the
// field's end either way. False for an empty field or any other text.
bool ScanNumberField(const char*& p, double& value);
// Moves `p` to the end of the field it is in.
inline void SkipField(const char*& p) {
    while (!IsFieldEnd(*p)) {
        ++p;
    }
}

}  // namespace orvalen::nmea
