#include "gps/rmc.h"

#include <charconv>
#include <cstddef>
#include <system_error>

#include "geodesy/coordinates.h"
#include "gps/nmea_scan.h"
#include "platform/ascii.h"

namespace orvalen {

namespace {

using namespace nmea;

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
constexpr double kMaxVariation = 180.0;

// hhmmss[.ss] as a number.
constexpr double kHoursFactor = 10000.0;
constexpr double kMinutesFactor = 100.0;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr double kLastSecondBound = 61.0;  // a leap second is 60.x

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

// The syntax of one field of a sentence that came without a checksum. Only
// the checksum proves that a sentence is whole; without it, a line cut or two
// pieces run together must still show every field in its form. An empty field
// has every syntax: receivers leave out what they do not know.
enum class Syntax { Time, Letter, Decimal, Date };
struct FieldRule {
    Syntax syntax;
    char letters[3];  // for Letter: the two it may be
};

// Fields 1 to 11 of RMC, through the direction of the variation.
constexpr FieldRule kWholeRmc[] = {
    {Syntax::Time, ""},    {Syntax::Letter, "AV"}, {Syntax::Decimal, ""},  {Syntax::Letter, "NS"},
    {Syntax::Decimal, ""}, {Syntax::Letter, "EW"}, {Syntax::Decimal, ""},  {Syntax::Decimal, ""},
    {Syntax::Date, ""},    {Syntax::Decimal, ""},  {Syntax::Letter, "EW"},
};
constexpr std::ptrdiff_t kTimeDigits = 6;  // hhmmss
constexpr std::ptrdiff_t kDateDigits = 6;  // ddmmyy

std::ptrdiff_t CountDigits(const char* p, const char* end) {
    const char* q = p;
    while (q != end && IsAsciiDigit(*q)) {
        ++q;
    }
    return q - p;
}

// Digits, and a fraction of at least one digit or none: "0." is a number cut.
bool IsDecimal(const char* begin, const char* end) {
    const std::ptrdiff_t whole = CountDigits(begin, end);
    const char* q = begin + whole;
    return whole > 0 &&
           (q == end || (*q == '.' && end - q > 1 && CountDigits(q + 1, end) == end - q - 1));
}

bool HasSyntax(const char* begin, const char* end, const FieldRule& rule) {
    if (begin == end) {
        return true;
    }
    switch (rule.syntax) {
        case Syntax::Time:
            return CountDigits(begin, end) == kTimeDigits && IsDecimal(begin, end);
        case Syntax::Letter:
            return end - begin == 1 && (*begin == rule.letters[0] || *begin == rule.letters[1]);
        case Syntax::Decimal:
            return IsDecimal(begin, end);
        case Syntax::Date:
            return end - begin == kDateDigits && CountDigits(begin, end) == kDateDigits;
    }
    return false;
}

// `p` at field 1 of a sentence without a checksum.
bool IsWholeRmc(const char* p) {
    bool first = true;
    for (const FieldRule& rule : kWholeRmc) {
        if (!first && !ScanComma(p)) {
            return false;
        }
        first = false;
        const char* begin = p;
        SkipField(p);
        if (!HasSyntax(begin, p, rule)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// $GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,2.5,E,A*hh
//    1 UTC time hhmmss[.ss]       7 speed over ground, knots
//    2 status, A valid, V void    8 course over ground, degrees true
//    3 latitude ddmm.mmmm         9 date ddmmyy
//    4 N or S                    10 magnetic variation, degrees
//    5 longitude dddmm.mmmm      11 E or W
//    6 E or W                    12 mode (from NMEA 2.3 on), not read
std::optional<GpsFix> DecodeRmc(const char* text) {
    if (text[6] == '\0') {
        return std::nullopt;
    }
    const Checksum checksum = CheckSentence(text);
    if (checksum == Checksum::Wrong ||
        (checksum == Checksum::Absent && !IsWholeRmc(text + kFieldsOffset))) {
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
    const bool courseField = ScanComma(p);
    const bool hasCourse =
        courseField && ScanNumberField(p, course) && course >= 0.0 && course <= kMaxCourse;
    // Behind the date: the magnetic variation and its direction.
    double variation = 0;
    bool hasVariation = false;
    if (courseField && ScanComma(p)) {
        SkipField(p);
        if (ScanComma(p) && ScanNumberField(p, variation) && variation >= 0.0 &&
            variation <= kMaxVariation && ScanComma(p) && (*p == 'E' || *p == 'W') &&
            IsFieldEnd(p[1])) {
            hasVariation = true;
            variation = *p == 'E' ? variation : -variation;
        }
    }
    // Whole degrees, rounded as the five decimals are.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const int heading = hasCourse ? static_cast<int>(course + 0.5) : 0;
    position.dms = {*lat, *lon};
    return GpsFix{.position = position,
                  .course = hasCourse ? std::optional<int>(heading) : std::nullopt,
                  .speedKnots = hasSpeed ? std::optional<double>(speed) : std::nullopt,
                  .timeOfDay = TimeOfDay(time),
                  .variation = hasVariation ? std::optional<double>(variation) : std::nullopt};
}

}  // namespace orvalen
