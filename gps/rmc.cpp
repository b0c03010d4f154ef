#include "gps/rmc.h"

#include <charconv>
#include <system_error>

#include "geodesy/coordinates.h"
#include "gps/nmea_scan.h"

namespace orvalen {

namespace {

using namespace nmea;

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
constexpr double kMaxVariation = 180.0;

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
           text[3] == 'R' && text[4] == 'M' && text[5] == 'C';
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
                  timeOfDay.value_or(0.0),
                  hasVariation,
                  hasVariation ? variation : 0.0};
}

}  // namespace orvalen
