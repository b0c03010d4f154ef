#include "gps/heading_sentences.h"

#include "geodesy/angle.h"
#include "gps/nmea_scan.h"

namespace orvalen {

namespace {

using namespace nmea;

constexpr double kFullCircle = 360.0;
// Deviations and variations are angles of at most half a turn either way.
constexpr double kMaxCorrection = 180.0;
// "$ttXXX," : the fields start at the eighth byte.
constexpr std::size_t kFieldsOffset = 7;

enum class Kind { Hdt, Ths, Hdg, Hdm };

// Commas of each sentence, the one behind the address included: without a
// checksum, a sentence counts only with all of them (empty fields count).
constexpr int CommasOf(Kind kind) {
    return kind == Kind::Hdg ? 5 : 2;
}

bool HasCommas(const char* text, int wanted) {
    int commas = 0;
    for (const char* p = text; *p != '\0' && *p != '\r' && *p != '\n' && commas < wanted; ++p) {
        commas += *p == ',';
    }
    return commas >= wanted;
}

// A one-letter field: the letter, '\0' when empty, '?' when longer; `p`
// moves to its end.
char LetterField(const char*& p) {
    if (IsFieldEnd(*p)) {
        return '\0';
    }
    // Reading p[1] is allowed because *p is not a field end and so not the terminating zero.
    const char letter = IsFieldEnd(p[1]) ? *p : '?';
    SkipField(p);
    return letter;
}

enum class Correction { Empty, Given, Bad };

// An angle field and its direction field: E adds, W subtracts.
Correction ScanCorrection(const char*& p, double& value) {
    const bool empty = IsFieldEnd(*p);
    double magnitude = 0.0;
    const bool number = ScanNumberField(p, magnitude);
    // Without a comma the direction field is missing altogether, which is accepted only when the
    // angle was empty too.
    if (!ScanComma(p)) {
        return empty ? Correction::Empty : Correction::Bad;
    }
    const char direction = LetterField(p);
    if (empty) {
        return direction == '\0' ? Correction::Empty : Correction::Bad;
    }
    // A negative angle is refused, since the sign comes from the direction alone: 3.5 with W
    // becomes -3.5.
    if (!number || !(magnitude >= 0.0 && magnitude <= kMaxCorrection) ||
        (direction != 'E' && direction != 'W')) {
        return Correction::Bad;
    }
    value = direction == 'E' ? magnitude : -magnitude;
    return Correction::Given;
}

std::optional<HeadingReading> DecodeHeading(const char* text, Kind kind) {
    if (text[6] != ',') {
        return std::nullopt;
    }
    const Checksum checksum = CheckSentence(text);
    if (checksum == Checksum::Wrong ||
        (checksum == Checksum::Absent && !HasCommas(text, CommasOf(kind)))) {
        return std::nullopt;
    }
    const char* p = text + kFieldsOffset;
    HeadingReading r{.heading = 0.0, .magnetic = kind == Kind::Hdg || kind == Kind::Hdm};
    if (!ScanNumberField(p, r.heading) || !(r.heading >= 0.0 && r.heading < kFullCircle)) {
        return std::nullopt;
    }
    if (kind == Kind::Ths) {
        const char mode = ScanComma(p) ? LetterField(p) : '\0';
        if (mode != 'A' && mode != 'E') {
            return std::nullopt;
        }
    }
    if (kind == Kind::Hdg) {
        const Correction deviation =
            ScanComma(p) ? ScanCorrection(p, r.deviation) : Correction::Empty;
        double variation = 0.0;
        const Correction given = ScanComma(p) ? ScanCorrection(p, variation) : Correction::Empty;
        if (deviation == Correction::Bad || given == Correction::Bad) {
            return std::nullopt;
        }
        if (given == Correction::Given) {
            r.variation = variation;
        }
    }
    return r;
}

}  // namespace

// $HEHDT,274.07,T*hh        1 heading, degrees true; 2 T
std::optional<HeadingReading> DecodeHdt(const char* text) {
    return DecodeHeading(text, Kind::Hdt);
}

// $GNTHS,77.52,A*hh          1 heading, degrees true; 2 mode: A autonomous,
//                              E estimated, M manual, S simulator, V not valid
std::optional<HeadingReading> DecodeThs(const char* text) {
    return DecodeHeading(text, Kind::Ths);
}

// $HCHDG,101.1,2.0,E,1.5,W*hh  1 magnetic sensor heading, degrees;
//                              2 deviation, degrees; 3 E or W;
//                              4 magnetic variation, degrees; 5 E or W
std::optional<HeadingReading> DecodeHdg(const char* text) {
    return DecodeHeading(text, Kind::Hdg);
}

// $HCHDM,12.3,M*hh           1 heading, degrees magnetic; 2 M
std::optional<HeadingReading> DecodeHdm(const char* text) {
    return DecodeHeading(text, Kind::Hdm);
}

std::optional<double> TrueHeading(const HeadingReading& reading,
                                  std::optional<double> otherVariation) {
    if (!reading.magnetic) {
        return reading.heading;
    }
    const std::optional<double> variation = reading.variation ? reading.variation : otherVariation;
    if (!variation) {
        return std::nullopt;
    }
    return Normalise360(reading.heading + reading.deviation + *variation);
}

}  // namespace orvalen
