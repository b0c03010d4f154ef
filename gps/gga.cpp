#include "gps/gga.h"

#include <cstddef>

#include "gps/nmea_scan.h"
#include "platform/ascii.h"

namespace orvalen {

namespace {

using namespace nmea;

// "$ttGGA" and the separator: the fields start at the eighth byte.
constexpr std::size_t kFieldsOffset = 7;
// The fields before the fix quality: time, latitude and its letter,
// longitude and its letter.
constexpr int kFieldsBeforeQuality = 5;
// Heights beyond these are no antenna's.
constexpr double kMinHeightM = -1000.0;
constexpr double kMaxHeightM = 100000.0;

bool ScanMetresUnit(const char*& p) {
    if (*p != 'M' || !IsFieldEnd(p[1])) {
        return false;
    }
    ++p;
    return true;
}

}  // namespace

std::optional<GgaHeight> DecodeGga(const char* text) {
    const Checksum checksum = CheckSentence(text);
    if (checksum == Checksum::Wrong || text[kFieldsOffset - 1] != ',') {
        return std::nullopt;
    }
    const char* p = text + kFieldsOffset;
    for (int i = 0; i < kFieldsBeforeQuality; ++i) {
        SkipField(p);
        if (!ScanComma(p)) {
            return std::nullopt;
        }
    }
    // Quality: one digit, 0 no fix.
    if (!IsAsciiDigit(*p) || *p == '0' || !IsFieldEnd(p[1])) {
        return std::nullopt;
    }
    const int quality = *p - '0';
    ++p;
    // Satellites in use and the horizontal dilution: not needed, but in form
    // when no checksum vouches for the line.
    for (int i = 0; i < 2; ++i) {
        if (!ScanComma(p)) {
            return std::nullopt;
        }
        const char* begin = p;
        double ignored = 0.0;
        if (!ScanNumberField(p, ignored) && p != begin) {
            return std::nullopt;
        }
    }
    double height = 0.0, separation = 0.0;
    if (!ScanComma(p) || !ScanNumberField(p, height) || !ScanComma(p) || !ScanMetresUnit(p) ||
        !ScanComma(p) || !ScanNumberField(p, separation) || !ScanComma(p) || !ScanMetresUnit(p)) {
        return std::nullopt;
    }
    // Without a checksum the line must go on past the separation's unit: a
    // line cut there may have lost digits of nothing, but a cut anywhere
    // before has been refused by the fields' form above.
    if (checksum == Checksum::Absent && *p != ',') {
        return std::nullopt;
    }
    const double ellipsoid = height + separation;
    if (!(ellipsoid >= kMinHeightM && ellipsoid <= kMaxHeightM)) {
        return std::nullopt;
    }
    return GgaHeight{ellipsoid, quality};
}

}  // namespace orvalen
