#include "gps/rmc.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "geodesy/coordinates.h"
#include "platform/ascii.h"

namespace orvalen {

namespace {

// Talkers whose RMC sentence carries the fix: GPS, combined systems, GLONASS,
// Galileo, BeiDou (two spellings), QZSS, NavIC, and integrated navigation
// systems on boats.
constexpr char kTalkers[][3] = {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "GI", "IN"};
// "$ttRMC" and the separator: the fields start at the eighth byte.
constexpr std::size_t kFieldsOffset = 7;

// Half a second of arc in minutes, so that truncating gives the nearest second.
constexpr double kHalfSecondInMinutes = 0.008333333333333333;
constexpr double kDecimalSteps = 100000.0;  // five decimals
constexpr double kDecimalStep = 0.00001;

// The fields as the sentence writes them: degrees × 100 + minutes.
constexpr double kMaxLatitudeField = 9000.0;
constexpr double kMaxLongitudeField = 18000.0;
constexpr int kMinutesPerDegree = 60;
constexpr double kMaxCourse = 360.0;
constexpr char kValidStatus = 'A';

// hhmmss[.ss] as a number.
constexpr double kHoursFactor = 10000.0;
constexpr double kMinutesFactor = 100.0;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr double kLastSecondBound = 61.0;  // a leap second is 60.x

bool IsSentenceStart(const char* text) {
    // The bytes are compared in order, so a text shorter than six bytes stops
    // at its zero byte.
    return text[0] == '$' && text[1] != '\0' && IsNavigationTalker(text[1], text[2]) &&
           std::strncmp(text + 3, "RMC", 3) == 0;
}

enum class Checksum { Absent, Agrees, Wrong };

// The exclusive or of the bytes between "$" and "*" against the two hex digits
// behind "*". A "*" without two hex digits behind it is a damaged checksum.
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

// A line without a checksum passes.
bool ChecksumAgrees(const char* line) {
    return CheckSentence(line) != Checksum::Wrong;
}

bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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

// `field` is in the sentence's form, degrees × 100 + minutes; `decimal`
// receives the decimal degrees. Nothing when it lies outside the
// coordinate's range, which also keeps every conversion to an integer below
// in range.
std::optional<Coordinate> ConvertCoordinate(double field, char letter, char positiveLetter,
                                            double maxField, double& decimal) {
    if (!(field >= 0.0 && field <= maxField) ||
        static_cast<int>(field) % 100 >= kMinutesPerDegree) {
        return std::nullopt;
    }
    const double w = field + kHalfSecondInMinutes;
    const int whole = static_cast<int>(w);
    Coordinate axis;
    axis.sec = static_cast<int>((w - whole) * 60.0);
    axis.min = whole % 100;
    axis.deg = whole / 100;
    // Adding 0.5 and truncating is the defined rounding of the five decimals;
    // lround differs for values just below one half.
    // NOLINTBEGIN(bugprone-incorrect-roundings)
    decimal = static_cast<int>(
                  ((axis.sec * kSecondsToDegrees + axis.min * kMinutesToDegrees) + axis.deg) *
                      kDecimalSteps +
                  0.5) *
              kDecimalStep;
    // NOLINTEND(bugprone-incorrect-roundings)
    // Minutes that reached 60 through the added half second belong to the
    // next degree; the decimal value already is that degree's.
    if (axis.min == kMinutesPerDegree) {
        axis.min = 0;
        ++axis.deg;
    }
    axis.hemi = letter == positiveLetter ? kHemiNorthOrEast : kHemiSouthOrWest;
    return axis;
}

// Seconds from midnight of hhmmss[.ss]; nothing for a number that is no time.
std::optional<double> TimeOfDay(double hhmmss) {
    if (!(hhmmss >= 0.0 && hhmmss < kHoursFactor * 24)) {
        return std::nullopt;
    }
    const int hours = static_cast<int>(hhmmss / kHoursFactor);
    const int minutes = static_cast<int>(hhmmss / kMinutesFactor) % 100;
    const double seconds = hhmmss - hours * kHoursFactor - minutes * kMinutesFactor;
    if (minutes >= kSecondsPerMinute || !(seconds >= 0.0 && seconds < kLastSecondBound)) {
        return std::nullopt;
    }
    return hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
}

}  // namespace

bool HasCheckedSentence(const char* line) {
    return line[0] == '$' && CheckSentence(line) == Checksum::Agrees;
}

bool IsNavigationTalker(char first, char second) {
    for (const char* talker : kTalkers) {
        if (first == talker[0] && second == talker[1]) {
            return true;
        }
    }
    return false;
}

std::optional<GpsFix> DecodeRmcFix(const char* text) {
    if (!IsSentenceStart(text) || !ChecksumAgrees(text) || text[6] == '\0') {
        return std::nullopt;
    }
    // Time, status and position as formatted input "%lf,%c,%lf,%c,%lf,%c,"
    // reads them; the status must be "A" and every one of them there.
    const char* p = text + kFieldsOffset;
    double time = 0, latField = 0, lonField = 0;
    char status = 0, latLetter = 0, lonLetter = 0;
    const bool scanned = ScanNumber(p, &time) && ScanComma(p) && ScanChar(p, &status) &&
                         ScanComma(p) && ScanNumber(p, &latField) && ScanComma(p) &&
                         ScanChar(p, &latLetter) && ScanComma(p) && ScanNumber(p, &lonField) &&
                         ScanComma(p) && ScanChar(p, &lonLetter) && ScanComma(p);
    if (!scanned || status != kValidStatus) {
        return std::nullopt;
    }
    ShownPosition position;
    const std::optional<Coordinate> lat =
        ConvertCoordinate(latField, latLetter, 'N', kMaxLatitudeField, position.latDecimal);
    const std::optional<Coordinate> lon =
        ConvertCoordinate(lonField, lonLetter, 'E', kMaxLongitudeField, position.lonDecimal);
    if (!lat || !lon) {
        return std::nullopt;
    }
    // Speed and course are whole fields: a receiver standing still leaves
    // them empty, and a field that is not one number says nothing.
    double speed = 0, course = 0;
    const bool hasSpeed = ScanNumberField(p, speed) && speed >= 0.0;
    const bool hasCourse =
        ScanComma(p) && ScanNumberField(p, course) && course >= 0.0 && course <= kMaxCourse;
    const std::optional<double> timeOfDay = TimeOfDay(time);
    // Whole degrees, rounded as the five decimals are.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const int heading = hasCourse ? static_cast<int>(course + 0.5) : 0;
    position.dms = {*lat, *lon};
    return GpsFix{position,
                  heading,
                  hasCourse,
                  hasSpeed,
                  hasSpeed ? speed : 0.0,
                  timeOfDay.has_value(),
                  timeOfDay.value_or(0.0)};
}

}  // namespace orvalen
